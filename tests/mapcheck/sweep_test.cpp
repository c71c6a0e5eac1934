// The event-driven ship-screen sweep held against the literal one on generated maps of every kind:
// the library's result and progress calls, the program's whole output, and the count of every window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "mapcheck/mapcheck_run.h"
#include "mapcheck/sweep_maps.h"

namespace {

// The maps of each kind are taken in shards, so that the tests run side by side. The literal sweep
// spends some 30 ms on a map that fills the field: fewer of those.
constexpr uint32_t Shards = 4;
uint32_t SeedsOf(MapKind kind) {
    switch (kind) {
    case MapKind::UniformClassic:
    case MapKind::Duplicates:
    case MapKind::Strips:
    case MapKind::FewColumns:
    case MapKind::Narrow:
    case MapKind::Outside:
        return 300;
    default:
        return 120;
    }
}

std::string ShardTestName(const ::testing::TestParamInfo<std::tuple<int, uint32_t>>& info) {
    std::string name = KindName(static_cast<MapKind>(std::get<0>(info.param)));
    std::replace(name.begin(), name.end(), '-', '_');
    return name + "_" + std::to_string(std::get<1>(info.param));
}

class SweepAgainstLiteral : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

TEST_P(SweepAgainstLiteral, SameResultAndProgressCalls) {
    const MapKind kind = static_cast<MapKind>(std::get<0>(GetParam()));
    const uint32_t shard = std::get<1>(GetParam());
    for (uint32_t seed = shard * SeedsOf(kind) / Shards; seed < (shard + 1) * SeedsOf(kind) / Shards; ++seed)
        ASSERT_EQ(CompareSweeps(MakeMap(kind, seed)), "") << KindName(kind) << " seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SweepAgainstLiteral,
                         ::testing::Combine(::testing::Range(0, MapKinds), ::testing::Range(0u, Shards)),
                         ShardTestName);

// The kinds built around the limit of 50 give both verdicts among the maps the tests take.
TEST(SweepMaps, KindsAtTheLimitGiveBothVerdicts) {
    for (MapKind kind :
         {MapKind::Crowd, MapKind::Ties, MapKind::Lattice, MapKind::Strips, MapKind::Duplicates}) {
        int32_t crowded = 0, stable = 0;
        for (uint32_t seed = 0; seed < SeedsOf(kind); ++seed) {
            std::vector<MapPoint> byX = MakeMap(kind, seed);
            std::sort(byX.begin(), byX.end(), CompareXY);
            const SweepResult r =
                SweepShipScreens(byX.data(), MapRecords, ExtentOf(byX.data(), MapRecords), nullptr, nullptr);
            ++(r.crowded ? crowded : stable);
        }
        EXPECT_GT(crowded, SeedsOf(kind) / 10) << KindName(kind);
        EXPECT_GT(stable, SeedsOf(kind) / 10) << KindName(kind);
    }
}

std::vector<int32_t> ProgressColumns(std::vector<MapPoint> points, SweepResult& r) {
    std::sort(points.begin(), points.end(), CompareXY);
    std::vector<int32_t> columns;
    r = SweepShipScreens(
        points.data(), static_cast<int32_t>(points.size()),
        ExtentOf(points.data(), static_cast<int32_t>(points.size())),
        [](int32_t x0, void* c) { static_cast<std::vector<int32_t>*>(c)->push_back(x0); }, &columns);
    return columns;
}

TEST(Sweep, TheWholeSixteenBitRange) {
    // Too wide for the literal sweep: two stacks at the far corners of the range. The stack at the
    // greatest x lies in no window; the other is taken by the first window.
    std::vector<MapPoint> points(25, MapPoint{-32768, -32768});
    points.resize(50, MapPoint{32767, 32767});
    SweepResult r;
    std::vector<int32_t> columns = ProgressColumns(points, r);
    EXPECT_EQ(Describe(r), "stable 0 at 0,0, best 25 at -32768,-32768");
    ASSERT_EQ(columns.size(), 653u); // -32700, -32600, .., 32400 and the last column 32436
    EXPECT_EQ(columns.front(), -32700);
    EXPECT_EQ(columns[651], 32400);
    EXPECT_EQ(columns.back(), 32767 - ScreenWidth - 1);

    // The same with 51 in the first stack: the first column crowds, and it names no progress column.
    points.assign(51, MapPoint{-32768, -32768});
    points.resize(60, MapPoint{32767, 32767});
    columns = ProgressColumns(points, r);
    EXPECT_TRUE(r.crowded);
    EXPECT_EQ(r.count, 51);
    EXPECT_EQ(r.x0, -32768);
    EXPECT_EQ(r.y0, -32768);
    EXPECT_TRUE(columns.empty());

    // One position at the greatest coordinates: the single window at the corner holds it.
    points.assign(7, MapPoint{32767, 32767});
    columns = ProgressColumns(points, r);
    EXPECT_EQ(Describe(r), "stable 0 at 0,0, best 7 at 32767,32767");
    EXPECT_EQ(columns, std::vector<int32_t>{32767});
    EXPECT_EQ(CompareSweeps(points), "");
}

// A box around the positions in place of their extent names other window origins: the sweep takes the
// same windows as the literal one, from the box's least corner to its greatest less a window.
TEST(Sweep, ABoxAroundThePositions) {
    std::mt19937 random(11);
    auto between = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    for (int kind = 0; kind < MapKinds; ++kind) {
        for (uint32_t seed = 0; seed < 12; ++seed) {
            std::vector<MapPoint> points = MakeMap(static_cast<MapKind>(kind), seed);
            std::sort(points.begin(), points.end(), CompareXY);
            const MapExtent e = ExtentOf(points.data(), MapRecords);
            const MapExtent box{e.minX - between(0, 700), e.maxX + between(0, 900), e.minY - between(0, 700),
                                e.maxY + between(0, 900)};
            std::vector<int32_t> fastColumns, literalColumns;
            auto record = [](int32_t x0, void* c) { static_cast<std::vector<int32_t>*>(c)->push_back(x0); };
            const SweepResult fast = SweepShipScreens(points.data(), MapRecords, box, record, &fastColumns);
            const SweepResult literal =
                LiteralSweepShipScreens(points.data(), MapRecords, box, record, &literalColumns);
            ASSERT_EQ(Describe(fast), Describe(literal))
                << KindName(static_cast<MapKind>(kind)) << " " << seed;
            ASSERT_EQ(fastColumns, literalColumns) << KindName(static_cast<MapKind>(kind)) << " " << seed;
        }
    }
}

// The whole output of the program, taken literally: the range test, the progress line, the verdict.
std::string LiteralProgramText(std::vector<MapPoint> points) {
    std::vector<MapPoint> byY = points;
    std::sort(points.begin(), points.end(), CompareXY);
    std::sort(byY.begin(), byY.end(), CompareYX);
    const MapExtent e{points.front().x, points.back().x, byY.front().y, byY.back().y};
    if (e.minX < 0 || e.maxX >= FieldSize || e.minY < 0 || e.maxY >= FieldSize)
        return "map bigger than 4000 - cannot check\n";
    std::string text;
    char line[128];
    std::snprintf(line, sizeof line, "Testing X=%4d;  Max X=%4d", e.minX + 165, LastColumn(e) + 165);
    text = line + std::string(13, '\b');
    const SweepResult r = LiteralSweepShipScreens(
        points.data(), MapRecords, e,
        [](int32_t x0, void* t) {
            char number[16];
            std::snprintf(number, sizeof number, "\b\b\b\b%4d", x0 + 165);
            *static_cast<std::string*>(t) += number;
        },
        &text);
    if (r.crowded) {
        std::snprintf(line, sizeof line,
                      "\b\b\b\b%4d\n\nFound %d planets in ship screen centered at x=%d y=%d !\n", r.x0 + 165,
                      r.count, r.x0 + 165, r.y0 + 145);
        return text + line + "Sorry, this map won't work!\n";
    }
    text += "\n\nThe map is stable!\n";
    if (r.best == 0) return text + "no ship screen window held a planet\n";
    std::snprintf(line, sizeof line, "tightest area was %d planets in rectangle centered at %d %d\n", r.best,
                  r.bestX + 165, r.bestY + 145);
    return text + line;
}

class MapcheckAgainstLiteral : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kosmiq-sweep-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The program's output on the positions, and the literal one.
    void Expect(const std::vector<MapPoint>& points, const std::string& what) {
        std::string bytes;
        for (const MapPoint& p : points) {
            for (int32_t word : {int32_t{p.x}, int32_t{p.y}, int32_t{1}}) {
                bytes += static_cast<char>(word & 0xFF);
                bytes += static_cast<char>((word >> 8) & 0xFF);
            }
        }
        const std::string path = dir_ + "/map.dat";
        std::ofstream(path, std::ios::binary) << bytes;
        const RunResult r = RunMapcheck(" " + path);
        EXPECT_EQ(r.out, LiteralProgramText(points)) << what;
        EXPECT_EQ(r.code, 0) << what;
    }
    std::string dir_;
};

