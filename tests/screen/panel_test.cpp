// The control panel for every galaxy type: which lines stand where, with which colour in every
// character cell, and the two read-outs.
#include <cstring>

#include "headless.h"
#include "planets/map_context.h"
#include "screen/panel.h"

namespace {

struct PanelCase {
    int32_t type;
    const char* name;
    const char*
        lines; // the optional lines, in order: radius1, rAdius2, Length1, lengtH2, aMount, emptY, geNerate
};

// clang-format off
const PanelCase PanelCases[] = {
    {0, "loaded map", ""},           {1, "square (std)", "ln"},        {2, "rectangle", "lhn"},
    {3, "circle", "rn"},             {4, "ball", "rn"},                {5, "ellipse", "ran"},
    {6, "ellipsoid", "ran"},         {7, "rings (random)", "rmyn"},    {8, "chessboard", "lmyn"},
    {9, "spiral", "ramn"},           {10, "wheel", "ralhmn"},          {11, "star", "rlmn"},
    {12, "prism", "lmn"},            {13, "clusters (random)", "rlhmn"}, {14, "raster", "lhn"},
    {15, "clusters (circle)", "ralmyn"}, {16, "rings (equal dist)", "rmyn"}, {17, "starfish", "rlmn"},
    {18, "iter. triangles", "ln"},   {19, "iter. squares", "ln"},      {20, "20", "n"},
};
// clang-format on

Pieces OptionalLine(char key) {
    // The numbers are the ones the test puts in the state. Only the colour per cell survives: 'r'
    // expects 97777777.777, a 9 for the key letter and a dot for the blank.
    switch (key) {
    case 'r':
        return {{9, "R"}, {7, "adius1: 301"}};
    case 'a':
        return {{7, "r"}, {9, "A"}, {7, "dius2: 202"}};
    case 'l':
        return {{9, "L"}, {7, "ength1: 1003"}};
    case 'h':
        return {{7, "lengt"}, {9, "H"}, {7, "2: 504"}};
    case 'm':
        return {{7, "a"}, {9, "M"}, {7, "ount: 6"}};
    case 'y':
        return {{7, "empt"}, {9, "Y"}, {7, ": yes"}};
    // Stands for 'n', whose key letter is in colour 12 where the others have 9.
    default:
        return {{7, "ge"}, {12, "N"}, {7, "erate new map"}};
    }
}

const Pieces Legend[] = {
    {{10, "+"}, {7, "/"}, {10, "-"}, {7, " zoom        re"}, {10, "Z"}, {7, "oom"}},
    {{10, "1"}, {7, ".."}, {10, "9"}, {7, " move       "}, {10, "C"}, {7, "enter"}},
    {{10, "F"}, {7, "ix a planet    s"}, {10, "W"}, {7, "eep"}},
    {{10, "G"}, {7, "rid "}, {10, "<"}, {7, "/"}, {10, ">        "}, {7, "n"}, {10, "O"}, {7, "rm"}},
    {{7, "show i"}, {10, "D"}, {7, "s: yes   "}, {10, "U"}, {7, "nsort"}},
    {{10, "V"}, {7, "erify map (checksum)"}},
    {{3, "I"}, {7, "mport from text file"}},
    {{3, "E"}, {7, "xport to text file"}},
    {{3, "F1"}, {7, " help"}},
    {{3, "F2"}, {7, " load from"}},
    {{3, "F3"}, {7, " save as"}},
    {{3, "P"}, {7, "osition"}},
    {{7, "e"}, {12, "X"}, {7, "it (save)"}},
    {{12, "Q"}, {7, "uit (dismiss)"}},
};

class Panel : public HeadlessScreen {
  protected:
    // Adding 0.5 before the cast rounds to the nearest pixel: H = 479 would give 424.625, cut to
    // 424.
    int X0() const { return static_cast<int>(H * 7.0 / 8.0 + 5.0 + 0.5); }
    // The division comes first, so lines are a whole number of pixels apart; n * H / 32 would
    // drift away from the panel's lines.
    int LineY(int n) const { return n * (H / 32); }
    std::string Line(int n) const { return CellColours(X0(), LineY(n)); }
};

TEST_F(Panel, EveryTypeShowsItsLinesInTheirColours) {
    CurrentMap().StarCount = 123;
    for (const PanelCase& c : PanelCases) {
        SCOPED_TRACE(testing::Message() << "galaxy type " << c.type);
        ClearDevice();
        EditorState s;
        s.gridLevel = 5, s.zoom = 3, s.galaxyType = c.type;
        s.radius1 = 301, s.radius2 = 202, s.length1 = 1003, s.length2 = 504, s.amount = 6;
        DrawPanel(s);
        EXPECT_EQ(GetColor(), 7);

        std::vector<Pieces> expected = {{{9, "T"}, {7, "ype: "}, {15, c.name}}, {{9, "S"}, {7, "tars: 123"}}};
        for (const char* key = c.lines; *key != '\0'; key++)
            expected.push_back(OptionalLine(*key));
        for (const Pieces& legend : Legend)
            expected.push_back(legend);
        // The longest lists fill 22 lines, 2 + 6 + 14. Padding to 30 places the read-outs on 31
        // and 32 and requires the lines between to be blank.
        while (expected.size() < 30)
            expected.push_back({});
        expected.push_back({{15, "density =    1.000"}});
        expected.push_back({{15, "distance=   27.750"}});

        for (int n = 1; n <= 32; n++) {
            const std::string actual = Line(n);
            EXPECT_EQ(actual, ExpectedCells(expected[n - 1], actual.size())) << "line " << n;
        }
    }
}

TEST_F(Panel, SwitchesShowTheirState) {
    EditorState s;
    s.galaxyType = 8, s.empty = false, s.showIds = false;
    DrawPanel(s);
    // chessboard: length1, amount, empty on lines 3..5, generate on 6, legend from 7; show IDs is line 11
    const std::string empty = Line(5);
    EXPECT_EQ(empty, ExpectedCells({{7, "empt"}, {9, "Y"}, {7, ": no"}}, empty.size()));
    const std::string ids = Line(11);
    EXPECT_EQ(ids, ExpectedCells({{7, "show i"}, {10, "D"}, {7, "s: no    "}, {10, "U"}, {7, "nsort"}},
                                 ids.size()));
}

// The read-outs are compared pixel for pixel with the expected text, so every digit counts.
TEST_F(Panel, ReadOutsAreRightAlignedWithThreeDecimals) {
    struct ReadOut {
        int32_t zoom, gridLevel;
        double density;
        const char* densityText;
        const char* distanceText;
    };
    // A number fills 8 characters, padded on the left, and a longer one such as 123456789.000 is
    // not cut. At zoom -4, four grid levels divide the distance by 16: 7593.5 / 16 = 474.59375,
    // shown as 474.594.
    const ReadOut cases[] = {
        {1, 2, 1.0, "density =    1.000", "distance=  500.000"},
        {2, 2, 0.5, "density =    0.500", "distance=  333.250"},
        {3, 5, -2.25, "density =   -2.250", "distance=   27.750"},
        {-4, 5, 12.3456, "density =   12.346", "distance=  474.594"},
        {-4, 1, 123456789.0, "density = 123456789.000", "distance= 7593.500"},
    };
    for (const ReadOut& c : cases) {
        SCOPED_TRACE(c.distanceText);
        ClearDevice();
        EditorState s;
        s.gridLevel = c.gridLevel, s.zoom = c.zoom, s.density = c.density;
        DrawPanel(s);
        const std::vector<int> drawn = Pixels(X0(), LineY(31), GetMaxX(), LineY(33) - 1);
        ClearDevice();
        SetColor(15);
        OutTextXY(X0(), LineY(31), c.densityText);
        OutTextXY(X0(), LineY(32), c.distanceText);
        EXPECT_EQ(drawn, Pixels(X0(), LineY(31), GetMaxX(), LineY(33) - 1));
    }
}

TEST_F(Panel, OutRealWritesAtTheCursorAndAdvancesIt) {
    SetColor(15);
    MoveTo(8, 8);
    OutReal(3.14159);
    // 3.142 is padded to 8 characters of 8 pixels, so x goes from 8 to 72.
    EXPECT_EQ(GetX(), 8 + 8 * 8);
    EXPECT_EQ(CellColours(8, 8).substr(0, 9), "...fffff.");
}

} // namespace
