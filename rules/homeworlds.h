// The players' homeworlds as the game's master programs take them: the planets that may be homeworlds,
// a placement (the search's, the host's own list or the master program's circle) with its measures, and
// the block of the master program's configuration that gives each race its homeworld.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/config_file.h"
#include "rules/homeworlds_search.h"

// The planets in use (IsPlanetInUse) that every reader of the game shows as a planet, in the order of
// their numbers, into sites (room for MaxSites); with wrap on, as the readers that know wrap mode
// keep them, inside the wrap rectangle (x1 <= x < x2, y1 <= y < y2). Returns how many there are.
int32_t PlanetsInUse(const Wrap& wrap, Site* sites);

constexpr int32_t Races = 11; // the game's races, each with its slot in the master programs' lists

// The master program that reads the block, and so its section and keys.
enum class Master { PMaster, AMaster };

enum class Source { Search, Assign, Circle };

// Fewer equally fair placements than this, and a player who runs the search can guess the homeworlds.
constexpr int32_t GuessableBelow = 10;

// Everything that a placement of homeworlds comes to, as the report, the JSON object and the picture
// say it.
struct HomeworldsFindings {
    const char* file;
    int32_t players;
    int32_t races[MaxPlayers]; // the race of each player, in player order
    Master master;
    uint64_t seed;
    Wrap wrap;
    Site sites[MaxSites];
    int32_t count;
    int32_t outsideWrap; // planets on the field that the wrap rectangle leaves out of the game
    Source source;
    // The search: the distance asked for, whether it was kept, else the greatest found; its work and
    // how many placements it found as fair.
    double asked;
    bool askedByOption;
    bool kept;
    int64_t greatest2;
    int32_t effort;
    int32_t starts;
    int32_t equallyFair;
    // The circle.
    int32_t radius;
    double startAngle;
    Placement placement;
    FairestCircle fairest;
};

// The block for the master program: its section's header, the keys in the order written, and how a
// key and its value are joined in the lines it writes.
struct MasterBlock {
    const char* section; // "PMASTER"
    const char* header;  // "% PMASTER"
    const char* equals;  // "=" or " = "
    std::vector<ConfigSetting> settings;
};

// Eleven values, one slot per race: a playing race's homeworld, else a planet in use that is no
// homeworld (the lowest numbers first; where every planet in use is a homeworld, the lowest record
// numbers that are none).
MasterBlock BlockOf(const HomeworldsFindings& f);

// The planet number of a player's homeworld.
int32_t PlanetOf(const HomeworldsFindings& f, int32_t player);

// The block's lines as the report prints them: the header, then "Key=Value" or "Key = Value".
std::vector<std::string> BlockLines(const MasterBlock& block);

// What a placement asks for beyond the findings: the search's least distance (0: the default, the
// findings' asked), its effort (0: DefaultEffort) and threads (0: every processor it may run on), and the
// host's own list of homeworlds' planet numbers (Source::Assign), one for each player.
struct PlacementAsked {
    int32_t minDistance;
    int32_t effort;
    int32_t jobs;
    const int32_t* assigned;
    const SearchProgress* progress = nullptr; // the search's, where the caller shows it or may stop it
};

enum class PlacementOutcome : int32_t {
    Placed,          // f.placement holds it (a search that could not keep the default distance too)
    DistanceNotKept, // the search could not keep the least distance asked for (f.greatest2 the best)
    NotInUse,        // a planet of the host's list is no planet in use (inside the wrap rectangle)
    Stopped,         // the search's progress asked it to stop: no placement
};

// The placement of f.source for the players of f among its sites, measured, into f; NotInUse names the
// planet in missing.
PlacementOutcome PlaceHomeworlds(const PlacementAsked& asked, HomeworldsFindings& f, int32_t& missing);

// Whether a configuration file is the host's (its lines before any header are PHOST's), else a master
// program's own file: by its name (path's last component), pconfig.src in any letter case, or a
// "% PHOST" header in its bytes.
bool IsHostFile(const char* path, const std::string& bytes);

// The edit of a configuration file (the host's when host) that puts the block into its section.
ConfigEdit EditOf(const MasterBlock& block, bool host);

// The homeworlds' part of what one configuration file of a run gets: the block into a master program's
// own file, and into the host's file (IsHostFile) unless the run names the master's own file too
// (masterFileToo) and the host's file holds no section of that master. A run whose other features
// edit the same files joins their edits to these, file by file.
std::vector<ConfigEdit> HomeworldsEditsFor(const MasterBlock& block, const char* path,
                                           const std::string& bytes, bool masterFileToo);
