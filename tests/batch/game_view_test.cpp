// The game's eye: each reader's rule on a small table of records, the crowded column of parked entries
// that a small map shows, and the hiding of the unused entries (positions, sums, spacing, spread).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "batch/game_view.h"
#include "planets/checksum.h"
#include "planets/planets.h"

namespace {

// Eleven planets in the field, the rest parked and the sums brought to their targets, as a small
// map leaves the editor.
void MakeElevenStarMap() {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        PlanetTable[k] = Planet{0, 0, 0};
    for (int32_t k = 1; k <= 11; ++k)
        PlanetTable[k] =
            Planet{static_cast<int16_t>(1000 + 150 * k), static_cast<int16_t>(3000 - 170 * k), 0};
    StarCount = 11;
    ParkUnusedPlanets();
    NormaliseChecksum();
}

TEST(ReaderRules, EachReaderCountsTheRecordsItsRuleAccepts) {
    struct Case {
        int32_t x, y; // the words, as unsigned numbers
        bool cpp, host, py, notes;
    };
    const Case cases[] = {
        {2000, 2000, true, true, true, true},
        {0, 0, false, false, false, false},
        {0, 17, false, true, false, false},    // parked at x = 0: the host kit alone
        {4000, 3994, true, true, true, true},  // parked at x = 4000: everyone
        {17, 0, false, true, true, false},     // y = 0
        {9000, 9000, true, true, true, false}, // the notes stop at 8999
        {9001, 100, false, true, false, false},
        {100, 9001, false, true, true, false},   // the Python client looks at x alone
        {65535, 100, false, true, false, false}, // -1 read signed
        {100, 40000, false, true, true, false},  // y negative read signed, large read unsigned
        {20000, 50000, false, true, false, false},
    };
    for (const Case& c : cases) {
        const int16_t x = static_cast<int16_t>(static_cast<uint16_t>(c.x));
        const int16_t y = static_cast<int16_t>(static_cast<uint16_t>(c.y));
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(ReaderCounts(Reader::CppSuite, x, y), c.cpp);
        EXPECT_EQ(ReaderCounts(Reader::HostKit, x, y), c.host);
        EXPECT_EQ(ReaderCounts(Reader::PythonClient, x, y), c.py);
        EXPECT_EQ(ReaderCounts(Reader::FormatNotes, x, y), c.notes);
    }
    EXPECT_EQ(ReaderCoordinate(Reader::CppSuite, -1), -1);
    EXPECT_EQ(ReaderCoordinate(Reader::HostKit, -1), 65535);
    EXPECT_TRUE(IsHiddenRecord(-20000, 20000));
    EXPECT_TRUE(IsHiddenRecord(0, 0));
    EXPECT_FALSE(IsHiddenRecord(0, 17));
    EXPECT_FALSE(IsHiddenRecord(-20000, 9000));
}

TEST(ReaderScreens, TheParkedColumnOfAnElevenStarMapIsACrowd) {
    MakeElevenStarMap();
    const ScreenVerdict cpp = CheckReaderScreens(Reader::CppSuite);
    EXPECT_EQ(cpp.planets, 255);
    EXPECT_TRUE(cpp.crowded);
    EXPECT_EQ(cpp.count, 244);
    // the window holds the column at x = 4000, y 3751..3994
    EXPECT_LE(std::abs(cpp.centerX - 4000), 165);
    EXPECT_GE(cpp.centerY - 145, 3751 - 290);
    EXPECT_LE(cpp.centerY - 145, 3751);
    const ScreenVerdict host = CheckReaderScreens(Reader::HostKit);
    EXPECT_EQ(host.planets, 500);
    EXPECT_TRUE(host.crowded);
    EXPECT_LE(host.centerX, 165) << "the host kit meets the column at x = 0 first";
    EXPECT_EQ(CheckReaderScreens(Reader::PythonClient).planets, 255);
    EXPECT_FALSE(GameSeesStableMap());
}

TEST(ReaderScreens, FiftyInOneScreenPassFiftyOneFail) {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        PlanetTable[k] = Planet{0, 0, 0}; // (0, 0): nobody's planet
    for (int32_t k = 1; k <= 51; ++k)
        PlanetTable[k] = Planet{static_cast<int16_t>(2000 + 6 * k), static_cast<int16_t>(2000 + 5 * k), 0};
    EXPECT_FALSE(GameSeesStableMap());
    const ScreenVerdict v = CheckReaderScreens(Reader::FormatNotes);
    EXPECT_EQ(v.planets, 51);
    EXPECT_TRUE(v.crowded);
    EXPECT_EQ(v.count, 51);
    PlanetTable[51] = Planet{0, 0, 0};
    EXPECT_TRUE(GameSeesStableMap());
    const ScreenVerdict w = CheckReaderScreens(Reader::CppSuite);
    EXPECT_FALSE(w.crowded);
    EXPECT_EQ(w.count, 50);
    // Far apart groups are checked each on its own; one far off in the unsigned reading too.
    PlanetTable[60] = Planet{-30000, -30000, 0};
    PlanetTable[61] = Planet{30000, 30000, 0};
    EXPECT_TRUE(GameSeesStableMap());
    EXPECT_EQ(CheckReaderScreens(Reader::HostKit).count, 50);
}

TEST(ReaderScreens, ACrowdOnTheGreatestCoordinatesOfItsGroupIsFound) {
    // 51 planets in a column on the greatest x of their group, y 3005..3255, joined by two planets
    // further left and below (in no window with the whole column), so that the group is wider and
    // higher than a window; and the same turned, a row on the greatest y. No window that ends
    // before the greatest x or y holds all 51.
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        for (int32_t k = 1; k <= PlanetCount; ++k)
            PlanetTable[k] = Planet{0, 0, 0};
        auto put = [&](int32_t k, int32_t along, int32_t across) {
            PlanetTable[k] = turned ? Planet{static_cast<int16_t>(along), static_cast<int16_t>(across), 0}
                                    : Planet{static_cast<int16_t>(across), static_cast<int16_t>(along), 0};
        };
        for (int32_t k = 1; k <= 51; ++k)
            put(k, 3000 + 5 * k, 3900);
        put(52, 2805, 3650);
        put(53, 2805, 3400);
        const ScreenVerdict v = CheckReaderScreens(Reader::CppSuite);
        EXPECT_TRUE(v.crowded);
        EXPECT_EQ(v.count, 51);
    }
}

