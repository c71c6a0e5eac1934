// mapcheck_differential [MAPS PER KIND]: the larger run of the sweep against the literal sweep, on
// generated maps of every kind (1000 of each unless told), seeds after the ones the tests take, spread
// over the machine's cores. Prints each map that differs with its kind and seed, and how many ran.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/mapcheck/sweep_maps.h"

namespace {
constexpr uint32_t FirstSeed = 1000; // the tests take the seeds below
}

int main(int argc, char** argv) {
    const long perKind = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000;
    if (perKind <= 0) {
        std::printf("usage: %s [MAPS PER KIND]\n", argv[0]);
        return 2;
    }
    const uint32_t total = static_cast<uint32_t>(perKind) * MapKinds;
    std::atomic<uint32_t> next{0};
    std::atomic<uint32_t> differing{0};
    std::mutex output;
    auto work = [&] {
        for (uint32_t i = next++; i < total; i = next++) {
            const MapKind kind = static_cast<MapKind>(i % MapKinds);
            const uint32_t seed = FirstSeed + i / MapKinds;
            const std::string difference = CompareSweeps(MakeMap(kind, seed));
            if (difference.empty()) continue;
            ++differing;
            std::lock_guard<std::mutex> lock(output);
            std::printf("%s seed %u: %s\n", KindName(kind), seed, difference.c_str());
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = std::max(1u, std::thread::hardware_concurrency()); t > 0; --t)
        workers.emplace_back(work);
    for (std::thread& w : workers)
        w.join();
    std::printf("%u maps compared (%ld of each of %d kinds, seeds %u..%u): %u differ\n", total, perKind,
                MapKinds, FirstSeed, FirstSeed + static_cast<uint32_t>(perKind) - 1, differing.load());
    return differing.load() == 0 ? 0 : 1;
}
