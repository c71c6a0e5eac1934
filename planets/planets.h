// The planet table: the 500 planet positions of a map, numbered 1..500 (entry 0 is never used), the
// count of planets in use, and the small whole-table operations on them. The table and the count are
// fields of the map context (planets/map_context.h); the operations work on the current one.
#pragma once
#include <cstdint>

struct Planet {
    int16_t x;
    int16_t y;
    int16_t fixed; // any value other than 0 marks the planet
};

constexpr int PlanetCount = 500;

// An entry on the line x = 0 or x = 4000 is absent from the map.
bool IsAbsent(const Planet& p);

// True when none of the entries 1..n-1 stands exactly at (x, y); true when n <= 1. While the positions
// are indexed it looks only at the entries the index holds for (x, y), else it scans the table.
bool PositionIsFree(int16_t x, int16_t y, int16_t n);

// The entries by position, so that PositionIsFree need not scan the table while a map is generated:
// kept beside the table in the map context, filled from it by IndexPositions and kept up to date by
// PlacePlanet, which every write of a position goes through while it is in use (the generators write
// through it).
constexpr int32_t PositionBuckets = 1024;
struct PositionIndex {
    bool inUse;                      // between IndexPositions and ForgetPositions
    int16_t first[PositionBuckets];  // the first entry of each bucket of positions, 0 for none
    int16_t next[PlanetCount + 1];   // the next entry in the same bucket, 0 for none
    int16_t bucket[PlanetCount + 1]; // the bucket of each entry's position
};

// Indexes all 500 entries where they stand; PositionIsFree uses the index from now on.
void IndexPositions();
// Drops the index: PositionIsFree scans the table again, which may then be written in any way.
void ForgetPositions();
// Writes the position of entry k (1..500), keeping the index; the fixed mark stays.
void PlacePlanet(int32_t k, int16_t x, int16_t y);

// Parks the entries StarCount+1..500 on the field's vertical edges, each with its progress step.
void ParkUnusedPlanets();

void ClearFixedMarks();
