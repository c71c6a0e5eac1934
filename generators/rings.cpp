// Rings around (2000, 2000), in the random and the equal-distance mode.
#include "generators/rings.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "generators/progress.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
constexpr double Pi = std::numbers::pi;

int32_t RingWidth(int32_t radius, int32_t rings, bool filled) {
    return filled ? radius / (2 * rings - 1) : radius / (2 * rings);
}

// More rings than the radius has room for would give rings of width 0, without area and without a
// single position to accept. The map then gets as many rings of width 1 as fit into the radius.
int32_t RingsThatFit(int32_t radius, int32_t rings, bool filled) {
    if (RingWidth(radius, rings, filled) > 0) return rings;
    const int32_t most = filled ? (radius + 1) / 2 : radius / 2;
    return most < 1 ? 1 : most;
}

// True when some distance that the draw can give puts entry i on a free position.
bool SomeDistanceIsFree(int32_t i, double angle, int32_t cx, int32_t cy, int32_t radius, int32_t spread) {
    int32_t nearest = spread == 0 ? radius : radius - spread;
    // A negative lowest distance is reached only by a draw of exactly 0.
    if (nearest < 0 && spread > 0) nearest = nearest + 1;
    const int32_t farthest = spread == 0 ? radius : radius - 1;
    for (int32_t d = nearest; d <= farthest; d++) {
        const int32_t x = Trunc(std::cos(angle) * d) + cx;
        const int32_t y = Trunc(std::sin(angle) * d) + cy;
        if (PositionIsFree(Low16(x), Low16(y), static_cast<int16_t>(i))) return true;
    }
    return false;
}

// The nearest free position to (x, y) for entry i, looking square by square around it in a fixed order.
void NearestFreePosition(int32_t i, int32_t& x, int32_t& y) {
    for (int32_t r = 1;; r++) {
        for (int32_t dy = -r; dy <= r; dy++) {
            for (int32_t dx = -r; dx <= r; dx++) {
                if (std::abs(dx) != r && std::abs(dy) != r) continue;
                if (PositionIsFree(Low16(x + dx), Low16(y + dy), static_cast<int16_t>(i))) {
                    x = x + dx;
                    y = y + dy;
                    return;
                }
            }
        }
    }
}
} // namespace

bool InAnyRing(int32_t x, int32_t y, int32_t rings, int32_t radius, bool filled) {
    const int32_t w = RingWidth(radius, rings, filled);
    const int32_t d2 = (x - 2000) * (x - 2000) + (y - 2000) * (y - 2000);
    bool result = false;
    for (int32_t j = 1; j <= rings; j++) {
        if (filled) {
            if (d2 < ((2 * j - 1) * w) * ((2 * j - 1) * w) && d2 > ((2 * j - 2) * w) * ((2 * j - 2) * w))
                result = true;
        } else {
            if (d2 < (2 * j * w) * (2 * j * w) && d2 > ((2 * j - 1) * w) * ((2 * j - 1) * w)) result = true;
        }
    }
    return result;
}

void PlaceOnRing(int32_t first, int32_t count, int32_t cx, int32_t cy, int32_t radius, int32_t spread) {
    if (count <= 0) return;
    const double step = 2 * Pi / count;
    const int32_t last = first + count - 1;
    for (int32_t i = first; i <= last; i++) {
        bool checked = false;
        for (;;) {
            const int32_t d = Trunc(radius + spread * (Random() - 1));
            int32_t x = Trunc(std::cos(i * step) * d) + cx;
            int32_t y = Trunc(std::sin(i * step) * d) + cy;
            StorePlanet(i, x, y);
            ShowProgress(static_cast<int16_t>(i));
            if (PositionIsFree(Low16(x), Low16(y), static_cast<int16_t>(i))) break;
            // New distances help only while one of them leads to a free position; with a spread of 0
            // or 1 there is a single distance. Otherwise the entry takes the nearest free point.
            if (!checked) {
                checked = true;
                if (SomeDistanceIsFree(i, i * step, cx, cy, radius, spread)) continue;
                NearestFreePosition(i, x, y);
                PlacePlanet(i, Low16(x), Low16(y));
                ShowProgress(static_cast<int16_t>(i));
                break;
            }
        }
    }
}

double GenerateRings(int32_t radius, int32_t rings, bool filled, bool random) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    rings = RingsThatFit(radius, rings, filled);
    const int32_t w = RingWidth(radius, rings, filled);
    const int32_t n = map.StarCount;
    double area = 0;
    for (int32_t j = 1; j <= rings; j++) {
        const int32_t outer = radius - (2 * j - 2) * w;
        const int32_t inner = radius - (2 * j - 1) * w;
        area = area + Pi * (outer * outer);
        area = area - Pi * (inner * inner);
    }
    if (random) {
        for (int32_t k = 1; k <= n; k++) {
            int32_t x, y;
            do {
                x = Trunc(Random() * 2 * radius) + 2000 - radius;
                y = Trunc(Random() * 2 * radius) + 2000 - radius;
            } while (!(PositionIsFree(Low16(x), Low16(y), static_cast<int16_t>(k)) &&
                       InAnyRing(x, y, rings, radius, filled)));
            StorePlanet(k, x, y);
            ShowProgress(static_cast<int16_t>(k));
        }
    } else {
        int32_t first = 1;
        for (int32_t j = 1; j <= rings; j++) {
            const double ringArea = filled ? Pi * (w * w) * (4 * j - 3) : Pi * (w * w) * (4 * j - 1);
            const int32_t ringRadius = filled ? (2 * j - 1) * w : 2 * j * w;
            int32_t count = Round(n * ringArea / area);
            if (j == rings) count = n - first + 1;
            PlaceOnRing(first, count, 2000, 2000, ringRadius, w);
            first = first + count;
        }
    }
    return (4000000 / area) * n / 500;
}