TEST_F(MapcheckAgainstLiteral, WholeOutputOnEveryKind) {
    for (int kind = 0; kind < MapKinds; ++kind) {
        for (uint32_t seed = 0; seed < 8; ++seed) {
            Expect(MakeMap(static_cast<MapKind>(kind), seed),
                   std::string(KindName(static_cast<MapKind>(kind))) + " seed " + std::to_string(seed));
        }
    }
    // The extremes of the range are refused like any coordinate outside the field.
    for (MapPoint far :
         {MapPoint{-32768, 10}, MapPoint{32767, 10}, MapPoint{10, -32768}, MapPoint{10, 32767}}) {
        std::vector<MapPoint> points = MakeMap(MapKind::UniformClassic, 1);
        points[321] = far;
        Expect(points, "far " + std::to_string(far.x) + "," + std::to_string(far.y));
    }
}

// The counts of a grid of window origins, against counting each window one planet at a time.
TEST(CountEveryWindow, AgainstCountingEachWindow) {
    struct Case {
        MapKind kind;
        uint32_t seed;
        int32_t originX, originY, columns, rows;
    } cases[] = {
        {MapKind::Crowd, 3, 0, 0, 1, 1},
        {MapKind::Crowd, 5, -400, -300, 90, 70},        // before the field
        {MapKind::FieldEdges, 2, 3660, 3700, 350, 310}, // the top edges and beyond
        {MapKind::Duplicates, 4, 1000, 2000, 400, 3},
        {MapKind::Duplicates, 9, 1500, 1000, 2, 400},
        {MapKind::Lattice, 1, 310, 280, 200, 150},
        {MapKind::Ties, 6, 0, 0, 160, 120},
        {MapKind::Outside, 3, 32767 - 500, 32767 - 400, 180, 130}, // where the range ends
        {MapKind::Outside, 4, -32768, -32768, 150, 120},
        {MapKind::Outside, 5, 3900, 3600, 120, 100}, // the parked column at x = 4000
    };
    for (const Case& c : cases) {
        const std::vector<MapPoint> points = MakeMap(c.kind, c.seed);
        const size_t cells = static_cast<size_t>(c.columns) * static_cast<size_t>(c.rows);
        std::vector<int32_t> fast(cells, -1), literal(cells, -2);
        CountEveryWindow(points.data(), MapRecords, c.originX, c.originY, c.columns, c.rows, fast.data());
        LiteralCountEveryWindow(points.data(), MapRecords, c.originX, c.originY, c.columns, c.rows,
                                literal.data());
        EXPECT_EQ(fast, literal) << KindName(c.kind) << " seed " << c.seed << " origin " << c.originX << ","
                                 << c.originY;
    }
    // An empty grid writes nothing.
    std::vector<MapPoint> points = MakeMap(MapKind::UniformField, 1);
    int32_t untouched = -7;
    CountEveryWindow(points.data(), MapRecords, 0, 0, 0, 5, &untouched);
    CountEveryWindow(points.data(), MapRecords, 0, 0, 5, 0, &untouched);
    EXPECT_EQ(untouched, -7);
}

