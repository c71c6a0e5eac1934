// Random numbers on a 64-bit Mersenne Twister, portable across compilers and libraries.
#include "platform/random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937_64 generator;
bool haveRunSeed = false;
uint64_t runSeed = 0;
uint64_t randomizeCount = 0;
} // namespace

void Randomize() {
    if (haveRunSeed) {
        generator.seed(runSeed + randomizeCount);
        ++randomizeCount;
        return;
    }
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    generator.seed(static_cast<uint64_t>(now));
}

double Random() {
    // The top 53 bits scaled by 2^-53: the same value on every platform, unlike uniform_real_distribution.
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

void SetRunSeed(uint64_t seed) {
    haveRunSeed = true;
    runSeed = seed;
    randomizeCount = 0;
}
