// Maps for a wrap-around game: the torus spread keeps its distance the way round and fills the seam as
// the middle, the fold brings every shape inside, and the sums come back with every planet inside, off
// the lines, none doubled and none nearer than the distance; and the refusals.
#include "generator_fixture.h"
#include "generators/shapes.h"
#include "generators/torus.h"
#include "mapcheck/sweep.h" // the ship screen
#include "planets/checksum.h"
#include "screen/editor_state.h"
#include "support/wrap_distance.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using TorusTest = GeneratorTest;

namespace {

constexpr Wrap GameRect = {true, 1000, 1000, 3000, 3000};

std::string Name(const Wrap& r) {
    return std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," +
           std::to_string(r.y2);
}

std::vector<TorusPoint> Spread(const Wrap& rect, int32_t count, int32_t minDistance, uint64_t seed) {
    SetRunSeed(seed);
    Randomize();
    std::vector<TorusPoint> at(static_cast<size_t>(count));
    const TorusSpread s = SpreadOnTorus(rect, count, minDistance, at.data());
    EXPECT_EQ(s.why, TorusRefusal::None);
    EXPECT_EQ(s.placed, count);
    return at;
}

// Every planet inside and off the lines x = 0, x = 4000 and y = 0, and every two at least minDistance
// apart the way round (and none on one position).
void ExpectKept(const Wrap& rect, const std::vector<TorusPoint>& at, int32_t minDistance) {
    const int64_t below = std::max<int64_t>(1, int64_t{minDistance} * minDistance);
    for (const TorusPoint& p : at) {
        ASSERT_TRUE(p.x >= rect.x1 && p.x < rect.x2 && p.y >= rect.y1 && p.y < rect.y2)
            << "(" << p.x << ", " << p.y << ") outside";
        ASSERT_TRUE(p.x != 0 && p.x != 4000 && p.y != 0) << "(" << p.x << ", " << p.y << ") on a line";
    }
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j)
            ASSERT_GE(AroundSquared(rect, at[i], at[j]), below)
                << "(" << at[i].x << ", " << at[i].y << ") and (" << at[j].x << ", " << at[j].y << ")";
}

TorusPoint Sums(const std::vector<TorusPoint>& at) {
    TorusPoint s{0, 0};
    for (const TorusPoint& p : at) {
        s.x += p.x;
        s.y += p.y;
    }
    return s;
}

// The sums the game expects over the 500 entries, from the checksum's own deviation: on a table of
// zeros the deviation is minus the target.
TorusPoint GameSums() {
    MapContext* zeros = CreateMapContext();
    TorusPoint sums{};
    {
        const MapScope scope(*zeros);
        sums = {-SumDeviationX(), -SumDeviationY()};
    }
    DestroyMapContext(zeros);
    return sums;
}

// The sums that the carriers among unused entries can complete: none (the planets make the game's sums)
// or k of them, each coordinate within the carriers' range (the wiring takes them from the hide plan,
// which also tells the carriers' positions apart).
std::vector<TorusSums> CarriedSums(int32_t unused) {
    const TorusPoint game = GameSums();
    std::vector<TorusSums> ranges{ExactSums(game.x, game.y)};
    for (int32_t k = 1; k <= std::min(unused, MaxPerScreen); ++k)
        ranges.push_back({game.x - k * CarrierHigh, game.x - k * CarrierLow, game.y - k * CarrierHigh,
                          game.y - k * CarrierLow});
    return ranges;
}

