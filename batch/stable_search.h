// generate --until-stable: the seeds tried one after the other until the game sees a map stable, on one
// thread or side by side on several, each with a map context of its own; the same answer either way.
#pragma once
#include <cstdint>

struct HidePlan;
struct MapRecipe;
struct TryReporter;

// --jobs takes 1..MaxJobs; without it, the processors this process may run on (its CPU affinity), at most
// MaxJobs.
constexpr int32_t MaxJobs = 1024;
int32_t ProcessorsToRunOn();

// What a search found besides its answer: the seed whose map came nearest to stable (the fewest
// planets in the fullest ship screen, the lowest seed of equal ones; fullest 0 when no try made a map
// to count), the tries made, and the quit signal that stopped it (0 when none did).
struct SearchFound {
    uint64_t nearestSeed = 0;
    int32_t nearestFullest = 0;
    int32_t tried = 0;
    int stoppedBy = 0;
};

// A quit signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that comes while MakeStableMap searches stops the
// search at the next try instead of the program, so that the caller can say what it found before the
// signal ends the program: the signal handler asks TakeQuitSignal first, which holds the signal (true)
// while a search runs.
bool TakeQuitSignal(int signal);
// The quit signal a search held, which the program's entry ends the program by; 0 for none.
int HeldQuitSignal();
// The same for a search of another command (homeworlds): from HoldQuitSignals(true) until
// HoldQuitSignals(false) a quit signal is held (the one before forgotten), and the search asks
// HeldQuitSignal whether to stop.
void HoldQuitSignals(bool hold);

// MakeRecipeMap with the seeds first, first + 1, ... (at most tries of them), with hide the unused
// entries hidden, until the game sees the map stable; every try is reported to reporter (none when
// nullptr) as it ends, with its fullest ship screen where it beats the fewest of the tries before it. A
// seed without room for a picture's planets is a failed try.
//
// jobs threads make the maps, each in a map context of its own, the calling thread in the current one;
// the seeds are handed out in order, none above the lowest stable seed found so far, and every try of a
// lower seed is finished: the answer is the lowest stable seed, as one thread finds it. True with that
// map in the current table and its seed in seed; false with the last seed in seed and, where it had room,
// its map in the table. The chosen try's hiding goes to hidden (when not nullptr), the nearest seed, the
// tries and a quit signal to found (when not nullptr): a search stopped by one is false, its seed the
// last one tried. The nearest seed is the same whatever jobs is, where every seed up to the last is
// tried. Out of memory on any thread stops them all and is thrown as std::bad_alloc on the calling thread.
bool MakeStableMap(const MapRecipe& recipe, bool hide, uint64_t first, int32_t tries, int32_t jobs,
                   const TryReporter* reporter, uint64_t& seed, HidePlan* hidden = nullptr,
                   SearchFound* found = nullptr);
