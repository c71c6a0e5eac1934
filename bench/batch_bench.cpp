// Speed of kosmiq-map: maps per second of generate --until-stable on a shape that the game often sees
// crowded, and one render of a full map to a PNG.
#include "batch/map_picture.h"
#include "batch/try_progress.h"
#include "files/safe_write.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/stable_search.h"
#include "screen/editor_state.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The spiral at its defaults with 500 stars: about one seed in ten gives a map without a crowded ship
// screen; the ball at its defaults hardly ever does. Every try is what one try of --until-stable does:
// a whole generation, the game's stability test and its report (--verbose's line, to /dev/null).
void BM_GenerateUntilStable(benchmark::State& state) {
    const EditorState shape = ShapeAtDefaults(static_cast<int32_t>(state.range(0)));
    std::FILE* progress = std::fopen("/dev/null", "w");
    TryDisplay display;
    uint64_t first = 1, seed = 0;
    int64_t stable = 0;
    for (auto _ : state) {
        const TryReporter reporter = StartTryDisplay(display, TryDisplayStyle::Lines, progress, 1);
        stable += MakeStableMap(RecipeOf(shape, 500), false, first++, 1, 1, &reporter, seed) ? 1 : 0;
    }
    std::fclose(progress);
    state.SetItemsProcessed(state.iterations()); // maps per second
    state.counters["stable"] = benchmark::Counter(double(stable) / double(state.iterations()));
}
BENCHMARK(BM_GenerateUntilStable)
    ->Arg(TypeNamed("spiral"))
    ->Arg(TypeNamed("ball"))
    ->Unit(benchmark::kMillisecond);

// One render of a map of 500 planets at zoom 3 with its numbers, written as a PNG file.
void BM_Render(benchmark::State& state) {
    const EditorState shape = ShapeAtDefaults(TypeNamed("circle"));
    MakeMap(shape, 500, 7);
    MapPicture picture;
    picture.fitted = false;
    picture.zoom = static_cast<int32_t>(state.range(0));
    const std::string path = "/tmp/kosmiq-bench-render-" + std::to_string(getpid()) + ".png";
    std::vector<uint8_t> png;
    for (auto _ : state) {
        DrawMapPicture(picture, png);
        benchmark::DoNotOptimize(WriteFileSafely(path.c_str(), png.data(), static_cast<int32_t>(png.size())));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_Render)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
