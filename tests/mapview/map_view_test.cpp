// Pixel tests of the map view on the headless framebuffer, and its number helpers.
#include "screen/map_view.h"

#include "planets/arith.h"
#include "planets/map_context.h"
#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

int Pixel(int x, int y) {
    return FrameBuffer()[y * (GetMaxX() + 1) + x];
}

// Starts the headless display in the mode of the given driver word.
void StartHeadless(const char* word) {
    SetDisplayKind(DisplayKind::Headless);
    int driver = 0;
    int mode = 0;
    ASSERT_TRUE(DriverFromName(word, &driver, &mode));
    SetDetectedDriver(driver, mode);
    int d = Detect;
    int m = 0;
    InitGraph(d, m, "");
    ASSERT_EQ(GraphResult(), grOk);
    SetGraphMode(m);
    SetBkColor(0);
}

// Every entry far off to the left, where no view of the tests reaches.
void ClearTable() {
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = Planet{-30000, -30000, 0};
    CurrentMap().StarCount = 500;
}

int CountInBox(int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (x >= 0 && y >= 0 && x <= GetMaxX() && y <= GetMaxY() && Pixel(x, y) == colour) ++n;
    return n;
}

// True when the pixels of the box that text drawn at (x, y) covers are exactly that text in colour.
bool ShowsText(int x, int y, const char* text, int font, int size, int colour) {
    SetTextStyle(font, 0, size);
    const int w = TextWidth(text) + 2;
    const int h = TextHeight(text) + 2;
    std::vector<int> seen;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            seen.push_back(Pixel(xx, yy));
    ClearDevice();
    SetColor(colour);
    OutTextXY(x, y, text);
    SetTextStyle(DefaultFont, 0, 1);
    int k = 0;
    bool same = true;
    bool any = false;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            if (seen[k] != Pixel(xx, yy)) same = false;
            if (seen[k] == colour) any = true;
            ++k;
        }
    return same && any;
}

class MapViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadless("vga");
        ClearTable();
        s = (GetMaxY() * 7) / 8;
    }
    void TearDown() override { CloseGraph(); }
    int s = 0;
};

} // namespace

TEST(ViewWidth, AllZoomLevels) {
    const int32_t widths[16] = {15187, 10125, 6750, 4500, 3000, 2000, 1333, 888,
                                592,   394,   262,  174,  116,  77,   51,   34};
    for (int32_t zoom = -4; zoom <= 11; ++zoom)
        EXPECT_EQ(ViewWidth(zoom), widths[zoom + 4]) << "zoom " << zoom;
}

TEST(ViewWidth, ProductsWrapInSixteenBitsBeyondTheZoomRange) {
    // Below zoom -4 the product w * 3 leaves the 16-bit range and wraps before the division:
    // 15187 * 3 = 45561 is -19975, halved toward zero -9987; then -9987 * 3 / 2 = -14980.
    const struct { int32_t zoom, width; } cases[] = {{-5, -9987}, {-6, -14980}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewWidth(c.zoom), c.width) << "zoom " << c.zoom;
}

TEST(IntPower, PowersAndNonPositiveExponents) {
    EXPECT_EQ(IntPower(2, 0), 1);
    EXPECT_EQ(IntPower(2, -3), 1);
    EXPECT_EQ(IntPower(2, 1), 2);
    EXPECT_EQ(IntPower(2, 5), 32);
    EXPECT_EQ(IntPower(3, 4), 81);
    EXPECT_EQ(IntPower(-2, 3), -8);
}

TEST_F(MapViewTest, OutNumberWritesDecimalAndAdvances) {
    SetColor(15);
    MoveTo(10, 10);
    OutNumber(-1234);
    EXPECT_EQ(GetX(), 10 + TextWidth("-1234"));
    EXPECT_TRUE(ShowsText(10, 10, "-1234", DefaultFont, 1, 15));
}

TEST_F(MapViewTest, ZoomOneShowsWindowLabelsAndNoAxis) {
    ASSERT_EQ(s, 419);
    DrawMapView(2, 1, 2000, 2000, false, true);
    EXPECT_EQ(GetColor(), 4);
    EXPECT_EQ(Pixel(0, 0), 8); // the frame
    EXPECT_EQ(Pixel(s, s), 8);
    EXPECT_EQ(CountInBox(0, 0, s, s, 4), 0); // no axis inside 1000..3000
    // Each label is checked on its own, since ShowsText clears the screen.
    EXPECT_TRUE(ShowsText(0, s + 2, "1000", SmallFont, 4, 15));
    DrawMapView(2, 1, 2000, 2000, false, true);
    EXPECT_TRUE(ShowsText((s * 38) / 40, s + 2, "3000", SmallFont, 4, 15));
    DrawMapView(2, 1, 2000, 2000, false, true);
    EXPECT_TRUE(ShowsText(s + 5, 0, "3000", SmallFont, 4, 15));
    DrawMapView(2, 1, 2000, 2000, false, true);
    EXPECT_TRUE(ShowsText(s + 5, (s * 39) / 40, "1000", SmallFont, 4, 15));
}

