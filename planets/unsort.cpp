// Unsort: a random key per entry and a quicksort by the keys; positions travel, fixed marks stay.
#include "planets/unsort.h"

#include "planets/map_context.h"

namespace {

void SortTableByKeys(MapContext& map, int16_t lo, int16_t hi) {
    double* keys = map.SortKeys;
    int32_t i = lo;
    int32_t j = hi;
    // The pivot is kept by value, because the exchanges may move the entry it came from.
    const double p = keys[(lo + hi) / 2];
    do {
        while (keys[i] < p)
            ++i;
        while (p < keys[j])
            --j;
        // Equal indexes count too: both must step past each other, or the loop would not end when
        // they meet on the pivot.
        if (i <= j) {
            double key = keys[i];
            keys[i] = keys[j];
            keys[j] = key;
            Planet& a = map.PlanetTable[i];
            Planet& b = map.PlanetTable[j];
            int16_t x = a.x;
            int16_t y = a.y;
            a.x = b.x;
            a.y = b.y;
            b.x = x;
            b.y = y;
            ++i;
            --j;
        }
    } while (i <= j);
    // Here j < i, and an entry left between them has the pivot's key and is already in place.
    if (lo < j) SortTableByKeys(map, lo, static_cast<int16_t>(j));
    if (i < hi) SortTableByKeys(map, static_cast<int16_t>(i), hi);
}

} // namespace

void SortByKeys(int16_t lo, int16_t hi) {
    SortTableByKeys(CurrentMap(), lo, hi);
}

void UnsortPlanets() {
    MapContext& map = CurrentMap();
    Randomize();
    // All 500 entries get a key, whatever StarCount is, so parked positions are dealt out too.
    for (int32_t i = 1; i <= PlanetCount; ++i)
        map.SortKeys[i] = Random();
    SortTableByKeys(map, 1, PlanetCount);
}
