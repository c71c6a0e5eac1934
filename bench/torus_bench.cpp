// Timings of the wrap-around game's steps: the torus spread of 500 planets at the default distance on the
// default rectangle and on the widest one the readers take, and the sums brought inside after it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "generators/torus.h"
#include "planets/checksum.h"
#include "planets/map_context.h"

namespace {

constexpr Wrap GameRect = {true, 1000, 1000, 3000, 3000};
constexpr Wrap WidestRect = {true, 0, 0, 8000, 8000}; // centre 4000, the most a reader takes

void BM_SpreadOnTorus(benchmark::State& state) {
    const Wrap rect = state.range(0) == 0 ? GameRect : WidestRect;
    const int32_t d = DefaultTorusDistance(rect, 500);
    std::vector<TorusPoint> at(500);
    uint64_t seed = 1;
    for (auto _ : state) {
        SetRunSeed(seed++);
        Randomize();
        benchmark::DoNotOptimize(SpreadOnTorus(rect, 500, d, at.data()));
    }
}
BENCHMARK(BM_SpreadOnTorus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The game's sums over the 500 entries, made by the planets themselves: a translation and a remainder.
void BM_BringSumsInside(benchmark::State& state) {
    const int32_t d = DefaultTorusDistance(GameRect, 500);
    std::vector<TorusPoint> spread(500), at(500);
    SetRunSeed(1);
    Randomize();
    SpreadOnTorus(GameRect, 500, d, spread.data());
    // The game's sums: on a table of zeros the checksum's deviation is minus them.
    MapContext* zeros = CreateMapContext();
    TorusSums game{};
    {
        const MapScope scope(*zeros);
        game = ExactSums(-SumDeviationX(), -SumDeviationY());
    }
    DestroyMapContext(zeros);
    for (auto _ : state) {
        at = spread;
        benchmark::DoNotOptimize(BringSumsInside(GameRect, d, &game, 1, at.data(), 500));
    }
}
BENCHMARK(BM_BringSumsInside)->Unit(benchmark::kMillisecond);

} // namespace
