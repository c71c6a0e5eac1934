// The generation driver: the progress line, the dispatch of the parameters, and a sweep of every shape
// over the ends of the parameter ranges.
#include "generator_fixture.h"
#include "generators/clusters.h"
#include "generators/discs.h"
#include "generators/iterative.h"
#include "generators/pointed.h"
#include "generators/rectangular.h"
#include "generators/rings.h"
#include "generators/spiral.h"
#include "generators/wheel.h"
#include "planets/arith.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "platform/keysource.h"

#include <numbers>

using GenerateTest = GeneratorTest;

namespace {
// Lit pixels in the rectangle x0..x1, y0..y1 of the screen.
int LitPixels(int x0, int x1, int y0, int y1) {
    const uint8_t* pixels = FrameBuffer();
    // The buffer is read row by row with GetMaxX() + 1 pixels to a row. Both ends of each range
    // are counted and nothing is clipped, so callers must stay between 0 and GetMaxX() and between
    // 0 and GetMaxY().
    const int width = GetMaxX() + 1;
    int lit = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            lit += pixels[y * width + x] != 0;
    return lit;
}
} // namespace

TEST_F(GenerateTest, SmallMapShowsTheMessageThenTheParkingsStars) {
    ClearDevice();
    SetColor(7);
    CurrentMap().StarCount = 11;
    GenerateMap(1, 300, 200, 2000, 500, 4, false);
    // This has to be an ASSERT: the loop below indexes entries 0 to 499 and would read past the
    // end of a shorter list.
    ASSERT_EQ(ProgressCalls().size(), 500u); // 1..11 from the square, 12..500 from the parking
    for (int k = 1; k <= 500; k++)
        EXPECT_EQ(ProgressCalls()[k - 1], k);
    // The text line scales with the screen height, while the columns below are fixed: 38
    // characters of 8 pixels end at 304, and one star for each 25 steps of 500 gives 20 stars, or
    // 160 more pixels.
    const int h = GetMaxY(), line = h * 63 / 64;
    EXPECT_EQ(GetY(), line);
    EXPECT_EQ(GetX(), 304 + 20 * 8);                        // the message of 38 characters, then 20 stars
    EXPECT_GT(LitPixels(0, 295, line, h), 100);             // the message
    EXPECT_GT(LitPixels(304, 463, line, line + 5), 20 * 4); // the stars, above the underscores
    // The stars end at column 463, so a lit pixel from 466 on would mean that more was drawn than
    // the 20 stars.
    EXPECT_EQ(LitPixels(466, GetMaxX(), line, h), 0);
}

TEST_F(GenerateTest, ProgressStepsWriteStarsAtMultiplesOf25) {
    MoveTo(100, 100);
    // The cursor position serves as the measure: 24 is no multiple of 25 and leaves it at 100, 50
    // writes one character of 8 pixels, and 525 writes two, from 108 to 124.
    ShowProgress(24);
    EXPECT_EQ(GetX(), 100);
    ShowProgress(50);
    EXPECT_EQ(GetX(), 108);
    ShowProgress(525); // a star and the q of an entry beyond the table
    EXPECT_EQ(GetX(), 124);
    ShowProgress(0); // 0 is a multiple of 25 too
    EXPECT_EQ(GetX(), 132);
    // The expected column depends on the screen height and not on where the cursor stood before.
    // With GetMaxY() at 479 it would be 306 + 160 = 466, just right of the 20 stars in the test
    // above.
    DrawProgressFrame();
    EXPECT_EQ(GetX(), GetMaxY() * 41 / 64 + 160);
}

// One call of the driver with the width and height its planets should cover. The parameters differ
// enough that a swapped radius or length gives a span outside the tolerance. The tolerance is wide
// where random placement may leave the rim thin, and 1 for the regular raster.
struct DispatchCase {
    int32_t type, radius1, radius2, length1, length2, amount;
    double spanX, spanY, tolerance; // the extent of the placed planets
};

