// Checksum normalisation: the shifts, the extra unit for the lowest entries, the 16-bit wrap; the
// parked entries that a later normalisation never moves, and the carriers of a hidden map that take
// its shift first.
#include <gtest/gtest.h>

#include "planets/checksum.h"

#include "planets/map_context.h"
#include <algorithm>
#include <cstdlib>

namespace {

// Checks NormaliseChecksum on the shared CurrentMap(): a test fills the 1-based table of 500
// planets, sets StarCount, runs the function and compares positions and marks. The deviations are
// sum minus target, with targets 998681 for x and 1002633 for y. The sums run over the whole
// table, but only entries 1 to StarCount are shifted to correct them. The two helpers here add the
// table up on their own, so the targets are also checked without the deviation functions.
int64_t SumX() {
    int64_t s = 0;
    for (int k = 1; k <= PlanetCount; ++k)
        s += CurrentMap().PlanetTable[k].x;
    return s;
}
int64_t SumY() {
    int64_t s = 0;
    for (int k = 1; k <= PlanetCount; ++k)
        s += CurrentMap().PlanetTable[k].y;
    return s;
}

TEST(NormaliseChecksum, PlaceholderMap) {
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = {int16_t(4 * i), int16_t(4 * i), 1};
    CurrentMap().StarCount = 500;
    // The x values add up to 4 * 125250 = 501000, and 501000 - 998681 = -497681; y has the same
    // sum but a higher target.
    EXPECT_EQ(SumDeviationX(), -497681);
    EXPECT_EQ(SumDeviationY(), -501633);
    NormaliseChecksum();
    // 497681 = 500 * 995 + 181, so in x entries 1 to 181 move by 996 and the rest by 995. 501633 =
    // 500 * 1003 + 133, so in y entry 1 moves by 1004.
    EXPECT_EQ(CurrentMap().PlanetTable[1].x, 1000);
    EXPECT_EQ(CurrentMap().PlanetTable[1].y, 1008);
    EXPECT_EQ(CurrentMap().PlanetTable[181].x, 4 * 181 + 996); // last with the extra unit
    EXPECT_EQ(CurrentMap().PlanetTable[182].x, 4 * 182 + 995);
    EXPECT_EQ(CurrentMap().PlanetTable[500].x, 2995);
    EXPECT_EQ(CurrentMap().PlanetTable[500].y, 3003);
    EXPECT_EQ(SumX(), 998681);
    EXPECT_EQ(SumY(), 1002633);
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
    for (int k = 1; k <= 500; ++k)
        EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 0);
}

TEST(NormaliseChecksum, NegativeRemainderAndUnusedEntriesStay) {
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = {2000, 2000, 0};
    CurrentMap().StarCount = 11;
    // Both sums are 1000000. x is 1319 too high: 1319 = 11 * 119 + 10, so ten entries drop by 120
    // and the eleventh by 119. y is 2633 too low: 2633 = 11 * 239 + 4, so four entries rise by 240
    // and seven by 239.
    NormaliseChecksum();
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 1880) << k;
    EXPECT_EQ(CurrentMap().PlanetTable[11].x, 1881);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, 2240) << k;
    for (int k = 5; k <= 11; ++k)
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, 2239) << k;
    for (int k = 12; k <= 500; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 2000);
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, 2000);
    }
    EXPECT_EQ(SumX(), 998681);
    EXPECT_EQ(SumY(), 1002633);
}

TEST(NormaliseChecksum, ExactMultipleMovesEveryEntryEqually) {
    // Both deviations are multiples of StarCount 10: Dx = -100, Dy = 50.
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = {2000, 2000, 0};
    // Dx and Dy here are the shifts to apply, so SumDeviationX() itself is +100. Entry 500 lies
    // beyond StarCount: it sets the sum but is not moved.
    CurrentMap().PlanetTable[500].x = 2000 - 1319 + 100; // Dx = -100
    CurrentMap().PlanetTable[500].y = 2000 + 2633 - 50;  // Dy = 50
    CurrentMap().StarCount = 10;
    NormaliseChecksum();
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 1990) << k;
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, 2005) << k;
    }
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
}

