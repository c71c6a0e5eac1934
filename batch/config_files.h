// The game programs' configuration files that a command edits in place (homeworlds --config, generate
// --config): read whole before any work is done, their edits checked then (a line the reader would refuse
// stops the run before a map is made or searched), and the edited bytes written as one output of the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/outputs.h"
#include "rules/config_file.h"

// The configuration file's bytes ("" for one not there yet: exists false, nothing read). False after
// the message: a file that cannot be read, or one larger than a configuration file can be (4 MiB).
bool ReadConfigurationFile(const char* command, const CommandFile& file, bool exists, std::string& bytes);

// The edits applied to the bytes in their order, into edited: false after naming the first line that a
// reader refuses within its section (the file is left as it was). With said, a line for each edit: the
// file, what it is (a new file, the host's configuration file, a master program's own file), the section
// and where each key went, and with dryRun that nothing is written.
bool ApplyConfigEdits(const char* command, const CommandFile& file, bool exists, const std::string& bytes,
                      const std::vector<ConfigEdit>& edits, bool dryRun, std::string& edited,
                      std::vector<std::string>* said);

// The lines of ApplyConfigEdits on stderr: once the file is written (or for --dry-run), so that no key
// is said to be added to a file that is then not written.
void SayConfigEdits(const char* command, const std::vector<std::string>& said);

// The usage error for a --config value that names no file to edit ('-', or empty): -1 when it names one.
int CheckConfigName(const char* command, const char* name);
