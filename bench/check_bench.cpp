// Speed of kosmiq-map check: one whole check of a full map (read, every reader's count and ship-screen
// sweep, the report), and the game's stability test alone, as generate --until-stable calls it.
#include "batch/commands.h"
#include "files/planet_file.h"
#include "files/safe_write.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "screen/editor_state.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// A full map of 500 planets of the shape, written where the benchmark can read it.
std::string FullMapFile(int32_t galaxyType, int32_t stars, bool hide) {
    const EditorState shape = ShapeAtDefaults(galaxyType);
    MakeMap(shape, stars, 7);
    if (hide) HideUnusedPlanets();
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    const std::string path = "/tmp/kosmiq-bench-check-" + std::to_string(getpid()) + ".dat";
    WriteFileSafely(path.c_str(), bytes, PlanetFileSize);
    return path;
}

// The command as a host runs it, with its report and its verdict sent to /dev/null.
void BM_CheckCommand(benchmark::State& state) {
    const std::string path = FullMapFile(TypeNamed("square (standard)"), static_cast<int32_t>(state.range(0)),
                                         state.range(1) != 0);
    std::string word = "check", file = path;
    char* argv[] = {word.data(), file.data(), nullptr};
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved = dup(1), savedErr = dup(2), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckCommand.run(2, argv));
        std::fflush(stdout);
    }
    dup2(saved, 1);
    dup2(savedErr, 2);
    close(saved);
    close(savedErr);
    close(null);
    std::remove(path.c_str());
}
// 500 stars; 11 stars with the parked entries; 11 stars hidden.
BENCHMARK(BM_CheckCommand)->Args({500, 0})->Args({11, 0})->Args({11, 1})->Unit(benchmark::kMillisecond);

void BM_GameSeesStableMap(benchmark::State& state) {
    std::remove(FullMapFile(TypeNamed("square (standard)"), 500, false).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(GameSeesStableMap());
}
BENCHMARK(BM_GameSeesStableMap)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Hiding the map the current table holds, from that table each time.
void HideAgainAndAgain(benchmark::State& state) {
    Planet parked[PlanetCount + 1];
    std::copy(CurrentMap().PlanetTable, CurrentMap().PlanetTable + PlanetCount + 1, parked);
    for (auto _ : state) {
        std::copy(parked, parked + PlanetCount + 1, CurrentMap().PlanetTable);
        benchmark::DoNotOptimize(HideUnusedPlanets());
    }
}

// Hiding the 489 unused entries of an 11-star map, as generate --hide-unused does after each try.
void BM_HideUnusedPlanets(benchmark::State& state) {
    std::remove(FullMapFile(TypeNamed("square (standard)"), 11, false).c_str());
    HideAgainAndAgain(state);
}
BENCHMARK(BM_HideUnusedPlanets)->Unit(benchmark::kMillisecond);

// Hiding a spiral of 497 stars, whose 3 unused entries cannot carry the sums: the planets in use are
// shifted, by the smallest shift the readers allow (found past the first shifts, which run into them).
void BM_HideNearlyFullMap(benchmark::State& state) {
    MakeMap(ShapeAtDefaults(TypeNamed("spiral")), 497, 5);
    HideAgainAndAgain(state);
}
BENCHMARK(BM_HideNearlyFullMap)->Unit(benchmark::kMillisecond);

} // namespace
