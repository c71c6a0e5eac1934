// The cheap ship-screen test held against the one it replaced (literal_screens.h) on thousands of
// generated maps (every shape, star counts, hidden unused entries, wrap-around games) and crafted sets
// of spots (crowds at the limit, ties, stacks, the ends of the 16-bit range, groups wider than 16-bit
// positions): the same verdict and the same window, and GameSeesStableMap the same verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "mapcheck/sweep_maps.h"
#include "planets/planets.h"
#include "rules/hide_plan.h"
#include "rules/literal_screens.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/ship_screens.h"
#include "screen/editor_state.h"

namespace {

std::string Describe(const ScreenVerdict& v) {
    std::ostringstream s;
    s << (v.crowded ? "crowded " : "stable ") << v.count << " at " << v.centerX << "," << v.centerY << " of "
      << v.planets;
    return s.str();
}

// "" when the cheap test agrees with the literal one on the spots, else what differs.
std::string Compare(const std::vector<Spot>& spots) {
    const ScreenVerdict fast = CheckSpots(spots, 7), literal = LiteralCheckSpots(spots, 7);
    if (fast.crowded != literal.crowded || fast.count != literal.count || fast.centerX != literal.centerX ||
        fast.centerY != literal.centerY || fast.planets != literal.planets)
        return "CheckSpots " + Describe(fast) + ", literal " + Describe(literal);
    if (SpotsCrowded(spots) != literal.crowded)
        return "SpotsCrowded differs from literal " + Describe(literal);
    // The fullest window holds what it says, and no less than the window named.
    int32_t held = 0;
    for (const Spot& s : spots)
        held += s.x >= fast.fullestX - ScreenWidth / 2 && s.x < fast.fullestX + ScreenWidth / 2 &&
                s.y >= fast.fullestY - ScreenHeight / 2 && s.y < fast.fullestY + ScreenHeight / 2;
    if (held != fast.fullest || fast.fullest < fast.count || (!fast.crowded && fast.fullest != fast.count))
        return "the fullest window " + std::to_string(fast.fullest) + " at " + std::to_string(fast.fullestX) +
               "," + std::to_string(fast.fullestY) + " holds " + std::to_string(held) + "; " + Describe(fast);
    return "";
}

// Every reader's spots on the table, without wrap-around and in the wrap-around game wrap, against
// the literal test; and the game's verdict. Counts the crowded verdicts.
std::string CompareTable(const Wrap& wrap, int32_t& crowded) {
    bool stable = true;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        for (const Wrap& w : {NoWrap, wrap}) {
            int32_t planets = 0;
            const std::vector<Spot> spots = ReaderSpots(static_cast<Reader>(r), w, planets);
            const std::string d = Compare(spots);
            if (!d.empty()) return std::string(ReaderRules[r].name) + (w.on ? " (wrap): " : ": ") + d;
            if (!w.on && LiteralCheckSpots(spots, planets).crowded) stable = false;
        }
    }
    if (GameSeesStableMap() != stable) return "GameSeesStableMap differs";
    if (!stable) ++crowded;
    return "";
}

// The shapes' parameters at their defaults, or each at one end of its range (the generators finish at
// every end), so that some maps are packed tight and some spread wide.
EditorState ShapeOf(int32_t type, std::mt19937& random) {
    EditorState shape = ShapeAtDefaults(type);
    if (random() % 2 == 0) return shape;
    for (int32_t p = 0; p < ParameterCount; ++p)
        ParameterOf(shape, static_cast<Parameter>(p)) =
            random() % 2 == 0 ? Parameters[p].range.low : Parameters[p].range.high;
    shape.empty = random() % 2 == 0;
    return shape;
}

constexpr uint32_t SeedsPerShape = 160;

class GeneratedMaps : public ::testing::TestWithParam<int32_t> {};

TEST_P(GeneratedMaps, SameVerdictAndWindowAsTheLiteralTest) {
    const int32_t type = GetParam();
    std::mt19937 random(static_cast<uint32_t>(type));
    int32_t crowded = 0;
    for (uint32_t seed = 1; seed <= SeedsPerShape; ++seed) {
        const EditorState shape = ShapeOf(type, random);
        const int32_t stars = seed % 4 == 0   ? 500
                              : seed % 4 == 1 ? 11
                                              : 11 + static_cast<int32_t>(random() % 490);
        MakeMap(shape, stars, seed);
        if (seed % 3 == 0) HideUnusedPlanets();
        // The field, a rectangle inside it, or one of some size anywhere in the words' range.
        const int32_t x1 = static_cast<int32_t>(random() % 3000) - 1000,
                      y1 = static_cast<int32_t>(random() % 3000) - 1000;
        const Wrap wraps[] = {{true, 0, 0, 4000, 4000},
                              {true, 1000, 1000, 3000, 3000},
                              {true, x1, y1, x1 + 330 + static_cast<int32_t>(random() % 5000),
                               y1 + 290 + static_cast<int32_t>(random() % 5000)}};
        const std::string d = CompareTable(wraps[seed % 3], crowded);
        ASSERT_EQ(d, "") << ShapeOfType(type)->name << ", seed " << seed << ", " << stars << " stars";
    }
    // Both verdicts occur among the maps of each shape.
    EXPECT_GT(crowded, 0);
    EXPECT_LT(crowded, static_cast<int32_t>(SeedsPerShape));
}

