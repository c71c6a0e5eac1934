// What kosmiq-map check finds in a map: for each reader of the game, what it shows and where, the
// parked, hidden and empty entries, duplicates, what an editor reload would change, the sums, the
// owner words, the ship screens, and from all of these whether the map is fit for the game. Gathered
// from the current map without a word written anywhere; the report, the JSON object and the picture
// (check_report.h) only say it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/readers.h"

// A planet in use that some reader drops.
struct Dropped {
    int32_t planet;
    int32_t x, y;
    bool shown[ReaderCount];
};

// Records on one position that some reader shows.
struct Duplicate {
    int32_t x, y;
    std::vector<int32_t> planets;
};

// What one reader makes of the map.
struct ReaderFindings {
    int32_t shown;    // the records it shows
    int32_t inUse;    // the planets in use among them
    int32_t notInUse; // the others: parked entries, carriers
    ScreenVerdict screens;
};

struct CheckFindings {
    int64_t size;    // the file's bytes
    int32_t players; // the players of the game
    Wrap wrap;       // the game's wrap-around (wrap.on) and its rectangle
    int32_t inUse;   // planets in use (IsPlanetInUse)
    int32_t shown;   // records some reader shows
    int32_t fewest;  // the fewest planets in use a reader shows
    ReaderFindings readers[ReaderCount];
    std::vector<int32_t> parked[2]; // x = 0, x = 4000
    int32_t parkedSeen[2][ReaderCount];
    std::vector<int32_t> hidden; // off the map for every reader but the host kit: the carriers
    std::vector<int32_t> empty;  // at (0, 0), which no reader counts
    int32_t carriersNeeded;      // what 'hide' leaves for the sums; -1 when it cannot hide the map
    std::vector<Dropped> dropped;
    std::vector<Duplicate> duplicates;
    std::vector<int32_t> reloadUnused; // planets a reload would take for unused
    std::vector<int32_t> reloadInUse;  // parked entries the reload's shift moves off their line
    std::vector<int32_t> outsideWrap;
    int32_t sumX, sumY, unsignedSumX, unsignedSumY;
    std::vector<int32_t> owners;      // planets with a non-zero third word
    std::vector<int32_t> ownerValues; // their third words, in the same order
    std::vector<std::string> problems, warnings;
};

// The findings of the current map, read from a file of size bytes, for a game of players players,
// wrapping around the rectangle wrap where wrap.on. The map stays as it is.
CheckFindings GatherFindings(int64_t size, int32_t players, const Wrap& wrap);
