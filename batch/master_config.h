// A configuration file of the game's programs named on a kosmiq-map command line (--config): taken as an
// output of the run that rewrites the file in place (one of its all-or-none set), read, and given the
// blocks of the run (homeworlds, generate symmetric), with a line on stderr saying where each key went.
#pragma once
#include <string>
#include <vector>

#include "rules/config_file.h"

struct CommandFile;
struct CommandFiles;

// The words of --master, in the order of Master (rules/homeworlds.h), and the noun of --races' values:
// the same for every command that writes the master program's block.
extern const char* const MasterWords[];
extern const char* const RaceNumbers[];

struct ConfigOutput {
    CommandFile* file = nullptr; // the output (nullptr: no --config)
    bool exists = false;         // the file is there: read first, and rewritten in place
    std::string bytes;           // its bytes, once read ("" for a file not there yet)
};

// The usage error's status for a --config name that is '-' or empty, else -1.
int CheckConfigName(const char* command, const char* name);

// The file of --config as an output of the run (after the run's other outputs), with its input where it
// exists: -1 to go on, else the exit status after the message.
int TakeConfigFile(const char* command, CommandFiles& files, const char* name, ConfigOutput& config);

// The file's bytes read into config.bytes (nothing for a file not there yet). False after the message.
bool ReadConfigFile(const char* command, ConfigOutput& config);

// Whether every edit takes the bytes read, tried before the work: the section's lines and keys are all
// a refusal depends on. False after the message.
bool CheckConfigEdits(const char* command, const ConfigOutput& config, const std::vector<ConfigEdit>& edits);

// The edits made one after the other on the bytes read, into edited, with a line on stderr for each
// saying where its keys went (dryRun: that nothing is written; none when quiet). False after the
// message.
bool EditConfigFile(const char* command, const ConfigOutput& config, const std::vector<ConfigEdit>& edits,
                    bool dryRun, std::string& edited, bool quiet = false);
