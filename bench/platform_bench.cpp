// The drawing that every pass of the command loop repeats: clearing, lines, circles, stroked and bitmap text.
#include "platform/display.h"
#include "platform/graphics.h"

#include <benchmark/benchmark.h>

namespace {

// Each benchmark calls this before its timed loop and CloseGraph after it, so opening and closing
// the graphics stay out of the figures.
void StartHeadless() {
    SetDisplayKind(DisplayKind::Headless);
    int d = Detect, m = 0;
    InitGraph(d, m, "");
}

void BM_ClearAndGrid(benchmark::State& state) {
    StartHeadless();
    for (auto _ : state) {
        ClearDevice();
        SetColor(8);
        for (int i = 0; i <= 32; ++i) {
            // Integer division spreads 33 positions over 0 to 419: i = 1 gives 13, 16 gives 209,
            // and 32 exactly 419.
            int p = i * 419 / 32;
            Line(p, 0, p, 419), Line(0, p, 419, p);
        }
        benchmark::DoNotOptimize(FrameBuffer()[1000]);
    }
    CloseGraph();
}
BENCHMARK(BM_ClearAndGrid);

void BM_HelpPageText(benchmark::State& state) {
    StartHeadless();
    SetTextStyle(SmallFont, 0, 4);
    SetColor(15);
    for (auto _ : state) {
        for (int row = 5; row <= 30; ++row)
            OutTextXY(0, row * 14, "The current map can also be saved into a file");
        benchmark::DoNotOptimize(FrameBuffer()[1000]);
    }
    CloseGraph();
}
BENCHMARK(BM_HelpPageText);

void BM_PanelText(benchmark::State& state) {
    StartHeadless();
    SetColor(7);
    for (auto _ : state) {
        // The lines run from y = 14 to 448 at x = 424, to the right of the grid.
        for (int line = 1; line <= 32; ++line)
            OutTextXY(424, line * 14, "N - generate new map");
        benchmark::DoNotOptimize(FrameBuffer()[1000]);
    }
    CloseGraph();
}
BENCHMARK(BM_PanelText);

void BM_FixedPlanetMarks(benchmark::State& state) {
    StartHeadless();
    SetColor(12);
    for (auto _ : state) {
        // The unequal moduli keep all 500 centres distinct: at i = 397 y wraps to 10 while x is
        // 407, and at 400 x wraps while y is 13.
        for (int i = 0; i < 500; ++i)
            Circle(i % 400 + 10, i % 397 + 10, 2);
        benchmark::DoNotOptimize(FrameBuffer()[1000]);
    }
    CloseGraph();
}
BENCHMARK(BM_FixedPlanetMarks);

} // namespace
