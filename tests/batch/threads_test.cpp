// Maps made side by side: two threads, each with a map context of its own, make the very maps that one
// thread makes one after the other. Every shape's generation with the parking, the normalisation and
// the shuffle; the until-stable path of kosmiq-map generate (a map, its unused entries hidden, the
// game's stability test, the next seed); and check's findings, whose editor reload takes a context of
// its own.
#include "batch/check_report.h"
#include "files/planet_file.h"
#include "generators/shapes.h"
#include "planets/map_context.h"
#include "rules/check_findings.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/stable_search.h"
#include "screen/editor_state.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Job {
    int32_t type;
    int32_t stars;
    uint64_t seed;
    bool untilStable; // generate --until-stable --hide-unused --tries 3
};

struct Made {
    std::string bytes; // the planet file
    bool stable;
    uint64_t seed;        // the seed that made it
    std::string findings; // check's JSON object
    bool operator==(const Made&) const = default;
};

Made Make(const Job& job) {
    const MapRecipe recipe = RecipeOf(ShapeAtStart(*ShapeOfType(job.type)), job.stars);
    Made made{};
    made.seed = job.seed;
    if (job.untilStable) {
        HidePlan hidden{};
        made.stable = MakeStableMap(recipe, true, job.seed, 3, 1, nullptr, made.seed, &hidden);
    } else {
        int32_t placed = 0;
        EXPECT_TRUE(MakeRecipeMap(recipe, job.seed, placed));
        made.stable = GameSeesStableMap();
    }
    unsigned char bytes[3000];
    EncodePlanetRecords(bytes);
    made.bytes.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
    made.findings = CheckJson("map", GatherFindings(3000, 11, NoWrap));
    return made;
}

// The jobs, one after the other, in a map context of their own on the calling thread.
std::vector<Made> MakeAll(const std::vector<Job>& jobs) {
    const std::unique_ptr<MapContext> map = std::make_unique<MapContext>();
    const MapScope scope(*map);
    std::vector<Made> made;
    for (const Job& job : jobs)
        made.push_back(Make(job));
    return made;
}

std::vector<Job> EveryShape(uint64_t seed, bool reversed) {
    std::vector<Job> jobs;
    for (int32_t t = 1; t <= MenuShapeCount(); ++t)
        jobs.push_back({reversed ? MenuShapeCount() + 1 - t : t, t % 2 == 0 ? 500 : 180, seed + t, false});
    return jobs;
}

std::vector<Job> UntilStable(uint64_t seed) {
    return {
        {1, 300, seed, true}, {9, 250, seed + 1, true}, {14, 500, seed + 2, true}, {3, 120, seed + 3, true}};
}

std::vector<Job> Joined(std::vector<Job> a, const std::vector<Job>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Both lists of jobs made on two threads at once, against each made alone.
void ExpectSideBySideAsAlone(const std::vector<Job>& a, const std::vector<Job>& b) {
    const std::vector<Made> aloneA = MakeAll(a), aloneB = MakeAll(b);
    // Every job makes a map of its own.
    for (size_t i = 1; i < a.size(); ++i)
        EXPECT_NE(aloneA[i].bytes, aloneA[i - 1].bytes) << i;
    std::vector<Made> sideA, sideB;
    std::thread first([&] { sideA = MakeAll(a); });
    std::thread second([&] { sideB = MakeAll(b); });
    first.join();
    second.join();
    ASSERT_EQ(sideA.size(), a.size());
    ASSERT_EQ(sideB.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(sideA[i] == aloneA[i]) << "first thread, type " << a[i].type << " seed " << a[i].seed;
    for (size_t i = 0; i < b.size(); ++i)
        EXPECT_TRUE(sideB[i] == aloneB[i]) << "second thread, type " << b[i].type << " seed " << b[i].seed;
}

TEST(MapsSideBySide, TwoThreadsMakeTheMapsOfOneAfterTheOther) {
    // Some tries end stable and some not.
    const std::vector<Made> tries = MakeAll(UntilStable(7));
    int32_t stable = 0;
    for (const Made& m : tries)
        stable += m.stable;
    EXPECT_GT(stable, 0);
    ExpectSideBySideAsAlone(Joined(EveryShape(100, false), UntilStable(7)),
                            Joined(EveryShape(200, true), UntilStable(40)));
}

// The same work on both threads at once: the same maps, and those of one thread alone.
TEST(MapsSideBySide, TheSameMapsOnTwoThreadsAtOnce) {
    const std::vector<Job> jobs = Joined(UntilStable(11), EveryShape(300, false));
    ExpectSideBySideAsAlone(jobs, jobs);
}

// The thread's own context is the current one inside MakeAll, and the one before it afterwards.
TEST(MapsSideBySide, AThreadLeavesTheCallersMapAlone) {
    MapContext& before = CurrentMap();
    before.PlanetTable[1] = Planet{123, 456, 0};
    const std::vector<Made> made = MakeAll({{2, 500, 5, false}});
    EXPECT_EQ(&CurrentMap(), &before);
    EXPECT_EQ(before.PlanetTable[1].x, 123);
    EXPECT_EQ(before.PlanetTable[1].y, 456);
    EXPECT_EQ(made.size(), 1u);
}

} // namespace
