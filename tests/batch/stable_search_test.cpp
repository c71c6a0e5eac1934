// generate --until-stable's search on several threads: the lowest stable seed and its map as one thread
// finds them, also where a higher stable seed is found first; every lower seed tried; and the fewest
// planets in one screen that the tries report, against every window of every try counted.
#include "batch/try_progress.h"
#include "files/planet_file.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/literal_screens.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/stable_search.h"
#include "screen/editor_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The reports of a search in the order they came, from any thread; the report of one seed held back
// for a while (the search learns of a stable seed only after its report), so that the other threads go
// on meanwhile.
struct Reports {
    std::mutex lock;
    std::vector<TriedSeed> tries;
    uint64_t slowSeed = UINT64_MAX;
    const TryReporter* also = nullptr; // handed every report too
};

void Collect(void* context, const TriedSeed& t) {
    Reports& r = *static_cast<Reports*>(context);
    if (t.seed == r.slowSeed) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::lock_guard<std::mutex> hold(r.lock);
    r.tries.push_back(t);
    if (r.also != nullptr) r.also->tried(r.also->context, t);
}

std::string TableBytes() {
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool SamePlan(const HidePlan& a, const HidePlan& b) {
    return a.ok == b.ok && a.unused == b.unused && a.carriers == b.carriers && a.shiftX == b.shiftX &&
           a.shiftY == b.shiftY && a.moved == b.moved;
}

struct Found {
    bool stable;
    uint64_t seed;
    std::string bytes;
    HidePlan hidden;
    std::vector<TriedSeed> tries; // by their number
};

// The search in a map context of its own; the stable seeds reported before the slow one to
// stableBeforeSlow.
Found Search(const MapRecipe& recipe, bool hide, uint64_t first, int32_t tries, int32_t jobs,
             uint64_t slowSeed = UINT64_MAX, std::vector<uint64_t>* stableBeforeSlow = nullptr,
             const TryReporter* also = nullptr) {
    const std::unique_ptr<MapContext> map = std::make_unique<MapContext>();
    const MapScope scope(*map);
    Reports reports;
    reports.slowSeed = slowSeed;
    reports.also = also;
    const TryReporter reporter{Collect, &reports};
    Found f{};
    f.hidden = HidePlan{false, -1, -1, -1, -1, -1, HideRefusal::None};
    f.stable = MakeStableMap(recipe, hide, first, tries, jobs, &reporter, f.seed, &f.hidden);
    f.bytes = TableBytes();
    f.tries = reports.tries;
    if (stableBeforeSlow != nullptr)
        for (const TriedSeed& t : reports.tries) {
            if (t.seed == slowSeed) break;
            if (t.outcome == TryOutcome::Stable) stableBeforeSlow->push_back(t.seed);
        }
    std::sort(f.tries.begin(), f.tries.end(),
              [](const TriedSeed& a, const TriedSeed& b) { return a.number < b.number; });
    return f;
}

// What one try's map is, counted apart from the search: the most planets any reader shows in one window
// of it, over every window.
int32_t FullestOf(const MapRecipe& recipe, bool hide, uint64_t seed) {
    const std::unique_ptr<MapContext> map = std::make_unique<MapContext>();
    const MapScope scope(*map);
    int32_t placed = 0;
    EXPECT_TRUE(MakeRecipeMap(recipe, seed, placed));
    if (hide) {
        EXPECT_TRUE(HideUnusedPlanets().ok);
    }
    int32_t fullest = 0;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        int32_t planets = 0;
        fullest = std::max(fullest, LiteralFullest(ReaderSpots(static_cast<Reader>(r), NoWrap, planets)));
    }
    // The game's verdict with the fullest screen below a number, on the same map.
    for (const int32_t below : {INT32_MAX, fullest + 1, fullest, MaxPerScreen + 1}) {
        const GameVerdict v = GameVerdictBelow(below);
        EXPECT_EQ(v.stable, fullest <= MaxPerScreen) << "seed " << seed << " below " << below;
        EXPECT_EQ(v.fullest, fullest < below ? fullest : 0) << "seed " << seed << " below " << below;
    }
    return fullest;
}

struct Case {
    const char* shape;
    int32_t stars;
    bool hide;
    uint64_t first;
    int32_t tries;
};

// The ball is never stable; the spiral is now and then; a small circle with its unused entries hidden
// has the host kit's carriers far off the field.
const Case FewestCases[] = {
    {"ball", 500, false, 1, 40},
    {"spiral", 500, false, 1, 60},
    {"circle", 120, true, 4, 12},
};

