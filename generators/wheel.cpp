// The wheel: hub, ring and spokes share the planets by their areas; the hub is a disc fill, the ring
// a ring placement, and the spokes are laid out here.
#include "generators/wheel.h"

#include <cmath>
#include <numbers>

#include "generators/discs.h"
#include "generators/progress.h"
#include "generators/rings.h"
#include "generators/triangle_fill.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
constexpr double Pi = std::numbers::pi;
}

void FillSpoke(int32_t first, int32_t count, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t width) {
    const int32_t len = Round(std::sqrt(static_cast<double>((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey))));
    const int32_t gap = len / (count + 1);
    const double psi = DirectionOf(sx, sy, ex, ey);
    const int32_t last = first + count - 1;
    if (first > last) return;
    for (int32_t e = first; e <= last; e++) {
        const int32_t j = e - first + 1;
        const double off = (Random() - 0.5) * width;
        const int32_t px = Round((std::cos(psi) * j) * gap) + sx;
        const int32_t py = Round((std::sin(psi) * j) * gap) + sy;
        StorePlanet(e, Round(std::cos(psi + Pi / 2) * off) + px, Round(std::sin(psi + Pi / 2) * off) + py);
        ShowProgress(static_cast<int16_t>(e));
    }
}

double GenerateWheel(int32_t radius2, int32_t radius1, int32_t length2, int32_t length1, int32_t amount) {
    MapContext& map = CurrentMap();
    const int32_t r2 = radius2, bigR = radius1, t2 = length2, t1 = length1, n = amount;
    const int32_t stars = map.StarCount;
    DrawProgressFrame();
    const double hubArea = Pi * (r2 * r2);
    double spokeArea = 0;
    double ringArea = 0;
    if (r2 < bigR) {
        spokeArea = static_cast<double>((bigR - t1 - r2) * t2);
        if (spokeArea < 0) spokeArea = 0;
        ringArea = Pi * (bigR * 2 * t1 - t1 * t1);
        // A ring thicker than twice its radius has a negative area by the ring formula; like a spoke
        // that has no room, it counts as 0, and the map is the hub alone.
        if (ringArea < 0) ringArea = 0;
    }
    const double totalArea = n * spokeArea + hubArea + ringArea;
    const int32_t khub = Trunc((hubArea / totalArea) * stars);
    const int32_t kspoke = Round((spokeArea / totalArea) * stars);
    const int32_t kring = stars - khub - n * kspoke;
    int32_t next = 1;
    FillDisc(next, khub, 0, 0, r2);
    next = next + khub;
    if (kring > 0) PlaceOnRing(next, kring, 0, 0, bigR, t1);
    // A negative ring share moves the spokes back over the last hub planets.
    next = next + kring;
    // Many spokes and few stars can round to more spoke planets than the map holds: the spokes then begin
    // at entry 1 and the last of them go short or empty, so that the map still ends at entry N.
    if (next < 1) next = 1;
    if (kspoke > 0) {
        const double omega = Random() * 2 * Pi;
        for (int32_t i = 1; i <= n; i++) {
            const double a = (i * 2 * Pi) / n + omega;
            const int32_t sx = Trunc(std::cos(a) * r2), sy = Trunc(std::sin(a) * r2);
            const int32_t ex = Trunc(std::cos(a) * (bigR - t1)), ey = Trunc(std::sin(a) * (bigR - t1));
            const int32_t count = kspoke < stars - next + 1 ? kspoke : stars - next + 1;
            FillSpoke(next, count, sx, sy, ex, ey, t2);
            next = next + count;
        }
    }
    return (stars / 500.0) * (4000000 / totalArea);
}
