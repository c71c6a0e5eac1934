// What every shape shares: the store of a placed planet. The progress frame, the progress step and
// the question whether to hurry are the seams of the map context (planets/map_context.h), which the
// caller of a generation fills; the shapes include this, never the dispatcher.
#pragma once
#include <cstdint>

#include "planets/map_context.h"

// Writes a placed planet into entry k of the current map: the low 16 bits of x and y, and no fixed mark.
void StorePlanet(int32_t k, int32_t x, int32_t y);