TEST_F(GenerateTest, EachShapeGetsItsParametersInItsOwnOrder) {
    // Circles and ellipses span twice their radii, so type 3 with radius 1100 covers 2200. Type 14
    // turns the axes against type 2: length1 of 3500 runs along y here. Its step of 83 is the
    // whole part of sqrt(3500 * 1000 / 500), which gives spans of 11 and 41 steps, and 12 * 42 =
    // 504 grid points are enough for 500 planets.
    const DispatchCase cases[] = {
        {1, 300, 200, 2000, 500, 4, 2000, 2000, 40},        {2, 300, 200, 3500, 1000, 4, 3500, 1000, 40},
        {3, 1100, 200, 1000, 500, 4, 2200, 2200, 60},       {5, 1800, 700, 1000, 500, 4, 3600, 1400, 100},
        {6, 1800, 700, 1000, 500, 4, 3500, 1350, 300},      {8, 300, 200, 2000, 500, 8, 2000, 2000, 40},
        {14, 300, 200, 3500, 1000, 4, 11 * 83, 41 * 83, 1}, {13, 200, 200, 3500, 1000, 11, 3400, 1000, 600},
    };
    for (const DispatchCase& c : cases) {
        // With all 500 entries in use no planet is parked at x 0 or 4000, where it would stretch
        // the measured extent to the full map.
        CurrentMap().StarCount = 500;
        GenerateMap(c.type, c.radius1, c.radius2, c.length1, c.length2, c.amount, true);
        // The start values lie outside the map, so the first planet replaces all four. Just the
        // differences are compared below, which makes the check independent of where the shape
        // lies.
        int lowX = 99999, highX = -99999, lowY = 99999, highY = -99999;
        for (int k = 1; k <= 500; k++) {
            lowX = std::min<int>(lowX, CurrentMap().PlanetTable[k].x),
            highX = std::max<int>(highX, CurrentMap().PlanetTable[k].x);
            lowY = std::min<int>(lowY, CurrentMap().PlanetTable[k].y),
            highY = std::max<int>(highY, CurrentMap().PlanetTable[k].y);
        }
        EXPECT_NEAR(highX - lowX, c.spanX, c.tolerance) << c.type;
        EXPECT_NEAR(highY - lowY, c.spanY, c.tolerance) << c.type;
        // The deviations must cancel out exactly, whatever the shape, so there is no tolerance
        // here.
        EXPECT_EQ(SumDeviationX(), 0);
        EXPECT_EQ(SumDeviationY(), 0);
    }
}

TEST_F(GenerateTest, DensityIsTheGeneratorsOwn) {
    // The densities are relative to an area of 2000 * 2000: a square of side 2000 gives 1.0, and a
    // raster of 1000 * 1000 gives 4000000 / 1000000 = 4.0. Formulas that can be written out are
    // held to a tight tolerance, rounded figures to 0.001.
    CurrentMap().StarCount = 500;
    EXPECT_DOUBLE_EQ(GenerateMap(1, 300, 200, 2000, 500, 4, false), 1.0);
    EXPECT_DOUBLE_EQ(GenerateMap(14, 300, 200, 1000, 1000, 4, false), 4.0);
    EXPECT_NEAR(GenerateMap(7, 1000, 200, 1000, 500, 4, true), 2.228, 0.001);
    EXPECT_NEAR(GenerateMap(10, 1900, 300, 100, 100, 5, true), 1.822, 0.001);
    EXPECT_NEAR(GenerateMap(11, 800, 200, 800, 500, 5, true), 1.197, 0.001);
    EXPECT_NEAR(GenerateMap(18, 300, 200, 1000, 500, 4, true), 4.0, 1e-9);
    // The shapes whose parameters the extents above do not tell apart.
    EXPECT_NEAR(GenerateMap(4, 1100, 200, 1000, 500, 4, true),
                (2000.0 / 1100) * (2000.0 / 1100) / std::numbers::pi, 1e-12);
    EXPECT_NEAR(GenerateMap(9, 1300, 400, 1000, 500, 5, true), (2000.0 / 1300) * 5 / std::numbers::pi, 1e-12);
    EXPECT_NEAR(GenerateMap(12, 300, 200, 1000, 500, 5, true), 2.546, 0.001);
    // The 497500 is the sum of the squared radii: 11 clusters of radius 150 give 11 * 22500 =
    // 247500, and the disc of radius 500 adds 250000.
    EXPECT_NEAR(GenerateMap(15, 150, 500, 900, 200, 11, true), 4000000 / (std::numbers::pi * 497500), 1e-12);
    // Type 16 runs the same generator as type 7 with another last argument. The 562500 is 9/16 of
    // the squared radius 1000.
    EXPECT_NEAR(GenerateMap(16, 1000, 200, 1000, 500, 4, false), 4000000 / (std::numbers::pi * 562500),
                1e-12);
    EXPECT_NEAR(GenerateMap(17, 1000, 200, 3999, 500, 3, true), 2000000.0 / (1000 * 3 * 17), 1e-9);
    EXPECT_NEAR(GenerateMap(19, 300, 200, 1000, 500, 4, true), 4000000.0 / 11000000, 1e-12);
}

