// Timings of the galaxy generators: GenerateMap with 500 stars for every shape, at the type's defaults
// and at the end of the parameter ranges where it was slowest.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "generators/generate.h"
#include "generators/progress.h"
#include "planets/map_context.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "screen/progress_line.h"

namespace {

struct ShapeParameters {
    int32_t radius1, radius2, length1, length2, amount;
    bool filled;
};

// The editor's base parameters (radius1 300, radius2 200, length1 1000, length2 500, amount 4, empty)
// with each type's defaults applied.
const ShapeParameters Defaults[20] = {
    {},
    {300, 200, 2000, 500, 4, false},
    {300, 200, 3500, 1000, 4, false},
    {1100, 200, 1000, 500, 4, false},
    {1100, 200, 1000, 500, 4, false},
    {1800, 700, 1000, 500, 4, false},
    {1800, 700, 1000, 500, 4, false},
    {1000, 200, 1000, 500, 4, false},
    {300, 200, 2000, 500, 8, false},
    {1300, 400, 1000, 500, 5, false},
    {1900, 300, 100, 100, 5, false},
    {400, 200, 1600, 500, 5, false},
    {400, 200, 1600, 500, 5, false},
    {200, 200, 3500, 3500, 11, false},
    {300, 200, 3500, 1000, 4, false},
    {150, 500, 900, 500, 11, true},
    {1000, 200, 1000, 500, 4, false},
    {1500, 200, 1000, 500, 11, false},
    {300, 200, 800, 500, 4, false},
    {300, 200, 800, 500, 4, false},
};

// The slowest corner of the parameter ranges per type, as measured over all range ends.
const ShapeParameters Slowest[20] = {
    {},
    {51, 2000, 3999, 100, 2, true},
    {51, 2000, 100, 100, 2, false},
    {51, 51, 100, 3999, 2, false},
    {51, 51, 100, 3999, 2, false},
    {51, 51, 100, 100, 50, true},
    {51, 51, 3999, 100, 2, true},
    {51, 51, 3999, 100, 50, true},
    {2000, 2000, 100, 3999, 50, true},
    {51, 51, 3999, 100, 2, false},
    {2000, 2000, 100, 100, 50, false},
    {51, 2000, 100, 3999, 2, true},
    {51, 2000, 100, 3999, 2, false},
    {51, 2000, 100, 100, 2, false},
    {51, 51, 3999, 100, 2, true},
    {51, 51, 3999, 100, 2, false},
    {51, 2000, 3999, 100, 2, true},
    {2000, 2000, 3999, 100, 50, true},
    {2000, 51, 100, 100, 2, true},
    {51, 2000, 100, 100, 50, false},
};

void StartScreen() {
    static bool started = false;
    if (started) return;
    started = true;
    SetDisplayKind(DisplayKind::Headless);
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    CurrentMap().callbacks = ProgressLineCallbacks(); // as in the editor
}

void Generate(benchmark::State& state, const ShapeParameters* table) {
    StartScreen();
    const int32_t type = static_cast<int32_t>(state.range(0));
    const ShapeParameters& p = table[type];
    CurrentMap().StarCount = 500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GenerateMap(type, p.radius1, p.radius2, p.length1, p.length2, p.amount, p.filled));
    }
}

void GenerateAtDefaults(benchmark::State& state) {
    Generate(state, Defaults);
}
void GenerateAtSlowestEnds(benchmark::State& state) {
    Generate(state, Slowest);
}

} // namespace

BENCHMARK(GenerateAtDefaults)->DenseRange(1, 19)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateAtSlowestEnds)->DenseRange(1, 19)->Unit(benchmark::kMillisecond);
