// What every shape shares: the store of a placed planet and the progress line that the generators
// draw at the bottom of the screen while they work. The shapes include this, never the dispatcher.
#pragma once
#include <cstdint>

// Writes a placed planet into entry k: the low 16 bits of x and y, and no fixed mark.
void StorePlanet(int32_t k, int32_t x, int32_t y);

// The bar of 20 underscores that the stars of ShowProgress fill.
void DrawProgressFrame();

// Called after entry k is stored: the message at k = 1, a star at every multiple of 25. Without an
// active graphics device (kosmiq-map) the graphics layer draws nothing.
void ShowProgress(int16_t k);

// For tests: called with every k that ShowProgress receives, before it draws.
using ProgressObserver = void (*)(int16_t k);
void SetProgressObserver(ProgressObserver observer);