// The generator of each type with the driver's arguments, so that the sweep can look at its own output.
double RunGenerator(int32_t type, int32_t r1, int32_t r2, int32_t l1, int32_t l2, int32_t amount,
                    bool filled) {
    // The shapes are called without the driver, so the table afterwards holds just what the shape
    // wrote. The argument orders must follow those of GenerateMap by hand: the wheel takes r2
    // before r1 and l2 before l1, and the cluster shapes take the amount first. Type 19 has no
    // case of its own and falls to the default, as would any number outside 1 to 18.
    switch (type) {
    case 1:
        return GenerateSquare(Low16(l1));
    case 2:
        return GenerateRectangle(Low16(l1), Low16(l2));
    case 3:
        return GenerateCircle(Low16(r1));
    case 4:
        return GenerateBall(Low16(r1));
    case 5:
        return GenerateEllipse(r1, r2);
    case 6:
        return GenerateEllipsoid(r1, r2);
    case 7:
        return GenerateRings(r1, amount, filled, true);
    case 8:
        return GenerateChessboard(Low16(l1), Low16(amount), filled);
    case 9:
        return GenerateSpiral(Low16(r1), Low16(r2), Low16(amount));
    case 10:
        return GenerateWheel(r2, r1, l2, l1, amount);
    case 11:
        return GenerateStar(r1, l1, amount);
    case 12:
        return GeneratePrism(Low16(l1), Low16(amount));
    case 13:
        return GenerateClusters(amount, r1, l1, l2);
    case 14:
        return GenerateRaster(l1, l2);
    case 15:
        return GenerateClustersInCircle(amount, r1, r2, l1, filled);
    case 16:
        return GenerateRings(r1, amount, filled, false);
    case 17:
        return GenerateStarfish(r1, amount, l1);
    case 18:
        return GenerateIterTriangles(l1);
    default:
        return GenerateIterSquares(l1);
    }
}

namespace {
// A keyboard that never has a key waiting and counts how often it is asked.
class CountingKeyboard final : public KeySource {
  public:
    // Pressed() reports no key, so a caller that asks first does not get here; the value merely
    // satisfies the interface.
    int Read() override { return 'a'; }
    bool Pressed() override {
        asked++;
        return false;
    }
    int asked = 0;
};

struct KeyCheckCase {
    int32_t type, radius1, radius2, length1, length2, amount;
    bool asks; // whether the retry loop looks at the keyboard
};
} // namespace

TEST_F(GenerateTest, OnlySquareRectangleEllipseAndSpiralLookAtTheKeyboard) {
    // Parameters under which every shape rejects candidates: small squares, the corners outside an
    // ellipse, rings, boards and discs that miss.
    const KeyCheckCase cases[] = {
        {1, 300, 200, 100, 500, 4, true},      {2, 300, 200, 100, 100, 4, true},
        {3, 51, 200, 1000, 500, 4, false},     {4, 51, 200, 1000, 500, 4, false},
        {5, 1800, 700, 1000, 500, 4, true},    {6, 51, 51, 1000, 500, 4, false},
        {7, 1000, 200, 1000, 500, 4, false},   {8, 300, 200, 100, 500, 2, false},
        {9, 1300, 400, 1000, 500, 5, true},    {10, 1900, 300, 100, 100, 5, false},
        {11, 400, 200, 1600, 500, 5, false},   {12, 400, 200, 100, 500, 5, false},
        {13, 51, 200, 3500, 3500, 11, false},  {14, 300, 200, 3500, 1000, 4, false},
        {15, 51, 51, 900, 500, 11, false},     {16, 51, 200, 1000, 500, 12, false},
        {17, 1500, 200, 1000, 500, 11, false}, {18, 300, 200, 100, 500, 4, false},
        {19, 300, 200, 100, 500, 4, false},
    };
    for (const KeyCheckCase& c : cases) {
        CountingKeyboard keyboard;
        // A fresh keyboard for each case starts the count at 0. The source is a pointer to a local
        // object, so it must be taken back with nullptr before the loop body ends, or it would
        // dangle.
        UseKeySource(&keyboard);
        CurrentMap().StarCount = 500;
        RunGenerator(c.type, c.radius1, c.radius2, c.length1, c.length2, c.amount, true);
        UseKeySource(nullptr);
        // What counts is whether the shape asked at all; how often depends on the number of
        // rejected candidates, which is random.
        EXPECT_EQ(keyboard.asked > 0, c.asks) << "type " << c.type << " asked " << keyboard.asked;
    }
}

