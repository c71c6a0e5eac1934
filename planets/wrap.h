// The rectangle of a wrap-around game, the one type of it that every layer takes: the readers that wrap
// keep only the planets with x1 <= x < x2 and y1 <= y < y2, and ship screens and distances reach across
// its edges, as on a torus of x2 - x1 by y2 - y1. The maps made for the mode (generators/torus.h) fold
// and spread their planets on it; which rectangles the readers take is the game's rule (rules/readers.h).
#pragma once
#include <cstdint>

#include "planets/arith.h" // FloorMod

struct Wrap {
    bool on; // a wrap-around game; else the rest is not read
    int32_t x1, y1, x2, y2;
};

// Whether (x, y) is inside: x1 <= x < x2 and y1 <= y < y2 (the high edges are off the map).
inline bool InsideWrap(const Wrap& wrap, int32_t x, int32_t y) {
    return x >= wrap.x1 && x < wrap.x2 && y >= wrap.y1 && y < wrap.y2;
}

// The point of the rectangle that (x, y) stands for on the torus: x1 + ((x - x1) floor-mod width), and so
// for y (a rectangle of sides at least 1).
inline int32_t FoldX(const Wrap& wrap, int32_t x) {
    return wrap.x1 + FloorMod(x - wrap.x1, wrap.x2 - wrap.x1);
}
inline int32_t FoldY(const Wrap& wrap, int32_t y) {
    return wrap.y1 + FloorMod(y - wrap.y1, wrap.y2 - wrap.y1);
}
