// The game's eye: each reader's rule on a table of crafted records, the ship screens each reader sees
// (held against a literal count over the whole 16-bit range and across the edges of a wrap-around
// game), and the hiding of the unused entries (carriers, sums, the shift where carriers cannot do it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/readers.h"

namespace {

void ClearTable() {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
}

// Eleven planets in the field, the rest parked and the sums brought to their targets, as a small
// map leaves the editor.
void MakeElevenStarMap() {
    ClearTable();
    for (int32_t k = 1; k <= 11; ++k)
        CurrentMap().PlanetTable[k] =
            Planet{static_cast<int16_t>(1000 + 150 * k), static_cast<int16_t>(3000 - 170 * k), 0};
    CurrentMap().StarCount = 11;
    ParkUnusedPlanets();
    NormaliseChecksum();
}

int16_t Word(int32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}

TEST(ReaderRules, EachReaderTakesTheRecordsItsRuleAccepts) {
    // The words as unsigned numbers (or negative ones), what each reader makes of the record without
    // wrap-around and in the game with the rectangle 1000,1000,3000,3000, and whether it is a planet
    // in use.
    struct Case {
        int32_t x, y;
        bool cpp, host, py, notes;
        bool cppWrap, hostWrap;
        bool inUse;
    };
    const Case cases[] = {
        {2000, 2000, true, true, true, true, true, true, true},
        {0, 0, false, false, false, false, false, false, false},
        {0, 17, false, true, true, false, false, false, false},     // parked at x = 0
        {4000, 3994, true, true, true, true, false, false, false},  // parked at x = 4000
        {17, 0, false, true, true, false, false, false, true},      // y = 0
        {9000, 9000, true, true, true, false, false, false, true},  // the notes stop at 8999
        {8999, 8999, true, true, true, true, false, false, true},   //
        {9001, 100, false, true, true, false, false, false, true},  // y in range: the Python client
        {100, 9001, false, true, true, false, false, false, true},  // x in range: the Python client
        {65531, 100, false, true, true, false, false, false, true}, // -5 signed, far right unsigned
        {100, 40000, false, true, true, false, false, false, true}, //
        {20000, 50000, false, true, false, false, false, false, false},
        {-32768, -32768, false, true, false, false, false, false, false},
        {9001, 9001, false, true, false, false, false, false, false}, // a carrier
        {32767, 32767, false, true, false, false, false, false, false},
        // The wrap rectangle's edges: x1 <= x < x2 and y1 <= y < y2.
        {1000, 1000, true, true, true, true, true, true, true},
        {2999, 2999, true, true, true, true, true, true, true},
        {3000, 2000, true, true, true, true, false, false, true},
        {2000, 3000, true, true, true, true, false, false, true},
        {999, 2000, true, true, true, true, false, false, true},
        {2000, 999, true, true, true, true, false, false, true},
    };
    const Wrap wrap{true, 1000, 1000, 3000, 3000};
    for (const Case& c : cases) {
        const Planet p{Word(c.x), Word(c.y), 0};
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(ReaderCounts(Reader::CppSuite, p.x, p.y), c.cpp);
        EXPECT_EQ(ReaderCounts(Reader::HostKit, p.x, p.y), c.host);
        EXPECT_EQ(ReaderCounts(Reader::PythonClient, p.x, p.y), c.py);
        EXPECT_EQ(ReaderCounts(Reader::FormatNotes, p.x, p.y), c.notes);
        EXPECT_EQ(ReaderShowsPlanet(Reader::CppSuite, p, wrap), c.cppWrap);
        EXPECT_EQ(ReaderShowsPlanet(Reader::HostKit, p, wrap), c.hostWrap);
        // The readers without wrap mode keep their rule.
        EXPECT_EQ(ReaderShowsPlanet(Reader::PythonClient, p, wrap), c.py);
        EXPECT_EQ(ReaderShowsPlanet(Reader::FormatNotes, p, wrap), c.notes);
        EXPECT_EQ(IsPlanetInUse(p), c.inUse);
    }
    // Where they put a record: the host kit measures with the words read signed, the Python client
    // reads them unsigned.
    const Planet far{Word(65531), 100, 0};
    EXPECT_EQ(ReaderPosition(Reader::HostKit, far).x, -5);
    EXPECT_EQ(ReaderPosition(Reader::PythonClient, far).x, 65531);
    EXPECT_EQ(ReaderPosition(Reader::CppSuite, far).x, -5);
    // The host kit reads the rectangle signed too: 65531 is inside -1000..1000.
    const Wrap aroundZero{true, -1000, -1000, 1000, 1000};
    EXPECT_TRUE(ReaderShowsPlanet(Reader::HostKit, far, aroundZero));
    EXPECT_FALSE(ReaderShowsPlanet(Reader::HostKit, far, wrap));
    EXPECT_TRUE(IsHiddenRecord(0, 0));
    EXPECT_TRUE(IsHiddenRecord(-20000, 20000));
    EXPECT_FALSE(IsHiddenRecord(0, 17));
    EXPECT_FALSE(IsHiddenRecord(-20000, 9000));
    char text[48];
    DescribePlanetTest(Reader::PythonClient, text, sizeof text);
    EXPECT_STREQ(text, "0 < x <= 9000, or else 0 < y <= 9000");
}

// The checksum's bound of the readers (planets/checksum.h) is the greatest coordinate of their rules,
// and the carriers of a hidden map start just above it: off the map for every reader.
TEST(ReaderRules, TheReadersBoundIsTheirGreatestCoordinateAndTheCarriersLieAboveIt) {
    int32_t greatest = 0;
    for (const ReaderRule& rule : ReaderRules)
        if (rule.test != PlanetTest::NotTheOrigin) greatest = std::max(greatest, rule.high);
    EXPECT_EQ(greatest, ReadersBound);
    EXPECT_EQ(CarrierLow, ReadersBound + 1);
    EXPECT_FALSE(IsHiddenRecord(ReadersBound, ReadersBound));
    EXPECT_TRUE(IsHiddenRecord(CarrierLow, CarrierLow));
    EXPECT_TRUE(IsCarrier(Planet{CarrierLow, CarrierHigh, 0}));
}

TEST(ReaderScreens, TheParkedColumnsOfAnElevenStarMapAreACrowd) {
    MakeElevenStarMap();
    const ScreenVerdict cpp = CheckReaderScreens(Reader::CppSuite, NoWrap);
    EXPECT_EQ(cpp.planets, 255);
    EXPECT_TRUE(cpp.crowded);
    EXPECT_EQ(cpp.count, 244);
    // the window holds the column at x = 4000, y 3751..3994
    EXPECT_LE(std::abs(cpp.centerX - 4000), 165);
    EXPECT_GE(cpp.centerY - 145, 3751 - 290);
    EXPECT_LE(cpp.centerY - 145, 3751);
    const ScreenVerdict host = CheckReaderScreens(Reader::HostKit, NoWrap);
    EXPECT_EQ(host.planets, 500);
    EXPECT_TRUE(host.crowded);
    EXPECT_LE(host.centerX, 165) << "the host kit meets the column at x = 0 first";
    // The Python client takes the column at x = 0 too: its y is within 1..9000.
    const ScreenVerdict python = CheckReaderScreens(Reader::PythonClient, NoWrap);
    EXPECT_EQ(python.planets, 500);
    EXPECT_TRUE(python.crowded);
    EXPECT_FALSE(GameSeesStableMap());
}

TEST(ReaderScreens, FiftyInOneScreenPassFiftyOneFail) {
    ClearTable(); // (0, 0): nobody's planet
    for (int32_t k = 1; k <= 51; ++k)
        CurrentMap().PlanetTable[k] =
            Planet{static_cast<int16_t>(2000 + 6 * k), static_cast<int16_t>(2000 + 5 * k), 0};
    EXPECT_FALSE(GameSeesStableMap());
    const ScreenVerdict v = CheckReaderScreens(Reader::FormatNotes, NoWrap);
    EXPECT_EQ(v.planets, 51);
    EXPECT_TRUE(v.crowded);
    EXPECT_EQ(v.count, 51);
    CurrentMap().PlanetTable[51] = Planet{0, 0, 0};
    EXPECT_TRUE(GameSeesStableMap());
    const ScreenVerdict w = CheckReaderScreens(Reader::CppSuite, NoWrap);
    EXPECT_FALSE(w.crowded);
    EXPECT_EQ(w.count, 50);
    // Far apart groups are checked each on its own; one far off in the unsigned reading too.
    CurrentMap().PlanetTable[60] = Planet{-30000, -30000, 0};
    CurrentMap().PlanetTable[61] = Planet{30000, 30000, 0};
    EXPECT_TRUE(GameSeesStableMap());
    EXPECT_EQ(CheckReaderScreens(Reader::HostKit, NoWrap).count, 50);
}

TEST(ReaderScreens, ACrowdOnTheGreatestCoordinatesOfItsGroupIsFound) {
    // 51 planets in a column on the greatest x of their group, y 3005..3255, joined by two planets
    // further left and below (in no window with the whole column), so that the group is wider and
    // higher than a window; and the same turned, a row on the greatest y. No window that ends
    // before the greatest x or y holds all 51.
    for (bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        ClearTable();
        auto put = [&](int32_t k, int32_t along, int32_t across) {
            CurrentMap().PlanetTable[k] =
                turned ? Planet{static_cast<int16_t>(along), static_cast<int16_t>(across), 0}
                       : Planet{static_cast<int16_t>(across), static_cast<int16_t>(along), 0};
        };
        for (int32_t k = 1; k <= 51; ++k)
            put(k, 3000 + 5 * k, 3900);
        put(52, 2805, 3650);
        put(53, 2805, 3400);
        const ScreenVerdict v = CheckReaderScreens(Reader::CppSuite, NoWrap);
        EXPECT_TRUE(v.crowded);
        EXPECT_EQ(v.count, 51);
    }
}

// The literal count: the reader's planets (where it puts them) inside the window at x0, y0.
int32_t LiteralCount(Reader reader, int32_t x0, int32_t y0) {
    int32_t n = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = CurrentMap().PlanetTable[k];
        if (!ReaderShowsPlanet(reader, p, NoWrap)) continue;
        const Spot s = ReaderPosition(reader, p);
        if (s.x >= x0 && s.x < x0 + 330 && s.y >= y0 && s.y < y0 + 290) ++n;
    }
    return n;
}

