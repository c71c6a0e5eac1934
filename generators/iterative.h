// Iterative shapes: a central triangle or square with half-size copies at its corners, and
// quarter-size copies at the free corners of those.
#pragma once
#include <cstdint>

double GenerateIterTriangles(int32_t length1);
double GenerateIterSquares(int32_t length1);
