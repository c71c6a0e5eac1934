// generate --until-stable: the seeds tried one after the other until the game sees a map stable, on one
// thread or side by side on several, each with a map context of its own; the same answer either way.
#pragma once
#include <atomic>
#include <cstdint>

#include "rules/wrap_map.h"

struct HidePlan;
struct MapRecipe;

// What one try of a seed came to, as the search reports it while it runs.
enum class TryOutcome : uint8_t {
    Stable,     // the game sees the map stable: the search ends with it
    Unstable,   // a ship screen holds more than 50 of some reader's planets
    NoRoom,     // a picture or a torus without room for the stars with this seed
    CannotHide, // the unused entries could not be hidden with the sums exact
    NoFit,      // a wrap-around map that could not be fitted into its rectangle (fit says why)
};

struct TriedSeed {
    uint64_t seed;
    int32_t number; // the try's number: 1 for the first seed, 2 for the one after it, ...
    TryOutcome outcome;
    int32_t placed; // NoRoom: the planets that found room
    // The most planets any reader shows in one ship screen of the map, where the try loop counted it
    // because the map beats the fewest of the tries before (else 0).
    int32_t fullest;
    WrapFitOutcome fit; // NoFit: why
};

// Called once per try, when its outcome is known, from the thread that made it: an implementation
// must take calls from several threads at once, in any order of the tries. context is the reporter's
// own.
struct TryReporter {
    void (*tried)(void* context, const TriedSeed& tried);
    void* context;
};

// --jobs takes 1..MaxJobs; without it, the processors this process may run on (its CPU affinity), at most
// MaxJobs.
constexpr int32_t MaxJobs = 1024;
int32_t ProcessorsToRunOn();

// What a search found besides its answer: the seed whose map came nearest to stable (the fewest
// planets in the fullest ship screen, the lowest seed of equal ones; fullest 0 when no try made a map
// to count), the tries made, and the reason of the stop that ended it (0 when none did).
struct SearchFound {
    uint64_t nearestSeed = 0;
    int32_t nearestFullest = 0;
    int32_t tried = 0;
    int stoppedBy = 0;
};

// A stop asked of a search from outside while it runs (by a quit signal's handler, in kosmiq-map), so
// that the caller can say what the search found before it acts on the stop. Lock-free atomics, as a
// signal's handler may touch them.
struct SearchStop {
    std::atomic<int> asked{0};     // why the search stopped (a signal's number); 0 while none asked
    std::atomic<bool> open{false}; // a search runs and takes a stop
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Asks the search that runs on stop to end at its next try, for the reason (not 0): true when one runs
// and takes it (the first reason asked stays); false when none runs.
bool AskSearchToStop(SearchStop& stop, int reason);

// MakeRecipeMap with the seeds first, first + 1, ... (at most tries of them), with hide the unused
// entries hidden, until the game sees the map stable (in a wrap-around game as CheckEveryReader sees it
// with the recipe's rectangle); every try is reported to reporter (none when nullptr) as it ends, with
// its fullest ship screen where it beats the fewest of the tries before it. A seed without room for a
// picture's or a torus's planets, and one whose map cannot be fitted into the rectangle, is a failed try.
//
// jobs threads make the maps, each in a map context of its own, the calling thread in the current one;
// the seeds are handed out in order, none above the lowest stable seed found so far, and every try of a
// lower seed is finished: the answer is the lowest stable seed, as one thread finds it. True with that
// map in the current table and its seed in seed; false with the last seed in seed and, where it had room,
// its map in the table. The chosen try's hiding goes to hidden (when not nullptr), the nearest seed, the
// tries and the reason of a stop to found (when not nullptr): a search stopped through stop (when not
// nullptr) is false, its seed the last one tried. The nearest seed is the same whatever jobs is, where
// every seed up to the last is tried. Out of memory on any thread stops them all and is thrown as
// std::bad_alloc on the calling thread.
bool MakeStableMap(const MapRecipe& recipe, bool hide, uint64_t first, int32_t tries, int32_t jobs,
                   const TryReporter* reporter, uint64_t& seed, HidePlan* hidden = nullptr,
                   SearchFound* found = nullptr, SearchStop* stop = nullptr);
