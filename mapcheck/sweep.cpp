// The ship-screen sweep, driven by where planets enter the window: only the columns of window origins
// where a planet enters the column's x range are visited, and in each only the rows where a planet
// enters the window. Also the count of every window origin of a grid, row by row.
#include "mapcheck/sweep.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// Why the visited windows give the same verdict as taking every window in turn:
//
// A planet at x lies in the x range [x0, x0 + 330) of column x0 exactly when x - 329 <= x0 <= x. So
// column x0 has the planets of column x0 - 1 plus those with x - 329 = x0 (they enter) less those with
// x + 1 = x0 (they leave). Unless one enters, each window of column x0 holds a part of what the window
// of column x0 - 1 in the same row held, and by the same step a part of what that row held in the last
// column where one entered. In the same way a planet at y lies in the window of row y0 exactly when
// y - 289 <= y0 <= y, so a window holds a part of what the window below it held unless a planet with
// y - 289 = y0 enters. A window holding a part of what an earlier window in the sweep order held can be
// neither the first crowded window (the earlier one would have been) nor a new fullest window (that
// takes a strictly larger count). Hence it suffices to take the first column and the columns where a
// planet enters, and in each the first row and the rows where a planet enters; the planets that left
// meanwhile are taken out first.
//
// Two shortcuts skip more windows that cannot matter: a column holding no more planets than the
// fullest window so far (never above the crowd's limit, 50, while the sweep goes on) has no window that
// crowds or beats it; and once every planet of a column has entered, the rows above can only lose
// planets.
//
// The progress line names columns, not windows: the columns it names up to each visited column are
// reported before that column's rows are taken. The crowded column is always a visited one, so no
// column after it is reported.

namespace {

// Calls progress for the columns in [from, to] that the progress line names: the multiples of 100,
// then the last column, in increasing order.
void ReportColumns(int32_t from, int32_t to, int32_t lastColumn, SweepProgress progress, void* context) {
    if (progress == nullptr || from > to) return;
    // The first multiple of 100 at or above from (the remainder has the sign of from).
    const int32_t remainder = from % 100;
    int32_t x0 = from;
    if (remainder > 0) x0 = from - remainder + 100;
    if (remainder < 0) x0 = from - remainder;
    for (; x0 <= to; x0 += 100)
        progress(x0, context);
    if (to == lastColumn && lastColumn % 100 != 0) progress(lastColumn, context);
}

// The rows of column x0, whose planets have the y values ys (ascending, at least one). Returns true with the
// window in result when one holds more than most planets; otherwise raises result.best where a window beats
// it.
bool ScanRows(const std::vector<int32_t>& ys, int32_t x0, const MapExtent& e, int32_t lastRow, int32_t most,
              SweepResult& result) {
    const int32_t k = static_cast<int32_t>(ys.size());
    int32_t in = 0;  // ys[0..in) have entered the window (y - 289 <= y0)
    int32_t out = 0; // ys[0..out) have left it again (y < y0)
    for (int32_t y0 = e.minY; y0 <= lastRow; y0 = ys[in] - (ScreenHeight - 1)) {
        while (in < k && ys[in] - (ScreenHeight - 1) <= y0)
            ++in;
        // Stops inside: no y lies below minY, and the planet just entered lies above y0.
        while (ys[out] < y0)
            ++out;
        const int32_t count = in - out;
        if (count > most) {
            result.crowded = true;
            result.count = count;
            result.x0 = x0;
            result.y0 = y0;
            return true;
        }
        if (count > result.best) {
            result.best = count;
            result.bestX = x0;
            result.bestY = y0;
        }
        if (in == k) break;
    }
    return false;
}

// The sweep, a window crowded when it holds more than most planets.
SweepResult Sweep(const MapPoint* byX, int32_t n, const MapExtent& e, int32_t most, SweepProgress progress,
                  void* context) {
    SweepResult result{false, 0, 0, 0, 0, 0, 0};
    const int32_t lastColumn = LastColumn(e);
    const int32_t lastRow = LastRow(e);
    std::vector<int32_t> ys; // the y of the planets of the current column, ascending
    ys.reserve(static_cast<size_t>(n));
    int32_t in = 0;  // byX[0..in) have entered the x range (x < x0 + 330)
    int32_t out = 0; // byX[0..out) have left it again (x < x0)
    int32_t reported = e.minX - 1;
    for (int32_t x0 = e.minX; x0 <= lastColumn;) {
        while (in < n && byX[in].x < x0 + ScreenWidth) {
            const int32_t y = byX[in++].y;
            ys.insert(std::upper_bound(ys.begin(), ys.end(), y), y);
        }
        while (out < n && byX[out].x < x0) {
            const int32_t y = byX[out++].y;
            ys.erase(std::lower_bound(ys.begin(), ys.end(), y));
        }
        ReportColumns(reported + 1, x0, lastColumn, progress, context);
        reported = x0;
        if (static_cast<int32_t>(ys.size()) > result.best && ScanRows(ys, x0, e, lastRow, most, result))
            return result;
        if (in == n) break;
        x0 = byX[in].x - (ScreenWidth - 1); // the next column where a planet enters, beyond x0
    }
    ReportColumns(reported + 1, lastColumn, lastColumn, progress, context);
    return result;
}

} // namespace

