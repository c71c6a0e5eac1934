// Timings of the core: mapcheck's ship-screen sweep over a map that fills the field, checksum
// normalisation and unsort of the planet table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "mapcheck/sweep.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "planets/unsort.h"

namespace {

// 500 planets spread over the whole field, corners included, so that the sweep visits every column.
void FullFieldMap(MapPoint* byX, MapExtent& e) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 3999);
    for (int32_t k = 0; k < MapRecords; ++k) {
        byX[k] = {static_cast<int16_t>(coordinate(random)), static_cast<int16_t>(coordinate(random))};
    }
    byX[0] = {0, 0};
    byX[1] = {3999, 3999};
    MapPoint byY[MapRecords];
    std::copy(byX, byX + MapRecords, byY);
    std::sort(byX, byX + MapRecords, CompareXY);
    std::sort(byY, byY + MapRecords, CompareYX);
    e = {byX[0].x, byX[MapRecords - 1].x, byY[0].y, byY[MapRecords - 1].y};
}

void BM_ShipScreenSweep(benchmark::State& state) {
    MapPoint byX[MapRecords];
    MapExtent e;
    FullFieldMap(byX, e);
    for (auto _ : state) {
        SweepResult r = SweepShipScreens(byX, MapRecords, e, nullptr, nullptr);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ShipScreenSweep)->Unit(benchmark::kMillisecond);

void BM_NormaliseChecksum(benchmark::State& state) {
    StarCount = 500;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 1; i <= PlanetCount; ++i)
            PlanetTable[i] = {int16_t(4 * i), int16_t(4 * i), 1};
        state.ResumeTiming();
        NormaliseChecksum();
        benchmark::DoNotOptimize(PlanetTable[500]);
    }
}
BENCHMARK(BM_NormaliseChecksum);

void BM_UnsortPlanets(benchmark::State& state) {
    for (int32_t i = 1; i <= PlanetCount; ++i)
        PlanetTable[i] = {int16_t(4 * i), int16_t(4 * i), 0};
    for (auto _ : state) {
        UnsortPlanets();
        benchmark::DoNotOptimize(PlanetTable[1]);
    }
}
BENCHMARK(BM_UnsortPlanets)->Unit(benchmark::kMicrosecond);

} // namespace
