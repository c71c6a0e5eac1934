// A uniform random generator as a value: Random draws from [0, 1), Randomize reseeds it. Each map
// context holds one (planets/map_context.h), so that maps made side by side draw independently.
#pragma once
#include <cstdint>
#include <random>

struct RandomGenerator {
    std::mt19937_64 engine;
    bool haveRunSeed = false; // a run-wide seed N is set: the k-th Randomize seeds with N + k - 1
    uint64_t runSeed = 0;
    uint64_t randomizeCount = 0;
};

// Reseeds from the clock, or, when a run-wide seed N is set, the k-th call of the run seeds with N + k - 1.
void Randomize(RandomGenerator& generator);

// A uniform draw from [0, 1) with 53 random bits.
double Random(RandomGenerator& generator);

// Makes the whole run reproducible (the editor's --seed=N). Resets the count of Randomize calls.
void SetRunSeed(RandomGenerator& generator, uint64_t seed);
