// The map square: planets as dots, grid, edge labels, planet numbers, fixed marks and axis lines.
#pragma once
#include <cstdint>

#include "planets/arith.h" // IntPower, for the grid and the panel's distance

// Clears the screen and draws the view of the planet table; leaves font 0 size 1, solid lines, colour 4.
void DrawMapView(int32_t gridLevel, int32_t zoom, int32_t centerX, int32_t centerY, bool gridOn,
                 bool showIds);
// The same for the editor's state: its grid, zoom, centre and planet numbers.
struct EditorState;
void DrawMapView(const EditorState& s);

// Side of the visible window in map units for a zoom level (34 at zoom 11 .. 15187 at zoom -4).
int32_t ViewWidth(int32_t zoom);

// Writes n in decimal at the graphics cursor with OutText.
void OutNumber(int32_t n);