// Checks every promise of the hiding on the table as it stands, against the table before.
void ExpectHidden(const Planet* before) {
    std::vector<int32_t> hidden;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        if (IsAbsent(before[k])) {
            hidden.push_back(k);
        } else {
            EXPECT_EQ(PlanetTable[k].x, before[k].x) << "planet " << k;
            EXPECT_EQ(PlanetTable[k].y, before[k].y) << "planet " << k;
        }
    }
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
    std::set<std::pair<bool, bool>> sectors;
    for (size_t a = 0; a < hidden.size(); ++a) {
        const Planet& p = PlanetTable[hidden[a]];
        EXPECT_TRUE(IsHiddenRecord(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_FALSE(IsAbsent(p));
        for (Reader reader : {Reader::CppSuite, Reader::PythonClient, Reader::FormatNotes})
            EXPECT_FALSE(ReaderCounts(reader, p.x, p.y));
        sectors.insert({p.x < 0, p.y < 0});
        for (size_t b = a + 1; b < hidden.size(); ++b) {
            const Planet& q = PlanetTable[hidden[b]];
            for (Reader reader : {Reader::CppSuite, Reader::HostKit}) {
                const int32_t dx = ReaderCoordinate(reader, p.x) - ReaderCoordinate(reader, q.x);
                const int32_t dy = ReaderCoordinate(reader, p.y) - ReaderCoordinate(reader, q.y);
                EXPECT_TRUE(std::abs(dx) >= 330 || std::abs(dy) >= 290) << hidden[a] << " and " << hidden[b];
            }
        }
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            if (IsAbsent(before[k])) continue;
            const int32_t far = std::max(std::abs(p.x - before[k].x), std::abs(p.y - before[k].y));
            EXPECT_GE(far, 5000) << "hidden " << hidden[a] << " near planet " << k;
        }
    }
    if (hidden.size() >= 2) {
        EXPECT_GE(sectors.size(), 2u) << "not all in one sector";
    }
    EXPECT_TRUE(GameSeesStableMap());
}

TEST(HideUnusedPlanets, KeepsThePlanetsInUseAndReachesTheSums) {
    for (int32_t stars : {11, 1, 100, 250, 497, 498}) {
        SCOPED_TRACE(stars);
        for (int32_t k = 1; k <= PlanetCount; ++k)
            PlanetTable[k] = Planet{0, 0, 0};
        for (int32_t k = 1; k <= stars; ++k)
            PlanetTable[k] = Planet{static_cast<int16_t>(1000 + (k * 37) % 2000),
                                    static_cast<int16_t>(1000 + (k * 91) % 2000), 0};
        StarCount = static_cast<int16_t>(stars);
        ParkUnusedPlanets();
        NormaliseChecksum();
        PlanetTable[3].fixed = 1;
        Planet before[PlanetCount + 1];
        std::copy(PlanetTable, PlanetTable + PlanetCount + 1, before);
        ASSERT_TRUE(HideUnusedPlanets());
        ExpectHidden(before);
        EXPECT_EQ(PlanetTable[3].fixed, 0);
    }
}

TEST(HideUnusedPlanets, ReachesTheSumsFromAFileThatMissesThem) {
    MakeElevenStarMap();
    PlanetTable[1].x = static_cast<int16_t>(PlanetTable[1].x + 7);
    PlanetTable[2].y = static_cast<int16_t>(PlanetTable[2].y - 3000);
    // a planet in use far off the field, where hidden entries would otherwise go
    PlanetTable[3] = Planet{-9000, 12000, 0};
    Planet before[PlanetCount + 1];
    std::copy(PlanetTable, PlanetTable + PlanetCount + 1, before);
    ASSERT_TRUE(HideUnusedPlanets());
    ExpectHidden(before);
}

TEST(HideUnusedPlanets, RefusesWhatCannotBeDoneAndLeavesTheTable) {
    // A single unused entry would have to stand at the mean of what is missing, inside the field.
    for (int32_t k = 1; k <= PlanetCount; ++k)
        PlanetTable[k] = Planet{static_cast<int16_t>(1000 + (k * 37) % 2000),
                                static_cast<int16_t>(1000 + (k * 91) % 2000), 0};
    StarCount = 499;
    ParkUnusedPlanets();
    NormaliseChecksum();
    Planet before[PlanetCount + 1];
    std::copy(PlanetTable, PlanetTable + PlanetCount + 1, before);
    EXPECT_FALSE(HideUnusedPlanets());
    for (int32_t k = 1; k <= PlanetCount; ++k)
        EXPECT_TRUE(PlanetTable[k].x == before[k].x && PlanetTable[k].y == before[k].y) << k;
    // Nothing unused: done when the sums are right, refused when they are not.
    StarCount = 500;
    PlanetTable[500] = Planet{1234, 2345, 0};
    NormaliseChecksum();
    EXPECT_TRUE(HideUnusedPlanets());
    PlanetTable[500].x = 1235;
    EXPECT_FALSE(HideUnusedPlanets());
    EXPECT_EQ(PlanetTable[500].x, 1235);
}

} // namespace
