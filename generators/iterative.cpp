// Iterative triangles and squares: two levels of corner copies, filled before the central figure,
// with planet counts in proportion to the areas (central 16, level 1: 4, level 2: 1).
#include "generators/iterative.h"

#include <cmath>
#include <numbers>

#include "generators/progress.h"
#include "generators/triangle_fill.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
constexpr double Pi = std::numbers::pi;

// One copy that touches its parent in the corner V and has its centre in M; corners counterclockwise
// from V. The copies at its other corners (up to level 2) are filled before it. The divisor is the
// whole figure in units of a level-2 copy: 34 for triangles, 44 for squares.
void FillCornerFigure(int32_t& next, int32_t depth, int32_t vx, int32_t vy, int32_t mx, int32_t my,
                      int corners, double divisor) {
    MapContext& map = CurrentMap();
    const double tau = 2 * Pi / corners;
    const int32_t r = Round(std::sqrt(static_cast<double>((vx - mx) * (vx - mx) + (vy - my) * (vy - my))));
    const double psi = DirectionOf(mx, my, vx, vy);
    int16_t wx[4], wy[4];
    for (int k = 1; k < corners; k++) {
        const double b = k * tau + psi;
        wx[k] = Low16(Round(std::cos(b) * r + mx));
        wy[k] = Low16(Round(std::sin(b) * r + my));
        const int32_t nextMx = Round(std::cos(b) * (r * 1.5) + mx);
        const int32_t nextMy = Round(std::sin(b) * (r * 1.5) + my);
        if (depth < 2) FillCornerFigure(next, depth + 1, wx[k], wy[k], nextMx, nextMy, corners, divisor);
    }
    const int32_t count = Round(IntPower(4, 2 - depth) * (map.StarCount / divisor));
    if (corners == 3)
        FillTriangle(next, count, vx, vy, wx[1], wy[1], wx[2], wy[2]);
    else
        FillQuadrilateral(next, count, vx, vy, wx[1], wy[1], wx[2], wy[2], wx[3], wy[3]);
    next = next + count;
}

void FillCornerTriangle(int32_t& next, int32_t depth, int32_t vx, int32_t vy, int32_t mx, int32_t my) {
    FillCornerFigure(next, depth, vx, vy, mx, my, 3, 34);
}

void FillCornerSquare(int32_t& next, int32_t depth, int32_t vx, int32_t vy, int32_t mx, int32_t my) {
    FillCornerFigure(next, depth, vx, vy, mx, my, 4, 44);
}

// The central figure of the given number of corners around (2000, 2000), with its copies.
void GenerateIterFigure(int32_t length1, int corners) {
    MapContext& map = CurrentMap();
    const int32_t l = length1, stars = map.StarCount;
    DrawProgressFrame();
    int32_t next = 1;
    const double omega = Random() * 2 * Pi;
    const double tau = 2 * Pi / corners;
    int16_t vx[5], vy[5];
    for (int i = 1; i <= corners; i++) {
        const double a = i * tau + omega;
        vx[i] = Low16(Round(std::cos(a) * l + 2000));
        vy[i] = Low16(Round(std::sin(a) * l + 2000));
        const int32_t mx = Round(std::cos(a) * (l * 1.5) + 2000);
        const int32_t my = Round(std::sin(a) * (l * 1.5) + 2000);
        if (corners == 3)
            FillCornerTriangle(next, 1, vx[i], vy[i], mx, my);
        else
            FillCornerSquare(next, 1, vx[i], vy[i], mx, my);
    }
    // The central figure takes what the copies leave.
    if (corners == 3)
        FillTriangle(next, stars - next + 1, vx[1], vy[1], vx[2], vy[2], vx[3], vy[3]);
    else
        FillQuadrilateral(next, stars - next + 1, vx[1], vy[1], vx[2], vy[2], vx[3], vy[3], vx[4], vy[4]);
}
} // namespace

double GenerateIterTriangles(int32_t length1) {
    MapContext& map = CurrentMap();
    GenerateIterFigure(length1, 3);
    const int32_t l = length1;
    return (map.StarCount / 500.0) * (2000000 / ((l * l) * std::cos(Pi / 3)));
}

double GenerateIterSquares(int32_t length1) {
    MapContext& map = CurrentMap();
    GenerateIterFigure(length1, 4);
    const int32_t l = length1;
    return (map.StarCount / 500.0) * (4000000.0 / (l * l * 11));
}
