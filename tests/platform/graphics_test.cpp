// The framebuffer operations, the drivers and the error state, checked pixel by pixel on the headless
// display.
#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

namespace {

// Runs the graphics calls on the headless display and checks them by reading pixels and the error
// state back. The fixture opens the detected device before each test and closes it afterwards. It
// also puts the detected driver back to the default, so that a mode picked in one test does not
// carry over to the next. Count and Extent read the whole screen unless Count is given a box, so
// tests clear the screen or use a colour not yet drawn.
class Headless : public ::testing::Test {
  protected:
    void SetUp() override { Start(0, 0); }
    void TearDown() override {
        CloseGraph();
        SetDetectedDriver(0, 0);
    }
    static void Start(int driver, int mode) {
        SetDisplayKind(DisplayKind::Headless);
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
    }
    static int Count(int c, int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1) {
        // A negative x2 selects the whole screen in both directions, so a caller giving x2 must
        // give y2 as well. Both bounds are inclusive.
        if (x2 < 0) x2 = GetMaxX(), y2 = GetMaxY();
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += GetPixel(x, y) == c;
        return n;
    }
    // Extent of the pixels of colour c: the smallest box holding them all.
    struct Box {
        int x1, y1, x2, y2;
    };
    static Box Extent(int c) {
        // Inside out at first, so any pixel found replaces all four sides.
        Box b{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y <= GetMaxY(); ++y)
            for (int x = 0; x <= GetMaxX(); ++x)
                if (GetPixel(x, y) == c)
                    b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
        return b;
    }
};

TEST_F(Headless, DetectsVgaAndTheOptionWordsPickTheOtherModes) {
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 479);
    struct Case {
        const char* word;
        int maxX, maxY;
    } cases[] = {{"cga", 639, 199},  {"EGA", 639, 349}, {"vga", 639, 479},
                 {"herc", 719, 347}, {"att", 639, 399}, {"pc3270", 719, 349}};
    for (const Case& c : cases) {
        // Neither -1 is a value to pass on: DriverFromName has to replace both.
        int driver = -1, mode = -1;
        ASSERT_TRUE(DriverFromName(c.word, &driver, &mode)) << c.word;
        SetDetectedDriver(driver, mode);
        int d = Detect, m = 0;
        // InitGraph takes d and m by reference and replaces Detect with the driver and mode it
        // chose, which are compared below.
        InitGraph(d, m, "");
        EXPECT_EQ(GraphResult(), grOk) << c.word;
        EXPECT_EQ(d, driver) << c.word;
        EXPECT_EQ(m, mode) << c.word;
        EXPECT_EQ(GetMaxX(), c.maxX) << c.word;
        EXPECT_EQ(GetMaxY(), c.maxY) << c.word;
    }
    int driver = 0, mode = 0;
    EXPECT_FALSE(DriverFromName("mda", &driver, &mode));
    // Undoes the last word's choice, so that detection leads to 640 x 480 again.
    SetDetectedDriver(0, 0);
    int d = Detect, m = 0;
    InitGraph(d, m, "");
    EXPECT_EQ(GetMaxY(), 479);
}

TEST_F(Headless, RegistersTheBuiltInDriversAndFontsInOrder) {
    EXPECT_STREQ(DriverNames[0], "CGA");
    EXPECT_STREQ(DriverNames[1], "EGA/VGA");
    EXPECT_STREQ(DriverNames[2], "Herc");
    EXPECT_STREQ(DriverNames[3], "AT&T");
    EXPECT_STREQ(DriverNames[4], "PC 3270");
    for (const DriverImage* image : DriverImages)
        EXPECT_GE(RegisterBGIdriver(image), 0);
    // FontNames and FontImages share one order, which differs from the font numbers; registering
    // an image returns its number.
    const int fontNumbers[4] = {GothicFont, SansSerifFont, SmallFont, TriplexFont};
    const char* fontNames[4] = {"Gothic", "SansSerif", "Small", "Triplex"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(FontNames[i], fontNames[i]);
        EXPECT_EQ(RegisterBGIfont(FontImages[i]), fontNumbers[i]);
    }
    // Read before the null images are tried, so the error found at the end can only come from
    // them.
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_LT(RegisterBGIdriver(nullptr), 0);
    EXPECT_LT(RegisterBGIfont(nullptr), 0);
    EXPECT_LT(GraphResult(), 0);
}

