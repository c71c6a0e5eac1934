// The wrap-around game's maps: the spread over the torus, the fold into the rectangle, and the sums
// brought back inside it.
//
// Why the spread is exact without retries: every position of the rectangle has a bit, set once a planet
// closes it, and every row keeps the count of its open positions. A planet is one draw over the open
// positions (the row by the counts, then the position by the bits of that row), and a planet closes a
// disc of rows, each a stretch of the row taken modulo the width. The counts are whole numbers, so the
// draw never lands on a closed position and a total of 0 proves that no position is left. Every
// position is on the torus the same as every other (the distance is measured the way round), so each
// has the same chance of a planet at every step: no band at the seam differs from the middle. Only the
// lines break the symmetry, where the rectangle holds them.
//
// Why a translation reaches the sums: moving the planets one unit along an axis modulo its length adds
// n to their sum, less the length for each planet that wraps round from the high edge to the low one.
// So the sums over the translations never rise by more than n at a step, and a sum s between their least
// and their greatest lies at or above one translation's sum and less than n above it. The remainder is
// then below n: one unit on each of that many planets.
//
// Why the remainder keeps the distance: a planet takes one unit only where its new position is inside,
// off the lines and at least the distance from every planet as they then stand, so each move keeps every
// two planets apart, and so do all of them. A translation changes no distance the way round, and a
// planet moves at most one unit on each axis, less than 1.5 in all; two planets at least the distance
// plus 3 apart stay farther than the distance whatever both do, so only the pairs nearer than that need
// a look.
#include "generators/torus.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "generators/progress.h"
#include "planets/arith.h"
#include "planets/map_context.h"
#include "planets/planets.h"

