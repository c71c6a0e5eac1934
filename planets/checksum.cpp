// The map checksum: shifts the planets in use by nearly equal amounts until the coordinate sums
// are the ones the game expects (x sum 998681, y sum 1002633).
#include "planets/checksum.h"

#include "planets/arith.h"
#include "planets/planets.h"

namespace {

// Shifts entries 1..n of one axis by a total of d.
void ShiftAxis(int16_t Planet::*axis, int32_t d, int32_t n) {
    for (int32_t i = 1; i <= n; ++i)
        PlanetTable[i].*axis = Low16(static_cast<int32_t>(PlanetTable[i].*axis) + ShareOfShift(d, n, i));
}

} // namespace

int32_t ShareOfShift(int32_t d, int32_t n, int32_t i) {
    const int32_t q = d / n;
    const int32_t r = d % n;
    const int32_t absR = r < 0 ? -r : r;
    return i <= absR ? q + (d < 0 ? -1 : 1) : q;
}

int32_t SumDeviationX() {
    int32_t sum = 0;
    for (int32_t i = 1; i <= PlanetCount; ++i)
        sum += static_cast<int32_t>(PlanetTable[i].x) - 2000;
    return sum + 1319;
}

int32_t SumDeviationY() {
    int32_t sum = 0;
    for (int32_t i = 1; i <= PlanetCount; ++i)
        sum += static_cast<int32_t>(PlanetTable[i].y) - 2000;
    return sum - 2633;
}

void NormaliseChecksum() {
    ClearFixedMarks();
    int32_t dx = -SumDeviationX();
    int32_t dy = -SumDeviationY();
    int32_t n = StarCount;
    // With no planet in use there is nothing to shift (and nothing to divide by).
    if (n <= 0) return;
    if (n > PlanetCount) n = PlanetCount;
    ShiftAxis(&Planet::x, dx, n);
    ShiftAxis(&Planet::y, dy, n);
}