// The fullest window by the literal count: the planets of any window also fit the window whose
// origin is their least x and least y, so the origins (x of one planet, y of one planet) take them all.
int32_t LiteralFullest(Reader reader) {
    std::vector<Spot> spots;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (ReaderShowsPlanet(reader, CurrentMap().PlanetTable[k], NoWrap))
            spots.push_back(ReaderPosition(reader, CurrentMap().PlanetTable[k]));
    int32_t most = 0;
    for (const Spot& a : spots) {
        std::vector<int32_t> ys;
        for (const Spot& s : spots)
            if (s.x >= a.x && s.x < a.x + 330) ys.push_back(s.y);
        std::sort(ys.begin(), ys.end());
        for (size_t i = 0, j = 0; i < ys.size(); ++i) {
            while (j < ys.size() && ys[j] < ys[i] + 290)
                ++j;
            most = std::max(most, static_cast<int32_t>(j - i));
        }
    }
    return most;
}

// Each reader's verdict against the literal count: a crowded window holds what the verdict says, and
// a stable map's tightest window is the fullest there is.
void ExpectLiteral(const char* what) {
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const Reader reader = static_cast<Reader>(r);
        SCOPED_TRACE(testing::Message() << what << ", " << ReaderRules[r].name);
        const ScreenVerdict v = CheckReaderScreens(reader, NoWrap);
        const int32_t fullest = LiteralFullest(reader);
        EXPECT_EQ(v.crowded, fullest > 50) << "fullest window " << fullest;
        if (v.crowded) {
            EXPECT_EQ(LiteralCount(reader, v.centerX - 165, v.centerY - 145), v.count);
            EXPECT_GT(v.count, 50);
        } else {
            EXPECT_EQ(v.count, fullest);
        }
    }
}

