// The store that every shape writes its planets with, and the progress line along the bottom of the
// screen.
#include "generators/progress.h"

#include "planets/arith.h"
#include "planets/planets.h"
#include "platform/display.h"
#include "platform/graphics.h"

namespace {
ProgressObserver progressObserver = nullptr;
}

void SetProgressObserver(ProgressObserver observer) {
    progressObserver = observer;
}

void StorePlanet(int32_t k, int32_t x, int32_t y) {
    PlacePlanet(k, Low16(x), Low16(y));
    PlanetTable[k].fixed = 0;
}

void DrawProgressFrame() {
    const int h = GetMaxY();
    MoveTo(h * 41 / 64, h * 63 / 64);
    for (int i = 1; i <= 20; i++)
        OutText("_");
}

void ShowProgress(int16_t k) {
    if (progressObserver != nullptr) progressObserver(k);
    if (k == 1) {
        MoveTo(0, GetMaxY() * 63 / 64);
        OutText("Creating new starmap. PLEASE WAIT !   ");
    }
    if (k / 25.0 == k / 25) OutText("*");
    if (k > 500) OutText("q");
    RefreshDisplay();
}
