// The input box below the panel with its number and file-name entries, the value prompts of the
// shape parameters and the galaxy type menu. Every prompt asks again until its value is in range.
#include "screen/prompts.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/editor_state.h"
#include "screen/map_view.h"

#include <cstdio>

namespace {

constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;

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
    const ValueRange& range;
};

const ValuePrompt AmountPrompt = {"new amount:", AmountRange};
const ValuePrompt LengthPrompt = {"new length:", LengthRange};
const ValuePrompt RadiusPrompt = {"new radius:", RadiusRange};
const ValuePrompt StarCountPrompt = {"How many stars?", StarCountRange};

int16_t Ask(const ValuePrompt& prompt) {
    const int32_t h = GetMaxY();
    SetColor(14);
    OutTextXY((h * 15) / 16, (h * 24) / 32, prompt.label);
    OutTextXY((h * 15) / 16, (h * 25) / 32, prompt.range.text);
    return static_cast<int16_t>(ReadNumberIn(int64_t{prompt.range.low}, int64_t{prompt.range.high}));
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
    while (name.size() < static_cast<size_t>(FileNameLength)) {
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
    // The entries of the menu's shapes, then one more that cannot be chosen.
    const int32_t shapes = MenuShapeCount();
    for (int32_t i = 1; i <= shapes + 1; i++) {
        const ShapeRow* shape = ShapeOfType(i);
        char entry[40];
        std::snprintf(entry, sizeof entry, "%2d - %s", static_cast<int>(i),
                      shape != nullptr ? shape->name : "n/a");
        OutTextXY(x, (h * (i + 3)) / 32, entry);
    }
    SetColor(3);
    OutTextXY((h * 7) / 8, (h * 24) / 32, " your choice:");
    return static_cast<int16_t>(ReadNumberIn(1, shapes));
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

int16_t AskParameterValue(Parameter p) {
    switch (p) {
    case Parameter::Radius1:
    case Parameter::Radius2:
        return AskRadius();
    case Parameter::Length1:
    case Parameter::Length2:
        return AskLength();
    case Parameter::Amount:
        break;
    }
    return AskAmount();
}
