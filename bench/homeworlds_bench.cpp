// Speed of kosmiq-map homeworlds: the search for 11 homeworlds on 500 planets at the default effort (the
// goal: at most 2 s on 15 cores with a thread each), on a spread map, a dense one and a slow shape;
// one unit of effort on one thread; and the fairest circle it is held against.
#include "rules/homeworlds.h"
#include "rules/map_recipe.h"
#include "rules/stable_search.h"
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

SearchRequest RequestFor(const Map& m) {
    return {m.sites, m.count, MaxPlayers, SquaredThreshold(DefaultMinDistance(m.sites, m.count, MaxPlayers)),
            Wrap{},  1};
}

void BM_SearchHomeworlds(benchmark::State& state) {
    const Map m = ShapeMap(static_cast<int32_t>(state.range(0)));
    SearchRequest request = RequestFor(m);
    request.jobs = ProcessorsToRunOn();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchHomeworlds(request));
}
BENCHMARK(BM_SearchHomeworlds)
    ->Arg(TypeNamed("spiral"))
    ->Arg(TypeNamed("ball"))
    ->Arg(TypeNamed("prism"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One unit of effort (StartsPerEffort starts), on one thread.
void BM_SearchHomeworldsEffortOne(benchmark::State& state) {
    const Map m = ShapeMap(TypeNamed("spiral"));
    SearchRequest request = RequestFor(m);
    request.effort = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchHomeworlds(request));
    state.counters["starts"] = StartsPerEffort;
}
BENCHMARK(BM_SearchHomeworldsEffortOne)->Unit(benchmark::kMillisecond);

void BM_FairestCircle(benchmark::State& state) {
    const Map m = ShapeMap(TypeNamed("spiral"));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindFairestCircle(m.sites, m.count, MaxPlayers, Wrap{}, 300 * 300));
}
BENCHMARK(BM_FairestCircle)->Unit(benchmark::kMillisecond);

} // namespace
