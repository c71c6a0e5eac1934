// Speed of the screen: one full redraw of the map view with the banner, and start-up to the first frame.
#include "planets/map_context.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "screen/graphics_start.h"
#include "screen/map_view.h"

#include <benchmark/benchmark.h>

namespace {

// Entries count from 1 along a diagonal in steps of 4: entry 1 is at 1004, 1004 and entry 250 at
// 2000, 2000, the pair both benchmarks pass to DrawMapView. Every 50th has a third value of 1.
void FillDiagonal() {
    for (int i = 1; i <= PlanetCount; ++i)
        CurrentMap().PlanetTable[i] =
            Planet{static_cast<int16_t>(4 * i + 1000), static_cast<int16_t>(4 * i + 1000),
                   static_cast<int16_t>(i % 50 == 0 ? 1 : 0)};
}

void BM_FullRedraw(benchmark::State& state) {
    SetDisplayKind(DisplayKind::Headless);
    char failure[512];
    // SkipWithError does not leave the function; it makes the timed loop below run no pass.
    if (!StartGraphics(failure, sizeof failure)) state.SkipWithError(failure);
    FillDiagonal();
    const int32_t zoom = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        DrawMapView(5, zoom, 2000, 2000, true, true);
        DrawBanner();
        benchmark::DoNotOptimize(FrameBuffer()[0]);
    }
    CloseGraph();
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(3)->Arg(-1);

void BM_StartupToFirstFrame(benchmark::State& state) {
    SetDisplayKind(DisplayKind::Headless);
    FillDiagonal();
    char failure[512];
    for (auto _ : state) {
        // Opening and closing are both inside the timed loop, so each pass starts afresh and its
        // time includes the teardown; the table is filled once, before it.
        StartGraphics(failure, sizeof failure);
        DrawMapView(2, 1, 2000, 2000, true, true);
        DrawBanner();
        benchmark::DoNotOptimize(FrameBuffer()[0]);
        RestoreCrtMode();
        CloseGraph();
    }
}
BENCHMARK(BM_StartupToFirstFrame);

} // namespace