TEST(TorusDistance, MeasuresTheShorterWayRoundAndDefaultsToTheRule) {
    struct Case {
        TorusPoint a, b;
        int64_t squared;
    };
    const std::vector<Case> cases = {
        {{1000, 1000}, {1003, 1004}, 25},      // inside, as on a flat map
        {{1005, 1500}, {2995, 1500}, 100},     // across the left and right edges
        {{1500, 2999}, {1500, 1000}, 1},       // across the top and bottom edges
        {{1001, 1001}, {2999, 2999}, 8},       // across the corner
        {{1000, 1000}, {2000, 2000}, 2000000}, // half way round: either way
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapDistanceSquared(GameRect, c.a, c.b), c.squared) << c.a.x << "," << c.a.y;
    // 0.7 sqrt(area / stars), rounded; nothing to keep apart without planets or rectangle.
    EXPECT_EQ(DefaultTorusDistance(GameRect, 500), 63);
    EXPECT_EQ(DefaultTorusDistance(GameRect, 100), 140);
    EXPECT_EQ(DefaultTorusDistance({true, 0, 0, 1200, 800}, 150), 56);
    EXPECT_EQ(DefaultTorusDistance(GameRect, 0), 0);
    EXPECT_EQ(DefaultTorusDistance({true, 1000, 1000, 1000, 3000}, 500), 0);
}

// The spread, then the sums by translation and remainder: the distance the way round holds on the final
// positions, every planet inside and off the lines, the sums where they were asked.
TEST_F(TorusTest, KeepsTheDistanceTheWayRoundThroughTheSums) {
    enum class Asked { Game, Carried, Moved };
    struct Case {
        Wrap rect;
        int32_t stars;
        uint64_t seed;
        Asked sums;
    };
    const Wrap lines = {true, 0, 0, 4400, 1000}; // holds x = 0, x = 4000 and y = 0
    const std::vector<Case> cases = {
        {GameRect, 500, 1, Asked::Game},
        {GameRect, 500, 2, Asked::Game},
        {GameRect, 500, 3, Asked::Game},
        {GameRect, 500, 4, Asked::Game},
        {{true, 900, 1000, 3100, 3000}, 500, 1, Asked::Game},
        {GameRect, 496, 1, Asked::Carried},
        {GameRect, 496, 2, Asked::Carried},
        {GameRect, 300, 1, Asked::Carried},
        {lines, 300, 1, Asked::Moved},
        {lines, 300, 2, Asked::Moved},
        {{true, 1500, 1500, 2100, 2000}, 60, 1, Asked::Moved},
    };
    int32_t translated = 0, remainders = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.rect) + ", " + std::to_string(c.stars) + " stars, seed " +
                     std::to_string(c.seed));
        const int32_t d = DefaultTorusDistance(c.rect, c.stars);
        std::vector<TorusPoint> at = Spread(c.rect, c.stars, d, c.seed);
        ExpectKept(c.rect, at, d);
        const TorusPoint before = Sums(at);
        std::vector<TorusSums> ranges;
        if (c.sums == Asked::Game) ranges = {ExactSums(GameSums().x, GameSums().y)};
        if (c.sums == Asked::Carried) ranges = CarriedSums(PlanetCount - c.stars);
        // Sums of the planets alone that only a translation and a remainder reach.
        if (c.sums == Asked::Moved)
            ranges = {ExactSums(before.x + 5 * c.stars + 17, before.y - 3 * c.stars - 9)};
        const TorusSumsDone done = BringSumsInside(c.rect, d, ranges.data(),
                                                   static_cast<int32_t>(ranges.size()), at.data(), c.stars);
        ASSERT_EQ(done.why, TorusRefusal::None);
        ExpectKept(c.rect, at, d);
        const TorusSums& reached = ranges[static_cast<size_t>(done.range)];
        const TorusPoint after = Sums(at);
        EXPECT_TRUE(after.x >= reached.xLow && after.x <= reached.xHigh) << after.x;
        EXPECT_TRUE(after.y >= reached.yLow && after.y <= reached.yHigh) << after.y;
        if (c.sums == Asked::Game) {
            // The table of these planets is on the checksum's target.
            for (int32_t k = 1; k <= PlanetCount; ++k)
                StorePlanet(k, at[static_cast<size_t>(k - 1)].x, at[static_cast<size_t>(k - 1)].y);
            EXPECT_EQ(SumDeviationX(), 0);
            EXPECT_EQ(SumDeviationY(), 0);
        }
        EXPECT_LE(std::abs(done.restX), c.stars);
        EXPECT_LE(std::abs(done.restY), c.stars);
        translated += done.shiftX != 0 || done.shiftY != 0;
        remainders += done.restX != 0 || done.restY != 0;
    }
    // The cases take both steps.
    EXPECT_GE(translated, 6);
    EXPECT_GE(remainders, 6);
}

