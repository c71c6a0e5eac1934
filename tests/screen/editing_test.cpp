// Moving a planet by number ('p') and toggling its fixed mark ('f'), fed from key scripts.
#include "headless.h"
#include "planets/map_context.h"
#include "platform/keyboard.h"
#include "screen/editing.h"

namespace {

// Runs the two editing commands on a headless screen with a known map. Planet i lies at (1000 + i,
// 2000 + i), so a coordinate tells which planet it belongs to. The table counts from 1.
class Editing : public HeadlessScreen {
  protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        for (int i = 1; i <= PlanetCount; i++)
            CurrentMap().PlanetTable[i] = {int16_t(1000 + i), int16_t(2000 + i), 0};
        CurrentMap().StarCount = 500;
        saved = CurrentMap().PlanetTable[7];
    }
    // The keys must be in place before the command starts, since it reads its answers from them.
    // Too few end in a QuitRequest.
    void Move(const char* keys) {
        Keys(keys);
        EditPlanetPosition(EditorState{});
    }
    // Type 10 is shown as "wheel" in the panel, which lets a test see that the panel was redrawn.
    void Fix(const char* keys) {
        Keys(keys);
        EditorState wheel;
        wheel.galaxyType = 10;
        ToggleFixedMark(wheel);
    }
    int PromptX() const { return (H * 7) / 8 + 5; }
    int PromptY(int line) const { return (H * (23 + line)) / 32; }
    Planet saved{};
};

// Compares the fixed mark too, so a move that disturbs it is noticed.
bool Same(const Planet& a, const Planet& b) {
    return a.x == b.x && a.y == b.y && a.fixed == b.fixed;
}

TEST_F(Editing, ZeroLeavesThePlanetsAlone) {
    Move("0<enter>");
    Fix("0<enter>");
    for (int i = 1; i <= PlanetCount; i++) {
        ASSERT_EQ(CurrentMap().PlanetTable[i].x, 1000 + i);
        ASSERT_EQ(CurrentMap().PlanetTable[i].fixed, 0);
    }
    // the first question is on the screen in yellow; nothing was redrawn
    EXPECT_EQ(CellColour(PromptX(), PromptY(1)), 'e');
    EXPECT_EQ(CellColour(0, 0), '.');
}

TEST_F(Editing, PositionTakesNumberAndCoordinatesInRange) {
    // Each question is asked again after a number out of range: 501 is refused and 7 taken, 10001
    // refused and 10000 taken for x, 10001 refused and 0 taken for y. Both ends of the range are
    // thus valid, and 0 cancels only at the first question.
    Move("501<enter>7<enter>10001<enter>10000<enter>10001<enter>0<enter>");
    EXPECT_EQ(CurrentMap().PlanetTable[7].x, 10000);
    EXPECT_EQ(CurrentMap().PlanetTable[7].y, 0);
    EXPECT_TRUE(Same(CurrentMap().PlanetTable[6], {1006, 2006, 0}));
    EXPECT_TRUE(Same(CurrentMap().PlanetTable[8], {1008, 2008, 0}));
    EXPECT_EQ(CurrentMap().StarCount, 500);
    // the last question stands on the redrawn map: "old y-coord.: 2007" and "new y-coord. ?"
    EXPECT_EQ(CellColours(PromptX(), PromptY(1)).substr(0, 19),
              ExpectedCells({{14, "old y-coord.: 2007"}}, 19));
    // The text has 14 characters but 15 cells are compared, so leftovers of a longer line would
    // show.
    EXPECT_EQ(CellColours(PromptX(), PromptY(2)).substr(0, 15), ExpectedCells({{14, "new y-coord. ?"}}, 15));
    EXPECT_NE(ColoursIn(0, 0, (H * 7) / 8, (H * 7) / 8), "") << "the map view was not redrawn";
}

TEST_F(Editing, PositionBeyondStarCountCanBeEdited) {
    // The limit for the planet number does not follow StarCount: with 11 stars, planet 500 can
    // still be moved.
    CurrentMap().StarCount = 11;
    Move("500<enter>4000<enter>1<enter>");
    EXPECT_TRUE(Same(CurrentMap().PlanetTable[500], {4000, 1, 0}));
    EXPECT_EQ(CurrentMap().StarCount, 11);
}

TEST_F(Editing, FixTogglesAndShowsThePlanet) {
    Fix("501<enter>7<enter><f1>8");
    EXPECT_EQ(CurrentMap().PlanetTable[7].fixed, 1);
    // F1 arrives as 0 and 59. Had the wait taken only the 0, this read would give 59 and not '8'.
    EXPECT_EQ(ReadKey(), '8') << "the key wait must take the whole extended key";
    EXPECT_EQ(CellColours(PromptX(), PromptY(1)).substr(0, 6), ExpectedCells({{14, "ID: 7"}}, 6));
    EXPECT_EQ(CellColours(PromptX(), PromptY(2)).substr(0, 9), ExpectedCells({{14, "x = 1007"}}, 9));
    EXPECT_EQ(CellColours(PromptX(), PromptY(3)).substr(0, 9), ExpectedCells({{14, "y = 2007"}}, 9));
    // the panel was redrawn: "Type: wheel" on its first line
    const int x0 = static_cast<int>(H * 7.0 / 8.0 + 5.5);
    EXPECT_EQ(CellColours(x0, H / 32).substr(0, 12),
              ExpectedCells({{9, "T"}, {7, "ype: "}, {15, "wheel"}}, 12));

    Fix("7<enter>x");
    EXPECT_EQ(CurrentMap().PlanetTable[7].fixed, 0);
}

// Any mark other than 0 counts as set and is cleared to 0. Flipping just the lowest bit would turn
// 5 into 4 and leave the planet marked.
TEST_F(Editing, FixClearsAnyMarkALoadedFileCarried) {
    CurrentMap().PlanetTable[9].fixed = 5;
    Fix("9<enter>x");
    EXPECT_EQ(CurrentMap().PlanetTable[9].fixed, 0);
    Fix("9<enter>x");
    EXPECT_EQ(CurrentMap().PlanetTable[9].fixed, 1);
}

TEST_F(Editing, FixWaitsForAKey) {
    // The script ends right after the number, so the wait for a key finds none and the quit
    // request gets through to the caller.
    Keys("3<enter>");
    EXPECT_THROW(ToggleFixedMark(EditorState{}), QuitRequest);
}

} // namespace
