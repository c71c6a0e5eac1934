// One shape as the gallery shows it: generated at the parameters the type menu starts it with, from
// a seed, and drawn by the editor's map view over the whole field.
#pragma once
#include <cstdint>

#include "screen/editor_state.h"

// The gallery's view: the whole field at zoom -1, the grid at its default level, no numbers.
constexpr int32_t GalleryZoom = -1;
constexpr int32_t GalleryGrid = 2;

// Generates the shape with 500 stars as the first 'n' of a run with the seed does, then clears the
// screen and draws the map view.
void DrawShapeView(const EditorState& state, uint64_t seed);
