// The ship-screen sweep checked against counts made another way: the reported windows recounted
// planet by planet, the whole result worked out from the few window origins where a count can rise,
// and, on small maps, every window counted one by one.
#pragma once
#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "mapcheck/sweep.h"

// The planets inside the window whose origin is (x0, y0), counted one by one.
inline int32_t CountInWindow(const MapPoint* points, int32_t n, int32_t x0, int32_t y0) {
    int32_t count = 0;
    for (int32_t k = 0; k < n; ++k)
        if (points[k].x >= x0 && points[k].x < x0 + ScreenWidth && points[k].y >= y0 &&
            points[k].y < y0 + ScreenHeight)
            ++count;
    return count;
}

// Walks the windows in the sweep's order (column by column, each from the bottom row up) and keeps
// the first crowded one, or the first of the fullest.
struct WindowWalk {
    SweepResult r{false, 0, 0, 0, 0, 0, 0};
    bool Take(int32_t x0, int32_t y0, int32_t count) { // false once crowded
        if (count > MaxPerScreen) {
            r.crowded = true, r.count = count, r.x0 = x0, r.y0 = y0;
            return false;
        }
        if (count > r.best) r.best = count, r.bestX = x0, r.bestY = y0;
        return true;
    }
};

// The result from the origins where a window's count can rise above that of the window before it:
// the least column, and the columns where a planet enters at the right edge (x0 = x - 329); the same
// for rows. Between two of them the windows only lose planets, so the first crowded window and the
// first of the fullest stand on one of them. About n * n steps for any extent.
inline SweepResult SweepByEvents(const MapPoint* byX, int32_t n, const MapExtent& e) {
    const int32_t lastColumn = LastColumn(e), lastRow = LastRow(e);
    std::vector<int32_t> columns{e.minX}, rows{e.minY};
    std::vector<MapPoint> byY(byX, byX + n);
    std::sort(byY.begin(), byY.end(), CompareYX);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t c = byX[k].x - (ScreenWidth - 1), r = byX[k].y - (ScreenHeight - 1);
        if (c > e.minX && c <= lastColumn) columns.push_back(c);
        if (r > e.minY && r <= lastRow) rows.push_back(r);
    }
    for (auto* v : {&columns, &rows}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    WindowWalk walk;
    std::vector<int32_t> ys;
    for (int32_t x0 : columns) {
        ys.clear();
        for (const MapPoint& p : byY)
            if (p.x >= x0 && p.x < x0 + ScreenWidth) ys.push_back(p.y);
        for (int32_t y0 : rows) {
            const auto from = std::lower_bound(ys.begin(), ys.end(), y0);
            const auto to = std::lower_bound(ys.begin(), ys.end(), y0 + ScreenHeight);
            if (!walk.Take(x0, y0, static_cast<int32_t>(to - from))) return walk.r;
        }
    }
    return walk.r;
}

// Every window counted planet by planet; only for small sweeps.
inline SweepResult SweepOneByOne(const MapPoint* points, int32_t n, const MapExtent& e) {
    WindowWalk walk;
    for (int32_t x0 = e.minX; x0 <= LastColumn(e); ++x0)
        for (int32_t y0 = e.minY; y0 <= LastRow(e); ++y0)
            if (!walk.Take(x0, y0, CountInWindow(points, n, x0, y0))) return walk.r;
    return walk.r;
}

inline void CheckSameResult(const SweepResult& a, const SweepResult& b) {
    FUZZ_CHECK(a.crowded == b.crowded);
    if (a.crowded) {
        FUZZ_CHECK(a.count == b.count && a.x0 == b.x0 && a.y0 == b.y0);
    } else {
        FUZZ_CHECK(a.best == b.best);
        if (a.best > 0) FUZZ_CHECK(a.bestX == b.bestX && a.bestY == b.bestY);
    }
}

struct ProgressLog {
    std::vector<int32_t> columns;
    static void Note(int32_t x0, void* context) { static_cast<ProgressLog*>(context)->columns.push_back(x0); }
};

// Sweeps byX (n >= 1 positions sorted with CompareXY) and checks everything it reports.
inline SweepResult SweepAndCheck(const MapPoint* byX, int32_t n, const MapExtent& e) {
    ProgressLog log;
    const SweepResult r = SweepShipScreens(byX, n, e, ProgressLog::Note, &log);
    const int32_t lastColumn = LastColumn(e), lastRow = LastRow(e);
    // The reported window, recounted; it lies within the sweep.
    if (r.crowded) {
        FUZZ_CHECK(r.count > MaxPerScreen);
        FUZZ_CHECK(r.x0 >= e.minX && r.x0 <= lastColumn && r.y0 >= e.minY && r.y0 <= lastRow);
        FUZZ_CHECK(CountInWindow(byX, n, r.x0, r.y0) == r.count);
    } else {
        FUZZ_CHECK(r.best >= 0 && r.best <= MaxPerScreen);
        if (r.best > 0) {
            FUZZ_CHECK(r.bestX >= e.minX && r.bestX <= lastColumn && r.bestY >= e.minY && r.bestY <= lastRow);
            FUZZ_CHECK(CountInWindow(byX, n, r.bestX, r.bestY) == r.best);
        }
    }
    CheckSameResult(r, SweepByEvents(byX, n, e));
    // On small sweeps every window once more, one by one, and the counts of the whole grid.
    const int64_t windows = int64_t(lastColumn - e.minX + 1) * (lastRow - e.minY + 1);
    if (windows * n <= 2000000) CheckSameResult(r, SweepOneByOne(byX, n, e));
    if (windows <= 20000) {
        const int32_t columns = lastColumn - e.minX + 1, rows = lastRow - e.minY + 1;
        std::vector<int32_t> counts(static_cast<size_t>(windows));
        CountEveryWindow(byX, n, e.minX, e.minY, columns, rows, counts.data());
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t c = 0; c < columns; ++c)
                FUZZ_CHECK(counts[size_t(row * columns + c)] ==
                           CountInWindow(byX, n, e.minX + c, e.minY + row));
    } else {
        // Around the reported window (or the first one), on every side.
        const int32_t x0 = r.crowded ? r.x0 : r.bestX, y0 = r.crowded ? r.y0 : r.bestY;
        int32_t counts[5 * 5];
        CountEveryWindow(byX, n, x0 - 2, y0 - 2, 5, 5, counts);
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t c = 0; c < 5; ++c)
                FUZZ_CHECK(counts[row * 5 + c] == CountInWindow(byX, n, x0 - 2 + c, y0 - 2 + row));
    }
    // The progress line: the multiples of 100 and the last column, in order, up to the crowded column.
    std::vector<int32_t> expected;
    const int32_t end = r.crowded ? r.x0 : lastColumn;
    for (int32_t x0 = e.minX; x0 <= end; ++x0)
        if (x0 % 100 == 0 || x0 == lastColumn) expected.push_back(x0);
    FUZZ_CHECK(log.columns == expected);
    return r;
}