TEST_F(GenerateTest, EmptyMapPlacesNothingAndParksAll) {
    // Star count 0, as after an import without planet lines: the shapes place nothing and report a
    // density of 0, except the random clusters, whose density does not depend on the star count.
    for (int type = 1; type <= 19; type++) {
        MarkTableUnwritten();
        // The driver call at the end of each round leaves 500 entries in the list. Without this
        // the check that the shape alone reports no progress would fail from the second type on.
        ProgressCalls().clear();
        CurrentMap().StarCount = 0;
        const double density = RunGenerator(type, 300, 200, 1000, 500, 4, true);
        ExpectPlaced(0);
        if (type == 13) {
            // With radius 300 and amount 4 this is the area 2000 * 2000 over that of four discs of
            // radius 300, about 3.54.
            EXPECT_NEAR(density, (2000.0 / 300) * (2000.0 / 300) / 4 / std::numbers::pi, 1e-12);
        } else {
            EXPECT_EQ(density, 0) << "type " << type;
        }
        EXPECT_TRUE(ProgressCalls().empty()) << "type " << type;
        // The same empty map through the driver: the 500 progress steps starting at 1 now all come
        // from the parking, which puts every entry on the left or right edge.
        GenerateMap(type, 300, 200, 1000, 500, 4, true);
        ASSERT_EQ(ProgressCalls().size(), 500u) << "type " << type;
        EXPECT_EQ(ProgressCalls().front(), 1);
        for (int i = 1; i <= 500; i++)
            EXPECT_TRUE(CurrentMap().PlanetTable[i].x == 0 || CurrentMap().PlanetTable[i].x == 4000)
                << "type " << type << " entry " << i;
    }
}

TEST_F(GenerateTest, EveryShapeFinishesAtTheEndsOfEveryRange) {
    // One bit for each parameter: set means the upper end of its range, clear the lower one, and
    // for Filled true or false. Six bits give the 64 combinations of the loop below.
    enum { R1 = 1, R2 = 2, L1 = 4, L2 = 8, Amount = 16, Filled = 32 };
    // The parameters each type reads.
    const int uses[20] = {0,
                          L1,
                          L1 | L2,
                          R1,
                          R1,
                          R1 | R2,
                          R1 | R2,
                          R1 | Amount | Filled,
                          L1 | Amount | Filled,
                          R1 | R2 | Amount,
                          R1 | R2 | L1 | L2 | Amount,
                          R1 | L1 | Amount,
                          L1 | Amount,
                          R1 | L1 | L2 | Amount,
                          L1 | L2,
                          R1 | R2 | L1 | Amount | Filled,
                          R1 | Amount | Filled,
                          R1 | L1 | Amount,
                          L1,
                          L1};
    // Shapes whose planets all pass the duplicate test (the star: all but its few rest planets).
    const bool distinct[20] = {false, true, true, true, true, true, true, true,  true, false,
                               false, true, true, true, true, true, true, false, true, true};
    // Both tables above are indexed by type; entry 0 is a filler because the types start at 1. A
    // parameter newly read by a shape needs its bit in uses, or its upper end is not tried.
    for (int type = 1; type <= 19; type++) {
        for (int stars : {11, 500}) {
            for (int ends = 0; ends < 64; ends++) {
                // A combination that raises a parameter the type does not read would repeat
                // another one, so it is skipped. Type 1 reads just L1 and runs with ends 0 and 4,
                // while type 10 reads five parameters and runs 32 combinations.
                if ((ends & ~uses[type]) != 0) continue;
                const int32_t r1 = ends & R1 ? 2000 : 51, r2 = ends & R2 ? 2000 : 51;
                const int32_t l1 = ends & L1 ? 3999 : 100, l2 = ends & L2 ? 3999 : 100;
                const int32_t amount = ends & Amount ? 50 : 2;
                const bool filled = (ends & Filled) != 0;
                MarkTableUnwritten();
                CurrentMap().StarCount = static_cast<int16_t>(stars);
                const double density = RunGenerator(type, r1, r2, l1, l2, amount, filled);
                // The trace holds until the end of the loop body, so failures inside the helpers
                // and in the driver part below also name the parameters.
                SCOPED_TRACE(::testing::Message()
                             << "type " << type << " stars " << stars << " r1 " << r1 << " r2 " << r2
                             << " l1 " << l1 << " l2 " << l2 << " amount " << amount << " filled " << filled);
                ExpectPlaced(stars);
                // The star's rest is at most amount - 1 planets, so that many entries at the end
                // are left out: 500 stars and amount 50 check 1 to 451. With 11 stars and amount
                // 50 the upper bound is -38 and the range is empty.
                if (distinct[type]) ExpectDistinct(1, type == 11 ? stars - amount + 1 : stars);
                EXPECT_TRUE(std::isfinite(density) && density > 0);
                // The driver: the same shape, then parking, normalisation and the shuffle.
                MarkTableUnwritten();
                GenerateMap(type, r1, r2, l1, l2, amount, filled);
                EXPECT_EQ(SumDeviationX(), 0);
                EXPECT_EQ(SumDeviationY(), 0);
                int parked = 0;
                for (int i = 1; i <= 500; i++)
                    parked += CurrentMap().PlanetTable[i].x == 0 || CurrentMap().PlanetTable[i].x == 4000;
                // This is a lower bound because a planet of the shape itself standing at x 0 or
                // 4000 is counted too. With 11 stars at least 489 must be parked; with 500 the
                // bound is 0 and asks nothing.
                EXPECT_GE(parked, 500 - stars);
            }
        }
    }
}

