// Maps for a wrap-around game, whose rectangle is a torus (its opposite edges meet): planets spread
// evenly over it at a least distance measured the way round, planets of another shape folded into it, and
// the game's coordinate sums brought back without a planet leaving it. Pure: the spread draws from the
// current map context's generator; everything else works on the positions it is given.
#pragma once
#include <cstdint>

#include "planets/wrap.h" // the rectangle: x1 <= x < x2 and y1 <= y < y2 (its on is not read here)

struct TorusPoint {
    int32_t x, y;
};

// Why a step cannot be done.
enum class TorusRefusal : uint8_t {
    None,
    BadRectangle, // empty, or reaching beyond 0..9000 on an axis (a planet there is off a reader's map)
    NoRoom,       // the spread: no position at the distance is left for the next planet
    Outside,      // the sums: a planet not inside the rectangle (fold it first)
    TooNear,      // the sums: two planets already nearer than the distance, or on one position
    OutOfReach,   // the sums: no translation brings them within a unit per planet of the sums asked
    Blocked,      // the sums: for every choice tried (the 8 least translations of each axis for each range of
                  // sums, 64 pairs a range), too few planets can take the remainder's units
};

// The squared distance of a and b the way round: on each axis the shorter of the two ways (rect a good
// rectangle, see CheckWrap).
int64_t WrapDistanceSquared(const Wrap& rect, TorusPoint a, TorusPoint b);

// The least distance a torus of stars planets keeps unless another is asked: 0.7 sqrt(area / stars),
// rounded (63 for 500 stars on 1000,1000,3000,3000). At that distance the planets cover about 38 % of
// the area with discs of diameter D, where a random placing one by one fills up only at about 55 %: it
// always finds room, and the map is clearly more even than one drawn at random.
int32_t DefaultTorusDistance(const Wrap& rect, int32_t stars);

// BadRectangle or None. Every position of a good rectangle is on the map of every reader that tests
// coordinates, but for the lines below.
TorusRefusal CheckTorusRect(const Wrap& rect);

// Every position that the steps here leave a planet on is off the lines x = 0 and x = 4000 (where the
// editor parks the unused entries) and y = 0 (off the map for a reader that tests both coordinates).
bool OffTheLines(TorusPoint p);

struct TorusSpread {
    TorusRefusal why;
    int32_t placed; // the planets that found room: count unless NoRoom
};

// Draws count positions on the rectangle into points, every two at least minDistance apart the way round
// (0 or 1: distinct), each uniformly among the positions still open: off the lines and farther than that
// from every planet placed. One Random draw per planet. The torus has no edge, so every position has the
// same chance: a band at the seam holds as many planets as one in the middle. On NoRoom points holds the
// placed ones; the order is random, so another seed may fit more.
TorusSpread SpreadOnTorus(const Wrap& rect, int32_t count, int32_t minDistance, TorusPoint* points);

// The torus shape's generator: entries 1..StarCount of the current map spread so, placed as every shape
// places them (the progress frame, then each entry stored and shown), and density set as every shape's
// (the planets against 500 on 2000 x 2000). Nothing is stored unless every planet found room.
TorusSpread GenerateTorus(const Wrap& rect, int32_t minDistance, double& density);

struct TorusFold {
    TorusRefusal why;      // BadRectangle or None
    int32_t folded;        // the planets that were outside
    int32_t doubled;       // the planets that now stand where one before them in the sorted order stands
    int32_t first, second; // one such pair (indices, first < second), -1 when none
};

// Folds the points into the rectangle: x1 + ((x - x1) floor-mod width), and so for y. A fold onto another
// planet is reported, not mended; a planet on one of the lines is left to BringSumsInside.
TorusFold FoldIntoRectangle(const Wrap& rect, TorusPoint* points, int32_t n);

// Coordinate sums that will do: the x sum within xLow..xHigh and the y sum within yLow..yHigh.
struct TorusSums {
    int32_t xLow, xHigh, yLow, yHigh;
};
// The planets make the sums themselves (a table whose every entry is a planet in use).
inline TorusSums ExactSums(int32_t sumX, int32_t sumY) {
    return {sumX, sumX, sumY, sumY};
}
// With fewer planets, carriers hidden off the map make what the planets leave: the caller gives one range
// for each number of carriers that can complete the sums (and the exact sums for none).

struct TorusSumsDone {
    TorusRefusal why;
    int32_t shiftX, shiftY; // the translation modulo the rectangle, -width/2..width/2 (and so for y)
    int32_t restX, restY;   // the remainder: one unit on each of |rest| planets, in its direction
    int32_t range;          // the index of the range the sums reached
};

// Brings the sums of the n points (inside the rectangle, every two at least minDistance apart the way
// round) into one of the ranges, and every point stays inside, off the lines, and at least minDistance
// from every other the way round (0 or 1: distinct). First a translation modulo the rectangle, which the
// readers that wrap do not see; then the remainder, one unit on each of |rest| planets, on planets that
// can take it without crossing an edge or the lines or coming nearer than minDistance to another. Of the
// choices the one that moves the map least is taken (the smallest translation, then the least
// remainder). The points are changed only when it succeeds.
TorusSumsDone BringSumsInside(const Wrap& rect, int32_t minDistance, const TorusSums* ranges,
                              int32_t rangeCount, TorusPoint* points, int32_t n);
