// Test helpers for the dialogs: a headless screen, key scripts that end the test when they run out,
// and reading back what was drawn, one 8 by 8 character cell or one pixel band at a time.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyscript.h"

class HeadlessScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplayKind(DisplayKind::Headless);
        int driver = 0, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
        SetBkColor(0);
        ClearDevice();
        H = GetMaxY();
    }
    void TearDown() override {
        StopKeyScript();
        CloseGraph();
    }
    void Keys(const char* script) {
        char error[200] = "";
        ASSERT_TRUE(UseKeyScriptText(script, error, sizeof error)) << error;
    }
    int H = 0;
};

// The colours in the character cell whose top-left corner is (x, y): '.' for none, the colour as a hex
// digit, '*' for more than one.
inline char CellColour(int x, int y) {
    int found = -1;
    for (int dy = 0; dy < 8; dy++)
        for (int dx = 0; dx < 8; dx++) {
            const int c = GetPixel(x + dx, y + dy);
            if (c == 0) continue;
            if (found >= 0 && found != c) return '*';
            found = c;
        }
    return found < 0 ? '.' : "0123456789abcdef"[found];
}

// The cells of one text line from x to the right edge of the screen.
inline std::string CellColours(int x, int y) {
    std::string cells;
    for (int cx = x; cx + 8 <= GetMaxX() + 1; cx += 8)
        cells += CellColour(cx, y);
    return cells;
}

// What the cells of pieces of text in the 8 by 8 font look like: a blank has no colour.
using Pieces = std::vector<std::pair<int, std::string>>;
inline std::string ExpectedCells(const Pieces& pieces, size_t width) {
    std::string cells;
    for (const auto& [colour, text] : pieces)
        for (char c : text)
            cells += c == ' ' ? '.' : "0123456789abcdef"[colour];
    cells.resize(width, '.');
    return cells;
}

// The pixels of the rectangle from (x1, y1) to (x2, y2), row by row.
inline std::vector<int> Pixels(int x1, int y1, int x2, int y2) {
    std::vector<int> p;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            p.push_back(GetPixel(x, y));
    return p;
}

// The colours that occur in the rectangle, as a sorted string of hex digits ("" for black only).
inline std::string ColoursIn(int x1, int y1, int x2, int y2) {
    bool seen[16] = {};
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            seen[GetPixel(x, y) & 15] = true;
    std::string s;
    for (int c = 1; c < 16; c++)
        if (seen[c]) s += "0123456789abcdef"[c];
    return s;
}
