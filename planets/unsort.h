// Unsort: deals the planet positions out to the planet numbers at random.
#pragma once
#include <cstdint>

#include "planets/planets.h"

// One key per entry 1..500, drawn anew by every shuffle.
extern double SortKeys[PlanetCount + 1];

// Reseeds, draws new keys and sorts the entries by them; x and y travel, fixed stays by number.
void UnsortPlanets();

// Quicksort of the entries lo..hi by increasing key (middle pivot), exchanging key, x and y.
void SortByKeys(int16_t lo, int16_t hi);
