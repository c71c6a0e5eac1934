// Discs and ellipses: the circle, the ball, the ellipse, the ellipsoid and the disc fill.
#include "generators/discs.h"

#include <cmath>
#include <numbers>

#include "generators/progress.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
// Places planets one entry at a time by drawing random positions until one is accepted, then
// storing it and showing progress. The even shapes draw from a bounding box and reject what falls
// outside the outline; the crowded ones draw an angle and a distance, so only an occupied position
// forces another draw. Each entry is stored before the next is drawn, so that later duplicate
// tests can take it into account. The generators return their density from the shape's area and
// the planet count.
constexpr double Pi = std::numbers::pi;
double Sqr(double v) {
    return v * v;
}
} // namespace

bool InsideCircle(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
}

void FillDisc(int32_t first, int32_t count, int32_t cx, int32_t cy, int32_t radius) {
    if (count <= 0 || first > PlanetCount) return;
    const int16_t from = static_cast<int16_t>(first);
    const int16_t last = static_cast<int16_t>(first + count - 1);
    for (int16_t i = from; i <= last; i++) {
        int32_t x, y;
        // About 79 percent of the square's draws (pi / 4) land in the disc. Nothing else ends this
        // loop, so the disc must still have a free position for every planet asked.
        do {
            x = Round(cx + radius * (2 * Random() - 1));
            y = Round(cy + radius * (2 * Random() - 1));
        } while (!(PositionIsFree(Low16(x), Low16(y), i) && InsideCircle(x, y, cx, cy, radius)));
        StorePlanet(i, x, y);
        ShowProgress(i);
    }
}

double GenerateCircle(int16_t radius) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    if (map.StarCount > 0) FillDisc(1, map.StarCount, 2000, 2000, radius);
    return (Sqr(2000.0 / radius) / Pi) * map.StarCount / 500;
}

double GenerateBall(int16_t radius) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    for (int16_t k = 1; k <= map.StarCount; k++) {
        int32_t x, y;
        do {
            // An even draw of the distance, not of the area, causes the crowding: with radius
            // 1000, about half the planets fall within 500, a quarter of the disc.
            const int32_t d = Trunc(Random() * radius);
            const int32_t a = Trunc(Random() * 360);
            x = Round(std::cos(a * 2 * Pi / 360) * d);
            y = Round(std::sin(a * 2 * Pi / 360) * d);
        } while (!PositionIsFree(Low16(x), Low16(y), k));
        StorePlanet(k, x, y);
        ShowProgress(k);
    }
    return (Sqr(2000.0 / radius) / Pi) * map.StarCount / 500;
}

double GenerateEllipse(int32_t radiusX, int32_t radiusY) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    for (int16_t k = 1; k <= map.StarCount; k++) {
        int32_t x, y;
        for (;;) {
            x = Trunc(Random() * 2 * radiusX) + 2000 - radiusX;
            y = Trunc(Random() * 2 * radiusY) + 2000 - radiusY;
            // The cast comes before the division because an integer quotient would be 0 almost
            // everywhere in the box. Only this test keeps planets inside the ellipse; the hurried
            // exit below keeps the latest draw without it.
            if (PositionIsFree(Low16(x), Low16(y), k) &&
                Sqr(static_cast<double>(x - 2000) / radiusX) + Sqr(static_cast<double>(y - 2000) / radiusY) <
                    1)
                break;
            // A waiting key finishes the map quickly; the key is left for the command loop.
            if (GenerationHurries()) break;
        }
        StorePlanet(k, x, y);
        ShowProgress(k);
    }
    return ((2000.0 / radiusX) * (2000.0 / radiusY) / Pi) * map.StarCount / 500;
}

double GenerateEllipsoid(int32_t radiusX, int32_t radiusY) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    for (int16_t k = 1; k <= map.StarCount; k++) {
        int32_t x, y;
        do {
            const int32_t t = Trunc(Random() * 360);
            const double theta = t * 2 * Pi / 360;
            // The edge lies at radiusX * radiusY / sqrt(s). For radii 1000 and 500, theta = 0
            // gives s = 250000 and rho = 1000, while a quarter turn gives s = 1000000 and rho =
            // 500.
            const double s = Sqr(radiusX * std::sin(theta)) + Sqr(radiusY * std::cos(theta));
            // The distance from the centre to the ellipse's edge in the direction theta.
            const int32_t rho = Round((radiusX * radiusY) * std::sqrt(s) / s);
            const int32_t d = Trunc(Random() * rho);
            x = Round(std::cos(theta) * d);
            y = Round(std::sin(theta) * d);
        } while (!PositionIsFree(Low16(x), Low16(y), k));
        StorePlanet(k, x, y);
        ShowProgress(k);
    }
    return ((2000.0 / radiusX) * (2000.0 / radiusY) / Pi) * map.StarCount / 500;
}
