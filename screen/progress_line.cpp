// The progress line that the editor draws at the bottom of the screen while a generation runs.
#include "screen/progress_line.h"

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

void DrawFrame(void*) {
    const int h = GetMaxY();
    MoveTo(h * 41 / 64, h * 63 / 64);
    for (int i = 1; i <= 20; i++)
        OutText("_");
}

// After entry k is stored (or parked), in the text settings the command loop's drawing leaves.
void DrawStep(void*, int16_t k) {
    if (k == 1) {
        MoveTo(0, GetMaxY() * 63 / 64);
        OutText("Creating new starmap. PLEASE WAIT !   ");
    }
    if (k / 25.0 == k / 25) OutText("*");
    if (k > 500) OutText("q");
    RefreshDisplay();
}

bool KeyWaits(void*) {
    return KeyPressed();
}

} // namespace

GenerationCallbacks ProgressLineCallbacks() {
    GenerationCallbacks c;
    c.frame = DrawFrame;
    c.progress = DrawStep;
    c.hurry = KeyWaits;
    return c;
}
