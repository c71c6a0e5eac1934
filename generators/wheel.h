// The wheel: a filled hub, a large ring and straight spokes between them, around (0, 0).
#pragma once
#include <cstdint>

double GenerateWheel(int32_t radius2, int32_t radius1, int32_t length2, int32_t length1, int32_t amount);

// Places the planets first .. first+count-1 evenly along S..E, each shaken sideways by less than width/2.
void FillSpoke(int32_t first, int32_t count, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t width);