INSTANTIATE_TEST_SUITE_P(EveryShape, GeneratedMaps, ::testing::Range(1, 20));

std::vector<Spot> SpotsOf(const std::vector<MapPoint>& points, bool unsignedWords) {
    std::vector<Spot> spots;
    for (const MapPoint& p : points)
        spots.push_back(unsignedWords ? Spot{static_cast<uint16_t>(p.x), static_cast<uint16_t>(p.y)}
                                      : Spot{p.x, p.y});
    return spots;
}

// mapcheck's hard maps, read signed and unsigned, and with the copies of a wrap-around game.
class CraftedMaps : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(CraftedMaps, SameVerdictAndWindowAsTheLiteralTest) {
    const MapKind kind = static_cast<MapKind>(std::get<0>(GetParam()));
    const uint32_t shard = std::get<1>(GetParam());
    for (uint32_t seed = shard * 60; seed < (shard + 1) * 60; ++seed) {
        const std::vector<MapPoint> points = MakeMap(kind, seed);
        for (bool unsignedWords : {false, true})
            ASSERT_EQ(Compare(SpotsOf(points, unsignedWords)), "")
                << KindName(kind) << " seed " << seed << (unsignedWords ? " unsigned" : "");
        // The copies across the edges of a rectangle around the points' middle.
        std::vector<Spot> spots = SpotsOf(points, false), copies;
        const int32_t x1 = spots[0].x - 200, y1 = spots[0].y - 200;
        const int32_t width = 330 + static_cast<int32_t>(seed % 7) * 300,
                      height = 290 + static_cast<int32_t>(seed % 5) * 400;
        for (const Spot& s : spots) {
            if (s.x < x1 || s.x >= x1 + width || s.y < y1 || s.y >= y1 + height) continue;
            copies.push_back(s);
            const bool acrossX = s.x - x1 < ScreenWidth, acrossY = s.y - y1 < ScreenHeight;
            if (acrossX) copies.push_back({s.x + width, s.y});
            if (acrossY) copies.push_back({s.x, s.y + height});
            if (acrossX && acrossY) copies.push_back({s.x + width, s.y + height});
        }
        ASSERT_EQ(Compare(copies), "") << KindName(kind) << " seed " << seed << " wrapped";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CraftedMaps,
                         ::testing::Combine(::testing::Range(0, MapKinds), ::testing::Range(0u, 2u)));

// A chain of spots every 300 to 329 units along one axis over the whole range of the unsigned words
// (one group as wide as a reader's coordinates go, taken in pieces), and crowds of 40..56 spots packed
// near a window at places that matter: the ends of the range, the cuts between the pieces (32768
// beyond the least) and beside them.
TEST(ShipScreens, ChainsOverTheWholeRangeWithCrowds) {
    std::mt19937 random(17);
    auto between = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    int32_t crowded = 0;
    for (int32_t round = 0; round < 1500; ++round) {
        const bool alongY = round % 2 == 1;
        std::vector<Spot> spots;
        auto put = [&](int32_t along, int32_t across) {
            spots.push_back(alongY ? Spot{across, along} : Spot{along, across});
        };
        const int32_t start = between(-32768, -32000) + (round % 3 == 0 ? 32768 : 0);
        const int32_t across = between(0, 400);
        for (int32_t v = start; v <= start + 65535; v += between(300, 329))
            put(v, across + between(-100, 100));
        const int32_t crowds = between(1, 2);
        for (int32_t c = 0; c < crowds; ++c) {
            const int32_t places[] = {start,
                                      start + 65535 - 330,
                                      start + 32768,
                                      start + 32768 - 330,
                                      start + 32768 + between(-700, 400),
                                      between(start, start + 65535)};
            const int32_t at = places[between(0, 5)];
            const int32_t wide = between(1, 400), high = between(1, 350), m = between(40, 56);
            for (int32_t k = 0; k < m; ++k)
                put(at + between(0, wide - 1), across + between(-high, high) / 2);
        }
        const std::string d = Compare(spots);
        ASSERT_EQ(d, "") << "round " << round;
        if (LiteralCheckSpots(spots, 0).crowded) ++crowded;
    }
    EXPECT_GT(crowded, 300);
    EXPECT_LT(crowded, 1200);
}

// Small sets, far apart and close: no spot, one, groups of one, windows of equal counts (the first
// one is named), and the limit of 50.
TEST(ShipScreens, SmallSetsTiesAndTheLimit) {
    EXPECT_EQ(Compare({}), "");
    EXPECT_EQ(Compare({{5, 7}}), "");
    EXPECT_EQ(Compare({{5, 7}, {-30000, 60000}, {65535, -32768}}), "");
    const ScreenVerdict lone = CheckSpots({{5, 7}, {-30000, 60000}}, 2);
    EXPECT_FALSE(lone.crowded);
    EXPECT_EQ(lone.count, 1);
    EXPECT_EQ(lone.centerX, -30000 + 165) << "the first of equal windows in the order of x0";
    std::mt19937 random(5);
    for (int32_t round = 0; round < 2000; ++round) {
        std::vector<Spot> spots;
        const int32_t boxes = 1 + round % 4, m = 40 + static_cast<int32_t>(random() % 20);
        for (int32_t b = 0; b < boxes; ++b) {
            const int32_t x0 = static_cast<int32_t>(random() % 2000) + (round % 5 == 0 ? 40000 : 0);
            const int32_t y0 = static_cast<int32_t>(random() % 2000) - (round % 7 == 0 ? 32768 : 0);
            for (int32_t k = 0; k < m; ++k)
                spots.push_back(
                    {x0 + static_cast<int32_t>(random() % 340), y0 + static_cast<int32_t>(random() % 300)});
        }
        ASSERT_EQ(Compare(spots), "") << "round " << round;
    }
    std::vector<Spot> fifty;
    for (int32_t k = 0; k < 50; ++k)
        fifty.push_back({1000 + k % 2 * 329, 2000 + k / 2 * 11});
    EXPECT_FALSE(CheckSpots(fifty, 50).crowded);
    EXPECT_FALSE(SpotsCrowded(fifty));
    fifty.push_back({1164, 2289});
    EXPECT_TRUE(CheckSpots(fifty, 51).crowded);
    EXPECT_TRUE(SpotsCrowded(fifty));
    EXPECT_EQ(Compare(fifty), "");
}

// The fullest window's count by the cells against counting every window: on every shape's maps (every
// reader, parked entries included), on mapcheck's hard maps and on stacks; and the test for more than
// any number of spots against it.
std::string CompareFullest(const std::vector<Spot>& spots) {
    const int32_t literal = LiteralFullest(spots);
    std::ostringstream why;
    if (FullestScreen(spots) != literal) why << "FullestScreen " << FullestScreen(spots) << ", ";
    if (CheckSpots(spots, 0).fullest != literal)
        why << "CheckSpots' fullest " << CheckSpots(spots, 0).fullest << ", ";
    // Below the fullest the count is found; at it or above, that number comes back.
    for (const int32_t atLeast : {literal - 1, literal, literal + 3})
        if (atLeast >= 0 && FullestScreen(spots, atLeast) != std::max(literal, atLeast))
            why << "FullestScreen from " << atLeast << " " << FullestScreen(spots, atLeast) << ", ";
    for (const int32_t most : {MaxPerScreen, literal - 1, literal})
        if (most >= 0 && SpotsCrowded(spots, most) != (literal > most))
            why << "SpotsCrowded over " << most << " " << SpotsCrowded(spots, most) << ", ";
    if (why.str().empty()) return "";
    return why.str() + "literal " + std::to_string(literal);
}

TEST(ShipScreens, FullestScreenIsTheMostAnyWindowHolds) {
    std::mt19937 random(3);
    for (int32_t type = 1; type <= 19; ++type)
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            MakeMap(ShapeOf(type, random), seed == 1 ? 500 : 200, seed);
            std::vector<Spot> before;
            for (int32_t r = 0; r < ReaderCount; ++r) {
                int32_t planets = 0;
                const std::vector<Spot> spots = ReaderSpots(static_cast<Reader>(r), NoWrap, planets);
                if (spots.size() == before.size() &&
                    std::equal(spots.begin(), spots.end(), before.begin(),
                               [](Spot a, Spot b) { return a.x == b.x && a.y == b.y; }))
                    continue;
                ASSERT_EQ(CompareFullest(spots), "")
                    << "type " << type << " seed " << seed << " reader " << r;
                before = spots;
            }
        }
    for (int32_t kind = 0; kind < MapKinds; ++kind)
        for (uint32_t seed = 0; seed < 3; ++seed)
            for (bool unsignedWords : {false, true})
                ASSERT_EQ(CompareFullest(SpotsOf(MakeMap(static_cast<MapKind>(kind), seed), unsignedWords)),
                          "")
                    << KindName(static_cast<MapKind>(kind)) << " seed " << seed;
    EXPECT_EQ(CompareFullest({}), "");
    EXPECT_EQ(CompareFullest({{5, 7}}), "");
    std::vector<Spot> stacks(70, Spot{-200, 60000});
    stacks.insert(stacks.end(), 40, Spot{130, 60000}); // one unit too far for a window with the stack
    stacks.insert(stacks.end(), 30, Spot{129, 60289}); // in the stack's window at its far corner
    EXPECT_EQ(FullestScreen(stacks), 100);
    EXPECT_EQ(CompareFullest(stacks), "");
}

} // namespace
