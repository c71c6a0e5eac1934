// Unsort: a random key per entry and a quicksort by the keys; positions travel, fixed marks stay.
#include "planets/unsort.h"

#include "platform/random.h"

double SortKeys[PlanetCount + 1];

void SortByKeys(int16_t lo, int16_t hi) {
    int32_t i = lo;
    int32_t j = hi;
    const double p = SortKeys[(lo + hi) / 2];
    do {
        while (SortKeys[i] < p)
            ++i;
        while (p < SortKeys[j])
            --j;
        if (i <= j) {
            double key = SortKeys[i];
            SortKeys[i] = SortKeys[j];
            SortKeys[j] = key;
            Planet& a = PlanetTable[i];
            Planet& b = PlanetTable[j];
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
    if (lo < j) SortByKeys(lo, static_cast<int16_t>(j));
    if (i < hi) SortByKeys(static_cast<int16_t>(i), hi);
}

void UnsortPlanets() {
    Randomize();
    for (int32_t i = 1; i <= PlanetCount; ++i)
        SortKeys[i] = Random();
    SortByKeys(1, PlanetCount);
}
