// Random numbers on a 64-bit Mersenne Twister, portable across compilers and libraries.
#include "platform/random.h"

#include <chrono>

void Randomize(RandomGenerator& g) {
    if (g.haveRunSeed) {
        g.engine.seed(g.runSeed + g.randomizeCount);
        ++g.randomizeCount;
        return;
    }
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    g.engine.seed(static_cast<uint64_t>(now));
}

double Random(RandomGenerator& g) {
    // The top 53 bits scaled by 2^-53: the same value on every platform, unlike uniform_real_distribution.
    return static_cast<double>(g.engine() >> 11) * 0x1.0p-53;
}

void SetRunSeed(RandomGenerator& g, uint64_t seed) {
    g.haveRunSeed = true;
    g.runSeed = seed;
    g.randomizeCount = 0;
}
