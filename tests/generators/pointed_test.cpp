// The star, the prism and the starfish.
#include "generator_fixture.h"
#include "generators/pointed.h"
#include "planets/map_context.h"

#include <numbers>

using PointedTest = GeneratorTest;

namespace {
constexpr double Pi = std::numbers::pi;
double AngleOf(int k, double cx = 0, double cy = 0) {
    return std::atan2(CurrentMap().PlanetTable[k].y - cy, CurrentMap().PlanetTable[k].x - cx);
}
// The remainder folds the difference into -Pi..Pi, so directions on both sides of the atan2 jump
// count as near: 3.1 and -3.1 differ by 6.2, which folds to about 0.08.
double AngleBetween(double a, double b) {
    return std::abs(std::remainder(a - b, 2 * Pi));
}
} // namespace

TEST_F(PointedTest, StarOfFiveSharesSixtyAndForty) {
    CurrentMap().StarCount = 500;
    const double density = GenerateStar(800, 800, 5);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    // Piece i: a centre triangle of 60 planets, then a prong of 40, both in the sector of polygon edge i.
    const double edge = 800 * std::cos(Pi / 5); // distance of a polygon edge from the centre
    for (int i = 1; i <= 5; i++) {
        // The middle direction of sector i: 36 degrees for piece 1, 108 for piece 2. Piece 2 owns
        // entries 101..200, of which 101..160 are its centre triangle.
        const double bisector = (i - 0.5) * 2 * Pi / 5;
        for (int k = (i - 1) * 100 + 1; k <= i * 100; k++) {
            // Projection on the bisector, the distance from the centre at right angles to the
            // polygon edge. Comparing it with edge (about 647) tells triangle from prong.
            const double along = CurrentMap().PlanetTable[k].x * std::cos(bisector) +
                                 CurrentMap().PlanetTable[k].y * std::sin(bisector);
            EXPECT_LE(AngleBetween(AngleOf(k), bisector), Pi / 5 + 0.01) << k;
            if (k <= (i - 1) * 100 + 60) {
                EXPECT_LE(along, edge + 1.5) << k;
            } else {
                EXPECT_GE(along, edge - 1.5) << k;
                EXPECT_LE(along, 1601) << k;
            }
        }
    }
    EXPECT_NEAR(density, 1.197, 0.001);
}

TEST_F(PointedTest, StarOfTwoIsARhombusWithTheRestNearTheCentre) {
    CurrentMap().StarCount = 11;
    GenerateStar(400, 1600, 2);
    ExpectPlaced(11);
    for (int k = 1; k <= 5; k++)
        EXPECT_GE(CurrentMap().PlanetTable[k].y, -1) << k; // the upper prong
    for (int k = 6; k <= 10; k++)
        EXPECT_LE(CurrentMap().PlanetTable[k].y, 1) << k;
    // Inside a rhombus with half-diagonals 400 and 2000 the two shares add up to at most 1: (200,
    // 1000) gives 0.5 + 0.5, on the edge. Entry 11, left over from 2 x 5, has its own check below.
    for (int k = 1; k <= 10; k++) {
        EXPECT_LE(std::abs(CurrentMap().PlanetTable[k].x) / 400.0 +
                      std::abs(CurrentMap().PlanetTable[k].y) / 2000.0,
                  1.01)
            << k;
    }
    EXPECT_TRUE(CurrentMap().PlanetTable[11].x >= 0 && CurrentMap().PlanetTable[11].x <= 285 &&
                CurrentMap().PlanetTable[11].y >= 0 && CurrentMap().PlanetTable[11].y <= 285);
}

TEST_F(PointedTest, PrismGivesTheFirstTrianglesOneMore) {
    CurrentMap().StarCount = 11;
    GeneratePrism(1000, 4);
    ExpectPlaced(11);
    ExpectDistinct(1, 11);
    // 11 = 4 * 2 + 3, so three triangles get a third planet. The 12 is the end mark of the last
    // run, not an entry.
    const int firsts[] = {1, 4, 7, 10, 12}; // 3, 3, 3, 2
    for (int t = 0; t < 4; t++) {
        for (int k = firsts[t]; k < firsts[t + 1]; k++) {
            EXPECT_LE(AngleBetween(AngleOf(k), AngleOf(firsts[t])), Pi / 4 + 0.01) << k;
            EXPECT_LE(Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0), 1001)
                << k;
        }
        // Each triangle spans up to Pi/4 and the next begins Pi/2 further on, so their first
        // planets may be Pi/4 to 3 Pi/4 apart. The last triangle has no successor to compare with.
        if (t < 3) {
            EXPECT_NEAR(AngleBetween(AngleOf(firsts[t]), AngleOf(firsts[t + 1])), Pi / 2, Pi / 4 + 0.02) << t;
        }
    }
    CurrentMap().StarCount = 500;
    // The value is 4000000 / (Pi * 1000 * 1000 / 2): the area counted is half the disc.
    EXPECT_NEAR(GeneratePrism(1000, 5), 2.546, 0.001);
}

TEST_F(PointedTest, StarfishArmsStepOutFromTheCentre) {
    CurrentMap().StarCount = 500;
    const double density = GenerateStarfish(1000, 3, 3999); // jitter Round(16.75) = 17, step 1000 div 166 = 6
    ExpectPlaced(500);
    const int firsts[] = {1, 168, 335, 501}; // 167, 167, 166
    for (int arm = 0; arm < 3; arm++) {
        for (int e = firsts[arm]; e < firsts[arm + 1]; e++) {
            const int j = e - firsts[arm] + 1;
            // Planet j of an arm belongs at 6 * j. The jitter moves it up to 17 on each axis, so
            // at most 17 * sqrt(2), about 24, in distance.
            EXPECT_NEAR(Distance(CurrentMap().PlanetTable[e].x, CurrentMap().PlanetTable[e].y, 2000, 2000),
                        6.0 * j, 17 * std::sqrt(2.0) + 1)
                << e;
        }
    }
    ASSERT_EQ(ProgressCalls().size(), 500u);
    for (int e = 1; e <= 500; e++)
        EXPECT_EQ(ProgressCalls()[e - 1], e);
    EXPECT_NEAR(density, 2000000.0 / (1000 * 3 * 17), 1e-9);
}

TEST_F(PointedTest, StarfishWithMoreArmsThanStarsPutsOnePlanetOnEachOfTheFirstArms) {
    CurrentMap().StarCount = 11;
    GenerateStarfish(1500, 50, 1000); // jitter Round(100.5) = 101
    ExpectPlaced(11);
    for (int e = 1; e <= 11; e++) {
        EXPECT_NEAR(Distance(CurrentMap().PlanetTable[e].x, CurrentMap().PlanetTable[e].y, 2000, 2000), 1500,
                    101 * std::sqrt(2.0) + 1)
            << e;
    }
    for (int e = 2; e <= 11; e++) {
        // The arms are 0.126 apart. A jitter of 143 units at distance 1500 turns a planet by about
        // 0.095, and two neighbours turned opposite ways by 0.19, just under the tolerance.
        EXPECT_NEAR(AngleBetween(AngleOf(e, 2000, 2000), AngleOf(e - 1, 2000, 2000)), 2 * Pi / 50, 0.2) << e;
    }
}
