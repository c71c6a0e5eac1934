// How fair the homeworld search is: for each shape at its defaults with 500 stars and the seeds 1..5
// (made as kosmiq-map generate makes them), the region spread and the 162 ly spread of the homeworlds
// that kosmiq-map homeworlds places at its defaults (every core), against the least region spread the
// shared planets allow and the master program's fairest circle; with the wall time of each search.
// 11 players over the 19 shapes, then 4 players over 8 of them. As Markdown tables.
//
//   homeworlds_fairness [--effort E] [--longest E2] [--jobs N]
//
// --longest also runs every map at effort E2 and gives its 162 ly spread beside ours, and on how many
// maps ours is within 2 of it: the aim is the region spread at its least on nearly all maps and the
// 162 ly spread within 2 of the longest search's.
#include "planets/map_context.h"
#include "rules/homeworlds.h"
#include "rules/map_recipe.h"
#include "rules/stable_search.h"
#include "screen/editor_state.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// One table: the shapes given, each over the seeds.
void Table(const std::vector<int32_t>& shapes, int32_t players, const Run& run) {
    MapContext map; // where the maps are made, one after the other
    SetCurrentMap(&map);
    std::printf("\n%d players, effort %d, %d threads\n\n", players, run.effort, run.jobs);
    std::printf("| shape | region spread, ours | 162 ly spread, ours |%s region spread, "
                "fairest circle | 162 ly spread, fairest circle | equally fair placements | seconds |\n",
                run.longest > 0 ? " region spread, longest search | 162 ly spread, longest search |" : "");
    std::printf("|---|---|---|%s---|---|---|---|\n", run.longest > 0 ? "---|---|" : "");
    int32_t maps = 0, atLeast = 0, nearLongest = 0, circles = 0;
    double slowest = 0, total = 0, region = 0, reach = 0, circleRegion = 0, circleReach = 0;
    for (int32_t type : shapes) {
        Outcome o[Seeds];
        for (int32_t seed = 1; seed <= Seeds; ++seed) {
            MakeMap(ShapeAtDefaults(type), Stars, static_cast<uint64_t>(seed));
            Map m{};
            m.count = PlanetsInUse(Wrap{false, 0, 0, 0, 0}, m.sites);
            o[seed - 1] = Measure(m, players, static_cast<uint64_t>(seed), run);
        }
        std::string ours, reaches, longestRegions, longest, circleRegions, circleReaches, fair, seconds;
        char text[64];
        for (int32_t k = 0; k < Seeds; ++k) {
            const char* sep = k == 0 ? "" : " ";
            std::snprintf(text, sizeof text, "%s%d%s", sep, o[k].region, o[k].region > o[k].least ? "*" : "");
            ours += text;
            std::snprintf(text, sizeof text, "%s%d", sep, o[k].reach);
            reaches += text;
            std::snprintf(text, sizeof text, "%s%d%s", sep, o[k].longestRegion,
                          o[k].longestRegion > o[k].least ? "*" : "");
            longestRegions += text;
            std::snprintf(text, sizeof text, "%s%d", sep, o[k].longestReach);
            longest += text;
            std::snprintf(text, sizeof text, "%s%s", sep,
                          o[k].circle ? std::to_string(o[k].circleRegion).c_str() : "-");
            circleRegions += text;
            std::snprintf(text, sizeof text, "%s%s", sep,
                          o[k].circle ? std::to_string(o[k].circleReach).c_str() : "-");
            circleReaches += text;
            std::snprintf(text, sizeof text, "%s%d", sep, o[k].equallyFair);
            fair += text;
            ++maps;
            atLeast += o[k].region == o[k].least ? 1 : 0;
            nearLongest +=
                run.longest > 0 && o[k].reach <= o[k].longestReach + 2 && o[k].region <= o[k].longestRegion
                    ? 1
                    : 0;
            slowest = std::max(slowest, o[k].seconds);
            total += o[k].seconds;
            region += o[k].region;
            reach += o[k].reach;
            if (o[k].circle) {
                ++circles;
                circleRegion += o[k].circleRegion;
                circleReach += o[k].circleReach;
            }
        }
        double mean = 0;
        for (const Outcome& x : o)
            mean += x.seconds / Seeds;
        const std::string longestColumns =
            run.longest > 0 ? " " + longestRegions + " | " + longest + " |" : "";
        std::printf("| %d %s | %s | %s |%s %s | %s | %s | %.2f |\n", type, ShapeOfType(type)->name,
                    ours.c_str(), reaches.c_str(), longestColumns.c_str(), circleRegions.c_str(),
                    circleReaches.c_str(), fair.c_str(), mean);
        std::fflush(stdout);
    }
    std::printf("\nRegion spread at its least on %d of %d maps; means: region spread %.2f, 162 ly spread "
                "%.2f; the fairest circle's (on the %d maps where one keeps the distance) %.2f and %.2f.\n",
                atLeast, maps, region / maps, reach / maps, circles, circles > 0 ? circleRegion / circles : 0,
                circles > 0 ? circleReach / circles : 0);
    if (run.longest > 0)
        std::printf(
            "162 ly spread within 2 of the longest search (effort %d), at no wider region spread, on %d "
            "of %d maps.\n",
            run.longest, nearLongest, maps);
    std::printf("Seconds a search: mean %.2f, slowest %.2f.\n", total / maps, slowest);
}

} // namespace

int main(int argc, char** argv) {
    Run run{DefaultEffort, 0, ProcessorsToRunOn()};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--effort") == 0)
            run.effort = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--longest") == 0)
            run.longest = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--jobs") == 0)
            run.jobs = std::atoi(argv[i + 1]);
    }
    std::vector<int32_t> all;
    for (int32_t type = 1; type <= 19; ++type)
        all.push_back(type);
    Table(all, 11, run);
    // Four players on shapes of every kind: even, crowded towards the middle, arms, knots.
    Table({1, 3, 4, 6, 9, 13, 16, 17}, 4, run);
    std::printf("\n* region spread above the least the shared planets allow (0 where the planets in regions "
                "divide evenly among the players, else 1).\n");
    return 0;
}
