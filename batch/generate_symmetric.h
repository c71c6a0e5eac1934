// kosmiq-map generate symmetric: the construction's request from the command line with its defaults,
// its refusals in words, and what comes with the map: the homeworlds measured as homeworlds --assign
// measures them, the master program's block, the configuration file's edit and the picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "generators/symmetric.h"
#include "rules/homeworlds.h"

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
};

// What the options ask for together: -1 when it can be done, else the usage error's status.
int CheckSymmetricAsk(const char* command, const SymmetricAsk& ask);

// A symmetric map's run besides the map: the construction's request and the homeworlds.
struct SymmetricRun {
    SymmetricRequest request{};
    HomeworldsFindings findings{};
};

// The homeworlds' players, races and master, enough for the block's section and keys (what a
// configuration file's refusal depends on), before any map is made.
void StartSymmetric(const SymmetricAsk& ask, SymmetricRun& run);

// Before the map is made: the construction's request, the values given and the rest at their defaults
// (the most stars that fit; the home distance and least distance of the disc and planets), the stars
// rounded down to a multiple of the players, which is said on stderr unless quiet; the construction
// tried with the seed, refused unless the refusal is the seed's own (no room found with it) and further
// seeds are to be tried (untilStable). False after the message.
bool PrepareSymmetric(const char* command, const SymmetricAsk& ask, uint64_t seed, bool untilStable,
                      bool quiet, SymmetricRun& run);

// The refusal of the construction with the seed, on stderr.
void ComplainSymmetric(const char* command, const SymmetricRequest& request, uint64_t seed);

// After the map of the seed is made in the current table: its homeworlds measured as homeworlds
// --assign measures them (file: the map's name). False after the message (a homeworld that is no planet
// in use of the table).
bool FinishSymmetric(const char* command, uint64_t seed, const char* file, SymmetricRun& run);

// The homeworlds picture of the map with its sectors' borders; false with errno set on failure.
bool DrawSymmetricPicture(const SymmetricRun& run, std::vector<uint8_t>& png);

// The symmetric map's part of what one configuration file of the run gets (path, its bytes; whether the
// run names a master program's own file besides it): the homeworlds' block where it belongs
// (HomeworldsEditsFor).
std::vector<ConfigEdit> SymmetricEditsOf(const SymmetricRun& run, const char* path, const std::string& bytes,
                                         bool masterFileToo);

// The master program's block on standard output (standard error when an output of the run goes there),
// and, unless quiet, what every player gets on stderr.
void PrintSymmetricBlock(const char* command, const HomeworldsFindings& f, bool quiet);

// The help's words on the symmetric shape, after the list of its options.
extern const char* const SymmetricAbout;
