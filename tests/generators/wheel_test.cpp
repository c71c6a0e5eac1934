// The wheel: hub, ring and spokes, their shares and the cases where the shares overrun the map.
#include "generator_fixture.h"
#include "generators/wheel.h"
#include "planets/map_context.h"

#include <numbers>

using WheelTest = GeneratorTest;

namespace {
double Radius(int k) {
    return Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0);
}
double Angle(int k) {
    return std::atan2(CurrentMap().PlanetTable[k].y, CurrentMap().PlanetTable[k].x);
}
} // namespace

TEST_F(WheelTest, DefaultsShareHubRingAndFiveSpokes) {
    CurrentMap().StarCount = 500;
    const double density = GenerateWheel(300, 1900, 100, 100, 5);
    ExpectPlaced(500);
    for (int k = 1; k <= 64; k++)
        EXPECT_LT(Radius(k), 300) << k;
    ExpectDistinct(1, 330);
    for (int k = 65; k <= 330; k++)
        EXPECT_TRUE(Radius(k) > 1798.5 && Radius(k) < 1900) << k;
    for (int spoke = 0; spoke < 5; spoke++) {
        const int first = 331 + spoke * 34;
        for (int k = first; k < first + 34; k++) {
            EXPECT_TRUE(Radius(k) > 240 && Radius(k) < 1800) << k; // between hub and ring, 50 sideways
            EXPECT_NEAR(std::remainder(Angle(k) - Angle(first + 33), 2 * std::numbers::pi), 0, 0.21) << k;
        }
    }
    EXPECT_NEAR(density, 1.822, 0.001);
}

struct WheelCase {
    int stars;
    int32_t radius2, radius1, length2, length1, amount;
    int hubLast, ringLast; // the hub takes 1..hubLast, the ring up to ringLast, the spokes the rest
};

TEST_F(WheelTest, SharesOfSmallMaps) {
    const WheelCase cases[] = {
        {11, 300, 1900, 100, 100, 5, 1, 6}, // khub 1, kring 5, kspoke 1
        {20, 100, 300, 100, 100, 20, 0, 0}, // kring -1: twenty spokes from entry 1, over the hub planet
        {11, 51, 1000, 400, 100, 12, 0, 0}, // twelve spokes of one planet for eleven stars: the last is empty
        {500, 51, 100, 100, 3999, 2, 500, 0}, // a ring thicker than twice its radius: the hub alone
        {500, 2000, 1900, 100, 100, 5, 500, 0},
    };
    for (const WheelCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = static_cast<int16_t>(c.stars);
        const double density = GenerateWheel(c.radius2, c.radius1, c.length2, c.length1, c.amount);
        ExpectPlaced(c.stars);
        for (int k = 1; k <= c.stars; k++) {
            const double r = Radius(k);
            if (k <= c.hubLast) {
                EXPECT_LT(r, c.radius2) << c.amount << " hub " << k;
            } else if (k <= c.ringLast) {
                EXPECT_TRUE(r > c.radius1 - c.length1 - 1.5 && r < c.radius1) << c.amount << " ring " << k;
            } else {
                EXPECT_TRUE(r >= c.radius2 - c.length2 / 2.0 - 1 &&
                            r <= c.radius1 - c.length1 + c.length2 / 2.0 + 1)
                    << c.amount << " spoke " << k;
            }
        }
        EXPECT_TRUE(std::isfinite(density) && density > 0);
        if (c.hubLast == c.stars) {
            EXPECT_NEAR(density, (c.stars / 500.0) * 4000000 / (std::numbers::pi * c.radius2 * c.radius2),
                        1e-9);
        }
    }
}

TEST_F(WheelTest, SpokeSpacesItsPlanetsEvenly) {
    CurrentMap().StarCount = 500;
    FillSpoke(1, 9, 0, 100, 0, 1100, 0); // straight up, no sideways spread; gap 1000 div 10
    for (int k = 1; k <= 9; k++) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 0);
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, 100 + 100 * k);
    }
    ExpectPlaced(9);
    FillSpoke(20, 0, 0, 0, 10, 10, 5);
    EXPECT_EQ(CurrentMap().PlanetTable[20].fixed, 7);
}