TEST(NormaliseChecksum, IdempotentOnANormalisedTable) {
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = {int16_t(7 * i % 4000), int16_t(13 * i % 4000), 0};
    CurrentMap().StarCount = 300;
    NormaliseChecksum();
    Planet before[PlanetCount + 1];
    for (int k = 1; k <= 500; ++k)
        before[k] = CurrentMap().PlanetTable[k];
    // The positions are on target by now, so this mark is the one thing the second run has to
    // change.
    CurrentMap().PlanetTable[3].fixed = 1;
    NormaliseChecksum();
    for (int k = 1; k <= 500; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, before[k].x);
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, before[k].y);
    }
    EXPECT_EQ(CurrentMap().PlanetTable[3].fixed, 0);
}

TEST(NormaliseChecksum, StoreWrapsModulo65536) {
    // 499 entries at 32767 push the sum far above the target; entry 1 alone takes the whole shift.
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = {32767, 2000, 0};
    CurrentMap().PlanetTable[500].y = 4633; // y already on target
    CurrentMap().StarCount = 1;
    // The shift is the negated deviation: 500 * 32767 - 998681 = 15384819, so dx = -15384819, far
    // outside 16 bits.
    int32_t dx = -SumDeviationX();
    NormaliseChecksum();
    // 32767 - 15384819 = -15352052, which modulo 65536 is stored as -16628. The x sum therefore
    // misses its target, and only the y deviation is expected to be 0.
    EXPECT_EQ(CurrentMap().PlanetTable[1].x, static_cast<int16_t>(static_cast<uint16_t>(32767 + dx)));
    EXPECT_EQ(CurrentMap().PlanetTable[1].y, 2000);
    EXPECT_EQ(SumDeviationY(), 0);
}

TEST(NormaliseChecksum, NoPlanetsInUseOnlyClearsMarks) {
    // With no entry to take the shift there is nothing to divide by: positions stay although the
    // sums are off, and marks are cleared all the same.
    for (int16_t n : {int16_t(0), int16_t(-3)}) {
        for (int i = 1; i <= PlanetCount; ++i)
            CurrentMap().PlanetTable[i] = {int16_t(i), int16_t(2 * i), 1};
        CurrentMap().StarCount = n;
        NormaliseChecksum();
        for (int k = 1; k <= 500; ++k) {
            EXPECT_EQ(CurrentMap().PlanetTable[k].x, k);
            EXPECT_EQ(CurrentMap().PlanetTable[k].y, 2 * k);
            EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 0);
        }
    }
}

// A shuffled map of 300 stars: parked entries stand among entries 1..300.
void ShuffledSmallMap() {
    MapContext& map = CurrentMap();
    for (int k = 1; k <= PlanetCount; ++k)
        map.PlanetTable[k] = {int16_t(1000 + 3 * k), int16_t(1200 + 5 * k), 0};
    for (int k : {2, 7, 150, 299})
        map.PlanetTable[k] = {0, int16_t(k), 0};
    for (int k : {3, 200, 300})
        map.PlanetTable[k] = {4000, int16_t(k), 0};
    map.StarCount = 300;
}

TEST(NormaliseChecksum, ParkedEntriesAmongThePlanetsStayOnTheirLines) {
    ShuffledSmallMap();
    MapContext& map = CurrentMap();
    Planet before[PlanetCount + 1];
    std::copy(map.PlanetTable, map.PlanetTable + PlanetCount + 1, before);
    const int32_t dx = -SumDeviationX(), dy = -SumDeviationY();
    NormaliseChecksum();
    for (int k : {2, 7, 150, 299, 3, 200, 300}) {
        EXPECT_EQ(map.PlanetTable[k].x, before[k].x) << k;
        EXPECT_EQ(map.PlanetTable[k].y, k) << k;
    }
    EXPECT_EQ(SumX(), 998681);
    EXPECT_EQ(SumY(), 1002633);
    // The shift is spread over the 293 others of 1..300 in entry order: entry 4 is the second of them.
    EXPECT_EQ(map.PlanetTable[1].x, before[1].x + ShareOfShift(dx, 293, 1));
    EXPECT_EQ(map.PlanetTable[4].y, before[4].y + ShareOfShift(dy, 293, 2));
    EXPECT_EQ(map.PlanetTable[298].x, before[298].x + ShareOfShift(dx, 293, 293 - 3));
    EXPECT_EQ(map.PlanetTable[301].x, before[301].x); // above the star count, as ever
    EXPECT_EQ(map.PlanetTable[301].y, before[301].y);
}