TEST_F(MapViewTest, ZoomZeroPutsFieldCornersOnSquareCorners) {
    CurrentMap().PlanetTable[1] = Planet{500, 3500, 0};
    CurrentMap().PlanetTable[2] = Planet{3500, 500, 0};
    CurrentMap().PlanetTable[3] = Planet{2000, 2000, 0};
    DrawMapView(2, 0, 2000, 2000, false, false);
    EXPECT_EQ(Pixel(0, 0), 15);
    EXPECT_EQ(Pixel(s, s), 15);
    EXPECT_EQ(Pixel(210, 210), 15); // Round(1500 / 3000 * 419) = 210, half away from zero
    EXPECT_TRUE(ShowsText(0, s + 2, "500", SmallFont, 4, 15));
}

TEST_F(MapViewTest, ZoomMinusOneShowsAxesAndParkedEntries) {
    CurrentMap().PlanetTable[499] = Planet{4000, 1000, 0};
    CurrentMap().PlanetTable[500] = Planet{0, 3000, 0};
    DrawMapView(2, -1, 2000, 2000, false, false);
    // W = 4500, left = -250, top = 4250: x = 0 at column Round(250/4500*419) = 23, y = 0 at row 396.
    const int column = CountInBox(23, 0, 23, s, 4);
    const int row = CountInBox(0, 396, s, 396, 4);
    EXPECT_GT(column, s / 4);
    EXPECT_LT(column, s); // dashed, not solid
    EXPECT_GT(row, s / 4);
    EXPECT_LT(row, s);
    EXPECT_EQ(CountInBox(22, 0, 22, 390, 4) + CountInBox(24, 0, 24, 390, 4), 0); // one column wide
    EXPECT_EQ(Pixel(396, 303), 15);          // the parked entry at x = 4000
    const int parkedAtZero = Pixel(23, 116); // on the axis line: white, or red where a dash covers it
    EXPECT_TRUE(parkedAtZero == 15 || parkedAtZero == 4);
}

TEST_F(MapViewTest, NoAxisWhenZeroIsOnlyAtTheEdge) {
    // Zoom 0 centred at (1500, 1500): left = 0 exactly, so x = 0 is not strictly inside.
    DrawMapView(2, 0, 1500, 1500, false, false);
    EXPECT_EQ(CountInBox(0, 0, s, s, 4), 0);
}

TEST_F(MapViewTest, GridLinesByLevel) {
    const struct {
        int32_t level;
        int lines;
    } cases[] = {{1, 3}, {2, 5}, {5, 33}};
    for (const auto& c : cases) {
        DrawMapView(c.level, 1, 2000, 2000, true, false);
        const int mid = (s / IntPower(2, c.level)) / 2;
        EXPECT_EQ(CountInBox(0, mid, s, mid, 8), c.lines) << "vertical, level " << c.level;
        EXPECT_EQ(CountInBox(mid, 0, mid, s, 8), c.lines) << "horizontal, level " << c.level;
    }
    DrawMapView(5, 1, 2000, 2000, false, false);
    EXPECT_EQ(CountInBox(0, 6, s, 6, 8), 2); // only the frame without the grid
}

TEST_F(MapViewTest, FixedPlanetHasLightRedCircle) {
    CurrentMap().PlanetTable[7] = Planet{2000, 2000, 1};
    CurrentMap().PlanetTable[8] = Planet{1500, 1500, 0};
    DrawMapView(2, 1, 2000, 2000, false, false);
    const int c = 210; // Round(0.5 * 419)
    EXPECT_EQ(Pixel(c, c), 15);
    EXPECT_EQ(Pixel(c + 2, c), 12);
    EXPECT_EQ(Pixel(c - 2, c), 12);
    EXPECT_EQ(Pixel(c, c + 2), 12);
    EXPECT_EQ(Pixel(c, c - 2), 12);
    EXPECT_EQ(CountInBox(c - 3, c - 3, c + 3, c + 3, 12), CountInBox(c - 2, c - 2, c + 2, c + 2, 12));
    const int p = Round(0.25 * 419);
    EXPECT_EQ(Pixel(p, 419 - p), 15);
    EXPECT_EQ(CountInBox(p - 3, 419 - p - 3, p + 3, 419 - p + 3, 12), 0);
}