// A chain of planets every 300 units over the whole range of 16-bit words on one axis (so that all of
// it is one group, as wide as a reader's coordinates go), with `crowd` planets in a 2 by n block at
// `at` (a word value, as unsigned) on that axis, 150..175 across it.
void MakeChainWithCrowd(bool alongY, int32_t at, int32_t crowd) {
    ClearTable();
    int32_t k = 1;
    auto put = [&](int32_t along, int32_t across) {
        CurrentMap().PlanetTable[k++] =
            alongY ? Planet{Word(across), Word(along), 0} : Planet{Word(along), Word(across), 0};
    };
    for (int32_t v = 1; v <= 65535; v += 300)
        put(v, 100);
    for (int32_t i = 0; i < crowd; ++i)
        put(at + i % 2, 150 + i / 2);
}

TEST(ReaderScreens, TheSweepCoversTheWholeRangeOfTheWordsOnBothAxes) {
    // Crowds at the top of the unsigned range (the Python client's far right, just left of 0 for the
    // host kit), at -32768 (the host kit's least) and at 32767 (its greatest), along x and along y.
    for (bool alongY : {false, true}) {
        for (int32_t at : {65534, 32768, 32766}) {
            for (int32_t crowd : {52, 50}) {
                MakeChainWithCrowd(alongY, at, crowd);
                ExpectLiteral((std::string(alongY ? "y" : "x") + " at " + std::to_string(at) + ", " +
                               std::to_string(crowd))
                                  .c_str());
            }
        }
    }
    // The crowd is found by the readers that see it there.
    MakeChainWithCrowd(false, 65534, 52);
    const ScreenVerdict python = CheckReaderScreens(Reader::PythonClient, NoWrap);
    EXPECT_TRUE(python.crowded);
    EXPECT_GE(python.count, 52);
    EXPECT_GE(python.centerX, 65534 - 165);
    EXPECT_TRUE(CheckReaderScreens(Reader::HostKit, NoWrap).crowded);
    MakeChainWithCrowd(true, 32766, 52);
    const ScreenVerdict host = CheckReaderScreens(Reader::HostKit, NoWrap);
    EXPECT_TRUE(host.crowded);
    EXPECT_GE(host.centerY, 32767 - 290);
}