TEST_F(Headless, GraphResultIsResetByReadingIt) {
    SetGraphMode(7); // EGA/VGA has no mode 7
    EXPECT_EQ(GraphResult(), grInvalidMode);
    // The first read has put the state back to grOk.
    EXPECT_EQ(GraphResult(), grOk);
    SetTextStyle(9, 0, 1);
    EXPECT_EQ(GraphResult(), grInvalidFontNum);
    int d = 42, m = 0;
    InitGraph(d, m, "");
    // A failed start reports its error in the driver argument as well as through GraphResult.
    EXPECT_EQ(d, grInvalidDriver);
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_STRNE(GraphErrorMsg(grInvalidDriver), GraphErrorMsg(grOk));
    PutPixel(1, 1, 15); // no device after the failed start
    EXPECT_EQ(GraphResult(), grNoInitGraph);
}

TEST_F(Headless, ClearDeviceAndSetGraphModeResetTheState) {
    SetColor(4);
    MoveTo(10, 20);
    SetBkColor(1);
    ClearDevice();
    // Clearing fills the screen with the current background colour, here 1, and moves the cursor
    // to the origin, but keeps the drawing colour.
    EXPECT_EQ(Count(1), 640 * 480);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    EXPECT_EQ(GetColor(), 4);
    SetLineStyle(DashedLn, 0, 1);
    MoveTo(5, 5);
    // A mode change resets more than ClearDevice does: drawing colour, background and line style
    // as well as the cursor.
    SetGraphMode(1); // 640 x 350
    EXPECT_EQ(GetMaxY(), 349);
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(Count(0), 640 * 350);
    EXPECT_EQ(GetX(), 0);
    Line(0, 0, 15, 0); // solid again
    // Sixteen pixels mean a solid line; the dashed style set earlier would leave 10.
    EXPECT_EQ(Count(15), 16);
}

TEST_F(Headless, PutPixelGetPixelAndClipping) {
    PutPixel(3, 4, 14);
    EXPECT_EQ(GetPixel(3, 4), 14);
    // Each point lies one pixel outside a different edge.
    PutPixel(-1, 0, 15), PutPixel(640, 0, 15), PutPixel(0, 480, 15), PutPixel(0, -1, 15);
    EXPECT_EQ(Count(15), 0);
    EXPECT_EQ(GetPixel(-1, 0), 0);
    EXPECT_EQ(GetPixel(700, 0), 0);
    SetColor(15);
    Line(-100, 10, 1000, 10); // across the whole width
    EXPECT_EQ(Count(15, 0, 10, 639, 10), 640);
    // The x distance is 4000000000, more than a 32-bit int holds, and stepping through it pixel by
    // pixel would take far too long.
    Line(-2000000000, 20, 2000000000, 20); // far off, still quick and clipped
    EXPECT_EQ(Count(15, 0, 20, 639, 20), 640);
    Circle(0, 0, 30);
    EXPECT_GT(Count(15, 0, 0, 40, 40), 0);
}

TEST_F(Headless, LinesSolidAndDashed) {
    SetColor(15);
    Line(10, 10, 20, 15);
    // Columns 10 to 20 make 11 pixels although the line also climbs five rows.
    EXPECT_EQ(Count(15), 11); // one pixel per column of a flat line
    EXPECT_EQ(GetPixel(10, 10), 15);
    EXPECT_EQ(GetPixel(20, 15), 15);
    ClearDevice();
    SetLineStyle(DashedLn, 0, 1);
    SetColor(4);
    Line(0, 100, 31, 100);
    // 5 on, 3 off, repeated: 0xF8F8.
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(GetPixel(x, 100), x % 8 < 5 ? 4 : 0) << x;
    // ClearDevice leaves the line style alone, so the next line is still dashed.
    ClearDevice();
    Line(50, 0, 50, 15); // vertical lines are dashed as well
    // Sixteen pixels hold two groups of five.
    EXPECT_EQ(Count(4), 10);
    SetLineStyle(UserBitLn, 0x8000, 1);
    ClearDevice();
    Line(0, 0, 31, 0);
    // Only the highest bit of the 16-bit pattern is set, so one pixel in 16 is drawn: at x = 0 and
    // x = 16.
    EXPECT_EQ(Count(4), 2);
}

