// The small whole-table operations on the current map's planet table, and the index of its positions.
#include "planets/planets.h"

#include "planets/map_context.h"

namespace {

// The bucket of a position: both words through a multiplicative hash, so that the lattices of the
// regular shapes spread over the buckets.
int16_t BucketOf(int16_t x, int16_t y) {
    // Both words pass through uint16_t so that a negative y is not sign-extended over the upper
    // half, which would wipe out x in the key.
    const uint32_t key = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | static_cast<uint16_t>(y);
    // The product wraps modulo 2^32 and the shift keeps its top 10 bits, so the result is 0..1023,
    // within first[].
    return static_cast<int16_t>((key * 2654435761u) >> 22);
}
static_assert(PositionBuckets == 1 << 10, "BucketOf keeps 10 bits");

// Puts k at the head of its bucket's chain, so a chain is not in order of entry number.
void Link(PositionIndex& positions, int32_t k, int16_t b) {
    positions.bucket[k] = b;
    positions.next[k] = positions.first[b];
    positions.first[b] = static_cast<int16_t>(k);
}

// Walks by the address of each link, so that removing the head and removing a later entry are the
// same write. Entry k must stand in the chain that bucket[k] names, since the walk has no other
// end.
void Unlink(PositionIndex& positions, int32_t k) {
    int16_t* at = &positions.first[positions.bucket[k]];
    while (*at != k)
        at = &positions.next[*at];
    *at = positions.next[k];
}

} // namespace

bool IsAbsent(const Planet& p) {
    return p.x == 0 || p.x == 4000;
}

bool PositionIsFree(int16_t x, int16_t y, int16_t n) {
    if (n <= 1) return true;
    const MapContext& map = CurrentMap();
    const Planet* table = map.PlanetTable;
    const PositionIndex& positions = map.Positions;
    if (positions.inUse) {
        // A chain also holds later entries and other positions with the same hash, hence the tests
        // of k and of both coordinates.
        for (int32_t k = positions.first[BucketOf(x, y)]; k != 0; k = positions.next[k])
            if (k < n && table[k].x == x && table[k].y == y) return false;
        return true;
    }
    bool taken = false;
    for (int32_t k = 1; k <= n - 1 && k <= PlanetCount; ++k) {
        if (table[k].x == x && table[k].y == y) taken = true;
    }
    return !taken;
}

void IndexPositions() {
    MapContext& map = CurrentMap();
    PositionIndex& positions = map.Positions;
    // Clearing the heads is enough: Link rewrites next and bucket for every entry.
    for (int16_t& f : positions.first)
        f = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        Link(positions, k, BucketOf(map.PlanetTable[k].x, map.PlanetTable[k].y));
    positions.inUse = true;
}

void ForgetPositions() {
    CurrentMap().Positions.inUse = false;
}

void PlacePlanet(int32_t k, int16_t x, int16_t y) {
    MapContext& map = CurrentMap();
    PositionIndex& positions = map.Positions;
    if (positions.inUse) {
        const int16_t b = BucketOf(x, y);
        // Within the same bucket the chain stays right as it is, because it holds entry numbers
        // and the coordinates are read from the table.
        if (b != positions.bucket[k]) {
            Unlink(positions, k);
            Link(positions, k, b);
        }
    }
    map.PlanetTable[k].x = x;
    map.PlanetTable[k].y = y;
}

void ParkUnusedPlanets() {
    MapContext& map = CurrentMap();
    int32_t first = map.StarCount < 0 ? 1 : map.StarCount + 1;
    for (int32_t i = first; i <= PlanetCount; ++i) {
        Planet& p = map.PlanetTable[i];
        // Entry 499 goes to (4000, 3751) and entry 500 to (0, 250), so no two parked entries share
        // a position.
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
