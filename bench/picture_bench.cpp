// Speed of kosmiq-map generate picture, the whole program as a host runs it: a 1024 x 1024 picture
// read, laid onto the field and drawn into a map of 500 stars, parked, shifted, shuffled and written.
#include "bench/programs/run_program.h"
#include "platform/png.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A picture with detail everywhere, as a photograph has: a bright core fading outward, crossed by
// rings, in 256 greys (a palette picture, which the reader takes through its colour path).
std::string WriteBenchPicture() {
    constexpr int Side = 1024;
    std::vector<uint8_t> pixels(static_cast<size_t>(Side) * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const double r = std::hypot(x - Side / 2.0, y - Side / 2.0) / (Side / 2.0);
            const double v = std::max(0.0, 1 - r) * (0.6 + 0.4 * std::cos(40 * r));
            pixels[static_cast<size_t>(y) * Side + x] = static_cast<uint8_t>(std::lround(255 * v));
        }
    uint8_t greys[3 * 256];
    for (int g = 0; g < 256; ++g)
        greys[3 * g] = greys[3 * g + 1] = greys[3 * g + 2] = static_cast<uint8_t>(g);
    const std::string path = "/tmp/kosmiq-bench-picture-" + std::to_string(getpid()) + ".png";
    if (!WriteIndexedPng(path.c_str(), Side, Side, pixels.data(), greys, 256)) return "";
    return path;
}

// Runs kosmiq-map with args, its output to /dev/null; its exit status, and the CPU seconds it took.
int RunKosmiqMap(std::vector<std::string> args, double& cpuSeconds) {
    args.insert(args.begin(), KOSMIQ_MAP_BIN);
    return RunProgram(args, cpuSeconds);
}

void BM_GeneratePictureCommand(benchmark::State& state) {
    const std::string picture = WriteBenchPicture();
    const std::string map = "/tmp/kosmiq-bench-picture-" + std::to_string(getpid()) + ".dat";
    if (picture.empty()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    uint64_t seed = 1;
    double cpu = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (RunKosmiqMap({"generate", "picture", "--image", picture, "--seed", std::to_string(seed++), "-o",
                          map, "--force"},
                         seconds) != 0) {
            state.SkipWithError("kosmiq-map generate picture failed");
            break;
        }
        cpu += seconds;
    }
    // The program's own CPU time; the wall time also waits for the map file to reach the disk.
    state.counters["program_cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
    std::remove(picture.c_str());
    std::remove(map.c_str());
}
BENCHMARK(BM_GeneratePictureCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