// The remainder's units go to planets that can take them: the first in order that would cross an edge,
// step onto a line or another planet, or come nearer than the distance (the way round) keeps its place.
TEST(TorusRemainder, FallsOnPlanetsThatCanTakeIt) {
    struct Case {
        const char* what;
        Wrap rect;
        int32_t minDistance;
        std::vector<TorusPoint> at;
        TorusPoint change; // of the sums
        std::vector<TorusPoint> expected;
    };
    const Wrap small = {true, 1000, 1000, 1100, 1100};
    const std::vector<Case> cases = {
        {"nearer than the distance",
         small,
         10,
         {{1050, 1050}, {1060, 1050}, {1020, 1020}},
         {1, 0},
         {{1050, 1050}, {1061, 1050}, {1020, 1020}}},
        {"nearer the way round, across the seam",
         small,
         10,
         {{1095, 1050}, {1005, 1050}},
         {1, 0},
         {{1095, 1050}, {1006, 1050}}},
        {"across the high edge",
         small,
         1,
         {{1099, 1050}, {1050, 1050}},
         {1, 0},
         {{1099, 1050}, {1051, 1050}}},
        {"across the low edges",
         small,
         1,
         {{1000, 1000}, {1050, 1060}},
         {-1, -1},
         {{1000, 1000}, {1049, 1059}}},
        {"onto another planet",
         small,
         1,
         {{1050, 1050}, {1051, 1050}, {1010, 1010}},
         {1, 0},
         {{1050, 1050}, {1052, 1050}, {1010, 1010}}},
        {"onto x = 4000",
         {true, 3900, 1000, 4100, 1100},
         1,
         {{3999, 1050}, {3950, 1050}},
         {1, 0},
         {{3999, 1050}, {3951, 1050}}},
        {"onto y = 0",
         {true, 1000, 0, 1100, 100},
         1,
         {{1050, 1}, {1060, 50}},
         {0, -1},
         {{1050, 1}, {1060, 49}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TorusPoint> at = c.at;
        const TorusPoint s = Sums(at);
        const TorusSums asked = ExactSums(s.x + c.change.x, s.y + c.change.y);
        const TorusSumsDone done =
            BringSumsInside(c.rect, c.minDistance, &asked, 1, at.data(), static_cast<int32_t>(at.size()));
        ASSERT_EQ(done.why, TorusRefusal::None);
        EXPECT_EQ(done.shiftX, 0);
        EXPECT_EQ(done.shiftY, 0);
        EXPECT_EQ(done.restX, c.change.x);
        EXPECT_EQ(done.restY, c.change.y);
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_EQ(at[i].x, c.expected[i].x) << "planet " << i;
            EXPECT_EQ(at[i].y, c.expected[i].y) << "planet " << i;
        }
    }
}

TEST(TorusRefusals, NameWhatStandsInTheWayAndChangeNothing) {
    struct Case {
        const char* what;
        Wrap rect;
        int32_t minDistance;
        std::vector<TorusPoint> at;
        TorusSums asked;
        TorusRefusal why;
    };
    const Wrap small = {true, 1000, 1000, 1100, 1100};
    const std::vector<TorusPoint> two = {{1010, 1010}, {1050, 1050}};
    const TorusSums same = ExactSums(2060, 2060);
    const std::vector<Case> cases = {
        {"an empty rectangle", {true, 1000, 1000, 1000, 1100}, 1, two, same, TorusRefusal::BadRectangle},
        {"below 0", {true, -1, 1000, 1100, 1100}, 1, two, same, TorusRefusal::BadRectangle},
        {"beyond 9000", {true, 1000, 1000, 9001, 1100}, 1, two, same, TorusRefusal::BadRectangle},
        {"beyond 9000 in y", {true, 1000, 1000, 1100, 9001}, 1, two, same, TorusRefusal::BadRectangle},
        {"a planet on the high edge", small, 1, {{1010, 1010}, {1100, 1050}}, same, TorusRefusal::Outside},
        {"two nearer than the distance", small, 60, two, same, TorusRefusal::TooNear},
        {"two nearer the way round",
         small,
         30,
         {{1005, 1050}, {1080, 1050}},
         ExactSums(2085, 2100),
         TorusRefusal::TooNear},
        {"two on one position",
         small,
         0,
         {{1010, 1010}, {1010, 1010}},
         ExactSums(2020, 2020),
         TorusRefusal::TooNear},
        {"sums the rectangle cannot hold", small, 1, two, ExactSums(4000, 2060), TorusRefusal::OutOfReach},
        {"an empty range", small, 1, two, {1, 0, 1, 0}, TorusRefusal::OutOfReach},
        // Filled: a translation changes nothing, and neither planet can take the remainder.
        {"no planet free to move",
         {true, 1000, 1000, 1002, 1001},
         1,
         {{1000, 1000}, {1001, 1000}},
         ExactSums(2002, 2000),
         TorusRefusal::Blocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TorusPoint> at = c.at;
        const TorusSumsDone done =
            BringSumsInside(c.rect, c.minDistance, &c.asked, 1, at.data(), static_cast<int32_t>(at.size()));
        EXPECT_EQ(done.why, c.why);
        for (size_t i = 0; i < at.size(); ++i)
            EXPECT_TRUE(at[i].x == c.at[i].x && at[i].y == c.at[i].y) << "planet " << i << " moved";
        if (c.why == TorusRefusal::BadRectangle) {
            EXPECT_EQ(CheckTorusRect(c.rect), TorusRefusal::BadRectangle);
            TorusPoint none[1];
            EXPECT_EQ(SpreadOnTorus(c.rect, 1, 1, none).why, TorusRefusal::BadRectangle);
            EXPECT_EQ(FoldIntoRectangle(c.rect, at.data(), 2).why, TorusRefusal::BadRectangle);
        }
    }
    EXPECT_EQ(CheckTorusRect({true, 0, 0, 9000, 9000}), TorusRefusal::None);
}

// The draw is over the open positions alone: a rectangle fills to its last position (the lines left
// out), a distance that cannot be kept stops with the planets that found room, and a seed makes its map.
TEST_F(TorusTest, SpreadsOverTheOpenPositionsToTheLast) {
    struct Case {
        Wrap rect;
        int32_t positions;   // off the lines
        int32_t minDistance; // 1 or less: distinct
    };
    const std::vector<Case> cases = {
        {{true, 1, 1, 11, 11}, 100, 0},       // every position
        {{true, 1, 1, 11, 11}, 100, -5},      // a distance below 1 keeps them distinct
        {{true, 0, 0, 10, 10}, 81, 1},        // x = 0 and y = 0
        {{true, 3995, 5, 4005, 15}, 90, 0},   // x = 4000
        {{true, 100, 100, 164, 102}, 128, 0}, // a row of exactly two words
        {{true, 100, 100, 165, 101}, 65, 0},  // a row into a second word by one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.rect));
        std::vector<TorusPoint> at(static_cast<size_t>(c.positions) + 1);
        SetRunSeed(3);
        Randomize();
        const TorusSpread full = SpreadOnTorus(c.rect, c.positions, c.minDistance, at.data());
        EXPECT_EQ(full.why, TorusRefusal::None);
        at.resize(static_cast<size_t>(c.positions));
        ExpectKept(c.rect, at, 0);
        at.resize(static_cast<size_t>(c.positions) + 1);
        const TorusSpread over = SpreadOnTorus(c.rect, c.positions + 1, c.minDistance, at.data());
        EXPECT_EQ(over.why, TorusRefusal::NoRoom);
        EXPECT_EQ(over.placed, c.positions);
    }
    // Two fit at 60 on a torus of 100 x 100 (the farthest point is 70.7 away), never 10.
    std::vector<TorusPoint> at(10);
    SetRunSeed(1);
    Randomize();
    const TorusSpread crowded = SpreadOnTorus({true, 1000, 1000, 1100, 1100}, 10, 60, at.data());
    EXPECT_EQ(crowded.why, TorusRefusal::NoRoom);
    EXPECT_EQ(crowded.placed, 2);
    at.resize(2);
    ExpectKept({true, 1000, 1000, 1100, 1100}, at, 60);
    // A seed makes its map, another seed another.
    const std::vector<TorusPoint> a = Spread(GameRect, 100, 140, 9), b = Spread(GameRect, 100, 140, 9),
                                  c = Spread(GameRect, 100, 140, 10);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(),
                           [](TorusPoint p, TorusPoint q) { return p.x == q.x && p.y == q.y; }));
    EXPECT_FALSE(std::equal(a.begin(), a.end(), c.begin(),
                            [](TorusPoint p, TorusPoint q) { return p.x == q.x && p.y == q.y; }));
}