TEST(ReaderScreens, AWrapAroundGameSeesAcrossTheRectanglesEdges) {
    // 26 planets beside x = 1000 and 26 beside x = 2999: one ship screen across the edge of the
    // wrap-around game 1000,1000,3000,3000; two halves of 26 without wrap-around.
    ClearTable();
    for (int32_t i = 0; i < 26; ++i) {
        CurrentMap().PlanetTable[1 + i] =
            Planet{static_cast<int16_t>(1000 + i % 2), static_cast<int16_t>(2000 + i), 0};
        CurrentMap().PlanetTable[27 + i] =
            Planet{static_cast<int16_t>(2998 + i % 2), static_cast<int16_t>(2000 + i), 0};
    }
    const Wrap wrap{true, 1000, 1000, 3000, 3000};
    for (Reader reader : {Reader::CppSuite, Reader::HostKit}) {
        const ScreenVerdict v = CheckReaderScreens(reader, wrap);
        EXPECT_TRUE(v.crowded);
        EXPECT_EQ(v.count, 52);
        EXPECT_EQ(v.planets, 52);
        // the centre is given on the rectangle
        EXPECT_GE(v.centerX, 1000);
        EXPECT_LT(v.centerX, 3000);
    }
    EXPECT_FALSE(CheckReaderScreens(Reader::PythonClient, wrap).crowded) << "no wrap mode";
    EXPECT_FALSE(CheckReaderScreens(Reader::CppSuite, NoWrap).crowded);
    ScreenVerdict all[ReaderCount];
    CheckEveryReader(wrap, all);
    EXPECT_TRUE(all[0].crowded);
    EXPECT_FALSE(all[2].crowded);
    // Planets on the rectangle's far edges are no planets there.
    CurrentMap().PlanetTable[100] = Planet{3000, 2000, 0};
    CurrentMap().PlanetTable[101] = Planet{2000, 3000, 0};
    EXPECT_EQ(CheckReaderScreens(Reader::CppSuite, wrap).planets, 52);
    EXPECT_EQ(CheckReaderScreens(Reader::CppSuite, NoWrap).planets, 54);
}

// Places count planets in a column at x from y on (a planet a unit apart), from table entry first on.
void PutColumn(int32_t first, int32_t count, int32_t x, int32_t y) {
    for (int32_t i = 0; i < count; ++i)
        CurrentMap().PlanetTable[first + i] =
            Planet{static_cast<int16_t>(x + i % 2), static_cast<int16_t>(y + i / 2), 0};
}

