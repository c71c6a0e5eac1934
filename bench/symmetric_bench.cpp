// Timings of the symmetric shape's construction: a map for 2, 6 and 11 players at the defaults (the
// most planets the sums leave room for), one seed after another as --until-stable would try them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "rules/readers.h"
#include "rules/hide_plan.h"
#include "generators/symmetric.h"
#include "planets/map_context.h"

namespace {

void BM_BuildSymmetricMap(benchmark::State& state) {
    const SumRoom room = {PlanetCount, TargetSumX, TargetSumY, CarrierLow, CarrierHigh};
    const SymmetricRequest request = DefaultSymmetricRequest(static_cast<int32_t>(state.range(0)), room);
    uint64_t seed = 1;
    for (auto _ : state) {
        SetRunSeed(seed++);
        Randomize();
        const SymmetricMap map = BuildSymmetricMap(request);
        benchmark::DoNotOptimize(map.planet[map.planets - 1]);
    }
}
BENCHMARK(BM_BuildSymmetricMap)->Arg(2)->Arg(6)->Arg(11)->Unit(benchmark::kMicrosecond);

} // namespace
