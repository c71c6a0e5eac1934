// Shared set-up of the generator tests: a headless screen, a fixed seed, a table full of marks that
// show which entries a generator wrote, and a record of the progress calls.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "generators/generate.h"
#include "generators/progress.h"
#include "planets/map_context.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "screen/progress_line.h"

// An entry that no generator touched keeps this mark.
constexpr int16_t UnwrittenMark = 12345;

inline std::vector<int16_t>& ProgressCalls() {
    static std::vector<int16_t> calls;
    return calls;
}
// The editor's progress line, with every step recorded before it is drawn.
inline void RecordProgress(void*, int16_t k) {
    ProgressCalls().push_back(k);
    const GenerationCallbacks line = ProgressLineCallbacks();
    line.progress(line.user, k);
}
inline GenerationCallbacks RecordedProgressLine() {
    GenerationCallbacks c = ProgressLineCallbacks();
    c.progress = RecordProgress;
    return c;
}

inline void StartHeadlessScreen() {
    static bool started = false;
    if (started) return;
    started = true;
    SetDisplayKind(DisplayKind::Headless);
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
}

inline void MarkTableUnwritten() {
    for (int i = 0; i <= PlanetCount; i++)
        CurrentMap().PlanetTable[i] = Planet{UnwrittenMark, UnwrittenMark, 7};
}

inline double Distance(int32_t x, int32_t y, double cx, double cy) {
    return std::hypot(x - cx, y - cy);
}

class GeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartHeadlessScreen();
        SetRunSeed(20240601);
        Randomize();
        MarkTableUnwritten();
        ProgressCalls().clear();
        CurrentMap().callbacks = RecordedProgressLine();
    }
    void TearDown() override { CurrentMap().callbacks = GenerationCallbacks{}; }

    // Entries 1..n written (fixed 0, no mark left), the entries above n untouched.
    void ExpectPlaced(int n) {
        for (int i = 1; i <= n; i++) {
            EXPECT_EQ(CurrentMap().PlanetTable[i].fixed, 0) << "entry " << i;
            EXPECT_FALSE(CurrentMap().PlanetTable[i].x == UnwrittenMark &&
                         CurrentMap().PlanetTable[i].y == UnwrittenMark)
                << "entry " << i;
        }
        for (int i = n + 1; i <= PlanetCount; i++)
            EXPECT_EQ(CurrentMap().PlanetTable[i].fixed, 7) << "entry " << i;
    }
    // No two of the entries from..to share a position, nor with any entry before from.
    void ExpectDistinct(int from, int to) {
        for (int i = from; i <= to; i++)
            EXPECT_TRUE(PositionIsFree(CurrentMap().PlanetTable[i].x, CurrentMap().PlanetTable[i].y,
                                       static_cast<int16_t>(i)))
                << "entry " << i;
    }
};
