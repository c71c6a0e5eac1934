// The run's uniform random generator: Random draws from [0, 1), Randomize reseeds it.
#pragma once
#include <cstdint>

// Reseeds from the clock, or, when a run-wide seed N is set, the k-th call of the run seeds with N + k - 1.
void Randomize();

// A uniform draw from [0, 1) with 53 random bits.
double Random();

// Makes the whole run reproducible (the editor's --seed=N). Resets the count of Randomize calls.
void SetRunSeed(uint64_t seed);
