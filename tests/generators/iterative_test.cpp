// Iterative triangles and squares: the copies' counts, their runs of entries and the densities.
#include "generator_fixture.h"
#include "generators/iterative.h"
#include "planets/map_context.h"

using IterativeTest = GeneratorTest;

namespace {
// The planets of a run lie in one figure of the given circumradius.
void ExpectOneFigure(int first, int last, double circumradius) {
    // The widest pair decides. A run of one planet or none leaves the width at 0 and passes, which
    // the cases with 11 planets need.
    double widest = 0;
    for (int a = first; a <= last; a++)
        for (int b = a + 1; b <= last; b++)
            widest = std::max(widest, Distance(CurrentMap().PlanetTable[a].x, CurrentMap().PlanetTable[a].y,
                                               CurrentMap().PlanetTable[b].x, CurrentMap().PlanetTable[b].y));
    // Two points of one figure are at most a diameter apart; the 2 units more allow for
    // whole-number coordinates. This bounds the spread of the run, not where it lies.
    EXPECT_LE(widest, 2 * circumradius + 2) << first << ".." << last;
}
double FromCentre(int k) {
    return Distance(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y, 2000, 2000);
}

struct IterCase {
    bool squares;
    int stars;
    int level2, level1; // planets per copy
    int central;
};
} // namespace

TEST_F(IterativeTest, CopiesAreFilledBeforeTheFigureThatCarriesThem) {
    // First row: two runs of 15 and one of 59 make 89 planets per corner, 267 for three corners,
    // and 500 - 267 = 233 are left for the central figure.
    const IterCase cases[] = {{false, 500, 15, 59, 233}, {false, 11, 0, 1, 8}, {false, 17, 1, 2, 5},
                              {true, 500, 11, 45, 188},  {true, 22, 1, 2, 2},  {true, 11, 0, 1, 7}};
    const int length = 800;
    for (const IterCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = static_cast<int16_t>(c.stars);
        const int corners = c.squares ? 4 : 3;
        c.squares ? GenerateIterSquares(length) : GenerateIterTriangles(length);
        ExpectPlaced(c.stars);
        ExpectDistinct(1, c.stars);
        // First entry of the run under test. It moves on by exactly each run's length, so a run
        // that is too long or out of order shows up as a figure that is too wide.
        int next = 1;
        for (int i = 0; i < corners; i++) {
            for (int k = 0; k < corners - 1; k++) {
                // With level2 at 0 the range ends before it starts, so nothing is measured.
                ExpectOneFigure(next, next + c.level2 - 1, length / 4.0);
                next += c.level2;
            }
            ExpectOneFigure(next, next + c.level1 - 1, length / 2.0);
            next += c.level1;
        }
        // The copies lie outside the central figure's circumcircle, the central figure inside it.
        for (int k = 1; k < next; k++)
            EXPECT_GE(FromCentre(k), length - 1.5) << c.stars << " " << k;
        for (int k = next; k <= c.stars; k++)
            EXPECT_LE(FromCentre(k), length + 1.5) << c.stars << " " << k;
        const int central = c.stars - next + 1;
        EXPECT_EQ(central, c.central);
    }
}

TEST_F(IterativeTest, Densities) {
    CurrentMap().StarCount = 500;
    EXPECT_NEAR(GenerateIterTriangles(1000), 4.0, 1e-9);
    EXPECT_NEAR(GenerateIterSquares(1000), 4000000.0 / 11000000, 1e-12);
}