TEST(NormaliseChecksum, TheGeneratedMapsShiftMovesEveryEntryUpToTheStarCount) {
    // Shapes built around (0, 0) have planets on x = 0 before their shift: it moves them all.
    ShuffledSmallMap();
    const int32_t dx = -SumDeviationX();
    ShiftGeneratedMapToSums();
    for (int k : {2, 7, 150, 299})
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, ShareOfShift(dx, 300, k)) << k;
    EXPECT_EQ(SumX(), 998681);
    EXPECT_EQ(SumY(), 1002633);
}

// A hidden map of 11 planets as hide leaves it: the planets at even entries 2..22, 30 carriers of
// nearly equal values at entries 30..59, (0, 0) elsewhere; loaded by the editor, whose star count
// takes the carriers for planets.
void HiddenMap() {
    MapContext& map = CurrentMap();
    for (int k = 1; k <= PlanetCount; ++k)
        map.PlanetTable[k] = {0, 0, 0};
    int32_t restX = 998681, restY = 1002633;
    for (int k = 1; k <= 11; ++k) {
        map.PlanetTable[2 * k] = {int16_t(1800 + 20 * k), int16_t(1900 + 10 * k), 0};
        restX -= 1800 + 20 * k;
        restY -= 1900 + 10 * k;
    }
    for (int k = 30; k < 60; ++k)
        map.PlanetTable[k] = {int16_t(restX / 30 + (k - 30 < restX % 30)),
                              int16_t(restY / 30 + (k - 30 < restY % 30)), 0};
    map.StarCount = 11 + 30;
}

TEST(NormaliseChecksum, TheCarriersOfAHiddenMapTakeTheShiftAndThePlanetsStay) {
    const struct {
        int16_t dx, dy; // the host's move of planet 2
        bool othersStay;
    } cases[] = {
        {12, -369, true},   // the carriers take -12 in x and +369 in y
        {-1000, 900, true}, // +1000 in x: the carriers have room up to 32767
        {-9000, 0, false},  // more than they have room for: the rest goes to the planets
    };
    for (const auto& c : cases) {
        HiddenMap();
        MapContext& map = CurrentMap();
        map.PlanetTable[2].x = int16_t(map.PlanetTable[2].x + c.dx);
        map.PlanetTable[2].y = int16_t(map.PlanetTable[2].y + c.dy);
        Planet before[PlanetCount + 1];
        std::copy(map.PlanetTable, map.PlanetTable + PlanetCount + 1, before);
        NormaliseChecksum();
        EXPECT_EQ(SumDeviationX(), 0) << c.dx;
        EXPECT_EQ(SumDeviationY(), 0) << c.dy;
        bool stayed = true;
        for (int k = 1; k <= 11; ++k)
            stayed = stayed && map.PlanetTable[2 * k].x == before[2 * k].x &&
                     map.PlanetTable[2 * k].y == before[2 * k].y;
        EXPECT_EQ(stayed, c.othersStay) << c.dx << "," << c.dy;
        for (int k = 30; k < 60; ++k)
            EXPECT_TRUE(IsCarrier(map.PlanetTable[k])) << k << " left the carriers' range";
        for (int k = 1; k <= PlanetCount; ++k) {
            if (before[k].x == 0) {
                EXPECT_EQ(map.PlanetTable[k].y, 0) << k << " at (0, 0) moved";
            }
        }
    }
}

} // namespace