// The bands of one ship screen along the four edges hold what a band of that size in the middle holds:
// N p planets, p the band's share of the area; so does the seam, every position within a ship screen of
// an edge. Each region's count on each map is held to 3 binomial spreads sqrt(N p (1 - p)) of that, and
// the sums over all maps to 3 spreads of theirs. The seeds are fixed, so the counts are the same on every
// run: nothing can flake. They were not chosen: for planets drawn at random 3 spreads leave each count a
// 0.3 % chance to fail, and a spread at a least distance is more even than that (its counts vary less
// than the binomial's; on these maps every sum is within half a spread). A spread that measured the
// distance flat is fuller along the edges, where a planet has neighbours on one side only: its seam sum
// here is 3.9 spreads high.
TEST_F(TorusTest, FillsTheBandsAtTheSeamAsTheMiddle) {
    struct Case {
        Wrap rect;
        int32_t stars;
        int32_t seeds;
    };
    const std::vector<Case> cases = {
        {GameRect, 500, 24},
        {GameRect, 300, 6},
        {GameRect, 100, 6},
        {{true, 600, 1200, 3400, 2800}, 400, 6},
    };
    // The bands as x from..to and y from..to, the high ends excluded, and the seam, all within a band.
    enum Region { Left, Right, Bottom, Top, MiddleColumn, MiddleRow, Seam, Regions };
    const char* names[Regions] = {"left", "right", "bottom", "top", "middle column", "middle row", "seam"};
    double total[Regions] = {}, expected[Regions] = {}, variance[Regions] = {};
    for (const Case& c : cases) {
        const Wrap& r = c.rect;
        const int32_t width = r.x2 - r.x1, height = r.y2 - r.y1;
        const int32_t midX = r.x1 + width / 2 - ScreenWidth / 2, midY = r.y1 + height / 2 - ScreenHeight / 2;
        const int32_t band[Seam][4] = {
            {r.x1, r.x1 + ScreenWidth, r.y1, r.y2},  {r.x2 - ScreenWidth, r.x2, r.y1, r.y2},
            {r.x1, r.x2, r.y1, r.y1 + ScreenHeight}, {r.x1, r.x2, r.y2 - ScreenHeight, r.y2},
            {midX, midX + ScreenWidth, r.y1, r.y2},  {r.x1, r.x2, midY, midY + ScreenHeight},
        };
        const double area = static_cast<double>(width) * height;
        double share[Regions];
        for (int32_t b = 0; b < Seam; ++b)
            share[b] = static_cast<double>(band[b][1] - band[b][0]) * (band[b][3] - band[b][2]) / area;
        share[Seam] = 1 - static_cast<double>(width - 2 * ScreenWidth) * (height - 2 * ScreenHeight) / area;
        for (int32_t seed = 1; seed <= c.seeds; ++seed) {
            const std::vector<TorusPoint> at =
                Spread(r, c.stars, DefaultTorusDistance(r, c.stars), static_cast<uint64_t>(seed));
            int32_t count[Regions] = {};
            for (const TorusPoint& q : at) {
                bool seam = false;
                for (int32_t b = 0; b < Seam; ++b) {
                    const bool in =
                        q.x >= band[b][0] && q.x < band[b][1] && q.y >= band[b][2] && q.y < band[b][3];
                    count[b] += in;
                    seam = seam || (in && b < MiddleColumn);
                }
                count[Seam] += seam;
            }
            for (int32_t b = 0; b < Regions; ++b) {
                const double mean = c.stars * share[b],
                             spread = std::sqrt(c.stars * share[b] * (1 - share[b]));
                EXPECT_LE(std::abs(count[b] - mean), 3 * spread)
                    << names[b] << " of " << Name(r) << ", " << c.stars << " stars, seed " << seed << ": "
                    << count[b] << " planets, " << mean << " expected";
                total[b] += count[b];
                expected[b] += mean;
                variance[b] += spread * spread;
            }
        }
    }
    for (int32_t b = 0; b < Regions; ++b)
        EXPECT_LE(std::abs(total[b] - expected[b]), 3 * std::sqrt(variance[b]))
            << names[b] << ": " << total[b] << " planets on all maps, " << expected[b] << " expected";
}

