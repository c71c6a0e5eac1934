// Round shapes: the circle and the ellipse spread evenly, the ball and the ellipsoid crowd towards
// the centre; and the disc fill that the circle, the clusters and the wheel share.
#pragma once
#include <cstdint>

// True when (x, y) lies strictly inside the circle of centre (cx, cy) and radius r (32-bit arithmetic).
bool InsideCircle(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r);

// Places the planets first .. first+count-1 at random, distinct, strictly inside the circle.
void FillDisc(int32_t first, int32_t count, int32_t cx, int32_t cy, int32_t radius);

double GenerateCircle(int16_t radius);                      // around (2000, 2000)
double GenerateBall(int16_t radius);                        // around (0, 0)
double GenerateEllipse(int32_t radiusX, int32_t radiusY);   // around (2000, 2000)
double GenerateEllipsoid(int32_t radiusX, int32_t radiusY); // around (0, 0)
