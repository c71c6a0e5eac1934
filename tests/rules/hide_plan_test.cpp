// The hiding on nearly full tables, where the planets in use must be shifted for the carriers: every
// plain map of 490..499 stars hides, the shift is the smallest that keeps the planets as the game sees
// them (held against a scan of every smaller shift), and where none exists the reason is the right one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/planet_file.h"
#include "generators/shapes.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/check_findings.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "screen/editor_state.h"

namespace {

struct Table {
    Planet p[PlanetCount + 1];
};

Table Snapshot() {
    Table t;
    std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, t.p);
    return t;
}

// The stretch between the readers' bounds that holds v: -32768..-1, 0, 1..8999, 9000, 9001..32767.
std::pair<int32_t, int32_t> Stretch(int32_t v) {
    if (v < 0) return {-32768, -1};
    if (v == 0) return {0, 0};
    if (v <= 8999) return {1, 8999};
    if (v == 9000) return {9000, 9000};
    return {9001, 32767};
}

// The planets in use, in entry order, with the stretches their coordinates keep.
struct InUse {
    std::vector<Planet> at;
    std::vector<std::pair<int32_t, int32_t>> keepX, keepY;
};

// Whether the shift dx, dy keeps the planets in use as the game sees them: a moved planet keeps each
// coordinate in its stretch, stays off x = 4000 and lands on no other planet.
bool ShiftKeeps(const InUse& u, int32_t dx, int32_t dy) {
    const int32_t n = static_cast<int32_t>(u.at.size());
    std::vector<std::pair<int32_t, int32_t>> after(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const size_t s = static_cast<size_t>(i);
        const int32_t x = u.at[s].x + ShareOfShift(dx, n, i + 1), y = u.at[s].y + ShareOfShift(dy, n, i + 1);
        after[s] = {x, y};
        if (x != u.at[s].x && (x < u.keepX[s].first || x > u.keepX[s].second || x == 4000)) return false;
        if (y != u.at[s].y && (y < u.keepY[s].first || y > u.keepY[s].second)) return false;
    }
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return after[a] < after[b]; });
    auto moved = [&](int32_t i) { return after[i].first != u.at[i].x || after[i].second != u.at[i].y; };
    for (size_t i = 1; i < order.size(); ++i)
        if (after[order[i]] == after[order[i - 1]] && (moved(order[i]) || moved(order[i - 1]))) return false;
    return true;
}

// Whether at most most carriers can make the rests X and Y: none where both are 0, else k of them with
// both rests within k * 9001..k * 32767, one of them room for k different values.
bool CarriersMake(int32_t restX, int32_t restY, int32_t most) {
    if (restX == 0 && restY == 0) return true;
    for (int32_t k = 1; k <= most; ++k) {
        const int32_t low = 9001 * k, high = 32767 * k, steps = k * (k - 1) / 2;
        const bool even = restX >= low && restX <= high && restY >= low && restY <= high;
        const bool distinct = (restX >= low + steps && restX <= high - steps) ||
                              (restY >= low + steps && restY <= high - steps);
        if (even && distinct) return true;
    }
    return false;
}

// The first shift in the order |dx| + |dy|, then dx, then dy that the carriers and the planets allow,
// among those of at most units units; false for none.
bool ScanForShift(const Table& t, int32_t units, int32_t& foundX, int32_t& foundY) {
    InUse used;
    int32_t sumX = 0, sumY = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        if (!IsPlanetInUse(t.p[k])) continue;
        used.at.push_back(t.p[k]);
        used.keepX.push_back(Stretch(t.p[k].x));
        used.keepY.push_back(Stretch(t.p[k].y));
        sumX += t.p[k].x;
        sumY += t.p[k].y;
    }
    const int32_t restX = TargetSumX - sumX, restY = TargetSumY - sumY;
    const int32_t most = std::min(50, PlanetCount - static_cast<int32_t>(used.at.size()));
    // Only the shifts that leave a rest of 0 or at least 9001 on each axis can be carried.
    auto carriable = [](int32_t rest) { return rest == 0 || rest >= 9001; };
    for (int32_t level = 0; level <= units; ++level) {
        for (int32_t dx = -level; dx <= level; ++dx) {
            if (!carriable(restX - dx)) {
                if (dx > restX) break; // the rest below 0 from here on
                dx = restX - 1;        // 1..9000 short: on to the shift of the whole rest
                continue;
            }
            const int32_t left = level - std::abs(dx);
            for (int32_t dy : {-left, left}) {
                if (!carriable(restY - dy) || !CarriersMake(restX - dx, restY - dy, most)) continue;
                if (!ShiftKeeps(used, dx, dy)) continue;
                foundX = dx;
                foundY = dy;
                return true;
            }
        }
    }
    return false;
}

