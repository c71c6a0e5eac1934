// The seeds of generate --until-stable, made into maps by one thread or several at once. Each thread
// takes the next seed from one counter and makes its map in a map context of its own, where the
// generator's random state lives too: the map of a seed is the same on any thread, so the lowest stable
// seed is the same as one thread after the other finds it.
#include "rules/stable_search.h"

#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <new>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

// Why the answer is the lowest stable seed: the tries are handed out in the order of their seeds, and
// a thread stops taking them only where the next one lies above a stable try found already (or beyond
// the last). A try below the lowest stable one was handed out before it, to a thread that finishes it
// whatever the others find meanwhile, so every seed below the answer is tried and found unstable, as
// one thread would find them. The tries above it that were in flight are finished too (a generation
// cannot be cut off), and their verdicts count for nothing.
//
// The cost of sharing: one atomic step per try on the counter of the tries, which has a cache line of
// its own; the lowest stable try and the fewest planets in one screen are read by every try and written
// a few times in a search, so their line stays in every core's cache. Each thread's own record has a
// line of its own too.

namespace {

constexpr int32_t NoTry = INT32_MAX;

// The nearest try so far as one number, the fewest planets in one screen above its try: the lower the
// nearer, equal counts by the lower try, so that it is the same whichever thread finishes first.
constexpr int64_t NoNearest = INT64_MAX; // no try has been counted yet: any map beats it
int64_t Nearest(int32_t fullest, int32_t t) {
    return static_cast<int64_t>(fullest) << 32 | static_cast<uint32_t>(t);
}
int32_t FullestOf(int64_t nearest) {
    return static_cast<int32_t>(nearest >> 32);
}
int32_t TryOf(int64_t nearest) {
    return static_cast<int32_t>(nearest & 0xFFFFFFFF);
}

constexpr size_t CacheLine = 64;

struct Search {
    const MapRecipe* recipe;
    bool hide;
    uint64_t first;
    int32_t tries;
    const TryReporter* reporter;
    const SearchStop* stop;                          // nullptr: none can be asked
    alignas(CacheLine) std::atomic<int32_t> next{0}; // the next try to hand out (try t makes seed first + t)
    alignas(CacheLine) std::atomic<int32_t> stable{NoTry}; // the lowest try found stable
    std::atomic<int64_t> nearest{NoNearest};               // the nearest try counted so far (Nearest)
    std::atomic<int32_t> tried{0};                         // the tries made
    std::atomic<bool> failed{false};                       // a thread ran out of memory: all stop
};

// One thread's part of the search: its map context and what its last try left in it.
struct alignas(CacheLine) Worker {
    MapContext* map = nullptr;
    int32_t lastTry = -1; // the try whose map the table holds (where it had room); -1 before the first
    HidePlan hidden{true, 0, 0, 0, 0, 0, HideRefusal::None};
    bool outOfMemory = false;
};

// Lowers value to at most candidate.
template <typename Number> void LowerTo(std::atomic<Number>& value, Number candidate) {
    Number now = value.load(std::memory_order_relaxed);
    while (candidate < now && !value.compare_exchange_weak(now, candidate, std::memory_order_relaxed)) {}
}

// One try in the current map context, reported as it ends.
TriedSeed Try(Search& s, Worker& w, int32_t t) {
    TriedSeed tried{
        s.first + static_cast<uint64_t>(t), t + 1, TryOutcome::Unstable, 0, 0, WrapFitOutcome::Fitted};
    const MadeMap made = MakeRecipeMap(*s.recipe, tried.seed);
    tried.placed = made.placed;
    if (made.outcome == RecipeOutcome::NoRoom) {
        tried.outcome = TryOutcome::NoRoom;
        return tried;
    }
    if (made.outcome == RecipeOutcome::NoFit) {
        tried.outcome = TryOutcome::NoFit;
        tried.fit = made.fit.outcome;
        return tried;
    }
    tried.placed = 0;
    w.hidden = s.hide ? HideUnusedPlanets() : HidePlan{true, 0, 0, 0, 0, 0, HideRefusal::None};
    if (!w.hidden.ok) {
        tried.outcome = TryOutcome::CannotHide;
        return tried;
    }
    // Counted where it beats the nearest so far: fewer planets in one screen, or as few by a lower try.
    const int64_t nearest = s.nearest.load(std::memory_order_relaxed);
    const int32_t below =
        nearest == NoNearest ? INT32_MAX : FullestOf(nearest) + (t < TryOf(nearest) ? 1 : 0);
    const GameVerdict verdict = GameVerdictBelow(below, RecipeWrap(*s.recipe));
    if (verdict.fullest > 0) LowerTo(s.nearest, Nearest(verdict.fullest, t));
    tried.fullest = verdict.fullest;
    if (verdict.stable) tried.outcome = TryOutcome::Stable;
    return tried;
}

// A thread's tries, in the worker's map context, until none is left that can matter.
void Work(Search& s, Worker& w) {
    const MapScope scope(*w.map);
    try {
        for (;;) {
            const int32_t t = s.next.fetch_add(1, std::memory_order_relaxed);
            if (t >= s.tries || t > s.stable.load(std::memory_order_relaxed) ||
                s.failed.load(std::memory_order_relaxed) ||
                (s.stop != nullptr && s.stop->asked.load(std::memory_order_relaxed) != 0))
                return;
            const TriedSeed tried = Try(s, w, t);
            s.tried.fetch_add(1, std::memory_order_relaxed);
            if (tried.outcome != TryOutcome::NoRoom) w.lastTry = t;
            if (s.reporter != nullptr) s.reporter->tried(s.reporter->context, tried);
            if (tried.outcome == TryOutcome::Stable) {
                LowerTo(s.stable, t);
                return;
            }
        }
    } catch (const std::bad_alloc&) {
        w.outOfMemory = true;
        s.failed.store(true, std::memory_order_relaxed);
    }
}

} // namespace