namespace {

// The highest coordinate of a rectangle, plus one: 8999 is within every testing reader's range (the
// format notes' 1..8999 is the narrowest).
constexpr int32_t RectangleLimit = 9000;

// How many translations of each axis are tried for each range of sums, the least first.
constexpr size_t ChoicesPerAxis = 8;

// The shorter way round between a and b on an axis of that length.
int32_t AroundAxis(int32_t a, int32_t b, int32_t length) {
    const int32_t d = FloorMod(a - b, length);
    return std::min(d, length - d);
}

// The largest d with d * d <= v (v >= 0).
int32_t RootAtMost(int64_t v) {
    int64_t d = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (d * d > v)
        --d;
    while ((d + 1) * (d + 1) <= v)
        ++d;
    return static_cast<int32_t>(d);
}

// Two planets closer than this squared distance are too near: the distance asked, and at least 1 (a
// distance of 1 or less keeps them distinct).
int64_t TooNearBelow(int32_t minDistance) {
    return minDistance > 1 ? int64_t{minDistance} * minDistance : 1;
}

// The editor's parking lines x = 0 and x = 4000, as IsAbsent has them.
bool OnParkingLine(int32_t x) {
    return IsAbsent(Planet{Low16(x), 1, 0});
}

bool Inside(const Wrap& rect, TorusPoint p) {
    return InsideWrap(rect, p.x, p.y);
}

// The positions of the rectangle from its low corner, one bit each (1: closed), each row's count of the
// open ones and their total.
struct OpenPositions {
    int32_t width, height;
    int32_t words;                // 64-bit words a row; the bits past the width are closed
    std::vector<uint64_t> closed; // row by row
    std::vector<int32_t> open;
    int32_t total;
};

// Closes the positions from..to (0 <= from <= to < width) of a row.
void CloseSpan(OpenPositions& g, int32_t row, int32_t from, int32_t to) {
    uint64_t* bits = g.closed.data() + static_cast<size_t>(row) * static_cast<size_t>(g.words);
    int32_t newly = 0;
    for (int32_t w = from / 64; w <= to / 64; ++w) {
        const int32_t low = std::max(from - w * 64, 0), high = std::min(to - w * 64, 63);
        const uint64_t mask = (~uint64_t{0} >> (63 - high)) & (~uint64_t{0} << low);
        newly += std::popcount(mask & ~bits[w]);
        bits[w] |= mask;
    }
    g.open[static_cast<size_t>(row)] -= newly;
    g.total -= newly;
}

// Every position of the rectangle open but those on the lines.
OpenPositions OpenRectangle(const Wrap& rect) {
    OpenPositions g;
    g.width = rect.x2 - rect.x1;
    g.height = rect.y2 - rect.y1;
    g.words = (g.width + 63) / 64;
    const size_t words = static_cast<size_t>(g.words);
    g.closed.assign(words * static_cast<size_t>(g.height), 0);
    g.open.assign(static_cast<size_t>(g.height), g.width);
    g.total = g.width * g.height;
    const int32_t past = g.words * 64 - g.width;
    for (int32_t row = 0; row < g.height && past > 0; ++row)
        g.closed[static_cast<size_t>(row) * words + words - 1] |= ~uint64_t{0} << (64 - past);
    for (int32_t c = 0; c < g.width; ++c)
        if (OnParkingLine(rect.x1 + c))
            for (int32_t row = 0; row < g.height; ++row)
                CloseSpan(g, row, c, c);
    for (int32_t row = 0; row < g.height; ++row)
        if (rect.y1 + row == 0) CloseSpan(g, row, 0, g.width - 1);
    return g;
}

// Closes the positions nearer than the distance to a planet at (cx, cy), the way round.
void CloseAround(OpenPositions& g, int32_t cx, int32_t cy, int32_t minDistance) {
    const int64_t below = TooNearBelow(minDistance);
    auto closeRow = [&](int32_t row, int32_t dy) {
        if (g.open[static_cast<size_t>(row)] == 0) return;
        // The positions of the row with dx * dx + dy * dy < below; dx is less than half the width unless
        // the whole row closes, so the stretch cx - dx..cx + dx modulo the width holds each once.
        const int32_t dx = RootAtMost(below - 1 - int64_t{dy} * dy);
        if (2 * int64_t{dx} + 1 >= g.width) {
            CloseSpan(g, row, 0, g.width - 1);
        } else if (cx - dx < 0) {
            CloseSpan(g, row, cx - dx + g.width, g.width - 1);
            CloseSpan(g, row, 0, cx + dx);
        } else if (cx + dx >= g.width) {
            CloseSpan(g, row, cx - dx, g.width - 1);
            CloseSpan(g, row, 0, cx + dx - g.width);
        } else {
            CloseSpan(g, row, cx - dx, cx + dx);
        }
    };
    const int32_t reach = RootAtMost(below - 1);
    if (2 * int64_t{reach} + 1 >= g.height) {
        // The disc reaches round the torus: each row once, at its distance the way round.
        for (int32_t row = 0; row < g.height; ++row) {
            const int32_t dy = AroundAxis(row, cy, g.height);
            if (int64_t{dy} * dy < below) closeRow(row, dy);
        }
        return;
    }
    for (int32_t dy = -reach; dy <= reach; ++dy)
        closeRow(FloorMod(cy + dy, g.height), std::abs(dy));
}

// One of the open positions, each with the same chance (total > 0).
TorusPoint DrawOpen(const OpenPositions& g) {
    int32_t k = std::min(Trunc(Random() * g.total), g.total - 1);
    int32_t row = 0;
    while (k >= g.open[static_cast<size_t>(row)])
        k -= g.open[static_cast<size_t>(row++)];
    const uint64_t* bits = g.closed.data() + static_cast<size_t>(row) * static_cast<size_t>(g.words);
    for (int32_t w = 0;; ++w) {
        uint64_t free = ~bits[w];
        const int32_t here = std::popcount(free);
        if (k < here) {
            for (; k > 0; --k)
                free &= free - 1;
            return {w * 64 + std::countr_zero(free), row};
        }
        k -= here;
    }
}

// One axis of the planets, from the rectangle's low edge.
struct Axis {
    int32_t origin, length;
    std::vector<int32_t> at;    // each planet's coordinate less origin, 0..length - 1
    std::vector<int32_t> count; // the planets at each
    std::vector<int32_t> lines; // the lines on this axis, less origin
};

Axis AxisOf(const TorusPoint* points, int32_t n, bool alongX, const Wrap& rect) {
    const int32_t origin = alongX ? rect.x1 : rect.y1;
    const int32_t length = alongX ? rect.x2 - rect.x1 : rect.y2 - rect.y1;
    Axis a{origin, length, {}, std::vector<int32_t>(static_cast<size_t>(length), 0), {}};
    for (int32_t i = 0; i < n; ++i) {
        a.at.push_back((alongX ? points[i].x : points[i].y) - origin);
        ++a.count[static_cast<size_t>(a.at.back())];
    }
    for (int32_t v = 0; v < length; ++v)
        if (alongX ? OnParkingLine(origin + v) : origin + v == 0) a.lines.push_back(v);
    return a;
}

// A translation of one axis by shift (0..length - 1) and the remainder it leaves.
struct AxisChoice {
    int32_t shift, size, rest; // size: the shorter way round
};

// The translations that keep every planet off the lines and bring the sum within a unit per planet of
// low..high: the fewest units of translation first, then the least remainder.
std::vector<AxisChoice> AxisChoices(const Axis& a, int32_t low, int32_t high) {
    const int64_t n = static_cast<int64_t>(a.at.size());
    int64_t sum = n * a.origin + std::accumulate(a.at.begin(), a.at.end(), int64_t{0});
    std::vector<AxisChoice> choices;
    for (int32_t t = 0; t < a.length; ++t) {
        // The planets at length - t wrap round to 0 as the translation grows from t - 1 to t.
        if (t > 0) sum += n - int64_t{a.length} * a.count[static_cast<size_t>(a.length - t)];
        bool offTheLines = true;
        for (int32_t line : a.lines)
            offTheLines = offTheLines && a.count[static_cast<size_t>(FloorMod(line - t, a.length))] == 0;
        const int64_t rest = sum < low ? low - sum : sum > high ? high - sum : 0;
        if (!offTheLines || std::abs(rest) > n) continue;
        choices.push_back({t, std::min(t, a.length - t), static_cast<int32_t>(rest)});
    }
    const auto fewer = [](const AxisChoice& p, const AxisChoice& q) {
        if (p.size != q.size) return p.size < q.size;
        if (std::abs(p.rest) != std::abs(q.rest)) return std::abs(p.rest) < std::abs(q.rest);
        return p.shift < q.shift;
    };
    const size_t kept = std::min(choices.size(), ChoicesPerAxis);
    std::partial_sort(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(kept), choices.end(),
                      fewer);
    choices.resize(kept);
    return choices;
}

// For each planet, the others near enough to come within the distance after the moves.
using NearPlanets = std::vector<std::vector<int32_t>>;

// Moves |rest| planets one unit on the axis in the direction of rest: the first in order that can take
// it. False when too few can.
bool TakeRest(const Wrap& rect, const NearPlanets& near, int64_t below, int32_t TorusPoint::*axis,
              int32_t rest, std::vector<TorusPoint>& p) {
    const int32_t step = rest < 0 ? -1 : 1;
    int32_t left = std::abs(rest);
    for (size_t i = 0; i < p.size() && left > 0; ++i) {
        TorusPoint moved = p[i];
        moved.*axis += step;
        if (!Inside(rect, moved) || !OffTheLines(moved)) continue;
        bool apart = true;
        for (int32_t j : near[i])
            apart = apart && WrapDistanceSquared(rect, moved, p[static_cast<size_t>(j)]) >= below;
        if (!apart) continue;
        p[i] = moved;
        --left;
    }
    return left == 0;
}

} // namespace