// The index of positions changes no byte: every shape at its defaults and at the ends of its ranges,
// generated once with the duplicate test scanning the table and once with it looking at the index.
TEST_F(GenerateTest, TheIndexOfPositionsChangesNoByte) {
    struct Parameters {
        int32_t r1, r2, l1, l2, amount;
    };
    const Parameters cases[] = {{300, 200, 1000, 500, 4}, {1100, 700, 2000, 1000, 8},
                                {51, 51, 100, 100, 2},    {2000, 2000, 3999, 3999, 50},
                                {51, 2000, 3999, 100, 2}, {2000, 51, 100, 3999, 50}};
    for (int type = 1; type <= 19; type++) {
        for (const Parameters& p : cases) {
            for (int stars : {11, 250, 500}) {
                // The pass without the index runs first and fills this array; the pass with it
                // leaves its result in the map's table, and the two are compared after the loop.
                Planet scanned[PlanetCount + 1];
                for (bool indexed : {false, true}) {
                    // Both passes start from the same seed, so they draw the same random numbers
                    // and any difference comes from the duplicate test. The seed differs by type
                    // and star count: type 3 with 250 stars uses 3250.
                    SetRunSeed(static_cast<uint64_t>(type * 1000 + stars));
                    Randomize();
                    MarkTableUnwritten();
                    CurrentMap().StarCount = static_cast<int16_t>(stars);
                    // The index is built once the table is marked and the star count set, and
                    // dropped right after the shape, so that the next scanning pass does not look
                    // at it.
                    if (indexed) IndexPositions();
                    // The run with 250 stars also covers the unfilled variants; 11 and 500 use the
                    // filled ones.
                    RunGenerator(type, p.r1, p.r2, p.l1, p.l2, p.amount, stars != 250);
                    ForgetPositions();
                    if (!indexed)
                        std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1,
                                  scanned);
                }
                // The whole table is compared, including entry 0 and those beyond the star count,
                // so a stray write outside the placed planets shows up as well.
                for (int i = 0; i <= PlanetCount; i++)
                    ASSERT_TRUE(CurrentMap().PlanetTable[i].x == scanned[i].x &&
                                CurrentMap().PlanetTable[i].y == scanned[i].y &&
                                CurrentMap().PlanetTable[i].fixed == scanned[i].fixed)
                        << "type " << type << " r1 " << p.r1 << " stars " << stars << " entry " << i;
            }
        }
    }
}