int32_t ProcessorsToRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    long count =
        sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int32_t>(std::clamp<long>(count, 1, MaxJobs));
}

bool AskSearchToStop(SearchStop& stop, int reason) {
    if (!stop.open.load()) return false;
    int none = 0;
    stop.asked.compare_exchange_strong(none, reason);
    return true;
}

bool MakeStableMap(const MapRecipe& recipe, bool hide, uint64_t first, int32_t tries, int32_t jobs,
                   const TryReporter* reporter, uint64_t& seed, HidePlan* hidden, SearchFound* found,
                   SearchStop* stop) {
    if (stop != nullptr) {
        stop->asked.store(0);
        stop->open.store(true);
    }
    Search s;
    s.recipe = &recipe;
    s.hide = hide;
    s.first = first;
    s.tries = tries;
    s.reporter = reporter;
    s.stop = stop;
    const int32_t threads = std::clamp(jobs, 1, std::max(tries, 1));
    // Every context is made before the first thread starts: nothing but the threads' start can fail
    // while they run.
    std::vector<Worker> workers(static_cast<size_t>(threads));
    std::vector<std::unique_ptr<MapContext>> maps;
    workers[0].map = &CurrentMap();
    for (int32_t i = 1; i < threads; ++i) {
        maps.push_back(std::make_unique<MapContext>());
        workers[static_cast<size_t>(i)].map = maps.back().get();
    }
    std::vector<std::thread> started;
    started.reserve(static_cast<size_t>(threads));
    for (int32_t i = 1; i < threads; ++i) {
        try {
            started.emplace_back(Work, std::ref(s), std::ref(workers[static_cast<size_t>(i)]));
        } catch (const std::system_error&) {
            break; // the system gives no more threads: the search goes on with those it has
        }
    }
    Work(s, workers[0]);
    for (std::thread& t : started)
        t.join();
    if (stop != nullptr) stop->open.store(false);
    for (const Worker& w : workers)
        if (w.outOfMemory) throw std::bad_alloc();

    const int stoppedBy = stop != nullptr ? stop->asked.load() : 0;
    const int32_t stable = stoppedBy != 0 ? NoTry : s.stable.load();
    int32_t last = -1; // a stopped search's last try with a map, as the seed it names
    for (const Worker& w : workers)
        last = std::max(last, w.lastTry);
    const int32_t chosen = stable != NoTry ? stable : stoppedBy != 0 ? std::max(last, 0) : tries - 1;
    seed = first + static_cast<uint64_t>(chosen);
    if (found != nullptr) {
        const int64_t nearest = s.nearest.load();
        *found = SearchFound{};
        found->tried = s.tried.load();
        found->stoppedBy = stoppedBy;
        if (nearest != NoNearest) {
            found->nearestSeed = first + static_cast<uint64_t>(TryOf(nearest));
            found->nearestFullest = FullestOf(nearest);
        }
    }
    for (const Worker& w : workers) {
        if (w.lastTry != chosen) continue;
        if (hidden != nullptr) *hidden = w.hidden;
        MapContext& mine = CurrentMap();
        if (w.map != &mine) {
            std::copy(w.map->PlanetTable, w.map->PlanetTable + PlanetCount + 1, mine.PlanetTable);
            mine.StarCount = w.map->StarCount;
        }
    }
    return stable != NoTry;
}
