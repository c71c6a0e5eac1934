// The small whole-table operations on the current map's planet table.
#include "planets/planets.h"

#include "planets/map_context.h"

bool IsAbsent(const Planet& p) {
    return p.x == 0 || p.x == 4000;
}

bool PositionIsFree(int16_t x, int16_t y, int16_t n) {
    if (n <= 1) return true;
    const Planet* table = CurrentMap().PlanetTable;
    bool taken = false;
    for (int32_t k = 1; k <= n - 1 && k <= PlanetCount; ++k) {
        if (table[k].x == x && table[k].y == y) taken = true;
    }
    return !taken;
}

void ParkUnusedPlanets() {
    MapContext& map = CurrentMap();
    int32_t first = map.StarCount < 0 ? 1 : map.StarCount + 1;
    for (int32_t i = first; i <= PlanetCount; ++i) {
        Planet& p = map.PlanetTable[i];
        if (i % 2 != 0) {
            p.x = 4000;
            p.y = static_cast<int16_t>(4000 - i / 2);
        } else {
            p.x = 0;
            p.y = static_cast<int16_t>(i / 2);
        }
        p.fixed = 0;
        ShowProgress(static_cast<int16_t>(i));
    }
}

void ClearFixedMarks() {
    MapContext& map = CurrentMap();
    for (int32_t i = 1; i <= PlanetCount; ++i)
        map.PlanetTable[i].fixed = 0;
}
