// The input box below the panel with its number and file-name entries, the value prompts of the
// shape parameters and the galaxy type menu. Every prompt asks again until its value is in range.
#include "screen/prompts.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/map_view.h"

namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int MaxNameLength = 12;

int32_t BoxX() {
    return (GetMaxY() * 7) / 8 + 5;
}
int32_t BoxY() {
    return (GetMaxY() * 26) / 32;
}

// Reads one key press; for an extended key, its scan code is read too and the press is reported as 0.
int ReadPlainKey() {
    int key = ReadKey();
    if (key == 0) {
        ReadKey();
        return 0;
    }
    return key;
}

bool NameCharacter(int c) {
    return c == '.' || c == '\\' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

struct ValuePrompt {
    const char* label;
    const char* range;
    int64_t low;
    int64_t high;
};

const ValuePrompt AmountPrompt = {"new amount:", "(2..50)", 2, 50};
const ValuePrompt LengthPrompt = {"new length:", "(100..3999)", 100, 3999};
const ValuePrompt RadiusPrompt = {"new radius:", "(51..2000)", 51, 2000};
const ValuePrompt StarCountPrompt = {"How many stars?", "(11..500)", 11, 500};

const char* const MenuEntries[20] = {
    " 1 - square (standard)",
    " 2 - rectangle",
    " 3 - circle",
    " 4 - ball",
    " 5 - ellipse",
    " 6 - ellipsoid",
    " 7 - rings (random)",
    " 8 - chessboard",
    " 9 - spiral",
    "10 - wheel",
    "11 - star",
    "12 - prism",
    "13 - clusters",
    "14 - raster",
    "15 - clusters in a circle",
    "16 - rings (equal dist.)",
    "17 - starfish",
    "18 - iterative triangles",
    "19 - iterative squares",
    "20 - n/a",
};

int16_t Ask(const ValuePrompt& prompt) {
    const int32_t h = GetMaxY();
    SetColor(14);
    OutTextXY((h * 15) / 16, (h * 24) / 32, prompt.label);
    OutTextXY((h * 15) / 16, (h * 25) / 32, prompt.range);
    return static_cast<int16_t>(ReadNumberIn(prompt.low, prompt.high));
}

} // namespace

void WaitForKey() {
    ReadPlainKey();
}

void DrawInputBox(int32_t x, int32_t y, int mode) {
    SetFillStyle(SolidFill, 0);
    if (mode == 0) {
        Bar(x - 3, y - 5, x + 150, y + 12);
    } else {
        Bar(x - 1, y - 4, x + 10, y + 11);
    }
    SetColor(15);
}

int64_t ReadNumber() {
    const int32_t x0 = BoxX();
    const int32_t y0 = BoxY();
    int32_t x = x0;
    int64_t value = 0;
    DrawInputBox(x0, y0, 0);
    for (;;) {
        MoveTo(x, y0);
        const int key = ReadPlainKey();
        if (key >= '0' && key <= '9') {
            // The limit looks at the value before the digit: up to ten digits reach the caller whole.
            if (value < 999999999) {
                const int32_t digit = key - '0';
                x += 10;
                value = value * 10 + digit;
                OutNumber(digit);
            }
        } else if (key == KeyBackspace) {
            // Leading zeros do not change the value, so they cannot be taken back and stay on screen.
            if (value > 0) {
                value /= 10;
                x -= 10;
                DrawInputBox(x, y0, 1);
            }
        } else if (key == KeyEnter) {
            return value;
        }
    }
}

int64_t ReadNumberIn(int64_t low, int64_t high) {
    int64_t value = ReadNumber();
    while (value < low || value > high)
        value = ReadNumber();
    return value;
}

std::string ReadFileName() {
    const int32_t h = GetMaxY();
    const int32_t x0 = BoxX();
    const int32_t y0 = BoxY();
    SetColor(14);
    OutTextXY((h * 15) / 16, (h * 25) / 32, "filename:");
    int32_t x = x0;
    std::string name;
    DrawInputBox(x0, y0, 0);
    while (name.size() < MaxNameLength) {
        MoveTo(x, y0);
        const int key = ReadPlainKey();
        if (key == KeyEnter) break;
        if (key == KeyBackspace) {
            if (!name.empty()) {
                name.pop_back();
                x -= 10;
                DrawInputBox(x, y0, 1);
            }
        } else if (NameCharacter(key)) {
            const char text[2] = {static_cast<char>(key), '\0'};
            OutText(text);
            name.push_back(text[0]);
            x += 10;
        }
    }
    return name;
}

int16_t ChooseGalaxyType() {
    const int32_t h = GetMaxY();
    const int32_t x = h / 8 + 5;
    SetColor(14);
    OutTextXY(x, h / 32, "select new galaxy type:");
    OutTextXY(x, (h * 2) / 32, "~~~~~~~~~~~~~~~~~~~~~~~");
    for (int32_t i = 1; i <= 20; i++)
        OutTextXY(x, (h * (i + 3)) / 32, MenuEntries[i - 1]);
    SetColor(3);
    OutTextXY((h * 7) / 8, (h * 24) / 32, " your choice:");
    return static_cast<int16_t>(ReadNumberIn(1, 19));
}

int16_t AskAmount() {
    return Ask(AmountPrompt);
}
int16_t AskLength() {
    return Ask(LengthPrompt);
}
int16_t AskRadius() {
    return Ask(RadiusPrompt);
}
int16_t AskStarCount() {
    return Ask(StarCountPrompt);
}