TEST_F(MapViewTest, PlanetNumbersFromZoomThreeWithinBounds) {
    // Zoom 3: W = 888, left = 1556, top = 2444. x = 2356 maps to column 377 = (S*9) div 10, 2357 to 378.
    CurrentMap().PlanetTable[123] = Planet{2000, 2000, 0};
    DrawMapView(2, 2, 2000, 2000, false, true);
    const int c = 210;
    EXPECT_EQ(CountInBox(c + 1, c + 1, c + 30, c + 14, 7), 0) << "no numbers at zoom 2";
    DrawMapView(2, 3, 2000, 2000, false, true);
    EXPECT_TRUE(ShowsText(c + 2, c + 2, "123", SmallFont, 4, 7));
    DrawMapView(2, 3, 2000, 2000, false, false);
    EXPECT_EQ(CountInBox(c + 1, c + 1, c + 30, c + 14, 7), 0) << "numbers switched off";

    ClearTable();
    CurrentMap().PlanetTable[45] = Planet{2356, 2000, 0};
    CurrentMap().PlanetTable[46] =
        Planet{2000, 1556 + 20, 0}; // row Round(868/888*419) = 410 > (S*19) div 20 = 398
    CurrentMap().PlanetTable[47] = Planet{1800, 1600, 0}; // row Round(844/888*419) = 398: numbered
    DrawMapView(2, 3, 2000, 2000, false, true);
    EXPECT_GT(CountInBox(379, 212, 379 + 30, 212 + 12, 7), 0) << "column 377 is numbered";
    EXPECT_EQ(CountInBox(c + 1, 411, c + 30, s, 7), 0) << "row 410 is not";
    const int x47 = Round(244.0 / 888.0 * 419.0);
    EXPECT_GT(CountInBox(x47 + 1, 399, x47 + 30, 399 + 12, 7), 0) << "row 398 is numbered";

    ClearTable();
    CurrentMap().PlanetTable[45] = Planet{2357, 2000, 0};
    DrawMapView(2, 3, 2000, 2000, false, true);
    EXPECT_EQ(Pixel(378, c), 15);
    EXPECT_EQ(CountInBox(379, 211, s + 40, 212 + 12, 7), 0) << "column 378 is not numbered";
}

TEST_F(MapViewTest, FarCentreDrawsNoPlanet) {
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = Planet{static_cast<int16_t>(8 * i), 2000, 0};
    DrawMapView(2, 1, 100000, 2000, false, true);
    EXPECT_EQ(CountInBox(0, 0, s, s, 15), 0);
    DrawMapView(2, 11, -100000, 2000, false, true);
    EXPECT_EQ(CountInBox(0, 0, s, s, 15), 0);
    EXPECT_EQ(CountInBox(0, 0, s, s, 7), 0);
}

TEST_F(MapViewTest, LowerModesScaleWithH) {
    CloseGraph();
    StartHeadless("cga");
    ASSERT_EQ(GetMaxY(), 199);
    CurrentMap().PlanetTable[1] = Planet{3000, 1000, 0};
    DrawMapView(2, 1, 2000, 2000, false, false);
    EXPECT_EQ(Pixel(174, 174), 15); // S = 174
    EXPECT_EQ(Pixel(175, 175), 0);
}

TEST_F(MapViewTest, PendingGraphicsErrorDrawsNothing) {
    PutPixel(5, 5, 14);
    SetGraphMode(9999); // leaves an error for GraphResult
    PutPixel(5, 5, 14);
    testing::internal::CaptureStdout();
    DrawMapView(2, 1, 2000, 2000, true, true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "ERROR !!! Initialisation problem!\n");
    EXPECT_EQ(Pixel(5, 5), 14);
    DrawMapView(2, 1, 2000, 2000, true, true); // the error was read: this pass draws
    EXPECT_EQ(Pixel(5, 5), 0);
}

// At H = 347 the frame is rounded (R = 304) while the map square is truncated (S = 303).
TEST_F(MapViewTest, FrameIsRoundedWhileSquareIsTruncated) {
    CloseGraph();
    StartHeadless("herc");
    ASSERT_EQ(GetMaxY(), 347);
    DrawMapView(2, 1, 2000, 2000, false, false);
    EXPECT_EQ(Pixel(304, 150), 8); // right edge of the frame
    EXPECT_EQ(Pixel(150, 304), 8); // bottom edge of the frame
    EXPECT_EQ(Pixel(303, 150), 0);
    DrawMapView(2, 1, 2000, 2000, true, false);
    EXPECT_EQ(Pixel(303, 150), 8); // the last grid line stands at S
}
