// What kosmiq-map homeworlds found, and how it says so: the master program's block of configuration,
// the report with its table, and the JSON object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/config_file.h"
#include "rules/homeworlds_search.h"

constexpr int32_t Races = 11; // the game's races, each with its slot in the master programs' lists

// The master program that reads the block, and so its section and keys.
enum class Master { PMaster, AMaster };

enum class Source { Search, Assign, Circle };

// Fewer equally fair placements than this, and a player who runs the search can guess the homeworlds.
constexpr int32_t GuessableBelow = 10;

// Everything the report says.
struct Findings {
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
MasterBlock BlockOf(const Findings& f);

// The block's lines as the report prints them: the header, then "Key=Value" or "Key = Value".
std::vector<std::string> BlockLines(const MasterBlock& block);

void PrintReport(const Findings& f);
void PrintJson(const Findings& f);

// The planet number of a player's homeworld.
int32_t PlanetOf(const Findings& f, int32_t player);