MapExtent ExtentOf(const MapPoint* byX, int32_t n) {
    MapExtent e{byX[0].x, byX[n - 1].x, byX[0].y, byX[0].y};
    for (int32_t k = 1; k < n; ++k) {
        if (byX[k].y < e.minY) e.minY = byX[k].y;
        if (byX[k].y > e.maxY) e.maxY = byX[k].y;
    }
    return e;
}

SweepResult SweepShipScreens(const MapPoint* byX, int32_t n, const MapExtent& e, SweepProgress progress,
                             void* context) {
    return Sweep(byX, n, e, MaxPerScreen, progress, context);
}

SweepResult SweepShipScreensAbove(const MapPoint* byX, int32_t n, const MapExtent& e, int32_t most) {
    return Sweep(byX, n, e, most, nullptr, nullptr);
}

void CountEveryWindow(const MapPoint* points, int32_t n, int32_t originX, int32_t originY, int32_t columns,
                      int32_t rows, int32_t* counts) {
    if (columns <= 0 || rows <= 0) return;
    std::vector<MapPoint> byY(points, points + n);
    std::sort(byY.begin(), byY.end(), CompareYX);
    // The counts of one row are the running sum of change[]: a planet at x adds 1 from the column
    // x - 329 up to the column x, the origins whose window takes it in.
    std::vector<int32_t> change(static_cast<size_t>(columns) + 1, 0);
    auto mark = [&](int32_t x, int32_t delta) {
        const int64_t first = std::max<int64_t>(int64_t{x} - (ScreenWidth - 1) - originX, 0);
        const int64_t end = std::min<int64_t>(int64_t{x} + 1 - originX, columns);
        if (first >= end) return;
        change[static_cast<size_t>(first)] += delta;
        change[static_cast<size_t>(end)] -= delta;
    };
    int32_t in = 0;  // byY[0..in) have entered the rows' y range (y - 289 <= y0)
    int32_t out = 0; // byY[0..out) have left it again (y < y0)
    for (int32_t r = 0; r < rows; ++r) {
        const int64_t y0 = int64_t{originY} + r;
        bool changed = r == 0;
        for (; in < n && byY[in].y - (ScreenHeight - 1) <= y0; ++in, changed = true)
            mark(byY[in].x, 1);
        for (; out < n && byY[out].y < y0; ++out, changed = true)
            mark(byY[out].x, -1);
        int32_t* row = counts + static_cast<size_t>(r) * static_cast<size_t>(columns);
        if (!changed) {
            // The same planets as the row below: the same counts.
            std::copy(row - columns, row, row);
            continue;
        }
        int32_t sum = 0;
        for (int32_t c = 0; c < columns; ++c) {
            sum += change[static_cast<size_t>(c)];
            row[c] = sum;
        }
    }
}
