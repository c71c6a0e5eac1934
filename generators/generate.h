// Generation of a fresh map of one of the 19 galaxy shapes: the dispatcher over every shape. The
// store and the progress line that the shapes share are in generators/progress.h.
#pragma once
#include <cstdint>

// Fills the planet table with a new map of galaxyType (1..19), parks the unused entries, brings the
// coordinate sums to the game's values, shuffles the table, and returns the planet density.
double GenerateMap(int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1, int32_t length2,
                   int32_t amount, bool filled);