// Over every window origin of the sweep, the counts give the sweep's verdict: the first window above
// 50 in the sweep's order (columns, then rows), or the first of the fullest ones.
TEST(CountEveryWindow, TheWholeSweepAgreesWithTheSweep) {
    struct Case {
        MapKind kind;
        uint32_t seed;
    } cases[] = {{MapKind::UniformField, 0}, {MapKind::UniformField, 1}, {MapKind::Ties, 2},
                 {MapKind::Crowd, 7},        {MapKind::Lattice, 3},      {MapKind::Outside, 2}};
    for (const Case& c : cases) {
        std::vector<MapPoint> byX = MakeMap(c.kind, c.seed);
        std::sort(byX.begin(), byX.end(), CompareXY);
        const MapExtent e = ExtentOf(byX.data(), MapRecords);
        const int32_t columns = LastColumn(e) - e.minX + 1, rows = LastRow(e) - e.minY + 1;
        std::vector<int32_t> counts(static_cast<size_t>(columns) * static_cast<size_t>(rows));
        CountEveryWindow(byX.data(), MapRecords, e.minX, e.minY, columns, rows, counts.data());
        SweepResult fromCounts{false, 0, 0, 0, 0, 0, 0};
        for (int32_t col = 0; col < columns && !fromCounts.crowded; ++col) {
            for (int32_t row = 0; row < rows; ++row) {
                const int32_t count = counts[static_cast<size_t>(row) * static_cast<size_t>(columns) + col];
                if (count > MaxPerScreen) {
                    fromCounts = {true,
                                  count,
                                  e.minX + col,
                                  e.minY + row,
                                  fromCounts.best,
                                  fromCounts.bestX,
                                  fromCounts.bestY};
                    break;
                }
                if (count > fromCounts.best) {
                    fromCounts.best = count;
                    fromCounts.bestX = e.minX + col;
                    fromCounts.bestY = e.minY + row;
                }
            }
        }
        const SweepResult r = SweepShipScreens(byX.data(), MapRecords, e, nullptr, nullptr);
        EXPECT_EQ(Describe(r), Describe(fromCounts)) << KindName(c.kind) << " seed " << c.seed;
    }
}

} // namespace
