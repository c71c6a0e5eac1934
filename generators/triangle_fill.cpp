// Triangle fill: samples in a rectangle of twice the triangle's area and folds the misses back into
// the triangle, so that only taken positions cost a new draw.
#include "generators/triangle_fill.h"

#include <cmath>
#include <numbers>

#include "generators/progress.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
constexpr double Pi = std::numbers::pi;
}

double DirectionOf(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    double phi;
    if (toX != fromX) {
        phi = std::atan(static_cast<double>(toY - fromY) / static_cast<double>(toX - fromX));
    } else if (toY > fromY) {
        phi = Pi / 2;
    } else {
        phi = 3 * Pi / 2;
    }
    if (fromX > toX) phi = phi + Pi;
    return phi;
}

bool InsideBaseTriangle(int32_t px, int32_t py, int32_t /*ax*/, int32_t /*ay*/, int32_t bx, int32_t /*by*/,
                        int32_t cx, int32_t cy) {
    if (px < cx) return py <= (static_cast<double>(px) / cx) * cy;
    return py <= (static_cast<double>(bx - px) / (bx - cx)) * cy;
}

void FillTriangle(int32_t first, int32_t count, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx,
                  int32_t cy) {
    MapContext& map = CurrentMap();
    if (count <= 0) return;
    const double phi = DirectionOf(ax, ay, bx, by);
    const double theta = 2 * Pi - phi;
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    // The triangle turned so that A is the origin and B lies on the positive x axis.
    const int32_t nbx = Round(cosT * (bx - ax) - sinT * (by - ay));
    const int32_t nby = Round(sinT * (bx - ax) + cosT * (by - ay));
    const int32_t ncx = Round(cosT * (cx - ax) - sinT * (cy - ay));
    const int32_t ncy = Round(sinT * (cx - ax) + cosT * (cy - ay));
    const int32_t width = nbx;
    const int32_t height = ncy;
    const int32_t last = first + count - 1;
    if (first > last) return;
    const double cosP = std::cos(phi), sinP = std::sin(phi);
    int32_t i = first;
    for (;;) {
        int32_t rx = Trunc(width * Random());
        int32_t ry = Trunc(height * Random());
        if (!InsideBaseTriangle(rx, ry, 0, 0, nbx, nby, ncx, ncy)) {
            // Point reflection through the midpoint of the edge the sample lies above.
            if (rx < ncx) {
                rx = ncx - rx;
                ry = ncy - ry;
            } else {
                rx = ncx + nbx - rx;
                ry = ncy - ry;
            }
        }
        const int32_t x = Round(cosP * rx - sinP * ry) + ax;
        const int32_t y = Round(sinP * rx + cosP * ry) + ay;
        PlacePlanet(i, Low16(x), Low16(y));
        if (PositionIsFree(Low16(x), Low16(y), static_cast<int16_t>(i))) {
            map.PlanetTable[i].fixed = 0;
            ShowProgress(static_cast<int16_t>(i));
            if (i == last) return;
            i = i + 1;
        }
    }
}

void FillQuadrilateral(int32_t first, int32_t count, int32_t p1x, int32_t p1y, int32_t p2x, int32_t p2y,
                       int32_t p3x, int32_t p3y, int32_t p4x, int32_t p4y) {
    const int32_t half = count / 2;
    FillTriangle(first, half, p1x, p1y, p2x, p2y, p3x, p3y);
    FillTriangle(first + half, count - half, p3x, p3y, p4x, p4y, p1x, p1y);
}