// Every editor shape, folded into a small rectangle: every planet inside, the planets outside counted,
// and a fold onto another planet found where there is one (the caller takes it for a failed try).
TEST_F(TorusTest, FoldsEveryShapeIntoASmallRectangle) {
    const Wrap small = {true, 500, 500, 1100, 1100};
    int32_t folds = 0, doubledMaps = 0;
    for (const ShapeRow& shape : AllShapes()) {
        if (shape.source != ShapeSource::Values) continue;
        SCOPED_TRACE(shape.name);
        for (uint64_t seed = 1; seed <= 2; ++seed) {
            CurrentMap().StarCount = 300;
            SetRunSeed(seed);
            GenerateShapeMap(shape, ShapeValuesOf(ShapeAtStart(shape)));
            std::vector<TorusPoint> at;
            int32_t outside = 0;
            for (int32_t k = 1; k <= PlanetCount; ++k) {
                const Planet& p = CurrentMap().PlanetTable[k];
                if (IsAbsent(p)) continue;
                at.push_back({p.x, p.y});
                outside += p.x < small.x1 || p.x >= small.x2 || p.y < small.y1 || p.y >= small.y2;
            }
            const std::vector<TorusPoint> before = at;
            const TorusFold fold = FoldIntoRectangle(small, at.data(), static_cast<int32_t>(at.size()));
            ASSERT_EQ(fold.why, TorusRefusal::None);
            EXPECT_EQ(fold.folded, outside);
            std::set<std::pair<int32_t, int32_t>> seen;
            int32_t doubled = 0;
            for (size_t i = 0; i < at.size(); ++i) {
                const TorusPoint p = at[i];
                ASSERT_TRUE(p.x >= small.x1 && p.x < small.x2 && p.y >= small.y1 && p.y < small.y2);
                // Folded the way round: the same place on the torus.
                EXPECT_EQ((p.x - before[i].x) % 600, 0);
                EXPECT_EQ((p.y - before[i].y) % 600, 0);
                doubled += !seen.insert({p.x, p.y}).second;
            }
            EXPECT_EQ(fold.doubled, doubled);
            if (doubled > 0) {
                ++doubledMaps;
                ASSERT_LT(fold.first, fold.second);
                EXPECT_TRUE(at[fold.first].x == at[fold.second].x && at[fold.first].y == at[fold.second].y);
            } else {
                EXPECT_EQ(fold.first, -1);
            }
            ++folds;
        }
    }
    EXPECT_EQ(folds, 2 * MenuShapeCount());
    // The raster folds onto itself, a few shapes meet by chance, most do not.
    EXPECT_GT(doubledMaps, 0);
    EXPECT_LT(doubledMaps, folds);

    // x1 + ((x - x1) floor-mod width) on both sides, and a point inside stays.
    std::vector<TorusPoint> at = {{499, 1100}, {-101, 1700}, {1099, 500}, {2300, -700}};
    const TorusFold fold = FoldIntoRectangle(small, at.data(), 4);
    EXPECT_EQ(fold.folded, 3);
    EXPECT_TRUE(at[0].x == 1099 && at[0].y == 500);
    EXPECT_TRUE(at[1].x == 1099 && at[1].y == 500);
    EXPECT_TRUE(at[2].x == 1099 && at[2].y == 500);
    EXPECT_TRUE(at[3].x == 500 && at[3].y == 500);
    EXPECT_EQ(fold.doubled, 2);
    EXPECT_EQ(fold.first, 0);
    EXPECT_EQ(fold.second, 1);
}

