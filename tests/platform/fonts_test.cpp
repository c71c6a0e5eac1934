// The bitmap font's glyphs and the stroked fonts' sizes: every text the editor sets must fit its place.
#include "platform/display.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

namespace {

// Draws text on the headless 640 x 480 display and reads the pixels back, to check glyph shapes,
// cursor movement and the sizes that TextWidth and TextHeight report. The fixture opens the device
// for each test and closes it afterwards. InkOf finds the smallest box around all non-zero pixels
// of the whole screen, so anything drawn earlier must be cleared first and the background must be
// colour 0.
struct Ink {
    int x1, y1, x2, y2;
};

class Fonts : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplayKind(DisplayKind::Headless);
        int d = Detect, m = 0;
        InitGraph(d, m, "");
        ASSERT_EQ(GraphResult(), grOk);
        ASSERT_EQ(GetMaxY(), 479);
    }
    void TearDown() override { CloseGraph(); }
    static Ink InkOf() {
        // The box starts inside out so that the first pixel sets all four sides. On a blank screen
        // it stays that way, with x2 and y2 at -1.
        Ink b{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y <= GetMaxY(); ++y)
            for (int x = 0; x <= GetMaxX(); ++x)
                if (GetPixel(x, y))
                    b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
        return b;
    }
};

TEST_F(Fonts, BitmapFontIsEightByEight) {
    SetColor(15);
    OutTextXY(100, 50, "H");
    const char* rows[8] = {"##...##.", "##...##.", "##...##.", "#######.",
                           "##...##.", "##...##.", "##...##.", "........"};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(GetPixel(100 + c, 50 + r), rows[r][c] == '#' ? 15 : 0) << r << "," << c;
    EXPECT_EQ(TextWidth("abc"), 24);
    EXPECT_EQ(TextHeight("abc"), 8);
    SetTextStyle(DefaultFont, 0, 2); // each pixel doubled
    EXPECT_EQ(TextWidth("abc"), 48);
    // Removes the single-size H, so the pixels read below come from the doubled one.
    ClearDevice();
    OutTextXY(0, 0, "H");
    EXPECT_EQ(GetPixel(1, 1), 15);
    // At size 2 a screen pixel shows the glyph pixel at half its coordinates: (13, 13) comes from
    // (6, 6), which is set.
    EXPECT_EQ(GetPixel(13, 13), 15);
    EXPECT_EQ(GetPixel(3, 3), 15);
    EXPECT_EQ(GetPixel(4, 4), 0); // glyph pixel (2, 2) is blank
    EXPECT_EQ(GetPixel(15, 15), 0);
}

TEST_F(Fonts, OutTextAdvancesTheCursorAndOutTextXYDoesNot) {
    // The loop relies on the font numbers being consecutive from DefaultFont to GothicFont.
    for (int font = DefaultFont; font <= GothicFont; ++font) {
        SetTextStyle(font, 0, 4);
        MoveTo(10, 20);
        OutText("Stars");
        EXPECT_EQ(GetX(), 10 + TextWidth("Stars")) << font;
        EXPECT_EQ(GetY(), 20) << font;
        OutText("Ring");
        EXPECT_EQ(GetX(), 10 + TextWidth("Stars") + TextWidth("Ring")) << font;
        // Drawn far from the cursor, so a cursor that moved with it would show in GetX().
        OutTextXY(300, 300, "x");
        EXPECT_EQ(GetX(), 10 + TextWidth("Stars") + TextWidth("Ring")) << font;
        EXPECT_GT(TextWidth("Stars"), TextWidth("Star")) << font;
    }
}