int64_t WrapDistanceSquared(const Wrap& rect, TorusPoint a, TorusPoint b) {
    const int64_t dx = AroundAxis(a.x, b.x, rect.x2 - rect.x1);
    const int64_t dy = AroundAxis(a.y, b.y, rect.y2 - rect.y1);
    return dx * dx + dy * dy;
}

int32_t DefaultTorusDistance(const Wrap& rect, int32_t stars) {
    if (stars <= 0 || CheckTorusRect(rect) != TorusRefusal::None) return 0;
    const double area = static_cast<double>(rect.x2 - rect.x1) * (rect.y2 - rect.y1);
    return Round(0.7 * std::sqrt(area / stars));
}

TorusRefusal CheckTorusRect(const Wrap& rect) {
    const bool good = rect.x1 >= 0 && rect.y1 >= 0 && rect.x1 < rect.x2 && rect.y1 < rect.y2 &&
                      rect.x2 <= RectangleLimit && rect.y2 <= RectangleLimit;
    return good ? TorusRefusal::None : TorusRefusal::BadRectangle;
}

bool OffTheLines(TorusPoint p) {
    return !OnParkingLine(p.x) && p.y != 0;
}

TorusSpread SpreadOnTorus(const Wrap& rect, int32_t count, int32_t minDistance, TorusPoint* points) {
    if (CheckTorusRect(rect) != TorusRefusal::None) return {TorusRefusal::BadRectangle, 0};
    OpenPositions open = OpenRectangle(rect);
    int32_t placed = 0;
    while (placed < count) {
        if (open.total <= 0) return {TorusRefusal::NoRoom, placed};
        const TorusPoint at = DrawOpen(open);
        CloseAround(open, at.x, at.y, minDistance);
        points[placed++] = {rect.x1 + at.x, rect.y1 + at.y};
    }
    return {TorusRefusal::None, placed};
}

TorusSpread GenerateTorus(const Wrap& rect, int32_t minDistance, double& density) {
    const MapContext& map = CurrentMap();
    density = 0;
    DrawProgressFrame();
    const int32_t count = std::clamp<int32_t>(map.StarCount, 0, PlanetCount);
    std::vector<TorusPoint> at(static_cast<size_t>(count));
    const TorusSpread spread = SpreadOnTorus(rect, count, minDistance, at.data());
    if (spread.why != TorusRefusal::None) return spread;
    for (int32_t k = 1; k <= count; ++k) {
        StorePlanet(k, at[static_cast<size_t>(k - 1)].x, at[static_cast<size_t>(k - 1)].y);
        ShowProgress(static_cast<int16_t>(k));
    }
    density = count / (static_cast<double>(rect.x2 - rect.x1) * (rect.y2 - rect.y1)) * 4000000 / 500;
    return spread;
}

