// The ship-screen sweep of mapcheck: slides a 330 by 290 window over the map in steps of one map
// unit and finds the first window holding more than 50 planets, or the fullest one.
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

// The last window origin on each axis. A map too narrow for any window still gets the one window
// at its least coordinate, so that a crowded narrow map is not passed unseen.
inline int32_t LastColumn(const MapExtent& e) {
    return e.maxX - ScreenWidth - 1 < e.minX ? e.minX : e.maxX - ScreenWidth - 1;
}
inline int32_t LastRow(const MapExtent& e) {
    return e.maxY - ScreenHeight - 1 < e.minY ? e.minY : e.maxY - ScreenHeight - 1;
}

struct SweepResult {
    bool crowded; // a window with more than 50 planets was found: count, x0, y0 describe it
    int32_t count;
    int32_t x0;
    int32_t y0;
    int32_t best; // otherwise the fullest window (the first of equal ones), 0 when none held a planet
    int32_t bestX;
    int32_t bestY;
};

// byX: the 500 positions sorted with CompareXY, all within 0..3999 on both axes.
// progress(x0) is called at the start of every column.
template <class Progress>
SweepResult SweepShipScreens(const MapPoint* byX, const MapExtent& e, Progress progress) {
    SweepResult result{false, 0, 0, 0, 0, 0, 0};
    int16_t rows[FieldSize];
    const int32_t lastColumn = LastColumn(e);
    const int32_t lastRow = LastRow(e);
    int32_t s = 0;
    for (int32_t x0 = e.minX; x0 <= lastColumn; ++x0) {
        progress(x0);
        for (int32_t y = 0; y < FieldSize; ++y)
            rows[y] = 0;
        // The start index only moves forward: the columns come in increasing x.
        while (s < MapRecords && byX[s].x < x0)
            ++s;
        for (int32_t k = s; k < MapRecords && byX[k].x < x0 + ScreenWidth; ++k)
            ++rows[byX[k].y];
        int32_t count = 0;
        for (int32_t y0 = e.minY; y0 <= lastRow; ++y0) {
            if (y0 == e.minY) {
                for (int32_t y = e.minY; y < e.minY + ScreenHeight && y < FieldSize; ++y)
                    count += rows[y];
            } else {
                // One row leaves the window at the bottom, one enters at the top.
                count = count - rows[y0 - 1] + rows[y0 + ScreenHeight - 1];
            }
            if (count > MaxPerScreen) {
                result.crowded = true;
                result.count = count;
                result.x0 = x0;
                result.y0 = y0;
                return result;
            }
            if (count > result.best) {
                result.best = count;
                result.bestX = x0;
                result.bestY = y0;
            }
        }
    }
    return result;
}