// What check finds wrong with the current map, as names.
std::set<std::string> Problems() {
    const CheckFindings f = GatherFindings(PlanetFileSize, 11, NoWrap);
    return {f.problems.begin(), f.problems.end()};
}

// Every plain map of 490..499 stars (generate without --until-stable) hides, with the planets in use
// shifted by no more than the plan says and the sums exact; check then finds nothing that the plain
// map did not have already, and no parked entry shown.
TEST(HidingNearlyFullTables, EveryPlainMapOf490To499StarsHides) {
    int32_t shifted = 0;
    for (const char* shape : {"spiral", "ellipsoid", "ball", "rings (random)", "square (standard)"}) {
        const int32_t type = TypeNamed(shape);
        ASSERT_GT(type, 0) << shape;
        for (int32_t stars = 490; stars <= 499; ++stars) {
            for (uint64_t seed = 1; seed <= 10; ++seed) {
                SCOPED_TRACE(testing::Message() << shape << ", " << stars << " stars, seed " << seed);
                MakeMap(ShapeAtDefaults(type), stars, seed);
                std::set<std::string> before = Problems();
                before.erase("parked entries shown as planets");
                const HidePlan plan = HideUnusedPlanets();
                ASSERT_TRUE(plan.ok) << DescribeHideRefusal(plan.why);
                if (plan.moved > 0) ++shifted;
                EXPECT_EQ(SumDeviationX(), 0);
                EXPECT_EQ(SumDeviationY(), 0);
                for (const std::string& p : Problems())
                    EXPECT_TRUE(before.count(p) == 1) << "hiding brought " << p;
                int32_t inUse = 0;
                for (int32_t k = 1; k <= PlanetCount; ++k)
                    if (IsPlanetInUse(CurrentMap().PlanetTable[k])) ++inUse;
                EXPECT_EQ(inUse, stars);
            }
        }
    }
    EXPECT_GT(shifted, 100) << "most of these maps need a shift";
}

// The shift is the first one in the order of units that the carriers and the planets allow, also on
// maps where the first shifts the carriers allow run into planets (a unit apart, on one position, on
// the map's lower edge, off a reader's range).
TEST(HidingNearlyFullTables, TheShiftIsTheSmallestThereIs) {
    struct Case {
        const char* shape;
        int32_t stars;
        uint64_t seed;
    };
    // Maps that a search by trial gave up on, one with two planets on one position (ellipse) and one
    // with a planet in use at y = -1, which must not move to 0 (clusters).
    const Case cases[] = {{"spiral", 497, 5},   {"spiral", 499, 3},         {"ellipsoid", 498, 6},
                          {"ball", 499, 6},     {"rings (random)", 497, 7}, {"ellipse", 495, 7},
                          {"clusters", 499, 5}, {"wheel", 498, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape << ", " << c.stars << " stars, seed " << c.seed);
        ASSERT_GT(TypeNamed(c.shape), 0);
        MakeMap(ShapeAtDefaults(TypeNamed(c.shape)), c.stars, c.seed);
        const Table t = Snapshot();
        const HidePlan plan = PlanHiding();
        ASSERT_TRUE(plan.ok);
        int32_t dx = 0, dy = 0;
        ASSERT_TRUE(ScanForShift(t, std::abs(plan.shiftX) + std::abs(plan.shiftY), dx, dy));
        EXPECT_EQ(plan.shiftX, dx);
        EXPECT_EQ(plan.shiftY, dy);
    }
    // Crafted: 499 planets in a grid round the centre, one unused entry; the sums a few thousand short
    // of a carrier's least. Planet 40 a unit left of planet 41; then one off every reader's range but
    // the Python client's (it cannot move up), or two on one position.
    for (int32_t variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Planet* t = CurrentMap().PlanetTable;
        for (int32_t k = 1; k <= PlanetCount; ++k)
            t[k] = Planet{static_cast<int16_t>(1923 + 7 * ((k - 1) % 23)),
                          static_cast<int16_t>(1905 + 9 * ((k - 1) / 23)), 0};
        t[500] = Planet{0, 0, 0};
        t[40] = Planet{static_cast<int16_t>(t[41].x - 1), t[41].y, 0};
        if (variant == 1) t[200] = Planet{1344, -1, 0};
        if (variant == 2) t[10] = t[411];
        const Table before = Snapshot();
        const HidePlan plan = PlanHiding();
        ASSERT_TRUE(plan.ok) << DescribeHideRefusal(plan.why);
        EXPECT_GT(plan.moved, 0);
        int32_t dx = 0, dy = 0;
        ASSERT_TRUE(ScanForShift(before, std::abs(plan.shiftX) + std::abs(plan.shiftY), dx, dy));
        EXPECT_EQ(plan.shiftX, dx);
        EXPECT_EQ(plan.shiftY, dy);
    }
}

