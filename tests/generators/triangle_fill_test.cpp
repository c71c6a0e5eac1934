// The triangle fill, its base-triangle test and the split of a four-cornered figure.
#include "generator_fixture.h"
#include "generators/triangle_fill.h"
#include "planets/map_context.h"

#include <numbers>

using TriangleFillTest = GeneratorTest;

namespace {
// Signed distance of (px, py) to the left of the directed edge A->B.
double LeftOf(double ax, double ay, double bx, double by, double px, double py) {
    return ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / std::hypot(bx - ax, by - ay);
}
bool InTriangle(int k, double ax, double ay, double bx, double by, double cx, double cy, double tolerance) {
    const double x = CurrentMap().PlanetTable[k].x, y = CurrentMap().PlanetTable[k].y;
    return LeftOf(ax, ay, bx, by, x, y) >= -tolerance && LeftOf(bx, by, cx, cy, x, y) >= -tolerance &&
           LeftOf(cx, cy, ax, ay, x, y) >= -tolerance;
}
} // namespace

TEST_F(TriangleFillTest, BaseTriangleCountsItsEdgesAsInside) {
    EXPECT_TRUE(InsideBaseTriangle(2, 4, 0, 0, 10, 0, 4, 8)); // on the left edge
    EXPECT_FALSE(InsideBaseTriangle(2, 5, 0, 0, 10, 0, 4, 8));
    EXPECT_TRUE(InsideBaseTriangle(7, 4, 0, 0, 10, 0, 4, 8)); // on the right edge
    EXPECT_FALSE(InsideBaseTriangle(7, 5, 0, 0, 10, 0, 4, 8));
    EXPECT_TRUE(InsideBaseTriangle(4, 8, 99, 99, 10, 99, 4, 8)); // A and B's y do not count
}

TEST_F(TriangleFillTest, DirectionCoversAllFourQuadrants) {
    constexpr double Pi = std::numbers::pi;
    EXPECT_DOUBLE_EQ(DirectionOf(5, 5, 5, 9), Pi / 2);
    EXPECT_DOUBLE_EQ(DirectionOf(5, 5, 5, 1), 3 * Pi / 2);
    EXPECT_DOUBLE_EQ(DirectionOf(0, 0, -1, 0), Pi);
    EXPECT_DOUBLE_EQ(DirectionOf(0, 0, -1, -1), 5 * Pi / 4);
    EXPECT_DOUBLE_EQ(DirectionOf(0, 0, 1, -1), -Pi / 4);
}

TEST_F(TriangleFillTest, NothingToPlaceChangesNothing) {
    CurrentMap().StarCount = 500;
    FillTriangle(1, 0, 0, 0, 100, 0, 50, 80);
    FillTriangle(5, -2, 0, 0, 100, 0, 50, 80);
    FillQuadrilateral(1, 0, 0, 0, 100, 0, 100, 100, 0, 100);
    ExpectPlaced(0);
    EXPECT_TRUE(ProgressCalls().empty());
}

struct TriangleCase {
    int32_t ax, ay, bx, by, cx, cy;
};

TEST_F(TriangleFillTest, PlanetsFillTheTriangleAtDistinctPositions) {
    const TriangleCase cases[] = {
        {0, 0, 100, 0, 50, 80},               // base along x
        {0, 0, 0, 100, -80, 50},              // first edge straight up
        {100, 0, 0, 0, 50, -80},              // first edge to the left
        {2000, 2000, 1000, 3000, 1000, 2000}, // a right-angled half square, foot of C at B
        {-300, 500, 400, -200, 300, 600},     // turned, foot of C inside the first edge
    };
    for (const TriangleCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = 500;
        ProgressCalls().clear();
        FillTriangle(101, 300, c.ax, c.ay, c.bx, c.by, c.cx, c.cy);
        for (int k = 1; k <= 500; k++)
            EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, k >= 101 && k <= 400 ? 0 : 7) << k;
        ExpectDistinct(101, 400);
        for (int k = 101; k <= 400; k++)
            EXPECT_TRUE(InTriangle(k, c.ax, c.ay, c.bx, c.by, c.cx, c.cy, 1.5)) << c.ax << " " << k;
        ASSERT_EQ(ProgressCalls().size(), 300u);
        for (int k = 101; k <= 400; k++)
            EXPECT_EQ(ProgressCalls()[k - 101], k);
    }
}

TEST_F(TriangleFillTest, QuadrilateralSplitsAlongTheFirstDiagonal) {
    for (int count : {1, 7, 40}) {
        MarkTableUnwritten();
        CurrentMap().StarCount = 500;
        ProgressCalls().clear();
        FillQuadrilateral(1, count, 0, 0, 100, 0, 100, 100, 0, 100);
        ExpectPlaced(count);
        ExpectDistinct(1, count);
        for (int k = 1; k <= count; k++) {
            if (k <= count / 2) {
                EXPECT_TRUE(InTriangle(k, 0, 0, 100, 0, 100, 100, 1.5)) << count << " " << k;
            } else {
                EXPECT_TRUE(InTriangle(k, 100, 100, 0, 100, 0, 0, 1.5)) << count << " " << k;
            }
        }
        EXPECT_EQ(ProgressCalls().size(), static_cast<size_t>(count));
    }
}
