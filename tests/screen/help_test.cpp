// The help page's right-hand column for every galaxy type, its left column, and the extra page.
#include <vector>

#include "headless.h"
#include "platform/keyboard.h"
#include "screen/help.h"

namespace {

// Compares help pages by their pixels on a headless screen. For a galaxy type, the expected page
// is built by showing the page for type 0, which has the left column alone, and writing that
// type's rows from Blocks over it in the same fonts and colours; the two screens must then be
// identical. The other tests look at the colours in bands of rows and at which keys are left after
// a page closes. A page waits for a key, so a script must be set before it is shown, and an empty
// one ends the wait in QuitRequest.
struct TypeRows {
    int32_t type;
    std::vector<std::pair<int, const char*>> lines; // row, text, all white
};

// Blocks puts entries 0 to 3 on rows 7 to 10 and entries 4 to 8 on rows 12 to 16, so the order
// here matters and row 11 stays blank.
const char* const Wheel[] = {"WHEEL:",
                             "// small circle with large ring //",
                             "// tied with some spokes //",
                             "// planets in ring and spokes are equal dist. //",
                             "radius1 = radius of the large ring",
                             "radius2 = radius of the central circle",
                             "length1 = thickness of the large ring",
                             "length2 = thickness of the spokes",
                             "amount = amount of spokes"};

// clang-format off
const TypeRows Blocks[] = {
    {1, {{7, "SQUARE:"}, {8, "// filled square //"}, {10, "length1 = total length"}}},
    {2, {{7, "RECTANGLE:"}, {8, "// filled rectangle //"}, {10, "length1 = horizontal length (x-length)"},
         {11, "length2 = vertical length (y-length)"}}},
    {3, {{7, "CIRCLE:"}, {8, "// filled circle //"}, {10, "radius1 = radius"}}},
    {4, {{7, "BALL:"}, {8, "// filled 3D-circle (circle with HD center) //"}, {10, "radius1 = radius"}}},
    {5, {{7, "ELLIPSE:"}, {8, "// filled ellipse //"}, {10, "radius1 = horizontal radius (x-radius)"},
         {11, "radius2 = vertical radius (y-radius)"}}},
    {6, {{7, "ELLIPSOID:"}, {8, "// filled 3D-ellipse (ellipse with HD center) //"},
         {10, "radius1 = horizontal radius (x-radius)"}, {11, "radius2 = vertical radius (y-radius)"}}},
    {7, {{7, "RINGS (RANDOM):"}, {8, "// rings with same center //"}, {9, "// planets are randomly shared //"},
         {11, "radius1 = total radius of the largest ring"}, {12, "amount = amount of rings"},
         {13, "empty = center free of filled circle?"}}},
    {8, {{7, "CHESSBOARD:"}, {8, "// chessboard-like map //"}, {10, "length1 = total length"},
         {11, "amount = amount of squares at each side"}, {12, "empty = left top corner free or filled?"}}},
    {9, {{7, "SPIRAL:"}, {8, "// spiral galaxy //"}, {10, "radius1 = horizontal radius before rotating"},
         {11, "radius2 = vertical radius before rotating"}, {12, "amount = amount of 90\xF8-rotations"}}},
    {10, {{7, Wheel[0]}, {8, Wheel[1]}, {9, Wheel[2]}, {10, Wheel[3]}, {12, Wheel[4]}, {13, Wheel[5]},
          {14, Wheel[6]}, {15, Wheel[7]}, {16, Wheel[8]}}},
    {11, {{7, "STAR:"}, {8, "// filled star //"}, {10, "radius1 = total radius"},
          {11, "length1 = thickness in the middle"}, {12, "amount = amount of prongs"}}},
    {12, {{7, "PRISM:"}, {8, "// triangles touching each other in the gal.genter //"},
          {10, "length1 = height of the triangles (= total radius)"}, {11, "amount = amount of triangles"}}},
    {13, {{7, "CLUSTERS (RANDOM):"}, {8, "// randomized circles with equal emount of planets //"},
          {10, "radius1 = radius of the clusters"}, {11, "amount = amount of circles"}}},
    {14, {{7, "RASTER:"}, {8, "// equal distances between all planets //"},
          {10, "length1 = total vertical length (y-length)"}, {11, "length2 = total horizontal length (x-length)"}}},
    {15, {{7, "CLUSTERS (CIRCLE):"}, {8, "// clusters with equal amount of planets //"},
          {9, "// around a large circle "}, {11, "radius1 = radius of the clusters"},
          {12, "radius2 = radius of the center"}, {13, "length1 = distance between clusters and circle"},
          {14, "amount = amount of clusters"}, {15, "empty = center filled or empty?"}}},
    {16, {{7, "RINGS (EQUAL DIST.):"}, {8, "// rings with same center //"}, {9, "// planets have equal distances"},
          {11, "radius1 = radius of the largest ring"}, {12, "empty = filled or empty center?"}}},
    {17, {{7, "STARFISH"}, {8, "// starfish-like //"}, {10, "length1 = factor of rotation"},
          {11, "radius1 = total radius"}, {12, "amount = amount of arms"}}},
    {18, {{7, "ITER. TRIANGLES:"}, {8, "// large triangle with smaller ones at each edge //"}, {9, "// depth = 2 //"},
          {11, "length1 = distance between central point and one edge"}, {12, "          of the central triangle"}}},
    {19, {{7, "ITER. SQUARES:"}, {8, "// large square with smaller ones at each edge //"}, {9, "// depth = 2 //"},
          {11, "length1 = distance between central point and one edge"}, {12, "          of the central square"}}},
    {20, {}},
};
// clang-format on

class Help : public HeadlessScreen {
  protected:
    std::vector<int> Screen() const { return Pixels(0, 0, GetMaxX(), GetMaxY()); }
    // The 'x' in the script answers the page's wait for a key. The page is still on the screen
    // when ShowHelpPage returns, so its pixels can be read afterwards.
    std::vector<int> Page(int32_t type) {
        Keys("x");
        ShowHelpPage(type);
        return Screen();
    }
    // H is the largest y, not the height. With H = 479 the right column would start at x = 319 and
    // L() would be 14, putting row 5 at y = 70.
    int Right() const { return (2 * H) / 3; }
    int L() const { return H / 32; }
};

TEST_F(Help, RightColumnShowsTheChosenType) {
    const std::vector<int> leftOnly = Page(0);
    for (const TypeRows& block : Blocks) {
        SCOPED_TRACE(testing::Message() << "galaxy type " << block.type);
        const std::vector<int> page = Page(block.type);
        // The page must be the left column with exactly these lines written over it.
        Keys("x");
        ShowHelpPage(0);
        SetTextStyle(SmallFont, 0, 4);
        SetColor(14);
        // Heading and underline belong to the right column of each listed type. Type 20 has no
        // lines of its own, so these two rows alone make its page differ from leftOnly.
        OutTextXY(Right(), 5 * L(), "map type definition:");
        OutTextXY(Right(), 6 * L(), "~~~~~~~~~~~~~~~~~~~~");
        SetColor(15);
        for (const auto& [row, text] : block.lines)
            OutTextXY(Right(), row * L(), text);
        // The text style is global to the graphics library, so the default font is put back before
        // the next page is drawn.
        SetTextStyle(DefaultFont, 0, 1);
        EXPECT_TRUE(page == Screen());
        EXPECT_TRUE(page != leftOnly);
    }
}

TEST_F(Help, LeftColumnOnlyForALoadedMap) {
    Keys("x");
    ShowHelpPage(0);
    // Right of the longest left line nothing is drawn for a loaded map; title red, headings yellow.
    const int longest = [] {
        // TextWidth measures in the current font, so the small font must be set first; the default
        // one is restored before the width is returned.
        SetTextStyle(SmallFont, 0, 4);
        const int w = TextWidth("shows coordinates on screen. (necessary for setup)");
        SetTextStyle(DefaultFont, 0, 1);
        return w;
    }();
    EXPECT_EQ(ColoursIn(longest + 8, 5 * L(), GetMaxX(), 30 * L() - 1), "");
    EXPECT_EQ(ColoursIn(0, 0, GetMaxX(), 4 * L() - 1), "c");
    // Only the top half of the row is sampled, so the text of the next row cannot add its colour.
    // With L() = 14 that is 8 pixel lines, 70 to 77.
    EXPECT_EQ(ColoursIn(0, 5 * L(), GetMaxX(), 5 * L() + L() / 2), "e");
    EXPECT_EQ(ColoursIn(0, 6 * L(), GetMaxX(), 6 * L() + L() / 2), "f");
    EXPECT_EQ(ColoursIn(0, 9 * L(), GetMaxX(), 9 * L() + L() / 2), "e");
    EXPECT_EQ(ColoursIn(0, 28 * L(), GetMaxX(), 28 * L() + L() / 2), "e");
    EXPECT_EQ(ColoursIn(0, 30 * L(), GetMaxX(), 30 * L() + 5), "f");
    // the banner below the map
    EXPECT_NE(ColoursIn(0, (H * 57) / 64, GetMaxX(), GetMaxY()), "");
}

TEST_F(Help, PagesEndOnAnyKeyTakenWhole) {
    // F1 closes the help page and Up the extra page, each a zero followed by a scan code. If a
    // page took only the first half, ReadKey would return the scan code instead of '7' or '8'.
    Keys("<f1>7<up>8");
    ShowHelpPage(3);
    EXPECT_EQ(ReadKey(), '7');
    ShowExtraPage();
    EXPECT_EQ(ReadKey(), '8');
    // With nothing in the script, the wait for a key throws instead of hanging.
    Keys("");
    EXPECT_THROW(ShowExtraPage(), QuitRequest);
}

TEST_F(Help, ExtraPageHasTitleAndFourBlocksOfGreenText) {
    Keys("x");
    ShowExtraPage();
    EXPECT_EQ(ColoursIn(0, 0, GetMaxX(), 4 * L() - 1), "c");
    // Rows 10, 17 and 24 are the gaps between the blocks, where the expected string is empty: a
    // black row has no colours to list.
    for (int row = 5; row <= 29; row++) {
        const bool text = (row >= 5 && row <= 9) || (row >= 11 && row <= 16) || (row >= 18 && row <= 23) ||
                          (row >= 25 && row <= 29);
        EXPECT_EQ(ColoursIn(0, row * L(), GetMaxX(), row * L() + 7), text ? "a" : "") << "row " << row;
    }
}

} // namespace
