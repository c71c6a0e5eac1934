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

// What the options ask for together: -1 when it can be done, else the usage error's status.
int CheckSymmetricAsk(const char* command, const SymmetricAsk& ask);

// The construction's request: the values given, the rest at their defaults (the most stars that fit;
// the home distance and least distance of the disc and planets), the stars rounded down to a multiple
// of the players, which is said on stderr unless quiet. Then the construction is tried with the seed:
// false after its refusal on stderr, unless the refusal is the seed's own (no room found with it) and
// further seeds are to be tried (untilStable).
bool PrepareSymmetric(const char* command, const SymmetricAsk& ask, uint64_t seed, bool untilStable,
                      bool quiet, SymmetricRequest& request);

// The refusal of the construction with the seed, on stderr.
void ComplainSymmetric(const char* command, const SymmetricRequest& request, uint64_t seed);

// The homeworlds of the map of the seed, which is in the current table: the planets in use as the sites,
// each player's homeworld assigned and measured (homeworlds --assign), the players' races and master.
// False after the message when a homeworld is no planet in use of the table (a map not made from the
// seed).
bool FindSymmetricHomeworlds(const char* command, const SymmetricRequest& request, uint64_t seed,
                             const SymmetricAsk& ask, const char* file, HomeworldsFindings& f);

// Findings with the players, races and master of the request and no placement yet: enough for the
// block's section and keys, which a configuration file's refusal depends on.
void StartSymmetricFindings(const SymmetricAsk& ask, HomeworldsFindings& f);

// The edits of the k-th of the count configuration files of the run (each read into its bytes): the
// homeworlds' block where it belongs (HomeworldsEditsFor), the other file considered.
std::vector<ConfigEdit> SymmetricConfigEdits(const HomeworldsFindings& f, const ConfigOutput* configs,
                                             int32_t count, int32_t k);

// The homeworlds picture of the map with its sectors' borders; false with errno set on failure.
bool DrawSymmetricPicture(const HomeworldsFindings& f, const SymmetricRequest& request,
                          std::vector<uint8_t>& png);

// The help's words on the symmetric shape, after the list of its options.
extern const char* const SymmetricAbout;

// The master program's block on standard output (standard error when an output of the run goes there),
// and, unless quiet, what every player gets on stderr.
void PrintSymmetricBlock(const char* command, const HomeworldsFindings& f, bool quiet);