TEST_F(Headless, RectangleOutline) {
    SetColor(13);
    Rectangle(5, 5, 15, 10);
    // Both corners are inclusive: 11 columns by 6 rows. The four corner pixels count with the
    // horizontal sides, which leaves 4 for each vertical one.
    EXPECT_EQ(Count(13), 2 * 11 + 2 * 4);
    EXPECT_EQ(GetPixel(10, 7), 0);
    EXPECT_EQ(GetPixel(5, 10), 13);
}

TEST_F(Headless, CircleIsCorrectedForThePixelAspect) {
    struct Case {
        int mode, r, halfHeight;
    } cases[] = {{2, 40, 40}, {1, 40, 29}}; // 640x480 round; 640x350: 40 * 350 / 480
    for (const Case& c : cases) {
        // Setting the mode also clears the screen, so Extent sees this circle alone.
        SetGraphMode(c.mode);
        SetColor(12);
        Circle(100, 100, c.r);
        Box b = Extent(12);
        EXPECT_EQ(b.x1, 100 - c.r) << c.mode;
        EXPECT_EQ(b.x2, 100 + c.r) << c.mode;
        // The radius holds in x and is scaled in y: 40 * 350 / 480 = 29.17, drawn as 29.
        EXPECT_EQ(b.y1, 100 - c.halfHeight) << c.mode;
        EXPECT_EQ(b.y2, 100 + c.halfHeight) << c.mode;
        EXPECT_EQ(GetPixel(100, 100), 0);
    }
    SetGraphMode(2);
    SetColor(12);
    Circle(10, 10, 2); // a fixed planet's mark: a ring around its centre
    EXPECT_EQ(GetPixel(10, 10), 0);
    EXPECT_EQ(GetPixel(12, 10), 12);
    EXPECT_EQ(GetPixel(10, 8), 12);
    EXPECT_EQ(GetPixel(13, 10), 0);
}

TEST_F(Headless, BarAndFloodFill) {
    SetFillStyle(SolidFill, 9);
    Bar(12, 12, 10, 10); // corners in any order
    // Both corners belong to the bar: columns and rows 10 to 12 make 3 * 3 pixels.
    EXPECT_EQ(Count(9), 9);
    Bar(630, 470, 700, 500);
    // Clipped at the screen edges, which leaves columns 630 to 639 and rows 470 to 479.
    EXPECT_EQ(Count(9, 630, 470, 639, 479), 100);
    ClearDevice();
    SetColor(15);
    Rectangle(20, 20, 40, 30);
    PutPixel(30, 25, 9); // already the fill colour: the fill must still end
    SetFillStyle(SolidFill, 9);
    FloodFill(25, 25, 15);
    // The inside is columns 21 to 39 and rows 21 to 29; the pixel set beforehand is part of the
    // 171.
    EXPECT_EQ(Count(9), 19 * 9);
    EXPECT_EQ(GetPixel(19, 25), 0);
    EXPECT_EQ(GetPixel(20, 25), 15);
    SetFillStyle(EmptyFill, 9); // clears to the background
    FloodFill(25, 25, 15);
    EXPECT_EQ(Count(9), 0);
    EXPECT_EQ(Count(15), 2 * 21 + 2 * 9);
    // The fill style is still EmptyFill, so a fill that started on the border would erase outline
    // pixels and lower the count.
    FloodFill(20, 20, 15); // on the border: nothing
    EXPECT_EQ(Count(15), 2 * 21 + 2 * 9);
}

} // namespace
