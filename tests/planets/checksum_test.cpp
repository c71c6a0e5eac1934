// Checksum normalisation: the shifts, the extra unit for the lowest entries, the 16-bit wrap.
#include <gtest/gtest.h>

#include "planets/checksum.h"
#include "planets/map_context.h"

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

} // namespace
