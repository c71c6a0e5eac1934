// The map checksum: shifts the planets in use by nearly equal amounts until the coordinate sums
// are the ones the game expects (x sum 998681, y sum 1002633).
#include "planets/checksum.h"

#include "planets/arith.h"
#include "planets/map_context.h"

namespace {

// Shifts entries 1..n of one axis by a total of d.
void ShiftAxis(Planet* table, int16_t Planet::*axis, int32_t d, int32_t n) {
    for (int32_t i = 1; i <= n; ++i)
        table[i].*axis = Low16(static_cast<int32_t>(table[i].*axis) + ShareOfShift(d, n, i));
}

} // namespace

int32_t ShareOfShift(int32_t d, int32_t n, int32_t i) {
    const int32_t q = d / n;
    const int32_t r = d % n;
    const int32_t absR = r < 0 ? -r : r;
    return i <= absR ? q + (d < 0 ? -1 : 1) : q;
}

int32_t SumDeviationX() {
    const Planet* table = CurrentMap().PlanetTable;
    int32_t sum = 0;
    for (int32_t i = 1; i <= PlanetCount; ++i)
        sum += static_cast<int32_t>(table[i].x) - 2000;
    return sum + 1319;
}

int32_t SumDeviationY() {
    const Planet* table = CurrentMap().PlanetTable;
    int32_t sum = 0;
    for (int32_t i = 1; i <= PlanetCount; ++i)
        sum += static_cast<int32_t>(table[i].y) - 2000;
    return sum - 2633;
}

void NormaliseChecksum() {
    ClearFixedMarks();
    int32_t dx = -SumDeviationX();
    int32_t dy = -SumDeviationY();
    MapContext& map = CurrentMap();
    int32_t n = map.StarCount;
    // With no planet in use there is nothing to shift (and nothing to divide by).
    if (n <= 0) return;
    if (n > PlanetCount) n = PlanetCount;
    ShiftAxis(map.PlanetTable, &Planet::x, dx, n);
    ShiftAxis(map.PlanetTable, &Planet::y, dy, n);
}