TorusFold FoldIntoRectangle(const Wrap& rect, TorusPoint* points, int32_t n) {
    TorusFold fold{TorusRefusal::None, 0, 0, -1, -1};
    if (CheckTorusRect(rect) != TorusRefusal::None) {
        fold.why = TorusRefusal::BadRectangle;
        return fold;
    }
    for (int32_t i = 0; i < n; ++i) {
        TorusPoint& p = points[i];
        const TorusPoint in{FoldX(rect, p.x), FoldY(rect, p.y)};
        if (in.x != p.x || in.y != p.y) ++fold.folded;
        p = in;
    }
    std::vector<int32_t> order(static_cast<size_t>(std::max(n, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [points](int32_t a, int32_t b) {
        const TorusPoint& p = points[a];
        const TorusPoint& q = points[b];
        return p.x != q.x ? p.x < q.x : p.y != q.y ? p.y < q.y : a < b;
    });
    for (size_t s = 1; s < order.size(); ++s) {
        const int32_t a = order[s - 1], b = order[s];
        if (points[a].x != points[b].x || points[a].y != points[b].y) continue;
        ++fold.doubled;
        if (fold.first < 0) {
            fold.first = a;
            fold.second = b;
        }
    }
    return fold;
}

TorusSumsDone BringSumsInside(const Wrap& rect, int32_t minDistance, const TorusSums* ranges,
                              int32_t rangeCount, TorusPoint* points, int32_t n) {
    TorusSumsDone done{TorusRefusal::None, 0, 0, 0, 0, -1};
    if (CheckTorusRect(rect) != TorusRefusal::None) {
        done.why = TorusRefusal::BadRectangle;
        return done;
    }
    n = std::max(n, 0);
    for (int32_t i = 0; i < n; ++i)
        if (!Inside(rect, points[i])) {
            done.why = TorusRefusal::Outside;
            return done;
        }
    const int64_t below = TooNearBelow(minDistance);
    const int64_t reach = std::max<int64_t>(minDistance, 1) + 3;
    NearPlanets near(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j) {
            const int64_t d = WrapDistanceSquared(rect, points[i], points[j]);
            if (d < below) {
                done.why = TorusRefusal::TooNear;
                return done;
            }
            if (d >= reach * reach) continue;
            near[static_cast<size_t>(i)].push_back(j);
            near[static_cast<size_t>(j)].push_back(i);
        }
    const Axis x = AxisOf(points, n, true, rect);
    const Axis y = AxisOf(points, n, false, rect);

    // Every pair of an x and a y translation for one range, the least translation first, then the least
    // remainder, then the range, in the order given.
    struct Choice {
        int32_t range;
        AxisChoice x, y;
    };
    std::vector<Choice> choices;
    for (int32_t r = 0; r < rangeCount; ++r) {
        const std::vector<AxisChoice> xs = AxisChoices(x, ranges[r].xLow, ranges[r].xHigh);
        const std::vector<AxisChoice> ys = AxisChoices(y, ranges[r].yLow, ranges[r].yHigh);
        for (const AxisChoice& cx : xs)
            for (const AxisChoice& cy : ys)
                choices.push_back({r, cx, cy});
    }
    if (choices.empty()) {
        done.why = TorusRefusal::OutOfReach;
        return done;
    }
    std::stable_sort(choices.begin(), choices.end(), [](const Choice& p, const Choice& q) {
        const int32_t sp = p.x.size + p.y.size, sq = q.x.size + q.y.size;
        if (sp != sq) return sp < sq;
        return std::abs(p.x.rest) + std::abs(p.y.rest) < std::abs(q.x.rest) + std::abs(q.y.rest);
    });

    std::vector<TorusPoint> moved(static_cast<size_t>(n));
    for (const Choice& c : choices) {
        for (size_t i = 0; i < moved.size(); ++i)
            moved[i] = {x.origin + (x.at[i] + c.x.shift) % x.length,
                        y.origin + (y.at[i] + c.y.shift) % y.length};
        if (!TakeRest(rect, near, below, &TorusPoint::x, c.x.rest, moved) ||
            !TakeRest(rect, near, below, &TorusPoint::y, c.y.rest, moved))
            continue;
        std::copy(moved.begin(), moved.end(), points);
        done.shiftX = c.x.shift <= x.length / 2 ? c.x.shift : c.x.shift - x.length;
        done.shiftY = c.y.shift <= y.length / 2 ? c.y.shift : c.y.shift - y.length;
        done.restX = c.x.rest;
        done.restY = c.y.rest;
        done.range = c.range;
        return done;
    }
    done.why = TorusRefusal::Blocked;
    return done;
}
