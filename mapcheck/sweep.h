// The ship-screen sweep of mapcheck: slides a 330 by 290 window over a set of map positions in steps
// of one map unit and finds the first window holding more than 50 planets, or the fullest one. No I/O.
#pragma once
#include <cstdint>

constexpr int32_t MapRecords = 500;
constexpr int32_t FieldSize = 4000;
constexpr int32_t ScreenWidth = 330;
constexpr int32_t ScreenHeight = 290;
constexpr int32_t MaxPerScreen = 50;

struct MapPoint {
    int16_t x;
    int16_t y;
};

// By x, equal x by y.
inline bool CompareXY(const MapPoint& a, const MapPoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}
// By y, equal y by x.
inline bool CompareYX(const MapPoint& a, const MapPoint& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

struct MapExtent {
    int32_t minX;
    int32_t maxX;
    int32_t minY;
    int32_t maxY;
};

// The extent of n >= 1 positions sorted with CompareXY.
MapExtent ExtentOf(const MapPoint* byX, int32_t n);

// The last window origin on each axis. A map too narrow for any window still gets the one window
// at its least coordinate, so that a crowded narrow map is not passed unseen.
inline int32_t LastColumn(const MapExtent& e) {
    return e.maxX - ScreenWidth - 1 < e.minX ? e.minX : e.maxX - ScreenWidth - 1;
}
inline int32_t LastRow(const MapExtent& e) {
    return e.maxY - ScreenHeight - 1 < e.minY ? e.minY : e.maxY - ScreenHeight - 1;
}

struct SweepResult {
    bool crowded; // a window with more than 50 planets (or most) was found: count, x0, y0 describe it
    int32_t count;
    int32_t x0;
    int32_t y0;
    int32_t best; // otherwise the fullest window (the first of equal ones), 0 when none held a planet
    int32_t bestX;
    int32_t bestY;
};

// Called for the columns the progress line names: every x0 that is a multiple of 100, and the last
// column, in increasing order, up to the column of the crowded window when there is one.
using SweepProgress = void (*)(int32_t x0, void* context);

// byX: n >= 1 positions sorted with CompareXY, any 16-bit coordinates; e: their extent, or any box
// around them (its least corner at or below every position's coordinates, its greatest at or above;
// it names the window origins: a caller that wants fewer columns or rows makes the box greater). The
// windows x0 <= x < x0 + 330, y0 <= y < y0 + 290 are taken column by column (x0 = e.minX ..
// LastColumn(e)), each column row by row (y0 = e.minY .. LastRow(e)). progress may be null.
SweepResult SweepShipScreens(const MapPoint* byX, int32_t n, const MapExtent& e, SweepProgress progress,
                             void* context);

// The same with a window crowded when it holds more than most planets (most >= 50; no progress): with
// most at least n, never crowded, the fullest window. kosmiq-map asks whether a map beats the fewest
// planets in one screen of the maps before it.
SweepResult SweepShipScreensAbove(const MapPoint* byX, int32_t n, const MapExtent& e, int32_t most);

// counts[r * columns + c] := the number of the n positions (in any order) inside the window whose origin
// is (originX + c, originY + r).
void CountEveryWindow(const MapPoint* points, int32_t n, int32_t originX, int32_t originY, int32_t columns,
                      int32_t rows, int32_t* counts);
