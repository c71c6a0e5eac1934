// Speed of kosmiq-map homeworlds: the search for 11 homeworlds on 500 planets (the goal: well under a
// second), on a spread map, a dense one and the slowest shape; and the fairest circle it is held against.
#include "batch/generate.h"
#include "batch/homeworlds.h"
#include "screen/editor_state.h"

#include <benchmark/benchmark.h>

namespace {

struct Map {
    Site sites[MaxSites];
    int32_t count;
};

Map ShapeMap(int32_t type) {
    MakeMap(ShapeAtDefaults(type), 500, 1);
    Map m{};
    m.count = PlanetsInUse(Wrap{false, 0, 0, 0, 0}, m.sites);
    return m;
}

void BM_SearchHomeworlds(benchmark::State& state) {
    const Map m = ShapeMap(static_cast<int32_t>(state.range(0)));
    const int64_t least2 = SquaredThreshold(DefaultMinDistance(m.sites, m.count, MaxPlayers));
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchHomeworlds({m.sites, m.count, MaxPlayers, least2, Wrap{}, 1}));
}
BENCHMARK(BM_SearchHomeworlds)
    ->Arg(TypeNamed("spiral"))
    ->Arg(TypeNamed("ball"))
    ->Arg(TypeNamed("clusters"))
    ->Unit(benchmark::kMillisecond);

void BM_FairestCircle(benchmark::State& state) {
    const Map m = ShapeMap(TypeNamed("spiral"));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindFairestCircle(m.sites, m.count, MaxPlayers, Wrap{}, 300 * 300));
}
BENCHMARK(BM_FairestCircle)->Unit(benchmark::kMillisecond);

} // namespace