TEST(ReaderScreens, AWrapAroundGameSeesTheCrowdAcrossTheRectanglesCorner) {
    // 13 planets by each corner of the rectangle 1000,1000,3000,3000: the ship screen over the corner
    // holds all 52, a quarter from each corner; no screen within the rectangle holds more than 13.
    ClearTable();
    PutColumn(1, 13, 1000, 1000);  // low x, low y
    PutColumn(14, 13, 2998, 1000); // high x, low y
    PutColumn(27, 13, 1000, 2993); // low x, high y
    PutColumn(40, 13, 2998, 2993); // high x, high y
    const Wrap wrap{true, 1000, 1000, 3000, 3000};
    for (Reader reader : {Reader::CppSuite, Reader::HostKit}) {
        const ScreenVerdict v = CheckReaderScreens(reader, wrap);
        EXPECT_TRUE(v.crowded);
        EXPECT_EQ(v.count, 52);
        EXPECT_EQ(v.planets, 52);
    }
    EXPECT_FALSE(CheckReaderScreens(Reader::CppSuite, NoWrap).crowded);
}

TEST(ReaderScreens, AWrapAroundGameSeesAcrossAnEdgeAsFarAsAShipScreenReaches) {
    // 26 planets on the rectangle's last column (or row) and 26 whose copies across the edge lie
    // distance units beyond them: one ship screen (330 by 290) holds both up to 329 (289) units.
    const struct {
        bool acrossX;
        int32_t distance;
        bool crowded;
    } cases[] = {
        {true, 328, true},  {true, 329, true},  {true, 330, false},
        {false, 288, true}, {false, 289, true}, {false, 290, false},
    };
    const Wrap wrap{true, 1000, 1000, 3000, 3000};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.acrossX ? "across x, " : "across y, ") + std::to_string(c.distance));
        ClearTable();
        for (int32_t i = 0; i < 26; ++i) {
            // The last column 2999 (row 2999), and the copies of 1000 + distance - 1 at 2999 + distance.
            const int16_t along = static_cast<int16_t>(2000 + i);
            const int16_t last = 2999, near = static_cast<int16_t>(1000 + c.distance - 1);
            CurrentMap().PlanetTable[1 + i] = c.acrossX ? Planet{last, along, 0} : Planet{along, last, 0};
            CurrentMap().PlanetTable[27 + i] = c.acrossX ? Planet{near, along, 0} : Planet{along, near, 0};
        }
        EXPECT_EQ(CheckReaderScreens(Reader::CppSuite, wrap).crowded, c.crowded);
        EXPECT_EQ(CheckReaderScreens(Reader::HostKit, wrap).crowded, c.crowded);
    }
}

// The fewest carriers for what the sums of the planets in use miss, counted apart from the code.
int32_t FewestCarriersFor(int32_t restX, int32_t restY) {
    if (restX == 0 && restY == 0) return 0;
    return std::max((restX + 32766) / 32767, (restY + 32766) / 32767);
}

// Checks every promise of the hiding on the table as it stands, against the table before: the
// planets in use where they were (or shifted by at most the plan's units), every other entry at
// (0, 0) but the carriers, the fewest of them, in 9001..32767, each on its own position, the sums exact.
void ExpectHidden(const Planet* before, const HidePlan& plan) {
    int32_t sumX = 0, sumY = 0, moved = 0, carriers = 0;
    std::set<std::pair<int32_t, int32_t>> places;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = CurrentMap().PlanetTable[k];
        EXPECT_EQ(p.fixed, 0);
        if (IsPlanetInUse(before[k])) {
            sumX += p.x;
            sumY += p.y;
            if (p.x != before[k].x || p.y != before[k].y) ++moved;
            EXPECT_TRUE(IsPlanetInUse(p)) << k;
            EXPECT_LE(std::abs(p.x - before[k].x), 1 + std::abs(plan.shiftX) / 11) << k;
            EXPECT_LE(std::abs(p.y - before[k].y), 1 + std::abs(plan.shiftY) / 11) << k;
            continue;
        }
        for (Reader reader : {Reader::CppSuite, Reader::PythonClient, Reader::FormatNotes})
            EXPECT_FALSE(ReaderCounts(reader, p.x, p.y)) << k;
        if (p.x == 0 && p.y == 0) continue;
        ++carriers;
        EXPECT_TRUE(p.x >= 9001 && p.x <= 32767 && p.y >= 9001 && p.y <= 32767) << p.x << "," << p.y;
        EXPECT_TRUE(places.insert({p.x, p.y}).second) << "two carriers at " << p.x << "," << p.y;
    }
    EXPECT_EQ(moved, plan.moved);
    EXPECT_EQ(carriers, plan.carriers);
    EXPECT_EQ(carriers, FewestCarriersFor(TargetSumX - sumX, TargetSumY - sumY));
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
    EXPECT_TRUE(GameSeesStableMap());
}

