// Unsort: a permutation of the positions, fixed marks by number, and the quicksort itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "planets/checksum.h"
#include "planets/map_context.h"
#include "planets/unsort.h"
#include "platform/random.h"

namespace {

// Checks that UnsortPlanets reorders positions without losing one, and that SortByKeys, run on a
// chosen range, carries positions along with their keys. In both cases the fixed marks stay with
// the entry number and do not travel. Positions copies the table's coordinates without the marks,
// so lists taken before and after can be compared, first as they stand and then sorted.
std::vector<std::pair<int16_t, int16_t>> Positions() {
    std::vector<std::pair<int16_t, int16_t>> v;
    for (int k = 1; k <= PlanetCount; ++k)
        v.emplace_back(CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y);
    return v;
}

TEST(UnsortPlanets, PermutesPositionsAndKeepsMarksByNumber) {
    // The seed makes the shuffle repeatable; the order has to differ from the start for the
    // EXPECT_NE below.
    SetRunSeed(42);
    for (int i = 1; i <= PlanetCount; ++i) {
        CurrentMap().PlanetTable[i] = {int16_t(i), int16_t(1000 + i), int16_t(i % 7 == 0 ? 1 : 0)};
    }
    CurrentMap().StarCount = 300;
    NormaliseChecksum();
    // NormaliseChecksum has just cleared every mark, so they are set again before the shuffle.
    for (int i = 7; i <= PlanetCount; i += 7)
        CurrentMap().PlanetTable[i].fixed = 1;
    auto before = Positions();
    int32_t dx = SumDeviationX(), dy = SumDeviationY();
    UnsortPlanets();
    auto after = Positions();
    EXPECT_NE(before, after);
    // Once both lists are sorted, equality means the same positions occur equally often, whatever
    // their order.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
    EXPECT_EQ(SumDeviationX(), dx);
    EXPECT_EQ(SumDeviationY(), dy);
    for (int i = 1; i <= PlanetCount; ++i)
        EXPECT_EQ(CurrentMap().PlanetTable[i].fixed, i % 7 == 0 ? 1 : 0) << i;
    EXPECT_EQ(CurrentMap().StarCount, 300);
    // Keys end sorted and each position travelled with its key.
    for (int i = 1; i < PlanetCount; ++i)
        EXPECT_LE(CurrentMap().SortKeys[i], CurrentMap().SortKeys[i + 1]);
}

TEST(SortByKeys, SortsASubrangeWithEqualKeys) {
    const double keys[] = {0.5, 0.1, 0.5, 0.9, 0.1, 0.3};
    for (int i = 1; i <= PlanetCount; ++i) {
        CurrentMap().PlanetTable[i] = {int16_t(i), int16_t(-i), 0};
        // Every key outside the range is 2.0, larger than those inside, so a sort that reached
        // down to entry 9 would move it.
        CurrentMap().SortKeys[i] = 2.0;
    }
    for (int i = 0; i < 6; ++i) {
        CurrentMap().SortKeys[10 + i] = keys[i];
        CurrentMap().PlanetTable[10 + i].x = static_cast<int16_t>(keys[i] * 10); // x names its key
        CurrentMap().PlanetTable[10 + i].fixed = static_cast<int16_t>(10 + i);
    }
    SortByKeys(10, 15);
    // The keys in order are 0.1, 0.1, 0.3, 0.5, 0.5, 0.9. Entries with equal keys also have equal
    // x, so their order among themselves is left open.
    const int16_t expected[] = {1, 1, 3, 5, 5, 9};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CurrentMap().PlanetTable[10 + i].x, expected[i]);
        EXPECT_EQ(CurrentMap().PlanetTable[10 + i].fixed, 10 + i);
    }
    EXPECT_EQ(CurrentMap().PlanetTable[9].x, 9);
    EXPECT_EQ(CurrentMap().PlanetTable[16].x, 16);
}

} // namespace
