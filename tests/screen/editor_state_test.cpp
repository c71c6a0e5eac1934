// The editor state's defaults and the rules of the keys that change it without a prompt.
#include "screen/editor_state.h"

#include "platform/keyboard.h"

#include <gtest/gtest.h>

// Checks an EditorState and three functions that work on it: MoveStep gives the distance of one
// move at a zoom, ApplyViewKey changes the state for one key and tells whether it took the key,
// and ApplyTypeDefaults fills in values for the current galaxyType. The state is passed in
// directly, so neither a screen nor a key script is needed. The key tests build on the defaults
// pinned down first, such as centre 2000, 2000. The move test takes its distances from MoveStep
// and so leans on the table test for the numbers themselves.
TEST(EditorState, Defaults) {
    const EditorState s;
    EXPECT_EQ(s.galaxyType, 0);
    EXPECT_EQ(s.radius1, 300);
    EXPECT_EQ(s.radius2, 200);
    EXPECT_EQ(s.length1, 1000);
    EXPECT_EQ(s.length2, 500);
    EXPECT_EQ(s.amount, 4);
    EXPECT_TRUE(s.empty);
    EXPECT_EQ(s.zoom, 1);
    EXPECT_EQ(s.centerX, 2000);
    EXPECT_EQ(s.centerY, 2000);
    EXPECT_EQ(s.gridLevel, 2);
    EXPECT_TRUE(s.gridOn);
    EXPECT_TRUE(s.showIds);
    EXPECT_EQ(s.density, 1.0);
}

TEST(MoveStep, AllZoomLevels) {
    // Indexed by zoom + 4, since the lowest zoom is -4: zoom -4 reads steps[0] = 58, zoom 0 reads
    // steps[4] = 1000 and zoom 11 reads steps[15] = 8. The step is largest at zoom 0 and shrinks
    // both ways.
    const int32_t steps[16] = {58, 100, 200, 500, 1000, 500, 200, 100, 58, 38, 27, 20, 15, 12, 9, 8};
    for (int32_t zoom = -4; zoom <= 11; ++zoom)
        EXPECT_EQ(MoveStep(zoom), steps[zoom + 4]) << "zoom " << zoom;
}

TEST(ViewKeys, ZoomAndGridStayInTheirRanges) {
    EditorState s;
    s.zoom = 11;
    ApplyViewKey(s, '+', false);
    EXPECT_EQ(s.zoom, 11);
    ApplyViewKey(s, '-', false);
    EXPECT_EQ(s.zoom, 10);
    s.zoom = -4;
    ApplyViewKey(s, '-', false);
    EXPECT_EQ(s.zoom, -4);
    ApplyViewKey(s, '+', false);
    EXPECT_EQ(s.zoom, -3);
    ApplyViewKey(s, 'z', false);
    EXPECT_EQ(s.zoom, 1);

    s.gridLevel = 1;
    ApplyViewKey(s, '<', false);
    EXPECT_EQ(s.gridLevel, 1);
    s.gridLevel = 5;
    ApplyViewKey(s, '>', false);
    EXPECT_EQ(s.gridLevel, 5);
    ApplyViewKey(s, '<', false);
    EXPECT_EQ(s.gridLevel, 4);
    ApplyViewKey(s, 'o', false);
    EXPECT_EQ(s.gridLevel, 2);
}

TEST(ViewKeys, MovesByStepOfTheZoom) {
    // dx and dy count steps, not map units. The digits lie as on a numeric keypad and y grows
    // upwards, so '8' and Up add to centerY; PgUp and PgDn move two steps.
    const struct {
        int key;
        bool extended;
        int32_t dx, dy;
    } moves[] = {
        {'1', false, -1, -1},   {'2', false, 0, -1},    {'3', false, 1, -1},    {'4', false, -1, 0},
        {'6', false, 1, 0},     {'7', false, -1, 1},    {'8', false, 0, 1},     {'9', false, 1, 1},
        {KeyUp, true, 0, 1},    {KeyPgUp, true, 0, 2},  {KeyLeft, true, -1, 0}, {KeyRight, true, 1, 0},
        {KeyDown, true, 0, -1}, {KeyPgDn, true, 0, -2},
    };
    for (int32_t zoom : {0, 1, 11, -4}) {
        for (const auto& m : moves) {
            EditorState s;
            s.zoom = zoom;
            EXPECT_TRUE(ApplyViewKey(s, m.key, m.extended));
            EXPECT_EQ(s.centerX, 2000 + m.dx * MoveStep(zoom)) << "key " << m.key << " zoom " << zoom;
            EXPECT_EQ(s.centerY, 2000 + m.dy * MoveStep(zoom)) << "key " << m.key << " zoom " << zoom;
        }
    }
    EditorState s;
    ApplyViewKey(s, KeyPgUp, true);
    EXPECT_EQ(s.centerY, 3000); // PgUp at zoom 1 moves 1000 units up
}

