// How fair the homeworld search is: for each shape at its defaults with 500 stars and the seeds 1..5
// (made as kosmiq-map generate makes them), the region spread and the 162 ly spread of the homeworlds
// that kosmiq-map homeworlds places at its defaults (every core), against the least region spread the
// shared planets allow and the master program's fairest circle; with how many equally fair placements
// the seed chose among and the wall time of each search. 11 players over the 19 shapes, then 4 players
// over 8 of them. As Markdown tables.
//
//   homeworlds_fairness [--effort E] [--longest E2] [--jobs N] [--players N] [--shapes 1,9,...]
//
// --longest also runs every map at effort E2 and gives its spreads beside ours, and on how many maps
// ours is within 2 of it: the aim is the region spread at its least on nearly all maps and the 162 ly
// spread within 2 of the longest search's. --players and --shapes make one table of those.
#include "planets/map_context.h"
#include "rules/homeworlds.h"
#include "rules/map_recipe.h"
#include "rules/stable_search.h"
#include "screen/editor_state.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t Seeds = 5;
constexpr int32_t Stars = 500;

struct Map {
    Site sites[MaxSites];
    int32_t count;
};

struct Outcome {
    int32_t region, reach, least; // ours: the spreads, and the least region spread they could have
    int32_t equallyFair;
    double seconds;
    bool circle;
    int32_t circleRegion, circleReach;
    int32_t longestRegion, longestReach; // the longest search's, when run
};

struct Run {
    int32_t effort, longest, jobs;
};

Outcome Measure(const Map& m, int32_t players, uint64_t seed, const Run& run) {
    const Wrap wrap{false, 0, 0, 0, 0};
    const int64_t least2 = SquaredThreshold(DefaultMinDistance(m.sites, m.count, players));
    SearchRequest request{m.sites, m.count, players, least2, wrap, seed};
    request.effort = run.effort;
    request.jobs = run.jobs;
    const auto begin = std::chrono::steady_clock::now();
    const SearchResult ours = SearchHomeworlds(request);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const FairestCircle circle = FindFairestCircle(m.sites, m.count, players, wrap, ours.placement.least2);
    Outcome o{ours.placement.regionSpread,
              ours.placement.reachSpread,
              ours.placement.leastRegionSpread,
              ours.equallyFair,
              seconds,
              circle.found,
              circle.found ? circle.placement.regionSpread : 0,
              circle.found ? circle.placement.reachSpread : 0,
              -1,
              -1};
    if (run.longest > 0) {
        request.effort = run.longest;
        const SearchResult longest = SearchHomeworlds(request);
        o.longestRegion = longest.placement.regionSpread;
        o.longestReach = longest.placement.reachSpread;
    }
    return o;
}

// The five seeds' values of one column, in order.
template <typename Value> std::string Cells(const Outcome* o, const Value& value) {
    std::string text;
    for (int32_t k = 0; k < Seeds; ++k)
        text += (k == 0 ? "" : " ") + value(o[k]);
    return text;
}

std::string Region(int32_t region, int32_t least) {
    return std::to_string(region) + (region > least ? "*" : "");
}

// What the table's maps share, for the lines under it.
struct Totals {
    int32_t maps = 0, atLeast = 0, nearLongest = 0, circles = 0;
    double slowest = 0, seconds = 0, region = 0, reach = 0, circleRegion = 0, circleReach = 0;
    std::vector<int32_t> equallyFair;

    void Add(const Outcome& o, const Run& run) {
        ++maps;
        atLeast += o.region == o.least ? 1 : 0;
        nearLongest += run.longest > 0 && o.region <= o.longestRegion &&
                               (o.region < o.longestRegion || o.reach <= o.longestReach + 2)
                           ? 1
                           : 0;
        slowest = std::max(slowest, o.seconds);
        seconds += o.seconds;
        region += o.region;
        reach += o.reach;
        equallyFair.push_back(o.equallyFair);
        if (!o.circle) return;
        ++circles;
        circleRegion += o.circleRegion;
        circleReach += o.circleReach;
    }
};