TEST_F(Fonts, StrokedTextFitsWhereTheEditorSetsIt) {
    struct Case {
        int font, size;
        bool half; // SetUserCharSize(1, 2, 1, 2)
        const char* text;
        int x, y;
        // Inclusive screen coordinates. A box can begin a few rows above y, as with y = 420 and a
        // top of 417, which lets strokes rise slightly over the given position.
        Ink box;                  // the ink must stay inside
        int minHeight, maxHeight; // TextHeight
    } cases[] = {
        {TriplexFont, 3, false, "K  O  S  M  I  Q     2 . 1", 0, 426, {0, 426, 639, 448}, 17, 22},
        {SmallFont,
         4,
         false,
         "shows coordinates on screen. (necessary for setup)",
         0,
         420,
         {0, 417, 319, 433},
         8,
         11},
        {SmallFont,
         4,
         false,
         "length1 = distance between central point and one edge",
         319,
         154,
         {319, 151, 639, 167},
         8,
         11},
        {SmallFont,
         4,
         false,
         "// triangles touching each other in the gal.genter //",
         319,
         112,
         {319, 109, 639, 125},
         8,
         11},
        {SmallFont,
         4,
         false,
         "// randomized circles with equal emount of planets //",
         319,
         112,
         {319, 109, 639, 125},
         8,
         11},
        {SmallFont, 4, false, "-1250", 0, 421, {0, 421, 60, 433}, 8, 11},
        {TriplexFont, 6, false, "O N L I N E - H E L P", 0, 0, {0, 0, 639, 69}, 40, 50},
        {GothicFont, 6, false, "Kosmiq Galaxy", 0, 0, {0, 0, 639, 69}, 40, 50},
        {SansSerifFont,
         1,
         true,
         "KOSMIQ 2.1 - star maps for PLANETS and HOST",
         0,
         449,
         {0, 446, 639, 464},
         8,
         10},
    };
    for (const Case& c : cases) {
        // InkOf scans the whole screen, so the previous case's text has to go first.
        ClearDevice();
        SetTextStyle(c.font, 0, c.size);
        // This must follow SetTextStyle, because setting a style ends the user size.
        if (c.half) SetUserCharSize(1, 2, 1, 2);
        SetColor(15);
        OutTextXY(c.x, c.y, c.text);
        Ink ink = InkOf();
        EXPECT_GE(ink.x1, c.box.x1) << c.text;
        EXPECT_GE(ink.y1, c.box.y1) << c.text;
        EXPECT_LE(ink.x2, c.box.x2) << c.text;
        EXPECT_LE(ink.y2, c.box.y2) << c.text;
        EXPECT_GE(TextHeight(c.text), c.minHeight) << c.text;
        EXPECT_LE(TextHeight(c.text), c.maxHeight) << c.text;
        // TextWidth tells the drawn width, within the glyphs' side bearings.
        EXPECT_NEAR(TextWidth(c.text), ink.x2 + 1 - c.x, 6) << c.text;
    }
}

// The user factors apply to the size 4 dimensions, not to the size 1 set just before: 1/2 gives
// half of w and h. The tolerance of 1 absorbs rounding, for example when w is odd.
TEST_F(Fonts, UserCharSizeHalvesTheNormalSize) {
    SetTextStyle(SansSerifFont, 0, 4);
    int w = TextWidth("Credits"), h = TextHeight("Credits");
    SetTextStyle(SansSerifFont, 0, 1);
    SetUserCharSize(1, 2, 1, 2);
    EXPECT_NEAR(TextWidth("Credits"), w / 2, 1);
    EXPECT_NEAR(TextHeight("Credits"), h / 2, 1);
    SetTextStyle(SansSerifFont, 0, 1); // a new style ends the user size
    // Plain size 1 is narrower than half of size 4, so a user size still in force would fail here.
    EXPECT_LT(TextWidth("Credits"), w / 2);
}

TEST_F(Fonts, SizesGrowAndUnknownCharactersTakeRoom) {
    for (int font = TriplexFont; font <= GothicFont; ++font) {
        // Starting from 0 makes size 1 show a positive width; after that each size must be
        // strictly wider than the one before.
        int last = 0;
        for (int size = 1; size <= 10; ++size) {
            SetTextStyle(font, 0, size);
            EXPECT_GT(TextWidth("Wheel"), last) << font << " " << size;
            last = TextWidth("Wheel");
        }
    }
    SetTextStyle(SmallFont, 0, 4);
    // The two bytes of the degree sign must add width rather than be skipped.
    EXPECT_GT(TextWidth("90\xC2\xB0-rotations"), TextWidth("90-rotations")); // the degree sign in UTF-8
    SetColor(15);
    OutTextXY(0, 0, "\xC2\xB0");
    // Nothing else has been drawn in this test, and a blank screen would give -1.
    EXPECT_GT(InkOf().x2, 0);
}

} // namespace