// Where no shift will do, the plan says why, and the table stays as it was.
TEST(HidingNearlyFullTables, SaysWhyNoShiftWillDo) {
    // 500 planets in use on a slope, no two on one position; the sums brought to what is wanted (their
    // deviations want) by small moves of x on the planets from 400 and of y on those from 300.
    Planet* t = CurrentMap().PlanetTable;
    auto settle = [t](int32_t wantX, int32_t wantY) {
        for (int32_t k = 400; SumDeviationX() != wantX; ++k)
            t[k].x = static_cast<int16_t>(t[k].x + std::clamp(wantX - SumDeviationX(), -800, 800));
        for (int32_t k = 300; SumDeviationY() != wantY; ++k)
            t[k].y = static_cast<int16_t>(t[k].y + std::clamp(wantY - SumDeviationY(), -800, 800));
    };
    struct Case {
        const char* what;
        HideRefusal why;
    };
    const Case cases[] = {{"x sum one short, planet 1 at x = 3999", HideRefusal::RangeX},
                          {"y sum one short, planet 1 at y = 8999", HideRefusal::RangeY},
                          {"x sum one short, planet 3 a unit right of planet 1", HideRefusal::Collide},
                          {"one unused entry, x by no carrier, y by one", HideRefusal::Together}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t k = 1; k <= PlanetCount; ++k)
            t[k] = Planet{static_cast<int16_t>(750 + 5 * k), static_cast<int16_t>(1500 + k), 0};
        // Only the first planet takes the unit of a shift by one.
        if (c.why == HideRefusal::RangeX) t[1].x = 3999;
        if (c.why == HideRefusal::RangeY) t[1].y = 8999;
        if (c.why == HideRefusal::Collide) t[3] = Planet{static_cast<int16_t>(t[1].x + 1), t[1].y, 0};
        if (c.why == HideRefusal::Together) {
            // No carrier: x shifted by +1, planet 1 onto 4000. One: y down by 9001 or more, which
            // takes planet 2 at y = 5 off the map.
            t[1].x = 3999;
            t[2].y = 5;
            t[500] = Planet{0, 0, 0};
        }
        settle(c.why == HideRefusal::RangeY ? 0 : -1, c.why == HideRefusal::RangeY ? -1 : 0);
        const Table before = Snapshot();
        const HidePlan plan = HideUnusedPlanets();
        EXPECT_FALSE(plan.ok);
        EXPECT_EQ(plan.why, c.why) << DescribeHideRefusal(plan.why);
        for (int32_t k = 1; k <= PlanetCount; ++k)
            EXPECT_TRUE(CurrentMap().PlanetTable[k].x == before.p[k].x &&
                        CurrentMap().PlanetTable[k].y == before.p[k].y)
                << k;
    }
}

} // namespace
