// kosmiq-map homeworlds' own pieces that tests and benchmarks use: the planets in use of the global
// PlanetTable as the game's readers see them.
#pragma once
#include <cstdint>
#include <vector>

#include "rules/homeworlds_search.h"

// The planets in use (IsPlanetInUse) that every reader of the game shows as a planet, in the order of
// their numbers, into sites (room for MaxSites); with wrap on, as the readers that know wrap mode
// keep them, inside the wrap rectangle (x1 <= x < x2, y1 <= y < y2). Returns how many there are.
int32_t PlanetsInUse(const Wrap& wrap, Site* sites);

// The picture of a placement (homeworlds_picture.cpp): the planets in use with each region tinted and
// each planet in its region's colour, circles of 81, 162 and 243 ly around every homeworld, the
// homeworlds marked with their race numbers (races[j] for player j), and a legend; the bytes of a PNG
// into png. False, with errno set, on failure.
bool DrawHomeworldsPicture(std::vector<uint8_t>& png, const char* file, const Site* sites, int32_t count,
                           const Wrap& wrap, const Placement& placement, const int32_t* races);
