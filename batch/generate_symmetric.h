// kosmiq-map generate symmetric: the construction's request from the command line with its defaults,
// its refusals in words, and what comes with the map: the homeworlds measured as homeworlds --assign
// measures them, the master program's block, the configuration file's edit and the picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/master_config.h"
#include "generators/symmetric.h"
#include "rules/homeworlds.h"

// The configuration files a run edits: the host's and the master program's own.
constexpr int32_t SymmetricConfigs = 2;

// What the command line gives the symmetric shape; a value not given is 0 (minDistance -1).
struct SymmetricAsk {
    int32_t players = 0;
    int32_t stars = 0; // 0: the most that fit
    int32_t discRadius = 0;
    int32_t homeDistance = 0;
    int32_t minDistance = -1;
    bool haveNear = false;
    int32_t near[NearTurns] = {};
    int32_t races[MaxPlayers] = {}; // --races: the race of each player, in player order
    int32_t raceCount = 0;
    Master master = Master::PMaster;
    // --config: the host's configuration file and the master's own, or one of them.
    const char* configs[SymmetricConfigs] = {};
    int32_t configCount = 0;
};

// What the options ask for together (also: the times --config was given): -1 when it can be done, else
// the usage error's status.
int CheckSymmetricAsk(const char* command, const SymmetricAsk& ask, int32_t configsGiven);

// A symmetric map's run besides the map: the construction's request, the homeworlds, and the
// configuration files with their edited bytes.
struct SymmetricRun {
    SymmetricRequest request{};
    HomeworldsFindings findings{};
    ConfigOutput configs[SymmetricConfigs];
    int32_t configCount = 0;
    std::string edited[SymmetricConfigs];
};

// The configuration files among the run's outputs (after the others): -1 to go on, else the exit status.
int TakeSymmetricFiles(const char* command, const SymmetricAsk& ask, CommandFiles& files, SymmetricRun& run);

// Before the map is made: the construction's request, the values given and the rest at their defaults
// (the most stars that fit; the home distance and least distance of the disc and planets), the stars
// rounded down to a multiple of the players, which is said on stderr unless quiet; the construction
// tried with the seed, refused unless the refusal is the seed's own (no room found with it) and further
// seeds are to be tried (untilStable); the configuration files read and their sections looked at. False
// after the message.
bool PrepareSymmetric(const char* command, const SymmetricAsk& ask, uint64_t seed, bool untilStable,
                      bool quiet, SymmetricRun& run);

// The refusal of the construction with the seed, on stderr.
void ComplainSymmetric(const char* command, const SymmetricRequest& request, uint64_t seed);

// After the map of the seed is made in the current table: its homeworlds measured as homeworlds
// --assign measures them (file: the map's name), and each configuration file's new bytes handed to its
// output. False after the message (a homeworld that is no planet in use of the table, a section the
// master refuses).
bool FinishSymmetric(const char* command, uint64_t seed, const char* file, bool quiet, SymmetricRun& run);

// The homeworlds picture of the map with its sectors' borders; false with errno set on failure.
bool DrawSymmetricPicture(const SymmetricRun& run, std::vector<uint8_t>& png);

// The edits of the k-th of the count configuration files of a run (each read into its bytes): the
// homeworlds' block where it belongs (HomeworldsEditsFor), the other file considered.
std::vector<ConfigEdit> SymmetricConfigEdits(const HomeworldsFindings& f, const ConfigOutput* configs,
                                             int32_t count, int32_t k);

// The master program's block on standard output (standard error when an output of the run goes there),
// and, unless quiet, what every player gets on stderr.
void PrintSymmetricBlock(const char* command, const HomeworldsFindings& f, bool quiet);

// The help's words on the symmetric shape, after the list of its options.
extern const char* const SymmetricAbout;
