// Random clusters and clusters in a circle: the shares, the runs of entries and the densities.
#include "generator_fixture.h"
#include "generators/clusters.h"
#include "planets/map_context.h"

#include <numbers>

using ClustersTest = GeneratorTest;

namespace {
// The planets first..last lie in one disc of the radius whose centre lies in the given cell.
void ExpectOneClusterInCell(int first, int last, int radius, int x0, int x1, int y0, int y1) {
    // Start values beyond any 16-bit coordinate, so the first planet replaces all four.
    int lowX = 99999, highX = -99999, lowY = 99999, highY = -99999;
    for (int k = first; k <= last; k++) {
        lowX = std::min<int>(lowX, CurrentMap().PlanetTable[k].x),
        highX = std::max<int>(highX, CurrentMap().PlanetTable[k].x);
        lowY = std::min<int>(lowY, CurrentMap().PlanetTable[k].y),
        highY = std::max<int>(highY, CurrentMap().PlanetTable[k].y);
    }
    // Planets lie strictly inside the disc, so their spread stays below the diameter.
    EXPECT_LT(highX - lowX, 2 * radius) << first;
    EXPECT_LT(highY - lowY, 2 * radius) << first;
    // The disc's centre is unknown, only its cell is. A planet is less than radius away from the
    // centre, so it may leave the cell by less than radius on each side.
    EXPECT_TRUE(lowX > x0 - radius && highX < x1 + radius) << first;
    EXPECT_TRUE(lowY > y0 - radius && highY < y1 + radius) << first;
}
} // namespace

TEST_F(ClustersTest, ElevenCellsInThreeStripsShareFiveHundred) {
    CurrentMap().StarCount = 500;
    // 11 clusters give three strips, the whole part of the square root; 11 = 3 * 3 + 2, so the
    // first two strips get a fourth cell.
    const double density = GenerateClusters(11, 200, 3500, 3500);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    // Strips 1166 wide; strips 1 and 2 hold 4 cells of 875, strip 3 holds 3 cells of 1166.
    int first = 1, cell = 0;
    for (int strip = 1; strip <= 3; strip++) {
        const int cells = strip <= 2 ? 4 : 3, height = 3500 / cells;
        for (int b = 1; b <= cells; b++) {
            cell++;
            // 500 = 11 * 45 + 5: the first five clusters take one planet more.
            const int size = cell <= 5 ? 46 : 45;
            ExpectOneClusterInCell(first, first + size - 1, 200, (strip - 1) * 1166, strip * 1166,
                                   (b - 1) * height, b * height);
            first += size;
        }
    }
    EXPECT_EQ(first, 501);
    // 2000 * 2000 over the area of eleven discs of radius 200: 4000000 / (11 * 40000 * pi).
    EXPECT_NEAR(density, 100.0 / 11 / std::numbers::pi, 1e-12);
}

TEST_F(ClustersTest, FewerStarsThanClustersLeavesCellsEmpty) {
    CurrentMap().StarCount = 11;
    GenerateClusters(50, 51, 3500, 3500); // s = 7: strip 1 has 8 cells of 437, strip 2 cells of 500
    // 11 stars for 50 clusters make a share of 0 with 11 left over, so the first 11 cells get one
    // planet each: eight in strip 1 and three in strip 2.
    ExpectPlaced(11);
    for (int k = 1; k <= 11; k++) {
        const int strip = k <= 8 ? 1 : 2, b = k <= 8 ? k : k - 8, height = k <= 8 ? 437 : 500;
        ExpectOneClusterInCell(k, k, 51, (strip - 1) * 500, strip * 500, (b - 1) * height, b * height);
    }
}

TEST_F(ClustersTest, ClustersInCircleWithCentreDisc) {
    CurrentMap().StarCount = 500;
    // The centre's share goes by area: 500 * 250000 / (250000 + 11 * 22500) = 251.3, so 251
    // planets. The other 249 are 11 * 22 + 7.
    const double density = GenerateClustersInCircle(11, 150, 500, 900, true);
    ExpectPlaced(500);
    ExpectDistinct(1, 500);
    // Seven clusters of 23, four of 22, then the 251 planets of the centre disc.
    int first = 1;
    for (int j = 1; j <= 11; j++) {
        const int size = j <= 7 ? 23 : 22;
        for (int k = first; k < first + size; k++) {
            const double r = Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0);
            // Centres lie 900 out and planets within 150 of them, so 750 to 1050; the 2 more on
            // each side allow for centres rounded to whole positions.
            EXPECT_TRUE(r > 748 && r < 1052) << k;
        }
        ExpectOneClusterInCell(first, first + size - 1, 150, -900, 900, -900, 900);
        first += size;
    }
    EXPECT_EQ(first, 250);
    for (int k = 250; k <= 500; k++)
        EXPECT_LT(Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0), 500) << k;
    EXPECT_NEAR(density, 4000000 / (std::numbers::pi * 497500), 1e-12);
}

TEST_F(ClustersTest, ClustersInCircleWithoutCentre) {
    CurrentMap().StarCount = 500;
    const double density = GenerateClustersInCircle(11, 150, 500, 900, false);
    ExpectPlaced(500);
    for (int k = 1; k <= 500; k++) {
        const double r = Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 0, 0);
        EXPECT_TRUE(r > 748 && r < 1052) << k;
    }
    ExpectOneClusterInCell(1, 46, 150, -900, 900, -900, 900); // 500 = 11 * 45 + 5
    // The sixth cluster, the first of the smaller ones: it starts after five runs of 46.
    ExpectOneClusterInCell(231, 275, 150, -900, 900, -900, 900);
    // Only the eleven discs count now: 11 * 150 * 150 = 247500.
    EXPECT_NEAR(density, 4000000 / (std::numbers::pi * 247500), 1e-12);
}
