// The map checksum: shifts the planets in use by nearly equal amounts until the coordinate sums
// are the ones the game expects (TargetSumX, TargetSumY).
#include "planets/checksum.h"

#include "planets/arith.h"
#include "planets/map_context.h"

namespace {

// Shifts the n entries of the list (entry numbers, lowest first) on one axis by a total of d.
void ShiftEntries(Planet* table, const int16_t* entries, int32_t n, int16_t Planet::*axis, int32_t d) {
    for (int32_t i = 1; i <= n; ++i) {
        int16_t& v = table[entries[i - 1]].*axis;
        v = Low16(static_cast<int32_t>(v) + ShareOfShift(d, n, i));
    }
}

// Whether the carriers of the list can take a total shift of d on the axis, spread among them, and
// stay within the carriers' range.
bool CarriersTake(const Planet* table, const int16_t* carriers, int32_t n, int16_t Planet::*axis, int32_t d) {
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t v = static_cast<int32_t>(table[carriers[i - 1]].*axis) + ShareOfShift(d, n, i);
        if (v < CarrierLow || v > CarrierHigh) return false;
    }
    return true;
}

// The largest part of d (same sign, |part| <= |d|) that the carriers take. Each carrier's share grows
// with |part| and never shrinks, so what they can take is a stretch from 0: found by halving.
int32_t CarriersPart(const Planet* table, const int16_t* carriers, int32_t n, int16_t Planet::*axis,
                     int32_t d) {
    if (n == 0 || d == 0) return 0;
    const int32_t sign = d < 0 ? -1 : 1;
    int32_t low = 0, high = d < 0 ? -d : d; // low is taken; above high is not
    while (low < high) {
        const int32_t mid = low + (high - low + 1) / 2;
        if (CarriersTake(table, carriers, n, axis, sign * mid))
            low = mid;
        else
            high = mid - 1;
    }
    return sign * low;
}

} // namespace

bool IsCarrier(const Planet& p) {
    return p.x >= CarrierLow && p.x <= CarrierHigh && p.y >= CarrierLow && p.y <= CarrierHigh;
}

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
        sum += table[i].x;
    return sum - TargetSumX;
}

int32_t SumDeviationY() {
    const Planet* table = CurrentMap().PlanetTable;
    int32_t sum = 0;
    for (int32_t i = 1; i <= PlanetCount; ++i)
        sum += table[i].y;
    return sum - TargetSumY;
}

void ShiftGeneratedMapToSums() {
    ClearFixedMarks();
    const int32_t dx = -SumDeviationX();
    const int32_t dy = -SumDeviationY();
    MapContext& map = CurrentMap();
    int32_t n = map.StarCount;
    // With no planet in use there is nothing to shift (and nothing to divide by).
    if (n <= 0) return;
    if (n > PlanetCount) n = PlanetCount;
    int16_t entries[PlanetCount];
    for (int32_t i = 0; i < n; ++i)
        entries[i] = static_cast<int16_t>(i + 1);
    ShiftEntries(map.PlanetTable, entries, n, &Planet::x, dx);
    ShiftEntries(map.PlanetTable, entries, n, &Planet::y, dy);
}

void NormaliseChecksum() {
    ClearFixedMarks();
    const int32_t d[2] = {-SumDeviationX(), -SumDeviationY()};
    MapContext& map = CurrentMap();
    const int32_t stars = map.StarCount < PlanetCount ? map.StarCount : PlanetCount;
    // The entries that may move, apart: the carriers, and the others off the parking lines.
    int16_t carriers[PlanetCount], planets[PlanetCount];
    int32_t carrierCount = 0, planetCount = 0;
    for (int32_t k = 1; k <= stars; ++k) {
        const Planet& p = map.PlanetTable[k];
        if (IsAbsent(p)) continue;
        if (IsCarrier(p))
            carriers[carrierCount++] = static_cast<int16_t>(k);
        else
            planets[planetCount++] = static_cast<int16_t>(k);
    }
    int16_t Planet::*const axes[2] = {&Planet::x, &Planet::y};
    for (int32_t a = 0; a < 2; ++a) {
        const int32_t taken = CarriersPart(map.PlanetTable, carriers, carrierCount, axes[a], d[a]);
        ShiftEntries(map.PlanetTable, carriers, carrierCount, axes[a], taken);
        // The rest goes to the planets; a map of carriers alone has them take it whatever it does.
        if (planetCount > 0)
            ShiftEntries(map.PlanetTable, planets, planetCount, axes[a], d[a] - taken);
        else if (carrierCount > 0)
            ShiftEntries(map.PlanetTable, carriers, carrierCount, axes[a], d[a] - taken);
    }
}
