// How fair the homeworld search is against the master program's fairest circle: for each of the 19
// shapes at its defaults with 500 stars and the seeds 1..5 (made as kosmiq-map generate makes them),
// the least distance between two homeworlds and the region spread of 11 homeworlds, ours and the
// fairest circle's, as a Markdown table (means over the seeds; the circle's over the seeds where some
// circle keeps the distance). The searches run on all cores; the maps are made first.
#include "batch/generate.h"
#include "batch/homeworlds.h"
#include "planets/map_context.h"
#include "screen/editor_state.h"

#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int32_t Shapes = 19;
constexpr int32_t Seeds = 5;
constexpr int32_t Stars = 500;
constexpr int32_t Players = 11;

struct Map {
    Site sites[MaxSites];
    int32_t count;
};

struct Outcome {
    double oursLeast, oursRegion;
    bool circle;
    double circleLeast, circleRegion;
};

Outcome Measure(const Map& m, uint64_t seed) {
    const Wrap wrap{false, 0, 0, 0, 0};
    const double distance = DefaultMinDistance(m.sites, m.count, Players);
    const SearchResult ours =
        SearchHomeworlds({m.sites, m.count, Players, SquaredThreshold(distance), wrap, seed});
    const FairestCircle circle = FindFairestCircle(m.sites, m.count, Players, wrap, ours.placement.least2);
    return {std::sqrt(static_cast<double>(ours.placement.least2)),
            static_cast<double>(ours.placement.regionSpread), circle.found,
            circle.found ? std::sqrt(static_cast<double>(circle.placement.least2)) : 0,
            circle.found ? static_cast<double>(circle.placement.regionSpread) : 0};
}

} // namespace

int main() {
    MapContext map; // where the maps are made, one after the other
    SetCurrentMap(&map);
    std::vector<Map> maps(Shapes * Seeds);
    for (int32_t type = 1; type <= Shapes; ++type)
        for (int32_t seed = 1; seed <= Seeds; ++seed) {
            MakeMap(ShapeAtDefaults(type), Stars, static_cast<uint64_t>(seed));
            Map& m = maps[(type - 1) * Seeds + seed - 1];
            m.count = PlanetsInUse(Wrap{false, 0, 0, 0, 0}, m.sites);
        }
    std::vector<Outcome> outcomes(maps.size());
    std::vector<std::thread> workers;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            for (size_t k = w; k < maps.size(); k += threads)
                outcomes[k] = Measure(maps[k], k % Seeds + 1);
        });
    for (std::thread& t : workers)
        t.join();

    std::printf("| shape | least distance, ours | region spread, ours | least distance, fairest circle | "
                "region spread, fairest circle | circles found |\n|---|---|---|---|---|---|\n");
    int32_t halved = 0;
    for (int32_t type = 1; type <= Shapes; ++type) {
        double oursLeast = 0, oursRegion = 0, circleLeast = 0, circleRegion = 0, oursWhereFound = 0;
        int32_t found = 0;
        for (int32_t seed = 0; seed < Seeds; ++seed) {
            const Outcome& o = outcomes[(type - 1) * Seeds + seed];
            oursLeast += o.oursLeast / Seeds;
            oursRegion += o.oursRegion / Seeds;
            if (!o.circle) continue;
            ++found;
            circleLeast += o.circleLeast;
            circleRegion += o.circleRegion;
            oursWhereFound += o.oursRegion;
        }
        std::printf("| %d %s | %.0f | %.1f |", type, ShapeOfType(type)->name, oursLeast, oursRegion);
        if (found > 0) {
            std::printf(" %.0f | %.1f | %d of %d |\n", circleLeast / found, circleRegion / found, found,
                        Seeds);
            if (oursWhereFound <= circleRegion / 2) ++halved; // on the same maps

        } else {
            std::printf(" - | - | none |\n");
        }
    }
    std::printf(
        "\nShapes where ours has at most half the fairest circle's region spread (on the maps where a "
        "circle is found): %d\n",
        halved);
    return 0;
}
