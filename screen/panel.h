// The control panel right of the map square: the chosen galaxy type with its parameters, the key
// legend and the density and distance read-outs.
#pragma once
#include <cstdint>

void DrawPanel(int32_t gridLevel, int32_t zoom, int32_t galaxyType, int32_t radius1, int32_t radius2,
               int32_t length1, int32_t length2, int32_t amount, bool empty, bool gridOn, bool showIds,
               double density);

// Writes r at the graphics cursor as "%8.3f".
void OutReal(double r);
