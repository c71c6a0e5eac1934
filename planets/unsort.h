// Unsort: deals the planet positions out to the planet numbers at random.
#pragma once
#include <cstdint>

#include "planets/planets.h"

// The keys are the current map context's SortKeys (planets/map_context.h), one per entry 1..500.

// Reseeds, draws new keys and sorts the entries by them; x and y travel, fixed stays by number.
void UnsortPlanets();

// Quicksort of the entries lo..hi by increasing key (middle pivot), exchanging key, x and y.
void SortByKeys(int16_t lo, int16_t hi);