TEST(ViewKeys, CentreHasNoBoundsAndCReturnsHome) {
    EditorState s;
    s.zoom = 0;
    // At zoom 0 a step is 1000, so 200 moves add 200000 to the starting 2000, a sum that needs
    // more than 16 bits.
    for (int i = 0; i < 200; ++i)
        ApplyViewKey(s, '6', false);
    EXPECT_EQ(s.centerX, 202000);
    ApplyViewKey(s, 'c', false);
    EXPECT_EQ(s.centerX, 2000);
    EXPECT_EQ(s.centerY, 2000);
}

TEST(ViewKeys, TogglesAndKeysThatAreNotViewKeys) {
    EditorState s;
    ApplyViewKey(s, 'g', false);
    ApplyViewKey(s, 'd', false);
    ApplyViewKey(s, 'y', false);
    EXPECT_FALSE(s.gridOn);
    EXPECT_FALSE(s.showIds);
    EXPECT_FALSE(s.empty); // 'y' works with galaxyType 0 too
    const EditorState before = s;
    // The letters are matched by case: 'z', 'g' and 'c' act, their capitals do not. int{...} gives
    // the list one element type, which the range-based for needs to deduce it.
    for (int key :
         {int{'5'}, int{'Z'}, int{'G'}, int{'C'}, int{'x'}, int{'q'}, int{'n'}, int{'X'}, int{'Q'}, 0, 255}) {
        EXPECT_FALSE(ApplyViewKey(s, key, false)) << key;
    }
    for (int scan : {KeyHome, KeyEnd, KeyF1, KeyF2, KeyIns, KeyDel})
        EXPECT_FALSE(ApplyViewKey(s, scan, true));
    // A scan code that happens to equal a plain view key's character does not act as that key.
    EXPECT_FALSE(ApplyViewKey(s, '+', true));
    EXPECT_EQ(s.zoom, before.zoom);
    EXPECT_EQ(s.centerX, before.centerX);
    EXPECT_EQ(s.centerY, before.centerY);
    EXPECT_EQ(s.gridLevel, before.gridLevel);
}

TEST(TypeDefaults, EachTypeSetsOnlyItsFields) {
    // -1 leaves the field as it was (the marker values below).
    const struct {
        // empty is a number here because it needs three answers: -1 keeps the old flag, 0 clears
        // it and 1 sets it, as in types 1, 15 and 7.
        int32_t type, radius1, radius2, length1, length2, amount, empty;
    } cases[] = {
        {1, -1, -1, 2000, -1, -1, -1},     {2, -1, -1, 3500, 1000, -1, -1},  {3, 1100, -1, -1, -1, -1, -1},
        {4, 1100, -1, -1, -1, -1, -1},     {5, 1800, 700, -1, -1, -1, -1},   {6, 1800, 700, -1, -1, -1, -1},
        {7, 1000, -1, -1, -1, 4, 1},       {8, -1, -1, 2000, -1, 8, -1},     {9, 1300, 400, -1, -1, 5, -1},
        {10, 1900, 300, 100, 100, 5, -1},  {11, 400, -1, 1600, -1, 5, -1},   {12, 400, -1, 1600, -1, 5, -1},
        {13, 200, -1, 3500, 3500, 11, -1}, {14, -1, -1, 3500, 1000, -1, -1}, {15, 150, 500, 900, -1, 11, 0},
        {16, 1000, -1, -1, -1, 4, 1},      {17, 1500, -1, 1000, -1, 11, -1}, {18, -1, -1, 800, -1, -1, -1},
        {19, -1, -1, 800, -1, -1, -1},
    };
    // Both starting flags are needed: type 7 sets empty, which could not be told from leaving it
    // alone if it were already true.
    for (bool emptyBefore : {false, true}) {
        for (const auto& c : cases) {
            EditorState s;
            s.galaxyType = c.type;
            // Markers that no case sets, so a field that changed or stayed put by mistake shows
            // up.
            s.radius1 = 77;
            s.radius2 = 78;
            s.length1 = 177;
            s.length2 = 178;
            s.amount = 3;
            s.empty = emptyBefore;
            s.zoom = 5;
            ApplyTypeDefaults(s);
            EXPECT_EQ(s.radius1, c.radius1 < 0 ? 77 : c.radius1) << "type " << c.type;
            EXPECT_EQ(s.radius2, c.radius2 < 0 ? 78 : c.radius2) << "type " << c.type;
            EXPECT_EQ(s.length1, c.length1 < 0 ? 177 : c.length1) << "type " << c.type;
            EXPECT_EQ(s.length2, c.length2 < 0 ? 178 : c.length2) << "type " << c.type;
            EXPECT_EQ(s.amount, c.amount < 0 ? 3 : c.amount) << "type " << c.type;
            EXPECT_EQ(s.empty, c.empty < 0 ? emptyBefore : c.empty == 1) << "type " << c.type;
            EXPECT_EQ(s.zoom, 5);
            EXPECT_EQ(s.galaxyType, c.type);
        }
    }
}
