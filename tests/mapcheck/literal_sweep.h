// The literal ship-screen sweep that the fast one is held against: every column of window origins
// rebuilds per-row counts of the planets in its x range and slides a running window sum up the rows.
// The count of every window origin is taken one window and one planet at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapcheck/sweep.h"

// Same arguments, meaning and result as SweepShipScreens.
inline SweepResult LiteralSweepShipScreens(const MapPoint* byX, int32_t n, const MapExtent& e,
                                           SweepProgress progress, void* context) {
    SweepResult result{false, 0, 0, 0, 0, 0, 0};
    // Rows are counted from minY, so any 16-bit coordinates fit.
    std::vector<int32_t> rows(static_cast<size_t>(e.maxY - e.minY + 1));
    const int32_t lastColumn = LastColumn(e);
    const int32_t lastRow = LastRow(e);
    int32_t s = 0;
    for (int32_t x0 = e.minX; x0 <= lastColumn; ++x0) {
        if (progress != nullptr && (x0 % 100 == 0 || x0 == lastColumn)) progress(x0, context);
        for (int32_t& r : rows)
            r = 0;
        // The start index only moves forward: the columns come in increasing x.
        while (s < n && byX[s].x < x0)
            ++s;
        for (int32_t k = s; k < n && byX[k].x < x0 + ScreenWidth; ++k)
            ++rows[byX[k].y - e.minY];
        int32_t count = 0;
        for (int32_t y0 = e.minY; y0 <= lastRow; ++y0) {
            if (y0 == e.minY) {
                for (int32_t y = e.minY; y < e.minY + ScreenHeight && y <= e.maxY; ++y)
                    count += rows[y - e.minY];
            } else {
                // One row leaves the window at the bottom, one enters at the top.
                count = count - rows[y0 - 1 - e.minY] + rows[y0 + ScreenHeight - 1 - e.minY];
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

// Same arguments and meaning as CountEveryWindow.
inline void LiteralCountEveryWindow(const MapPoint* points, int32_t n, int32_t originX, int32_t originY,
                                    int32_t columns, int32_t rows, int32_t* counts) {
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t x0 = originX + c;
            const int32_t y0 = originY + r;
            int32_t count = 0;
            for (int32_t k = 0; k < n; ++k) {
                if (points[k].x >= x0 && points[k].x < x0 + ScreenWidth && points[k].y >= y0 &&
                    points[k].y < y0 + ScreenHeight) {
                    ++count;
                }
            }
            counts[r * columns + c] = count;
        }
    }
}