TEST(StableSearch, TheFewestInOneScreenIsTheLeastFullestScreenOfTheTries) {
    for (const Case& c : FewestCases) {
        const MapRecipe recipe = RecipeOf(ShapeAtDefaults(TypeNamed(c.shape)), c.stars);
        ASSERT_NE(recipe.shape, nullptr) << c.shape;
        std::map<uint64_t, int32_t> known;
        auto fullest = [&](uint64_t seed) {
            if (known.count(seed) == 0) known[seed] = FullestOf(recipe, c.hide, seed);
            return known[seed];
        };
        // One thread: a try reports its fullest screen exactly where it beats every try before it.
        const Found alone = Search(recipe, c.hide, c.first, c.tries, 1);
        ASSERT_FALSE(alone.tries.empty());
        int32_t least = INT32_MAX;
        for (const TriedSeed& t : alone.tries) {
            EXPECT_EQ(t.fullest, fullest(t.seed) < least ? fullest(t.seed) : 0)
                << c.shape << " seed " << t.seed;
            least = std::min(least, fullest(t.seed));
        }
        // Four threads: whatever the order, a try reports its true fullest screen or nothing; the least of
        // the tries made is reported, and the display shows it with a seed that makes it.
        std::FILE* out = std::fopen("/dev/null", "w");
        ASSERT_NE(out, nullptr);
        TryDisplay display;
        const TryReporter shown = StartTryDisplay(display, TryDisplayStyle::Line, out, c.tries);
        const Found side = Search(recipe, c.hide, c.first, c.tries, 4, UINT64_MAX, nullptr, &shown);
        EndTryDisplay(display);
        std::fclose(out);
        int32_t sideLeast = INT32_MAX, reported = INT32_MAX;
        for (const TriedSeed& t : side.tries) {
            sideLeast = std::min(sideLeast, fullest(t.seed));
            if (t.fullest > 0) {
                EXPECT_EQ(t.fullest, fullest(t.seed)) << c.shape << " seed " << t.seed;
            }
            if (t.fullest > 0) reported = std::min(reported, t.fullest);
        }
        // Tries above a stable seed may have been in flight; below it every one was made.
        EXPECT_LE(sideLeast, least) << c.shape;
        if (!alone.stable) {
            EXPECT_EQ(sideLeast, least) << c.shape;
        }
        EXPECT_EQ(reported, sideLeast) << c.shape;
        EXPECT_EQ(display.fewest, sideLeast) << c.shape;
        EXPECT_EQ(fullest(display.fewestSeed), sideLeast) << c.shape << " seed " << display.fewestSeed;
    }
}

// The lowest stable seed wins also where its verdict comes last: its report is held back while the
// other threads find a higher stable seed and stop.
TEST(StableSearch, TheLowestStableSeedWinsWhateverIsFoundFirst) {
    const MapRecipe spiral = RecipeOf(ShapeAtDefaults(TypeNamed("spiral")), 500);
    const Found alone = Search(spiral, false, 1, 300, 1);
    ASSERT_TRUE(alone.stable);
    ASSERT_GT(alone.seed, 1u) << "the first seed is stable; pick one that is not";
    for (const int32_t jobs : {2, 8}) {
        std::vector<uint64_t> earlier;
        const Found side = Search(spiral, false, 1, 300, jobs, alone.seed, &earlier);
        ASSERT_FALSE(earlier.empty()) << "no higher stable seed was found meanwhile: the race did not happen";
        EXPECT_GT(*std::min_element(earlier.begin(), earlier.end()), alone.seed);
        EXPECT_TRUE(side.stable);
        EXPECT_EQ(side.seed, alone.seed) << jobs << " jobs";
        EXPECT_EQ(side.bytes, alone.bytes) << jobs << " jobs";
        // Every seed up to it is tried, as one thread tries it.
        ASSERT_GE(side.tries.size(), alone.tries.size());
        for (size_t i = 0; i < alone.tries.size(); ++i) {
            EXPECT_EQ(side.tries[i].seed, alone.tries[i].seed);
            EXPECT_EQ(side.tries[i].outcome, alone.tries[i].outcome) << "seed " << alone.tries[i].seed;
        }
    }
}

// The same answer, map and hiding as one thread: stable on the first seed or later, with the unused
// entries hidden and shifted, none stable (the last seed's map is left), more threads than tries.
TEST(StableSearch, ManyThreadsMakeWhatOneMakes) {
    const struct {
        Case c;
        int32_t jobs;
    } cases[] = {
        {{"spiral", 499, true, 1, 100}, 4}, // stable at seed 19, the planets in use shifted
        {{"circle", 11, true, 4, 5}, 3},    // stable at the first seed
        {{"ball", 500, false, 7, 20}, 6},   // none stable
        {{"circle", 11, false, 4, 3}, 8},   // none stable: the parked column; more threads than tries
        {{"square (standard)", 300, true, 100, 50}, 16}, // the square's unused entries hidden
    };
    for (const auto& [c, jobs] : cases) {
        const MapRecipe recipe = RecipeOf(ShapeAtDefaults(TypeNamed(c.shape)), c.stars);
        ASSERT_NE(recipe.shape, nullptr) << c.shape;
        const Found alone = Search(recipe, c.hide, c.first, c.tries, 1);
        const Found side = Search(recipe, c.hide, c.first, c.tries, jobs);
        EXPECT_EQ(side.stable, alone.stable) << c.shape;
        EXPECT_EQ(side.seed, alone.seed) << c.shape;
        EXPECT_EQ(side.bytes, alone.bytes) << c.shape;
        EXPECT_TRUE(SamePlan(side.hidden, alone.hidden)) << c.shape;
        if (!alone.stable) {
            EXPECT_EQ(side.tries.size(), static_cast<size_t>(c.tries)) << c.shape;
        }
    }
}

} // namespace
