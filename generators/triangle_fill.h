// The fill primitives of the star, the prism and the iterative shapes: planets at random, all at
// distinct positions, inside a triangle or a four-cornered figure.
#pragma once
#include <cstdint>

// The angle of the vector from (fromX, fromY) to (toX, toY), in -pi/2 .. 3*pi/2 (ArcTan with the
// vertical and leftward cases turned by hand).
double DirectionOf(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

// For a triangle with its first corner at the origin and its second on the positive x axis: true
// when (px, py) lies on or below both upper edges. Only px, py, bx, cx and cy matter.
bool InsideBaseTriangle(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx,
                        int32_t cy);

// Fills the entries first .. first+count-1 inside the counterclockwise triangle A B C.
void FillTriangle(int32_t first, int32_t count, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx,
                  int32_t cy);

// Fills the entries first .. first+count-1 inside the counterclockwise figure P1 P2 P3 P4, split along
// the diagonal P1 P3: count div 2 planets in P1 P2 P3, the rest in P3 P4 P1.
void FillQuadrilateral(int32_t first, int32_t count, int32_t p1x, int32_t p1y, int32_t p2x, int32_t p2y,
                       int32_t p3x, int32_t p3y, int32_t p4x, int32_t p4y);
