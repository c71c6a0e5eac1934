// The planet table, the count of planets in use, and the small whole-table operations on them.
#include "planets/planets.h"

Planet PlanetTable[PlanetCount + 1];
int16_t StarCount = 0;

namespace {
ProgressHook parkHook = nullptr;
}

bool IsAbsent(const Planet& p) {
    return p.x == 0 || p.x == 4000;
}

bool PositionIsFree(int16_t x, int16_t y, int16_t n) {
    if (n <= 1) return true;
    bool taken = false;
    for (int32_t k = 1; k <= n - 1 && k <= PlanetCount; ++k) {
        if (PlanetTable[k].x == x && PlanetTable[k].y == y) taken = true;
    }
    return !taken;
}

void SetParkProgressHook(ProgressHook hook) {
    parkHook = hook;
}

void ParkUnusedPlanets() {
    int32_t first = StarCount < 0 ? 1 : StarCount + 1;
    for (int32_t i = first; i <= PlanetCount; ++i) {
        Planet& p = PlanetTable[i];
        if (i % 2 != 0) {
            p.x = 4000;
            p.y = static_cast<int16_t>(4000 - i / 2);
        } else {
            p.x = 0;
            p.y = static_cast<int16_t>(i / 2);
        }
        p.fixed = 0;
        if (parkHook != nullptr) parkHook(static_cast<int16_t>(i));
    }
}

void ClearFixedMarks() {
    for (int32_t i = 1; i <= PlanetCount; ++i)
        PlanetTable[i].fixed = 0;
}
