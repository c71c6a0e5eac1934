// The rectangle of a wrap-around game, the one type of it that the game's rules take: the readers that
// wrap keep only the planets with x1 <= x < x2 and y1 <= y < y2, and ship screens and distances reach
// across its edges, as on a torus of x2 - x1 by y2 - y1.
#pragma once
#include <cstdint>

struct Wrap {
    bool on; // a wrap-around game; else the rest is not read
    int32_t x1, y1, x2, y2;
};