void PrintTotals(Totals& t, const Run& run) {
    std::printf(
        "\nRegion spread at its least on %d of %d maps; means: region spread %.2f, 162 ly spread %.2f; "
        "the fairest circle's (on the %d maps where one keeps the distance) %.2f and %.2f.\n",
        t.atLeast, t.maps, t.region / t.maps, t.reach / t.maps, t.circles,
        t.circles > 0 ? t.circleRegion / t.circles : 0, t.circles > 0 ? t.circleReach / t.circles : 0);
    if (run.longest > 0)
        std::printf("At no wider region spread than the longest search's (effort %d), and at the same one "
                    "with a 162 ly spread within 2 of it, on %d of %d maps.\n",
                    run.longest, t.nearLongest, t.maps);
    std::sort(t.equallyFair.begin(), t.equallyFair.end());
    const int32_t few = static_cast<int32_t>(std::count_if(t.equallyFair.begin(), t.equallyFair.end(),
                                                           [](int32_t n) { return n < GuessableBelow; }));
    std::printf("Equally fair placements: least %d, median %d, greatest %d; fewer than %d (guessable) on %d "
                "of %d maps.\n",
                t.equallyFair.front(), t.equallyFair[t.equallyFair.size() / 2], t.equallyFair.back(),
                GuessableBelow, few, t.maps);
    std::printf("Seconds a search: mean %.2f, slowest %.2f.\n", t.seconds / t.maps, t.slowest);
}

// One table: the shapes given, each over the seeds.
void Table(const std::vector<int32_t>& shapes, int32_t players, const Run& run) {
    MapContext map; // where the maps are made, one after the other
    SetCurrentMap(&map);
    std::printf("\n%d players, effort %d, %d threads\n\n", players, run.effort, run.jobs);
    std::printf("| shape | region spread, ours | 162 ly spread, ours |%s region spread, "
                "fairest circle | 162 ly spread, fairest circle | equally fair placements | seconds |\n",
                run.longest > 0 ? " region spread, longest search | 162 ly spread, longest search |" : "");
    std::printf("|---|---|---|%s---|---|---|---|\n", run.longest > 0 ? "---|---|" : "");
    Totals totals;
    for (int32_t type : shapes) {
        Outcome o[Seeds];
        double mean = 0;
        for (int32_t seed = 1; seed <= Seeds; ++seed) {
            MakeMap(ShapeAtDefaults(type), Stars, static_cast<uint64_t>(seed));
            Map m{};
            m.count = PlanetsInUse(Wrap{false, 0, 0, 0, 0}, m.sites);
            o[seed - 1] = Measure(m, players, static_cast<uint64_t>(seed), run);
            totals.Add(o[seed - 1], run);
            mean += o[seed - 1].seconds / Seeds;
        }
        std::string longest;
        if (run.longest > 0)
            longest = " " + Cells(o, [](const Outcome& x) { return Region(x.longestRegion, x.least); }) +
                      " | " + Cells(o, [](const Outcome& x) { return std::to_string(x.longestReach); }) +
                      " |";
        auto circle = [](bool found, int32_t value) {
            return found ? std::to_string(value) : std::string("-");
        };
        std::printf("| %d %s | %s | %s |%s %s | %s | %s | %.2f |\n", type, ShapeOfType(type)->name,
                    Cells(o, [](const Outcome& x) { return Region(x.region, x.least); }).c_str(),
                    Cells(o, [](const Outcome& x) { return std::to_string(x.reach); }).c_str(),
                    longest.c_str(),
                    Cells(o, [&](const Outcome& x) { return circle(x.circle, x.circleRegion); }).c_str(),
                    Cells(o, [&](const Outcome& x) { return circle(x.circle, x.circleReach); }).c_str(),
                    Cells(o, [](const Outcome& x) { return std::to_string(x.equallyFair); }).c_str(), mean);
        std::fflush(stdout);
    }
    PrintTotals(totals, run);
}

// "1,9,17": the shape numbers.
std::vector<int32_t> ShapeList(const char* text) {
    std::vector<int32_t> shapes;
    for (const char* p = text; *p != '\0';) {
        shapes.push_back(std::atoi(p));
        while (*p != '\0' && *p != ',')
            ++p;
        if (*p == ',') ++p;
    }
    return shapes;
}

} // namespace

int main(int argc, char** argv) {
    Run run{DefaultEffort, 0, ProcessorsToRunOn()};
    int32_t players = 0;
    std::vector<int32_t> shapes;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--effort") == 0)
            run.effort = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--longest") == 0)
            run.longest = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--jobs") == 0)
            run.jobs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--players") == 0)
            players = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--shapes") == 0)
            shapes = ShapeList(argv[i + 1]);
    }
    if (players > 0 || !shapes.empty()) {
        if (shapes.empty())
            for (int32_t type = 1; type <= 19; ++type)
                shapes.push_back(type);
        Table(shapes, players > 0 ? players : MaxPlayers, run);
        return 0;
    }
    std::vector<int32_t> all;
    for (int32_t type = 1; type <= 19; ++type)
        all.push_back(type);
    Table(all, MaxPlayers, run);
    // Four players on shapes of every kind: even, crowded towards the middle, arms, knots.
    Table({1, 3, 4, 6, 9, 13, 16, 17}, 4, run);
    std::printf("\n* region spread above the least the shared planets allow (0 where the planets in regions "
                "divide evenly among the players, else 1).\n");
    return 0;
}
