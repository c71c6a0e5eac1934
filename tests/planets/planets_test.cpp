// The planet table operations: duplicate test, parking, clearing of marks.
#include <gtest/gtest.h>

#include <random>

#include "planets/map_context.h"

namespace {

// Exercises the planet table operations on the shared CurrentMap(), whose entries run from 1 to
// 500. The duplicate test is compared with a plain scan, both with the position index in use and
// after it is dropped. Between IndexPositions and ForgetPositions the table is written through
// PlacePlanet, which keeps index and entries in step. Parking is observed through the progress
// callback, which a test installs in the map and takes out again afterwards.
void FillAll(int16_t x, int16_t y, int16_t fixed) {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {x, y, fixed};
}

int16_t parked[PlanetCount + 2];
int parkedCalls = 0;
// Logs the number of each parked entry in call order. There is no bounds check, so a test sets
// parkedCalls to 0 before it installs the callback; one full table gives 500 calls and fits.
void RecordPark(void*, int16_t k) {
    parked[parkedCalls++] = k;
}
GenerationCallbacks Recording() {
    GenerationCallbacks c;
    c.progress = RecordPark;
    return c;
}

TEST(PositionIsFree, LooksOnlyAtEntriesBeforeN) {
    FillAll(100, 100, 0);
    CurrentMap().PlanetTable[1] = {5, 7, 0};
    CurrentMap().PlanetTable[2] = {8, 9, 0};
    EXPECT_TRUE(PositionIsFree(5, 7, 1)); // n = 1: nothing to compare with
    EXPECT_TRUE(PositionIsFree(5, 7, 0));
    EXPECT_FALSE(PositionIsFree(5, 7, 2));
    EXPECT_TRUE(PositionIsFree(8, 9, 2)); // entry 2 is not compared for n = 2
    EXPECT_FALSE(PositionIsFree(8, 9, 3));
    EXPECT_TRUE(PositionIsFree(5, 8, 3));
    // Entries 3 to 499 all hold (100, 100), so a match far from the start of the table is found
    // too.
    EXPECT_FALSE(PositionIsFree(100, 100, 500));
}

// The answer of the plain scan of entries 1..n-1.
bool ScannedFree(int16_t x, int16_t y, int16_t n) {
    // The second bound keeps n beyond 500 inside the table; with n of 1 or less the loop does not
    // run and the position counts as free.
    for (int32_t k = 1; k < n && k <= PlanetCount; ++k)
        if (CurrentMap().PlanetTable[k].x == x && CurrentMap().PlanetTable[k].y == y) return false;
    return true;
}

TEST(PositionIsFree, TheIndexAnswersAsTheScanWhileEntriesAreOverwritten) {
    // Positions crowded into a few values (many entries on one position, many positions in one bucket),
    // and spread over the whole range of the words; entries written again and again, some onto
    // themselves; every n from below 1 to beyond 500.
    std::mt19937 random(3);
    for (int32_t round = 0; round < 40; ++round) {
        // A spread of 65536 gives -32768 to 32767, the full 16-bit range; 3 gives -1 to 1, so 500
        // entries share nine positions; 40 gives -20 to 19.
        const int32_t spread = round % 4 == 0 ? 65536 : round % 4 == 1 ? 3 : 40;
        auto value = [&] {
            return static_cast<int16_t>(static_cast<int32_t>(random() % spread) - spread / 2);
        };
        for (int32_t k = 1; k <= PlanetCount; ++k)
            CurrentMap().PlanetTable[k] = {value(), value(), 0};
        // The direct writes above must come before this call, as the index is built from the table
        // as it stands.
        IndexPositions();
        for (int32_t step = 0; step < 3000; ++step) {
            const int32_t k = 1 + static_cast<int32_t>(random() % PlanetCount);
            // One write in three copies the position of an existing entry, which makes duplicates
            // even at the widest spread and can write an entry onto itself.
            if (random() % 3 == 0) {
                const Planet p = CurrentMap().PlanetTable[1 + random() % PlanetCount];
                PlacePlanet(k, p.x, p.y);
            } else {
                PlacePlanet(k, value(), value());
            }
            const Planet& q = CurrentMap().PlanetTable[1 + random() % PlanetCount];
            // Each coordinate is taken from the table or drawn afresh on its own, so queries
            // include full matches and ones that agree in x or y alone.
            const int16_t x = random() % 2 == 0 ? q.x : value(), y = random() % 2 == 0 ? q.y : value();
            // The range is -4 to 505, past both ends of the table.
            const int16_t n = static_cast<int16_t>(static_cast<int32_t>(random() % 510) - 4);
            ASSERT_EQ(PositionIsFree(x, y, n), ScannedFree(x, y, n)) << round << " " << step;
        }
        // The index has to go before the direct write below and before the next round refills the
        // table.
        ForgetPositions();
        // Without the index a direct write counts at once.
        CurrentMap().PlanetTable[7] = {12345, -12345, 0};
        EXPECT_FALSE(PositionIsFree(12345, -12345, 8));
    }
}

// x alone decides, at exactly 0 or 4000. Whatever y holds has no effect, as (1, 0) and (3999,
// 4000) show.
TEST(IsAbsent, OnlyTheTwoEdgeLines) {
    EXPECT_TRUE(IsAbsent({0, 1234, 0}));
    EXPECT_TRUE(IsAbsent({4000, -5, 0}));
    EXPECT_FALSE(IsAbsent({1, 0, 0}));
    EXPECT_FALSE(IsAbsent({3999, 4000, 0}));
}

TEST(ParkUnusedPlanets, ParksFromStarCountOnWithProgress) {
    FillAll(2000, 2000, 1);
    CurrentMap().StarCount = 11;
    parkedCalls = 0;
    CurrentMap().callbacks = Recording();
    ParkUnusedPlanets();
    CurrentMap().callbacks = GenerationCallbacks{};
    struct Case {
        int k;
        int16_t x, y;
    } cases[] = {{12, 0, 6}, {13, 4000, 3994}, {499, 4000, 3751}, {500, 0, 250}};
    for (const Case& c : cases) {
        EXPECT_EQ(CurrentMap().PlanetTable[c.k].x, c.x) << c.k;
        EXPECT_EQ(CurrentMap().PlanetTable[c.k].y, c.y) << c.k;
    }
    for (int k = 12; k <= 500; ++k)
        EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 0) << k;
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 2000);
        EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 1);
    }
    // Entries 12 to 500 are parked, 500 - 11 = 489 calls in ascending order.
    ASSERT_EQ(parkedCalls, 489);
    EXPECT_EQ(parked[0], 12);
    EXPECT_EQ(parked[488], 500);
}