// A folded shape of fewer stars keeps inside while its sums come within the carriers' reach; one of 500
// stars cannot make the game's sums inside so small a rectangle, and is refused.
TEST_F(TorusTest, BringsAFoldedShapesSumsInsideOrRefuses) {
    const Wrap rect = {true, 500, 500, 1100, 1100};
    const ShapeRow* spiral = ShapeNamed("spiral");
    ASSERT_NE(spiral, nullptr);
    for (int32_t stars : {300, 500}) {
        CurrentMap().StarCount = static_cast<int16_t>(stars);
        SetRunSeed(4);
        GenerateShapeMap(*spiral, ShapeValuesOf(ShapeAtStart(*spiral)));
        std::vector<TorusPoint> at;
        for (int32_t k = 1; k <= PlanetCount; ++k)
            if (!IsAbsent(CurrentMap().PlanetTable[k]))
                at.push_back({CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y});
        ASSERT_EQ(at.size(), static_cast<size_t>(stars));
        const TorusFold fold = FoldIntoRectangle(rect, at.data(), stars);
        ASSERT_EQ(fold.doubled, 0);
        const std::vector<TorusSums> ranges = CarriedSums(PlanetCount - stars);
        const TorusSumsDone done =
            BringSumsInside(rect, 1, ranges.data(), static_cast<int32_t>(ranges.size()), at.data(), stars);
        if (stars == 500) {
            EXPECT_EQ(done.why, TorusRefusal::OutOfReach);
            continue;
        }
        ASSERT_EQ(done.why, TorusRefusal::None);
        ExpectKept(rect, at, 1);
        const TorusPoint s = Sums(at);
        const TorusSums& r = ranges[static_cast<size_t>(done.range)];
        EXPECT_TRUE(s.x >= r.xLow && s.x <= r.xHigh && s.y >= r.yLow && s.y <= r.yHigh);
    }
}

// The shape's generator stores entries 1..StarCount as every shape stores them, and nothing where the
// distance cannot be kept.
TEST_F(TorusTest, GeneratesEntriesOneToTheStarCount) {
    CurrentMap().StarCount = 200;
    double density = 0;
    const TorusSpread spread = GenerateTorus(GameRect, DefaultTorusDistance(GameRect, 200), density);
    EXPECT_EQ(spread.why, TorusRefusal::None);
    EXPECT_EQ(spread.placed, 200);
    ExpectPlaced(200);
    ExpectDistinct(1, 200);
    EXPECT_DOUBLE_EQ(density, 0.4);
    ASSERT_EQ(ProgressCalls().size(), 200u);
    EXPECT_EQ(ProgressCalls().back(), 200);

    MarkTableUnwritten();
    ProgressCalls().clear();
    const TorusSpread crowded = GenerateTorus({true, 1000, 1000, 1100, 1100}, 60, density);
    EXPECT_EQ(crowded.why, TorusRefusal::NoRoom);
    EXPECT_EQ(crowded.placed, 2);
    EXPECT_EQ(density, 0);
    ExpectPlaced(0);
    EXPECT_TRUE(ProgressCalls().empty());
}

} // namespace