void MakeSpreadMap(int32_t stars) {
    ClearTable();
    for (int32_t k = 1; k <= stars; ++k)
        CurrentMap().PlanetTable[k] = Planet{static_cast<int16_t>(1000 + (k * 37) % 2000),
                                             static_cast<int16_t>(1000 + (k * 91) % 2000), 0};
    CurrentMap().StarCount = static_cast<int16_t>(stars);
    ParkUnusedPlanets();
    NormaliseChecksum();
}

TEST(HideUnusedPlanets, LeavesTheFewestCarriersAndTheRestAtTheOrigin) {
    for (int32_t stars : {11, 1, 100, 250, 490, 500}) {
        SCOPED_TRACE(stars);
        MakeSpreadMap(stars);
        CurrentMap().PlanetTable[3].fixed = 1;
        Planet before[PlanetCount + 1];
        std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, before);
        const HidePlan plan = HideUnusedPlanets();
        ASSERT_TRUE(plan.ok);
        EXPECT_EQ(plan.moved, 0) << "the carriers make the sums";
        EXPECT_EQ(plan.unused, 500 - stars);
        ExpectHidden(before, plan);
        // Hiding again changes nothing.
        Planet once[PlanetCount + 1];
        std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, once);
        ASSERT_TRUE(HideUnusedPlanets().ok);
        for (int32_t k = 1; k <= PlanetCount; ++k)
            EXPECT_TRUE(CurrentMap().PlanetTable[k].x == once[k].x &&
                        CurrentMap().PlanetTable[k].y == once[k].y)
                << k;
    }
    // 11 stars near the field's centre leave about 976,000 to each sum: 30 carriers.
    MakeSpreadMap(11);
    EXPECT_EQ(PlanHiding().carriers, 30);
}

TEST(HideUnusedPlanets, ShiftsThePlanetsInUseWhereCarriersCannotMakeTheSums) {
    // Up to 5 unused entries carry less than one carrier's least (9001): the planets in use move.
    for (int32_t stars : {495, 497, 499}) {
        SCOPED_TRACE(stars);
        MakeSpreadMap(stars);
        Planet before[PlanetCount + 1];
        std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, before);
        const HidePlan plan = HideUnusedPlanets();
        ASSERT_TRUE(plan.ok);
        EXPECT_GT(plan.moved, 0);
        ExpectHidden(before, plan);
    }
    // 499 stars, entry 500 parked at (0, 250): the fewest units are 250 on y, one each for the
    // planets 1..250, and no carrier.
    MakeSpreadMap(499);
    const HidePlan plan = PlanHiding();
    EXPECT_EQ(plan.shiftX, 0);
    EXPECT_EQ(plan.shiftY, 250);
    EXPECT_EQ(plan.moved, 250);
    EXPECT_EQ(plan.carriers, 0);
}

// n planets in use (n odd) whose sums leave restX and restY for the unused entries, all at the origin:
// equal shares a little apart, so that no two are on one position.
void PlanetsLeaving(int32_t n, int32_t restX, int32_t restY) {
    ClearTable();
    const int32_t sumX = TargetSumX - restX, sumY = TargetSumY - restY;
    auto share = [n](int32_t sum, int32_t k) {
        const int32_t low = static_cast<int32_t>(std::floor(static_cast<double>(sum) / n));
        return low + (k - 1 < sum - low * n ? 1 : 0) + 2 * (k - (n + 1) / 2);
    };
    for (int32_t k = 1; k <= n; ++k)
        CurrentMap().PlanetTable[k] =
            Planet{static_cast<int16_t>(share(sumX, k)), static_cast<int16_t>(share(sumY, k)), 0};
    int32_t inUse = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        inUse += IsPlanetInUse(CurrentMap().PlanetTable[k]) ? 1 : 0;
    ASSERT_EQ(inUse, n);
    ASSERT_EQ(SumDeviationX(), -restX);
    ASSERT_EQ(SumDeviationY(), -restY);
}

