// Timings of one mapcheck sweep, the literal sweep against the event-driven one, on a uniform map
// that fills the field, a classic map over 1000..3000 and a map of clusters.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/mapcheck/bench_maps.h"
#include "mapcheck/sweep.h"
#include "tests/mapcheck/literal_sweep.h"

namespace {

using Sweep = SweepResult (*)(const MapPoint*, int32_t, const MapExtent&, SweepProgress, void*);

void BM_ShipScreenSweep(benchmark::State& state, Sweep sweep, BenchMap map) {
    std::vector<MapPoint> byX = MakeBenchMap(map);
    std::sort(byX.begin(), byX.end(), CompareXY);
    const MapExtent e = ExtentOf(byX.data(), MapRecords);
    SweepResult r{};
    for (auto _ : state) {
        r = sweep(byX.data(), MapRecords, e, nullptr, nullptr);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(r.crowded ? "crowded" : "stable, tightest " + std::to_string(r.best));
}

BENCHMARK_CAPTURE(BM_ShipScreenSweep, literal_field, LiteralSweepShipScreens, BenchMap::Field)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShipScreenSweep, events_field, SweepShipScreens, BenchMap::Field)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShipScreenSweep, literal_classic, LiteralSweepShipScreens, BenchMap::Classic)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShipScreenSweep, events_classic, SweepShipScreens, BenchMap::Classic)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShipScreenSweep, literal_clustered, LiteralSweepShipScreens, BenchMap::Clustered)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShipScreenSweep, events_clustered, SweepShipScreens, BenchMap::Clustered)
    ->Unit(benchmark::kMicrosecond);

// The count of every window origin of the field, for the picture of a map.
void BM_CountEveryWindow(benchmark::State& state) {
    const std::vector<MapPoint> points = MakeBenchMap(BenchMap::Field);
    std::vector<int32_t> counts(static_cast<size_t>(FieldSize) * FieldSize);
    for (auto _ : state) {
        CountEveryWindow(points.data(), MapRecords, 0, 0, FieldSize, FieldSize, counts.data());
        benchmark::DoNotOptimize(counts.data());
    }
}
BENCHMARK(BM_CountEveryWindow)->Unit(benchmark::kMillisecond);

} // namespace
