// Whole programs, started as a host's script starts them (standard output and error to /dev/null, the
// files they write replaced with --force run after run), side by side with the floor: a program that
// only reads the 3000-byte file and exits, with the C++ run-time shared and linked in. The wall time
// of each run, start-up and exit included.
#include "bench/mapcheck/bench_maps.h"
#include "bench/programs/run_program.h"
#include "files/planet_file.h"
#include "files/safe_write.h"
#include "planets/map_context.h"
#include "rules/map_recipe.h"
#include "rules/stable_search.h"
#include "screen/editor_state.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Temporary(const char* name) {
    return "/tmp/kosmiq-bench-" + std::to_string(getpid()) + "-" + name;
}

// The planet files the programs read: a full map of 500 planets (the square at its defaults, as the
// check benchmark's) and mapcheck's uniform map over the field.
struct Maps {
    std::string square = Temporary("square.dat"), field = Temporary("field.dat");
    Maps() {
        MakeMap(ShapeAtDefaults(TypeNamed("square (standard)")), 500, 7);
        unsigned char bytes[PlanetFileSize];
        EncodePlanetRecords(bytes);
        WriteFileSafely(square.c_str(), bytes, PlanetFileSize);
        const std::vector<MapPoint> points = MakeBenchMap(BenchMap::Field);
        for (size_t k = 0; k < points.size(); ++k)
            CurrentMap().PlanetTable[k + 1] = Planet{points[k].x, points[k].y, 0};
        EncodePlanetRecords(bytes);
        WriteFileSafely(field.c_str(), bytes, PlanetFileSize);
    }
    ~Maps() {
        for (const std::string& path : {square, field, Temporary("check.png"), Temporary("render.png"),
                                        Temporary("ball.dat"), Temporary("never.dat")})
            std::remove(path.c_str());
    }
};

const Maps& TheMaps() {
    static const Maps maps;
    return maps;
}

void BM_Program(benchmark::State& state, std::vector<std::string> (*words)()) {
    const std::vector<std::string> command = words();
    double cpu = 0;
    for (auto _ : state)
        if (RunProgram(command, cpu) < 0) state.SkipWithError("the program could not be started");
}

std::vector<std::string> FloorShared() {
    return {KOSMIQ_FLOOR_BIN, TheMaps().square};
}
std::vector<std::string> FloorStatic() {
    return {KOSMIQ_FLOOR_STATIC_BIN, TheMaps().square};
}
std::vector<std::string> Version() {
    return {KOSMIQ_MAP_BIN, "--version"};
}
std::vector<std::string> Check() {
    return {KOSMIQ_MAP_BIN, "check", TheMaps().square};
}
std::vector<std::string> CheckPng() {
    return {KOSMIQ_MAP_BIN, "check", "--png", Temporary("check.png"), "--force", TheMaps().square};
}
std::vector<std::string> Render() {
    return {KOSMIQ_MAP_BIN, "render", TheMaps().square, "-o", Temporary("render.png"), "--force"};
}
std::vector<std::string> Generate() {
    return {KOSMIQ_MAP_BIN, "generate", "ball", "--seed", "1", "-o", Temporary("ball.dat"), "--force"};
}
std::vector<std::string> Mapcheck() {
    return {MAPCHECK_BIN, TheMaps().field};
}

// generate --until-stable on the ball at its defaults, which no seed makes stable, so that every one of
// the tries is made: the maps a second of --jobs 1 and of one thread per processor the benchmark may
// run on (taskset -c 0,1 build/bench/kosmiq_bench --benchmark_filter=Jobs for two), side by side in each
// iteration, and how much of the processors' number the threads gain (the goal: at least 0.55).
void BM_UntilStableJobs(benchmark::State& state) {
    constexpr int32_t Tries = 20000;
    const int32_t processors = ProcessorsToRunOn();
    auto rate = [&](int32_t jobs) {
        const std::vector<std::string> words = {KOSMIQ_MAP_BIN,
                                                "generate",
                                                "ball",
                                                "--seed",
                                                "1",
                                                "--until-stable",
                                                "--tries",
                                                std::to_string(Tries),
                                                "--jobs",
                                                std::to_string(jobs),
                                                "-o",
                                                Temporary("never.dat")};
        double cpu = 0;
        const auto start = std::chrono::steady_clock::now();
        if (RunProgram(words, cpu) != 1) state.SkipWithError("the ball was stable, or the program failed");
        return Tries / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double one = 0, many = 0;
    for (auto _ : state) {
        one += rate(1);
        many += rate(processors);
    }
    const double n = double(state.iterations());
    state.counters["processors"] = processors;
    state.counters["maps_per_s_jobs_1"] = one / n;
    state.counters["maps_per_s_every_processor"] = many / n;
    state.counters["gain_per_processor"] = many / one / processors;
}
BENCHMARK(BM_UntilStableJobs)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

BENCHMARK_CAPTURE(BM_Program, floor_shared_libstdcxx, FloorShared)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, floor_static_libstdcxx, FloorStatic)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, kosmiq_map_version, Version)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, kosmiq_map_check_500, Check)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, kosmiq_map_check_png_500, CheckPng)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, kosmiq_map_render_500, Render)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, kosmiq_map_generate_ball, Generate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Program, mapcheck_field, Mapcheck)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
