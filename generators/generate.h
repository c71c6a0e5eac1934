// Generation of a fresh map of one of the 19 galaxy shapes, and the progress line that the
// generators draw at the bottom of the screen while they work.
#pragma once
#include <cstdint>

// Fills the planet table with a new map of galaxyType (1..19), parks the unused entries, brings the
// coordinate sums to the game's values, shuffles the table, and returns the planet density.
double GenerateMap(int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1, int32_t length2,
                   int32_t amount, bool filled);

// The bar of 20 underscores that the stars of ShowProgress fill.
void DrawProgressFrame();

// Writes a placed planet into entry k: the low 16 bits of x and y, and no fixed mark.
void StorePlanet(int32_t k, int32_t x, int32_t y);

// Called after entry k is stored: the message at k = 1, a star at every multiple of 25.
void ShowProgress(int16_t k);

// For tests: called with every k that ShowProgress receives, before it draws.
using ProgressObserver = void (*)(int16_t k);
void SetProgressObserver(ProgressObserver observer);