TEST(ParkUnusedPlanets, FullTableUnchangedAndEmptyTableAllParked) {
    FillAll(2000, 2000, 1);
    CurrentMap().StarCount = 500;
    parkedCalls = 0;
    CurrentMap().callbacks = Recording();
    ParkUnusedPlanets();
    EXPECT_EQ(parkedCalls, 0);
    EXPECT_EQ(CurrentMap().PlanetTable[500].x, 2000);

    CurrentMap().StarCount = 0;
    // The counter is still 0 from the full table, so it needs no reset before this run.
    ParkUnusedPlanets();
    CurrentMap().callbacks = GenerationCallbacks{};
    ASSERT_EQ(parkedCalls, 500);
    EXPECT_EQ(parked[0], 1);
    EXPECT_EQ(CurrentMap().PlanetTable[1].x, 4000);
    EXPECT_EQ(CurrentMap().PlanetTable[1].y, 4000);
    for (int k = 1; k <= 500; ++k)
        EXPECT_TRUE(IsAbsent(CurrentMap().PlanetTable[k])) << k;
}

TEST(ClearFixedMarks, ClearsEveryEntry) {
    // A mark of -7 shows that any non-zero value is cleared, not just 1.
    FillAll(3, 4, -7);
    ClearFixedMarks();
    for (int k = 1; k <= 500; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 0);
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, 3);
    }
}

} // namespace
