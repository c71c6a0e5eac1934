// The number and file-name entries, the value prompts and the type menu, fed from key scripts.
#include <cstdint>

#include "headless.h"
#include "platform/keyboard.h"
#include "screen/prompts.h"

namespace {

class Prompts : public HeadlessScreen {
  protected:
    int BoxX() const { return (H * 7) / 8 + 5; }
    int BoxY() const { return (H * 26) / 32; }
    // The colour of the character cell of the k-th typed character (its glyph starts at the cell's x).
    char TypedCell(int k) const { return CellColour(BoxX() + 10 * k, BoxY()); }
};

TEST_F(Prompts, ReadNumberTakesDigitsBackspaceAndEnter) {
    struct Case {
        const char* keys;
        int64_t value;
    };
    const Case cases[] = {
        {"<enter>", 0},
        {"42<enter>", 42},
        {"500<bs><enter>", 50},
        {"<bs><bs>7<enter>", 7},
        {"12<bs><bs><bs>3<enter>", 3},
        {"a-x 1 <esc>2<tab>3<enter>", 123},
        // ten nines: the tenth is refused; the tenth digit after 999999998 is taken, unwrapped
        {"9999999999<enter>", 999999999},
        {"9999999989<enter>", INT64_C(9999999989)},
        {"4294967297<enter>", INT64_C(4294967297)},
        // an extended key is ignored whole: its scan code is no key of its own
        {"1<f1><up><down><left><right><home><end><pgup><pgdn><del>2<enter>", 12},
        // scan codes that look like digits, Backspace and Enter
        {"1<0x00><0x35>2<0x00><0x08><0x00><0x0d>3<enter>", 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Keys(c.keys);
        EXPECT_EQ(ReadNumber(), c.value);
    }
}

TEST_F(Prompts, BackspaceKeepsLeadingZerosOnScreen) {
    Keys("007<bs><bs><enter>");
    EXPECT_EQ(ReadNumber(), 0);
    EXPECT_EQ(TypedCell(0), 'f');
    EXPECT_EQ(TypedCell(1), 'f');
    EXPECT_EQ(TypedCell(2), '.');
}

TEST_F(Prompts, InputBoxIsClearedToBlack) {
    SetFillStyle(SolidFill, 14);
    Bar(0, 0, GetMaxX(), GetMaxY());
    DrawInputBox(BoxX(), BoxY(), 0);
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(ColoursIn(BoxX() - 3, BoxY() - 5, BoxX() + 150, BoxY() + 12), "");
    EXPECT_EQ(ColoursIn(BoxX() - 4, BoxY() - 6, BoxX() + 151, BoxY() + 13), "e");

    SetFillStyle(SolidFill, 14);
    Bar(0, 0, GetMaxX(), GetMaxY());
    DrawInputBox(BoxX() + 20, BoxY(), 1);
    EXPECT_EQ(ColoursIn(BoxX() + 19, BoxY() - 4, BoxX() + 30, BoxY() + 11), "");
    EXPECT_EQ(GetPixel(BoxX() + 18, BoxY() - 4), 14);
    EXPECT_EQ(GetPixel(BoxX() + 31, BoxY() - 4), 14);
}

TEST_F(Prompts, ValuePromptsAskUntilTheValueIsInRange) {
    struct Case {
        int16_t (*ask)();
        const char* keys;
        int16_t value;
    };
    const Case cases[] = {
        {AskStarCount, "500<bs><enter>", 50},
        {AskStarCount, "<enter>10<enter>501<enter>11<enter>", 11},
        {AskStarCount, "65547<enter>12<enter>", 12}, // 65547 is not taken as 11
        {AskStarCount, "007<bs><bs><enter>500<enter>", 500},
        {AskAmount, "1<enter>51<enter>2<enter>", 2},
        {AskAmount, "50<enter>", 50},
        {AskLength, "99<enter>4000<enter>100<enter>", 100},
        {AskLength, "3999<enter>", 3999},
        {AskRadius, "50<enter>2001<enter>51<enter>", 51},
        {AskRadius, "4294969296<enter>2000<enter>", 2000}, // 2^32 + 2000 does not wrap into range
        {ChooseGalaxyType, "0<enter>20<enter>1<enter>", 1},
        {ChooseGalaxyType, "19<enter>", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Keys(c.keys);
        EXPECT_EQ(c.ask(), c.value);
        EXPECT_THROW(ReadKey(), QuitRequest) << "the prompt left keys unread";
    }
}

TEST_F(Prompts, RefusedValueKeepsAsking) {
    Keys("65547<enter>");
    EXPECT_THROW(AskStarCount(), QuitRequest);
    Keys("20<enter>");
    EXPECT_THROW(ChooseGalaxyType(), QuitRequest);
}

// The cells of a yellow text line as it must stand, with one blank cell after it.
std::string Yellow(const std::string& text) {
    return ExpectedCells({{14, text}}, text.size() + 1);
}

TEST_F(Prompts, ValuePromptShowsLabelAndRangeInYellow) {
    struct Case {
        int16_t (*ask)();
        const char* keys;
        std::string label, range;
    };
    const Case cases[] = {
        {AskAmount, "50<enter>", "new amount:", "(2..50)"},
        {AskLength, "100<enter>", "new length:", "(100..3999)"},
        {AskRadius, "51<enter>", "new radius:", "(51..2000)"},
        {AskStarCount, "11<enter>", "How many stars?", "(11..500)"},
    };
    const int x = (H * 15) / 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClearDevice();
        Keys(c.keys);
        c.ask();
        EXPECT_EQ(CellColours(x, (H * 24) / 32).substr(0, c.label.size() + 1), Yellow(c.label));
        EXPECT_EQ(CellColours(x, (H * 25) / 32).substr(0, c.range.size() + 1), Yellow(c.range));
    }
}

TEST_F(Prompts, TypeMenuListsTwentyEntries) {
    Keys("3<enter>");
    EXPECT_EQ(ChooseGalaxyType(), 3);
    const int x = H / 8 + 5;
    const auto line = [&](int k, const std::string& text) {
        EXPECT_EQ(CellColours(x, (H * k) / 32).substr(0, text.size() + 1), Yellow(text)) << "line " << k;
    };
    line(1, "select new galaxy type:");
    line(2, std::string(23, '~'));
    line(3, "");
    line(4, " 1 - square (standard)");
    line(18, "15 - clusters in a circle");
    line(22, "19 - iterative squares");
    line(23, "20 - n/a");
    EXPECT_EQ(CellColours((H * 7) / 8, (H * 24) / 32).substr(0, 14),
              ExpectedCells({{3, " your choice:"}}, 14));
}

TEST_F(Prompts, FileNameTakesItsCharacterSet) {
    struct Case {
        const char* keys;
        const char* name;
    };
    const Case cases[] = {
        {"<enter>", ""},
        {"<bs><bs>ab<enter>", "ab"},
        {"map.dat<enter>", "map.dat"},
        {"ab<bs>c<enter>", "ac"},
        {"A\\b_9.Z<enter>", "A\\b_9.Z"},
        {"c:a-b<space>c/d*e<enter>", "cabcde"},
        {"a<0x00><0x2e><0x00><0x0d>b<enter>", "ab"},
        // the scan codes of Up, Left, Right, Home, PgDn and Del are the letters H, K, M, G, Q and S
        {"a<up><left><right><home><pgdn><del><f1>b<enter>", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Keys(c.keys);
        EXPECT_EQ(ReadFileName(), c.name);
    }
}

TEST_F(Prompts, TwelfthCharacterEndsTheFileName) {
    Keys("abcdefgh.txt7");
    EXPECT_EQ(ReadFileName(), "abcdefgh.txt");
    EXPECT_EQ(ReadKey(), '7');
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(TypedCell(k), 'f') << k;
    EXPECT_EQ(CellColours((H * 15) / 16, (H * 25) / 32).substr(0, 10), Yellow("filename:"));
}

TEST_F(Prompts, WaitForKeyTakesAnExtendedKeyWhole) {
    Keys("<f1>7");
    WaitForKey();
    EXPECT_EQ(ReadKey(), '7');
}

} // namespace
