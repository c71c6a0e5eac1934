// The ship-screen test of the spots one reader shows: whether a window of 330 by 290 holds more than 50
// of them, and the window a report names. Exact, and cheap: the sweep runs only where a crowd can be.
#pragma once
#include <cstdint>
#include <vector>

#include "mapcheck/sweep.h"

// A planet where a reader puts it.
struct Spot {
    int32_t x;
    int32_t y;
};

// The ship-screen check of one reader's planets (the records it shows, where it puts them).
struct ScreenVerdict {
    int32_t planets; // the records the reader shows
    bool crowded;    // a 330 by 290 window holds more than 50 of them
    int32_t count;   // the first crowded window's count, else the fullest window's (0 with no planet)
    int32_t centerX; // that window's centre, in the reader's coordinates
    int32_t centerY;
    // The fullest window (the first of equal ones in the order of the groups), crowded or not: the one
    // above unless the map is crowded and a later window holds more.
    int32_t fullest;
    int32_t fullestX; // its centre
    int32_t fullestY;
};

// True when some window holds more than most of the spots (any coordinates, in any order); most is 50
// for the game, more to ask whether the fullest window holds more than that.
bool SpotsCrowded(const std::vector<Spot>& spots, int32_t most = MaxPerScreen);

// The verdict on the spots, with the window a report names. The spots fall into groups, two spots in
// one group where one window can hold both (so all the spots of a window are in one group). Each group
// takes the windows whose origins lie from its least to its greatest coordinates, in the order of x0,
// then y0; a group that reaches over more than 16-bit positions hold is taken in pieces, each from its
// own least coordinates (see SplitIntoPieces in the code). The window named is the first crowded one
// in that order over all groups, else the fullest (of equal ones, the first in that order); a spot
// alone names the window with its origin on the spot. The fullest window is found as well, crowded or
// not. planets is copied into the verdict.
ScreenVerdict CheckSpots(const std::vector<Spot>& spots, int32_t planets);

// The most spots that one window holds, or atLeast where none holds more (the count alone, by the cells
// as SpotsCrowded: only the blocks that can hold more than the fullest window found so far are swept).
int32_t FullestScreen(const std::vector<Spot>& spots, int32_t atLeast = 0);
