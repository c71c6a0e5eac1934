// Timings of the core: checksum normalisation and unsort of the planet table.
#include <benchmark/benchmark.h>

#include "planets/checksum.h"
#include "planets/map_context.h"
#include "planets/unsort.h"

namespace {

void BM_NormaliseChecksum(benchmark::State& state) {
    CurrentMap().StarCount = 500;
    for (auto _ : state) {
        // The refill is kept off the clock, and it gives every pass the same starting table: entry
        // i at (4i, 4i), so entry 500 at (2000, 2000), well within int16_t.
        state.PauseTiming();
        for (int32_t i = 1; i <= PlanetCount; ++i)
            CurrentMap().PlanetTable[i] = {int16_t(4 * i), int16_t(4 * i), 1};
        state.ResumeTiming();
        NormaliseChecksum();
        benchmark::DoNotOptimize(CurrentMap().PlanetTable[500]);
    }
}
BENCHMARK(BM_NormaliseChecksum);

void BM_UnsortPlanets(benchmark::State& state) {
    for (int32_t i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] = {int16_t(4 * i), int16_t(4 * i), 0};
    // The table is filled once, outside the loop: the first pass gets it in ascending order, each
    // later one as the pass before left it.
    for (auto _ : state) {
        UnsortPlanets();
        benchmark::DoNotOptimize(CurrentMap().PlanetTable[1]);
    }
}
BENCHMARK(BM_UnsortPlanets)->Unit(benchmark::kMicrosecond);

} // namespace
