// The circle, the ball, the ellipse, the ellipsoid and the disc fill.
#include "generator_fixture.h"
#include "generators/discs.h"
#include "planets/map_context.h"

#include <numbers>

using DiscsTest = GeneratorTest;

TEST_F(DiscsTest, InsideCircleIsStrict) {
    // 9 + 16 equals 5 * 5, so a point on the edge is outside.
    EXPECT_FALSE(InsideCircle(3, 4, 0, 0, 5));
    EXPECT_TRUE(InsideCircle(3, 3, 0, 0, 5));
    EXPECT_FALSE(InsideCircle(2000, 2051, 2000, 2000, 51));
    EXPECT_TRUE(InsideCircle(-2, -2, -1, -1, 2));
}

TEST_F(DiscsTest, FillDiscWithNothingToPlaceDoesNothing) {
    CurrentMap().StarCount = 500;
    FillDisc(1, 0, 2000, 2000, 100);
    FillDisc(1, -3, 2000, 2000, 100);
    // Entry 501 lies past the star count, so even a count of 5 places nothing.
    FillDisc(501, 5, 2000, 2000, 100);
    ExpectPlaced(0);
    EXPECT_TRUE(ProgressCalls().empty());
}

TEST_F(DiscsTest, FillDiscPlacesItsRunOnly) {
    CurrentMap().StarCount = 500;
    FillDisc(10, 20, -300, 700, 60);
    for (int i = 1; i <= 500; i++) {
        const bool inRun = i >= 10 && i <= 29;
        // Entries outside the run must keep the 7 they carried before the call; placed ones get 0.
        EXPECT_EQ(CurrentMap().PlanetTable[i].fixed, inRun ? 0 : 7) << i;
        if (inRun) {
            EXPECT_TRUE(
                InsideCircle(CurrentMap().PlanetTable[i].x, CurrentMap().PlanetTable[i].y, -300, 700, 60));
        }
    }
    ExpectDistinct(10, 29);
    // One progress call per planet, the first with the entry number 10, not with 1.
    EXPECT_EQ(ProgressCalls().size(), 20u);
    EXPECT_EQ(ProgressCalls().front(), 10);
}

TEST_F(DiscsTest, SmallestCircleHoldsAllPlanetsDistinct) {
    CurrentMap().StarCount = 500;
    // The disc covers about 8170 positions, enough for 500 different ones.
    const double density = GenerateCircle(51);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    for (int k = 1; k <= 500; k++)
        EXPECT_TRUE(
            InsideCircle(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 2000, 2000, 51));
    // Four million over the area of the disc; a radius of 2000 leaves 1 / pi.
    EXPECT_NEAR(density, (2000.0 / 51) * (2000.0 / 51) / std::numbers::pi, 1e-9);
    EXPECT_NEAR(GenerateCircle(2000), 1 / std::numbers::pi, 1e-12);
}

TEST_F(DiscsTest, BallCrowdsTowardsItsCentreAtTheOrigin) {
    CurrentMap().StarCount = 500;
    GenerateBall(51);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    int atCentre = 0, inner = 0;
    for (int k = 1; k <= 500; k++) {
        const double d = Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0);
        EXPECT_LT(d, 51);
        // Each comparison adds 0 or 1. Positions are distinct, so the centre itself can be taken
        // once at most.
        atCentre += d == 0;
        inner += d < 25.5;
    }
    EXPECT_LE(atCentre, 1);
    // The ball draws the distance evenly, not the area, so the inner half of the radius gets well
    // over a quarter.
    EXPECT_GT(inner, 150); // an even spread by area would put a quarter, 125, there
}

TEST_F(DiscsTest, EllipseAndEllipsoidStayInsideTheirEllipse) {
    CurrentMap().StarCount = 500;
    const double d1 = GenerateEllipse(1800, 51);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    for (int k = 1; k <= 500; k++) {
        const double ex = (CurrentMap().PlanetTable[k].x - 2000) / 1800.0,
                     ey = (CurrentMap().PlanetTable[k].y - 2000) / 51.0;
        EXPECT_LT(ex * ex + ey * ey, 1) << k;
    }
    // Clears the ellipse's planets, so that they cannot pass for those of the ellipsoid.
    MarkTableUnwritten();
    const double d2 = GenerateEllipsoid(1800, 51);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    for (int k = 1; k <= 500; k++) {
        // The ellipsoid is centred on the origin and rounds its positions, which can push a planet
        // slightly over the edge; half axes one larger allow for that.
        const double ex = CurrentMap().PlanetTable[k].x / 1801.0, ey = CurrentMap().PlanetTable[k].y / 52.0;
        EXPECT_LE(ex * ex + ey * ey, 1) << k;
    }
    // Both shapes return the same figure, 4000000 / (pi * 1800 * 51), although their planets are
    // spread differently.
    const double expected = ((2000.0 / 1800) * (2000.0 / 51) / std::numbers::pi);
    EXPECT_DOUBLE_EQ(d1, expected);
    EXPECT_DOUBLE_EQ(d2, expected);
}
