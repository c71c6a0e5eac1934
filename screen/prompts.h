// The input box below the panel, the number and file-name entries that use it, the value prompts of
// the shape parameters and the galaxy type menu.
#pragma once
#include <cstdint>
#include <string>

#include "generators/shapes.h"

// mode 0 clears the whole box anchored at (x, y), mode 1 the character cell at (x, y); colour 15 after.
void DrawInputBox(int32_t x, int32_t y, int mode);

// A non-negative decimal number of up to ten digits, ended with Enter (0 for an empty entry).
int64_t ReadNumber();
// ReadNumber again and again until the value lies in low..high; a refused value clears the box.
int64_t ReadNumberIn(int64_t low, int64_t high);
// A file name of at most FileNameLength characters, possibly empty: Enter ends a shorter one, the
// last character typed one of that length (no Enter is waited for then).
constexpr int32_t FileNameLength = 12;
std::string ReadFileName();

int16_t ChooseGalaxyType(); // one of the type menu's shapes, 1..19
int16_t AskAmount();        // 2..50
int16_t AskLength();        // 100..3999
int16_t AskRadius();        // 51..2000
int16_t AskStarCount();     // 11..500
// The prompt of a shape parameter: the radius, length or amount prompt.
int16_t AskParameterValue(Parameter p);

// Waits for one key press and discards it; an extended key is taken whole (its 0 and its scan code).
void WaitForKey();
