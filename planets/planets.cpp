// The planet table, the count of planets in use, and the small whole-table operations on them.
#include "planets/planets.h"

Planet PlanetTable[PlanetCount + 1];
int16_t StarCount = 0;
PositionIndex Positions;

namespace {
ProgressHook parkHook = nullptr;

// The bucket of a position: both words through a multiplicative hash, so that the lattices of the
// regular shapes spread over the buckets.
int16_t BucketOf(int16_t x, int16_t y) {
    const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
    return static_cast<int16_t>((key * 2654435761u) >> 22);
}
static_assert(PositionBuckets == 1 << 10, "BucketOf keeps 10 bits");

void Link(int32_t k, int16_t b) {
    Positions.bucket[k] = b;
    Positions.next[k] = Positions.first[b];
    Positions.first[b] = static_cast<int16_t>(k);
}

void Unlink(int32_t k) {
    int16_t* at = &Positions.first[Positions.bucket[k]];
    while (*at != k)
        at = &Positions.next[*at];
    *at = Positions.next[k];
}

} // namespace

bool IsAbsent(const Planet& p) {
    return p.x == 0 || p.x == 4000;
}

bool PositionIsFree(int16_t x, int16_t y, int16_t n) {
    if (n <= 1) return true;
    if (Positions.inUse) {
        for (int32_t k = Positions.first[BucketOf(x, y)]; k != 0; k = Positions.next[k])
            if (k < n && PlanetTable[k].x == x && PlanetTable[k].y == y) return false;
        return true;
    }
    bool taken = false;
    for (int32_t k = 1; k <= n - 1 && k <= PlanetCount; ++k) {
        if (PlanetTable[k].x == x && PlanetTable[k].y == y) taken = true;
    }
    return !taken;
}

void IndexPositions() {
    for (int16_t& f : Positions.first)
        f = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        Link(k, BucketOf(PlanetTable[k].x, PlanetTable[k].y));
    Positions.inUse = true;
}

void ForgetPositions() {
    Positions.inUse = false;
}

void PlacePlanet(int32_t k, int16_t x, int16_t y) {
    if (Positions.inUse) {
        const int16_t b = BucketOf(x, y);
        if (b != Positions.bucket[k]) {
            Unlink(k);
            Link(k, b);
        }
    }
    PlanetTable[k].x = x;
    PlanetTable[k].y = y;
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
