// The editor's progress line along the bottom of the screen while a generation runs, and its look at
// the keyboard: the callbacks it installs in its map context (planets/map_context.h).
#pragma once
#include "planets/map_context.h"

// The bar of 20 underscores, the message at entry 1, a star at every multiple of 25 (and a "q" beyond
// 500), the screen refreshed; a waiting key makes the generation hurry (it is left for the command loop).
GenerationCallbacks ProgressLineCallbacks();
