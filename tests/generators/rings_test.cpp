// Rings in the random and the equal-distance mode, and the ring placement.
#include "generator_fixture.h"
#include "generators/rings.h"
#include "planets/map_context.h"

#include <numbers>

using RingsTest = GeneratorTest;

struct RingRun {
    int first, last;
    double nearest, farthest; // distance band from (2000, 2000) that the run keeps
};

struct EqualRingsCase {
    int stars;
    bool filled;
    std::vector<RingRun> runs;
};

TEST_F(RingsTest, EqualDistanceRingsShareByArea) {
    // radius1 1000, 4 rings. Trunc of both coordinates can bring a planet up to 1.5 units closer.
    const EqualRingsCase cases[] = {
        {500,
         false,
         {{1, 42, 123.5, 250}, {43, 139, 373.5, 500}, {140, 292, 623.5, 750}, {293, 500, 873.5, 1000}}},
        {500, true, {{1, 18, 0, 142}, {19, 106, 282.5, 426}, {107, 265, 566.5, 710}, {266, 500, 850.5, 994}}},
        {11, true, {{1, 2, 282.5, 426}, {3, 5, 566.5, 710}, {6, 11, 850.5, 994}}},
    };
    for (const EqualRingsCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = static_cast<int16_t>(c.stars);
        GenerateRings(1000, 4, c.filled, false);
        ExpectPlaced(c.stars);
        ExpectDistinct(1, c.stars);
        for (const RingRun& run : c.runs) {
            for (int k = run.first; k <= run.last; k++) {
                const double d =
                    Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 2000, 2000);
                EXPECT_TRUE(d > run.nearest && d <= run.farthest)
                    << c.stars << " " << c.filled << " entry " << k;
            }
        }
    }
}

TEST_F(RingsTest, EqualDistanceRingSetsEachEntryAtItsOwnAngle) {
    CurrentMap().StarCount = 500;
    GenerateRings(1000, 4, false, false);
    for (int k = 293; k <= 500; k++) { // the outer ring: 208 planets
        const double angle =
            std::atan2(CurrentMap().PlanetTable[k].y - 2000, CurrentMap().PlanetTable[k].x - 2000);
        const double expected = std::remainder(k * 2 * std::numbers::pi / 208, 2 * std::numbers::pi);
        EXPECT_NEAR(std::remainder(angle - expected, 2 * std::numbers::pi), 0, 0.002) << k;
    }
}

struct RandomRingsCase {
    bool filled;
    std::vector<std::pair<int, int>> bands; // open distance bands
    double density;
};

TEST_F(RingsTest, RandomRingsKeepStrictlyInsideTheBands) {
    const RandomRingsCase cases[] = {
        {false, {{125, 250}, {375, 500}, {625, 750}, {875, 1000}}, 4000000 / (std::numbers::pi * 562500)},
        {true, {{0, 142}, {284, 426}, {568, 710}, {852, 994}}, 4000000 / (std::numbers::pi * 571408)},
    };
    for (const RandomRingsCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = 500;
        const double density = GenerateRings(1000, 4, c.filled, true);
        ExpectPlaced(500);
        ExpectDistinct(1, 500);
        for (int k = 1; k <= 500; k++) {
            const int dx = CurrentMap().PlanetTable[k].x - 2000, dy = CurrentMap().PlanetTable[k].y - 2000;
            const int d2 = dx * dx + dy * dy;
            bool inBand = false;
            for (auto [low, high] : c.bands)
                inBand = inBand || (d2 > low * low && d2 < high * high);
            EXPECT_TRUE(inBand) << k;
        }
        EXPECT_NEAR(density, c.density, 1e-9);
    }
    EXPECT_NEAR(cases[1].density, 2.228, 0.001);
}

TEST_F(RingsTest, MoreRingsThanTheRadiusHoldsBecomeRingsOfWidthOne) {
    // radius1 51 with 50 rings: width 0. The map gets the 25 (empty centre) or 26 (filled) rings of
    // width 1 that fit, and still places every planet.
    for (bool filled : {false, true}) {
        for (bool random : {true, false}) {
            MarkTableUnwritten();
            CurrentMap().StarCount = 500;
            const double density = GenerateRings(51, 50, filled, random);
            ExpectPlaced(500);
            ExpectDistinct(1, 500);
            EXPECT_TRUE(std::isfinite(density) && density > 0);
            for (int k = 1; k <= 500; k++) {
                EXPECT_LE(Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 2000, 2000),
                          53)
                    << k;
            }
        }
    }
    EXPECT_TRUE(InAnyRing(2002, 2000, 25, 51, false) == false); // D = 2: on the edge of ring 1
    EXPECT_TRUE(InAnyRing(2001, 2001, 25, 51, false));          // D^2 = 2: inside 1 .. 4
}

TEST_F(RingsTest, FixedDistanceTakesTheNearestFreePoint) {
    // Spread 0: every entry has one possible position, and thirty of them fall on a few points.
    CurrentMap().StarCount = 500;
    PlaceOnRing(1, 30, 0, 0, 2, 0);
    ExpectPlaced(30);
    ExpectDistinct(1, 30);
    for (int k = 1; k <= 30; k++)
        EXPECT_LE(Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0), 6) << k;
    EXPECT_GE(ProgressCalls().size(), 31u); // retried entries report again
    MarkTableUnwritten();
    PlaceOnRing(1, 0, 0, 0, 2, 0);
    ExpectPlaced(0);
}

TEST_F(RingsTest, RetriedEntryRepeatsItsStar) {
    // Entry 25 of a one-planet ring lies at angle 0; the distances 6..9 are taken, only 5 is free.
    size_t calls = 0;
    for (uint64_t seed = 1; seed <= 10; seed++) {
        SetRunSeed(seed);
        Randomize();
        MarkTableUnwritten();
        CurrentMap().StarCount = 25;
        for (int i = 1; i <= 24; i++)
            CurrentMap().PlanetTable[i] = Planet{static_cast<int16_t>(i <= 4 ? 105 + i : 3000), 0, 0};
        ProgressCalls().clear();
        DrawProgressFrame();
        const int before = GetX();
        PlaceOnRing(25, 1, 100, 0, 10, 5);
        EXPECT_EQ(CurrentMap().PlanetTable[25].x, 105);
        EXPECT_EQ(CurrentMap().PlanetTable[25].y, 0);
        for (int16_t k : ProgressCalls())
            EXPECT_EQ(k, 25);
        EXPECT_EQ(GetX() - before, 8 * static_cast<int>(ProgressCalls().size())); // one star per call
        calls += ProgressCalls().size();
    }
    EXPECT_GT(calls, 10u);
}
