// The distance the way round in a wrap-around game, measured by the tests on their own: for two points
// inside the rectangle, on each axis the shorter of the two ways, across the edges.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "planets/wrap.h"

// The square of the distance; P is any point with whole-number x and y.
template <typename P> int64_t AroundSquared(const Wrap& w, P a, P b) {
    int64_t dx = std::abs(int64_t{a.x} - b.x), dy = std::abs(int64_t{a.y} - b.y);
    dx = std::min<int64_t>(dx, w.x2 - w.x1 - dx);
    dy = std::min<int64_t>(dy, w.y2 - w.y1 - dy);
    return dx * dx + dy * dy;
}
