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

// True when none of the entries 1..n-1 stands exactly at (x, y); true when n <= 1.
bool PositionIsFree(int16_t x, int16_t y, int16_t n);

// Parks the entries StarCount+1..500 on the field's vertical edges, each with its progress step.
void ParkUnusedPlanets();

void ClearFixedMarks();
