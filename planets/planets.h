// The planet table: the 500 planet positions of the map, the count of planets in use, and the
// small whole-table operations on them. Entries are numbered 1..500; entry 0 is never used.
#pragma once
#include <cstdint>

struct Planet {
    int16_t x;
    int16_t y;
    int16_t fixed; // any value other than 0 marks the planet
};

constexpr int PlanetCount = 500;

extern Planet PlanetTable[PlanetCount + 1];
extern int16_t StarCount;

// An entry on the line x = 0 or x = 4000 is absent from the map.
bool IsAbsent(const Planet& p);

// True when none of the entries 1..n-1 stands exactly at (x, y); true when n <= 1.
bool PositionIsFree(int16_t x, int16_t y, int16_t n);

// Called with each entry that ParkUnusedPlanets parks; the generation driver points it at its progress line.
using ProgressHook = void (*)(int16_t k);
void SetParkProgressHook(ProgressHook hook);

// Parks the entries StarCount+1..500 on the field's vertical edges.
void ParkUnusedPlanets();

void ClearFixedMarks();