TEST(HideUnusedPlanets, TheFewestCarriersEachIn9001To32767AndNeverMoreThanAShipScreenHolds) {
    // What the sums of the planets in use leave, and the carriers that make it up: a carrier carries
    // 9001..32767 on each axis, and at most 50 are laid out (a ship screen of them is stable); where
    // the carriers cannot make the rests, the planets in use move by the fewest units that let them.
    const struct {
        int32_t planets, restX, restY;
        int32_t carriers, shiftX, shiftY;
    } cases[] = {
        {221, 0, 0, 0, 0, 0},
        {221, 9001, 9001, 1, 0, 0},
        {221, 32767, 9001, 1, 0, 0},
        {221, 32768, 18002, 2, 0, 0},
        {221, 18002, 32768, 2, 0, 0},
        {221, 32768, 9001, 1, 1, 0}, // two would carry at least 18002 on y: the planets take one unit
        {221, 9000, 9001, 1, -1, 0}, // 9000 is no carrier's: the planets take one unit more
        {221, 9001, 9000, 1, 0, -1},
        {11, 30 * 32767, 950000, 30, 0, 0},
        {11, 30 * 32767 + 1, 950000, 31, 0, 0},
        {11, 950000, 30 * 32767 + 1, 31, 0, 0},
        {41, 50 * 32767, 1000000, 50, 0, 0},
        {41, 50 * 32767 + 1, 1000000, 50, 1, 0}, // 51 would do, but more than 50 are never taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.planets) + " planets leaving " + std::to_string(c.restX) + ", " +
                     std::to_string(c.restY));
        PlanetsLeaving(c.planets, c.restX, c.restY);
        Planet before[PlanetCount + 1];
        std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, before);
        const HidePlan plan = HideUnusedPlanets();
        ASSERT_TRUE(plan.ok);
        EXPECT_EQ(plan.carriers, c.carriers);
        EXPECT_EQ(plan.shiftX, c.shiftX);
        EXPECT_EQ(plan.shiftY, c.shiftY);
        int32_t carriers = 0;
        for (int32_t k = c.planets + 1; k <= PlanetCount; ++k) {
            const Planet& p = CurrentMap().PlanetTable[k];
            if (p.x == 0 && p.y == 0) continue;
            ++carriers;
            EXPECT_TRUE(p.x >= 9001 && p.x <= 32767 && p.y >= 9001 && p.y <= 32767) << p.x << "," << p.y;
        }
        EXPECT_EQ(carriers, c.carriers);
        EXPECT_EQ(SumDeviationX(), 0);
        EXPECT_EQ(SumDeviationY(), 0);
    }
}

TEST(HideUnusedPlanets, RefusesWhatCannotBeDoneAndLeavesTheTable) {
    // No unused entry: only the normalisation's own shift of the whole difference can make the sums.
    // Here it would take planet 1 onto x = 4000, where the editor takes it for unused.
    MakeSpreadMap(500);
    int32_t rest = 3999 - CurrentMap().PlanetTable[1].x + 1; // the x sum one short once planet 1 is on 3999
    CurrentMap().PlanetTable[1].x = 3999;
    for (int32_t k = 10; rest > 0; ++k) {
        const int32_t take = std::min(rest, 300);
        CurrentMap().PlanetTable[k].x = static_cast<int16_t>(CurrentMap().PlanetTable[k].x - take);
        rest -= take;
    }
    ASSERT_EQ(-SumDeviationX(), 1);
    Planet before[PlanetCount + 1];
    std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, before);
    EXPECT_FALSE(HideUnusedPlanets().ok);
    for (int32_t k = 1; k <= PlanetCount; ++k)
        EXPECT_TRUE(CurrentMap().PlanetTable[k].x == before[k].x &&
                    CurrentMap().PlanetTable[k].y == before[k].y)
            << k;
    // With the sums right there is nothing to do; one short elsewhere is the normalisation's shift.
    CurrentMap().PlanetTable[10].x = static_cast<int16_t>(CurrentMap().PlanetTable[10].x + 1);
    const HidePlan done = HideUnusedPlanets();
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.moved, 0);
    CurrentMap().PlanetTable[1].x = 2000;
    CurrentMap().PlanetTable[10].x = static_cast<int16_t>(CurrentMap().PlanetTable[10].x + 1999 - 1);
    const HidePlan shifted = HideUnusedPlanets();
    EXPECT_TRUE(shifted.ok);
    EXPECT_EQ(shifted.shiftX, 1);
    EXPECT_EQ(CurrentMap().PlanetTable[1].x, 2001)
        << "the first planet in use takes the unit, as the normalisation gives it";
    EXPECT_EQ(SumDeviationX(), 0);
}

} // namespace
