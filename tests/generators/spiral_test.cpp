// The spiral: the ellipse of the same seed, each planet turned about (2000, 2000) by an angle that grows
// with its horizontal distance from the centre.
#include "generator_fixture.h"
#include "generators/discs.h"
#include "generators/spiral.h"
#include "planets/map_context.h"

#include <algorithm>
#include <numbers>

using SpiralTest = GeneratorTest;

namespace {
constexpr double Pi = std::numbers::pi;

struct SpiralCase {
    int16_t radiusX, radiusY, quarterTurns;
};
} // namespace

TEST_F(SpiralTest, TurnsTheEllipseByItsHorizontalDistance) {
    const SpiralCase cases[] = {{1000, 400, 2}, {1800, 700, 50}, {51, 2000, 5}};
    for (const SpiralCase& c : cases) {
        CurrentMap().StarCount = 500;
        SetRunSeed(99);
        Randomize();
        const double ellipseDensity = GenerateEllipse(c.radiusX, c.radiusY);
        Planet unturned[PlanetCount + 1];
        std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, unturned);
        MarkTableUnwritten();
        ProgressCalls().clear();
        SetRunSeed(99);
        Randomize();
        const double density = GenerateSpiral(c.radiusX, c.radiusY, c.quarterTurns);
        ExpectPlaced(500);
        EXPECT_EQ(ProgressCalls().size(), 500u) << "the turning pass shows no progress";
        EXPECT_EQ(density, ellipseDensity);
        int onAxis = 0;
        for (int k = 1; k <= 500; k++) {
            const int dx = unturned[k].x - 2000, dy = unturned[k].y - 2000;
            const int tx = CurrentMap().PlanetTable[k].x - 2000, ty = CurrentMap().PlanetTable[k].y - 2000;
            if (dx == 0) {
                onAxis++;
                EXPECT_TRUE(tx == 0 && ty == dy) << "entry " << k; // no turn on the vertical axis
            }
            // Truncated toward zero: the turned point keeps its distance or comes closer by under 1.5.
            const double before = std::hypot(dx, dy), after = std::hypot(tx, ty);
            EXPECT_TRUE(after <= before + 1e-9 && after > before - 1.5) << "entry " << k;
            if (before > 20) {
                const double phi = std::abs(static_cast<double>(dx) / c.radiusX) * c.quarterTurns * Pi / 2;
                const double turned = std::atan2(ty, tx) - std::atan2(dy, dx);
                EXPECT_NEAR(std::remainder(turned - phi, 2 * Pi), 0, 1.5 / before + 1e-9) << "entry " << k;
            }
        }
        if (c.radiusX == 51) {
            EXPECT_GT(onAxis, 0); // the narrow ellipse puts planets on its vertical axis
        }
    }
}
