// The square, the rectangle, the raster and the chessboard, before the driver moves their planets.
#include "generator_fixture.h"
#include "generators/rectangular.h"
#include "planets/map_context.h"
#include "platform/keyboard.h"
#include "platform/keysource.h"

namespace {
// A key that waits in the buffer and is never taken.
class WaitingKey final : public KeySource {
  public:
    int Read() override { return 'a'; }
    // Stays true however often it is asked, so a loop that polls for a key sees one each time.
    bool Pressed() override { return true; }
};
} // namespace

using RectangularTest = GeneratorTest;

TEST_F(RectangularTest, RasterFillsColumnAfterColumnFromTheSecondGridPoint) {
    CurrentMap().StarCount = 500;
    const double density = GenerateRaster(1000, 1000); // 22 per column, step 45
    ExpectPlaced(500);
    for (int k = 1; k <= 500; k++) {
        // Entry k stands in column k div 22, row k mod 22. Entry 1 is already in row 1, and entry
        // 22 opens column 1 at row 0, so the grid point (1000, 1000) stays empty.
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, (k / 22) * 45 + 1000) << k;
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, (k % 22) * 45 + 1000) << k;
    }
    for (int k = 484; k <= 500; k++)
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 1990) << k; // column 22, rows 0..16
    EXPECT_EQ(CurrentMap().PlanetTable[500].y, 1000 + 16 * 45);
    // The index 501 makes the test look at all 500 entries before it.
    EXPECT_TRUE(PositionIsFree(1000, 1000, 501));
    EXPECT_DOUBLE_EQ(density, 4.0);
}

TEST_F(RectangularTest, FlatRasterIsOneRow) {
    CurrentMap().StarCount = 11;
    // With one planet per column, k div 1 = k and k mod 1 = 0: the column moves on with each entry
    // and the row stays 0.
    GenerateRaster(100, 3999); // Round(Sqrt(11 * 100 / 3999)) = 1
    for (int k = 1; k <= 11; k++) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, 1000);
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 1000 + k * 100);
    }
}

struct RectangleCase {
    int16_t lengthX, lengthY;
    int lowX, highX, lowY, highY;
};

TEST_F(RectangularTest, RectangleStaysInsideItsBounds) {
    // The low bound is 2000 - length div 2 and the high one low + length - 1, both inclusive: 101
    // gives 1950..2050, 100 gives 1950..2049.
    const RectangleCase cases[] = {{3999, 3999, 1, 3999, 1, 3999},
                                   {101, 3000, 1950, 2050, 500, 3499},
                                   {100, 100, 1950, 2049, 1950, 2049}};
    for (const RectangleCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = 500;
        GenerateRectangle(c.lengthX, c.lengthY);
        ExpectPlaced(500);
        ExpectDistinct(1, 500);
        // Start values beyond the opposite bounds, so the first planet replaces all four.
        int lowX = 4000, highX = 0, lowY = 4000, highY = 0;
        for (int k = 1; k <= 500; k++) {
            lowX = std::min<int>(lowX, CurrentMap().PlanetTable[k].x),
            highX = std::max<int>(highX, CurrentMap().PlanetTable[k].x);
            lowY = std::min<int>(lowY, CurrentMap().PlanetTable[k].y),
            highY = std::max<int>(highY, CurrentMap().PlanetTable[k].y);
        }
        EXPECT_GE(lowX, c.lowX);
        EXPECT_LE(highX, c.highX);
        EXPECT_GE(lowY, c.lowY);
        EXPECT_LE(highY, c.highY);
        if (c.lengthX == 100) {
            EXPECT_TRUE(lowX == 1950 && highX == 2049); // 500 of 10000 points reach both edges
        }
    }
}

TEST_F(RectangularTest, SquareDensity) {
    CurrentMap().StarCount = 500;
    EXPECT_DOUBLE_EQ(GenerateSquare(2000), 1.0);
    // The density falls with the square of the side: (2000 / 3999) squared is about 0.2501.
    EXPECT_NEAR(GenerateSquare(3999), 0.25, 0.001);
    CurrentMap().StarCount = 250;
    EXPECT_DOUBLE_EQ(GenerateSquare(2000), 0.5);
}

TEST_F(RectangularTest, WaitingKeyLetsTheRectangleAcceptTakenPositions) {
    // Four positions for eleven planets: only the key check lets this finish.
    WaitingKey key;
    UseKeySource(&key);
    CurrentMap().StarCount = 11;
    GenerateRectangle(2, 2);
    // No check for distinct positions here: eleven planets on four points must share some.
    ExpectPlaced(11);
    EXPECT_TRUE(KeyPressed()); // the key stays for the command loop
    // The source is a local object, so it has to be taken out before the test returns. A fatal
    // assertion added above would skip this line.
    UseKeySource(nullptr);
}

struct BoardCase {
    int16_t length, squares;
    bool filled;
};

TEST_F(RectangularTest, ChessboardUsesEveryOtherSquareCountedFromZero) {
    const BoardCase cases[] = {
        {1000, 4, true}, {1000, 4, false}, {3000, 5, true}, {3000, 5, false}, {100, 50, true}};
    for (const BoardCase& c : cases) {
        MarkTableUnwritten();
        CurrentMap().StarCount = 500;
        const double density = GenerateChessboard(c.length, c.squares, c.filled);
        ExpectPlaced(500);
        ExpectDistinct(1, 500);
        // Whole division gives sides of 250, 600 and 2 for these boards.
        const int side = c.length / c.squares;
        const int low = 2000 - c.length / 2;
        for (int k = 1; k <= 500; k++) {
            const int x = CurrentMap().PlanetTable[k].x, y = CurrentMap().PlanetTable[k].y;
            // Squares are counted from coordinate 0, not from the board's corner. With side 600
            // and low 500 the first column on the board is only 100 wide, since x = 600 already
            // starts column 1.
            EXPECT_EQ((x / side + y / side) % 2 == 1, c.filled) << c.length << " " << k;
            EXPECT_TRUE(x >= low && x < low + c.length && y >= low && y < low + c.length);
        }
        // Twice the density of a full square of the same length, as only half of the squares take
        // planets: 8 for length 1000.
        EXPECT_DOUBLE_EQ(density, (2000.0 / c.length) * (2000.0 / c.length) * 2);
    }
    // The corner square of the board has an even sum: used when filled is false.
    EXPECT_FALSE(OnFilledSquare(1500, 1500, 1000, 4, true));
    EXPECT_TRUE(OnFilledSquare(1500, 1500, 1000, 4, false));
    // One square to the right of the corner: 1750 / 250 + 1500 / 250 = 7 + 6 = 13, an odd sum.
    EXPECT_TRUE(OnFilledSquare(1750, 1500, 1000, 4, true));
}
