// The ship-screen test of a reader's spots, cheap where the planets are spread: counts on cells of half
// a ship screen pass over every stretch of the map where no window can be crowded, and mapcheck's sweep
// takes the rest. The report's window is found in the order of the groups of spots.
#include "rules/ship_screens.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "mapcheck/sweep.h"

// Why the cells give the same windows as sweeping every window (crowded: more than most spots, 50 for
// the game; a greater most asks whether a map beats the fullest screen of other maps):
//
// Cells. The window origins of a box are cut into cells of half a ship screen, 165 by 145, counted from
// the box's least corner, and the spots into cells the same way. A window whose origin lies in cell
// (i, j) reaches from x0 to x0 + 329, at most 164 + 329 = 493 beyond the cell's first x and so short of
// the end of cell i + 2 (494 beyond), and from y0 to at most 144 + 289 = 433 beyond the cell's first y,
// short of the end of row j + 2 (434 beyond): it holds spots of the block of 3 by 3 cells i..i+2,
// j..j+2 alone. Where that block holds most spots or fewer, no window of cell (i, j) is crowded; where it
// holds more, the sweep over the block's spots alone, with the origins of cell (i, j), counts every
// window of the cell whole.
//
// Order. The cells of one column i take the origins x0 of a run of 165 consecutive values, the columns
// one after the other: the first crowded window in the order of x0, then y0, lies in the first column
// of cells that has a crowded window, and is the first of the first crowded windows of its cells.
//
// Skipping. Column i takes the spots of the cell columns i..i+2. It gains spots only where i + 2 is the
// cell column of a spot; in between it holds a part of what it held before, so where that was most or
// fewer the test goes straight on to the next column where a spot comes in. The blocks of a column are
// summed from its spots per row of cells, kept as spots come and go.
//
// The verdict. The spots of a crowded window also fit the window whose origin is moved up to their
// least x and least y where it lies below them, and that origin is within the box from the spots'
// least to their greatest coordinates: the test over that box tells whether any window is crowded. For
// the verdict alone any crowded window will do, so the fullest blocks are swept first.
//
// The fullest count. By the same cells the fullest window is the fullest of the cells' sweeps over the
// same box, and no window of a cell holds more than its block: the blocks are swept from the fullest
// down, until the next holds no more than the fullest window found.
//
// The report's window. Groups, as CheckSpots describes them: a window whose origin lies in the box of a
// piece of a group and that holds spots of that group holds spots of no other group, and all of that
// group's spots that it holds are in the piece (SplitIntoPieces says why), so the cells find each
// piece's first crowded window among its own spots, and the first of those over all pieces is the one.
// Without a crowded window, the fullest of a piece is its sweep's; only the pieces with at least as
// many spots as the fullest window found so far are swept, the largest first: a piece with fewer can
// neither beat nor equal it. Two spots are in one window only when they lie less than 330 apart in x:
// sorted by x, each spot is tested against those after it up to 329 further on, not against all.

namespace {

constexpr int32_t CellWidth = ScreenWidth / 2;   // 165
constexpr int32_t CellHeight = ScreenHeight / 2; // 145
constexpr int32_t BlockCells = 3;

// A box of window origins: x0 from x1 to x2, y0 from y1 to y2.
struct Origins {
    int32_t x1, y1, x2, y2;
};

// A window: its count and its origin.
struct Window {
    int32_t count;
    int32_t x0;
    int32_t y0;
};

bool SweepsBefore(const Window& a, const Window& b) {
    return a.x0 < b.x0 || (a.x0 == b.x0 && a.y0 < b.y0);
}

// By x, equal x by y (a function object, so that the sorts inline it).
struct ByXY {
    bool operator()(const Spot& a, const Spot& b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// mapcheck's sweep over the n spots (in ByXY order, none below o's least x or least y) with the window
// origins of o, which spans at most 65535 - 331 on each axis (a cell always does), a window crowded with
// more than most spots. Moved to start at -32768, every spot that a window of o can hold fits a 16-bit
// position.
SweepResult SweepOrigins(const Spot* spots, int32_t n, const Origins& o, int32_t most,
                         std::vector<MapPoint>& points) {
    const int32_t shiftX = o.x1 + 32768, shiftY = o.y1 + 32768;
    points.clear();
    for (int32_t k = 0; k < n; ++k) {
        if (spots[k].x > o.x2 + ScreenWidth - 1 || spots[k].y > o.y2 + ScreenHeight - 1) continue;
        points.push_back(
            {static_cast<int16_t>(spots[k].x - shiftX), static_cast<int16_t>(spots[k].y - shiftY)});
    }
    SweepResult r{false, 0, 0, 0, 0, 0, 0};
    if (points.empty()) return r;
    // The box's far corner one beyond the reach of its last window: LastColumn is x2, LastRow y2.
    const MapExtent box{o.x1 - shiftX, o.x2 + ScreenWidth + 1 - shiftX, o.y1 - shiftY,
                        o.y2 + ScreenHeight + 1 - shiftY};
    r = SweepShipScreensAbove(points.data(), static_cast<int32_t>(points.size()), box, most);
    r.x0 += shiftX;
    r.y0 += shiftY;
    r.bestX += shiftX;
    r.bestY += shiftY;
    return r;
}

// A cell of window origins whose block holds more than most spots: column i, row j of the origins o.
struct CrowdCell {
    int32_t i, j;
    int32_t spots; // in its block
};

// The cells of the origins o whose blocks hold more than most of the spots (ByXY order, none below o's
// least x or least y), column by column, each column row by row.
void CellsThatCanCrowd(const std::vector<Spot>& spots, const Origins& o, int32_t most,
                       std::vector<CrowdCell>& cells) {
    const int32_t n = static_cast<int32_t>(spots.size());
    cells.clear();
    if (n <= most) return;
    auto column = [&](int32_t x) { return (x - o.x1) / CellWidth; };
    auto row = [&](int32_t y) { return (y - o.y1) / CellHeight; };
    const int32_t lastColumn = column(o.x2), lastRow = row(o.y2);
    // The spots of the current column of cells in each row of cells (the rows of the blocks, 0 to
    // lastRow + 2; a spot above them is in no window of the origins).
    std::vector<int32_t> inRow(static_cast<size_t>(lastRow + BlockCells), 0);
    auto count = [&](const Spot& s, int32_t change) {
        const int32_t r = row(s.y);
        if (r < lastRow + BlockCells) inRow[static_cast<size_t>(r)] += change;
    };
    int32_t in = 0;  // spots[0..in) have come into the column (cell column at most i + 2)
    int32_t out = 0; // spots[0..out) have left it again (cell column below i)
    for (int32_t i = 0; i <= lastColumn;) {
        for (; in < n && column(spots[in].x) <= i + BlockCells - 1; ++in)
            count(spots[in], 1);
        for (; out < in && column(spots[out].x) < i; ++out)
            count(spots[out], -1);
        if (in - out <= most) {
            if (in == n) break;
            i = std::max(i + 1, column(spots[in].x) - (BlockCells - 1));
            continue;
        }
        // The blocks of the column: a running sum over three rows.
        int32_t block = inRow[0] + inRow[1] + inRow[2];
        for (int32_t j = 0; j <= lastRow; ++j) {
            if (block > most) cells.push_back({i, j, block});
            if (j + BlockCells < lastRow + BlockCells) block += inRow[static_cast<size_t>(j + BlockCells)];
            block -= inRow[static_cast<size_t>(j)];
        }
        ++i;
    }
}

// The sweep over the block of the cell alone, with the cell's window origins.
SweepResult SweepCell(const std::vector<Spot>& spots, const Origins& o, const CrowdCell& cell, int32_t most,
                      std::vector<Spot>& block, std::vector<MapPoint>& points) {
    const int32_t x1 = o.x1 + cell.i * CellWidth, y1 = o.y1 + cell.j * CellHeight;
    const int32_t endX = x1 + BlockCells * CellWidth, endY = y1 + BlockCells * CellHeight;
    // The block's columns are a run of the spots in ByXY order; its rows are picked from them.
    auto first =
        std::lower_bound(spots.begin(), spots.end(), x1, [](const Spot& s, int32_t x) { return s.x < x; });
    block.clear();
    for (auto s = first; s != spots.end() && s->x < endX; ++s)
        if (s->y >= y1 && s->y < endY) block.push_back(*s);
    const Origins origins{x1, y1, std::min(x1 + CellWidth - 1, o.x2), std::min(y1 + CellHeight - 1, o.y2)};
    return SweepOrigins(block.data(), static_cast<int32_t>(block.size()), origins, most, points);
}

// The first window with its origin in o that holds more than most of the spots (ByXY order, none below
// o's least x or least y); false when there is none. With anyOne, whichever such window is found first:
// the fullest blocks are swept first, as they are the likeliest to hold one.
bool FindCrowded(const std::vector<Spot>& spots, const Origins& o, int32_t most, bool anyOne, Window& found) {
    std::vector<CrowdCell> cells;
    CellsThatCanCrowd(spots, o, most, cells);
    if (anyOne)
        std::stable_sort(cells.begin(), cells.end(),
                         [](const CrowdCell& a, const CrowdCell& b) { return a.spots > b.spots; });
    std::vector<Spot> block;
    std::vector<MapPoint> points;
    bool have = false;
    int32_t foundColumn = 0;
    for (const CrowdCell& cell : cells) {
        // In the order of the columns: the first column of cells with a crowded window holds the first.
        if (have && cell.i > foundColumn) break;
        const SweepResult r = SweepCell(spots, o, cell, most, block, points);
        if (!r.crowded) continue;
        const Window w{r.count, r.x0, r.y0};
        if (anyOne || !have || SweepsBefore(w, found)) found = w;
        if (anyOne) return true;
        if (!have) foundColumn = cell.i;
        have = true;
    }
    return have;
}

// A piece of a group: its spots (ByXY order) and the window origins it takes.
struct Piece {
    std::vector<Spot> spots;
    Origins origins;
};

// The pieces of the spots' windows whose origins lie from the spots' least coordinates up to limX and
// limY, in any coordinates a reader has (-32768..65535, and beyond it the copies across the edges of a
// wrap-around game). The spots that no such window holds are left out. The sweep takes 16-bit
// positions: a piece may reach at most 65535 - 331 beyond its least coordinate on each axis. A larger
// one is cut in two on that axis at B, 32768 beyond the least: the windows with origins up to B - 330
// hold spots below B alone, and are one piece with those and the limit B - 330; every later window holds
// spots from B - 329 on alone, and those make the other with the limit as it was, its origins from the
// least of them on (a window whose origin lies before that holds what the window there holds, or less).
void SplitIntoPieces(const std::vector<Spot>& all, int32_t limX, int32_t limY, std::vector<Piece>& pieces) {
    std::vector<Spot> spots;
    for (const Spot& s : all)
        if (s.x <= limX + ScreenWidth - 1 && s.y <= limY + ScreenHeight - 1) spots.push_back(s);
    if (spots.empty()) return;
    int32_t minX = spots[0].x, minY = spots[0].y;
    for (const Spot& s : spots) {
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
    }
    if (limX < minX || limY < minY) return;
    constexpr int32_t Room = 65535;
    const int32_t farX = limX + ScreenWidth + 1, farY = limY + ScreenHeight + 1;
    if (farX - minX > Room || farY - minY > Room) {
        const bool alongX = farX - minX > Room;
        const int32_t b = (alongX ? minX : minY) + 32768;
        const int32_t width = alongX ? ScreenWidth : ScreenHeight;
        std::vector<Spot> below, above;
        for (const Spot& s : spots) {
            const int32_t v = alongX ? s.x : s.y;
            if (v < b) below.push_back(s);
            if (v >= b - (width - 1)) above.push_back(s);
        }
        SplitIntoPieces(below, alongX ? b - width : limX, alongX ? limY : b - width, pieces);
        SplitIntoPieces(above, limX, limY, pieces);
        return;
    }
    pieces.push_back({std::move(spots), {minX, minY, limX, limY}});
}

int32_t Root(std::vector<int32_t>& parent, int32_t k) {
    while (parent[k] != k)
        k = parent[k] = parent[parent[k]];
    return k;
}

// The groups of the spots (ByXY order), each in ByXY order.
std::vector<std::vector<Spot>> Groups(const std::vector<Spot>& spots) {
    const int32_t n = static_cast<int32_t>(spots.size());
    std::vector<int32_t> parent(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        parent[k] = k;
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = a + 1; b < n && spots[b].x - spots[a].x < ScreenWidth; ++b)
            if (std::abs(spots[b].y - spots[a].y) < ScreenHeight) parent[Root(parent, a)] = Root(parent, b);
    std::vector<int32_t> index(static_cast<size_t>(n), -1);
    std::vector<std::vector<Spot>> groups;
    for (int32_t k = 0; k < n; ++k) {
        int32_t& g = index[Root(parent, k)];
        if (g < 0) {
            g = static_cast<int32_t>(groups.size());
            groups.emplace_back();
        }
        groups[g].push_back(spots[k]);
    }
    return groups;
}

std::vector<Spot> SortedByXY(const std::vector<Spot>& spots) {
    std::vector<Spot> sorted(spots);
    std::sort(sorted.begin(), sorted.end(), ByXY{});
    return sorted;
}

// The window origins from the least to the greatest coordinates of the spots (ByXY order, at least one):
// every window's spots also fit a window with its origin in there.
Origins BoxOf(const std::vector<Spot>& sorted) {
    Origins box{sorted.front().x, sorted.front().y, sorted.back().x, sorted.front().y};
    for (const Spot& s : sorted) {
        box.y1 = std::min(box.y1, s.y);
        box.y2 = std::max(box.y2, s.y);
    }
    return box;
}

} // namespace

bool SpotsCrowded(const std::vector<Spot>& spots, int32_t most) {
    if (static_cast<int32_t>(spots.size()) <= most) return false;
    const std::vector<Spot> sorted = SortedByXY(spots);
    Window w{};
    return FindCrowded(sorted, BoxOf(sorted), most, true, w);
}

int32_t FullestScreen(const std::vector<Spot>& spots, int32_t atLeast) {
    if (static_cast<int32_t>(spots.size()) <= atLeast) return atLeast;
    const std::vector<Spot> sorted = SortedByXY(spots);
    const Origins box = BoxOf(sorted);
    // A block's spots bound what any window of its cell holds: the fullest blocks first, until the
    // fullest window found holds as many as the next block.
    std::vector<CrowdCell> cells;
    CellsThatCanCrowd(sorted, box, atLeast, cells);
    std::sort(cells.begin(), cells.end(),
              [](const CrowdCell& a, const CrowdCell& b) { return a.spots > b.spots; });
    std::vector<Spot> block;
    std::vector<MapPoint> points;
    int32_t fullest = atLeast;
    for (const CrowdCell& cell : cells) {
        if (cell.spots <= fullest) break;
        fullest = std::max(fullest, SweepCell(sorted, box, cell, INT32_MAX, block, points).best);
    }
    return fullest;
}

ScreenVerdict CheckSpots(const std::vector<Spot>& spots, int32_t planets) {
    ScreenVerdict verdict{planets, false, 0, 0, 0, 0, 0, 0};
    if (spots.empty()) return verdict;

    bool crowded = false, haveBest = false;
    Window found{0, 0, 0}, best{0, 0, 0};
    auto noteBest = [&](const Window& w) {
        if (!haveBest || w.count > best.count || (w.count == best.count && SweepsBefore(w, best))) best = w;
        haveBest = true;
    };
    std::vector<Piece> pieces;
    for (const std::vector<Spot>& group : Groups(SortedByXY(spots))) {
        if (group.size() == 1) {
            noteBest({1, group[0].x, group[0].y});
            continue;
        }
        int32_t maxY = group[0].y;
        for (const Spot& s : group)
            maxY = std::max(maxY, s.y);
        SplitIntoPieces(group, group.back().x, maxY, pieces);
    }
    for (const Piece& piece : pieces) {
        Window w{};
        if (FindCrowded(piece.spots, piece.origins, MaxPerScreen, false, w) &&
            (!crowded || SweepsBefore(w, found))) {
            found = w;
            crowded = true;
        }
    }
    // The fullest window, crowded or not: a sweep that is never crowded names its fullest.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.spots.size() > b.spots.size(); });
    std::vector<MapPoint> points;
    for (const Piece& piece : pieces) {
        if (haveBest && static_cast<int32_t>(piece.spots.size()) < best.count) break;
        const SweepResult r = SweepOrigins(piece.spots.data(), static_cast<int32_t>(piece.spots.size()),
                                           piece.origins, crowded ? INT32_MAX : MaxPerScreen, points);
        if (r.best > 0) noteBest({r.best, r.bestX, r.bestY});
    }
    const Window& w = crowded ? found : best;
    verdict.crowded = crowded;
    verdict.count = w.count;
    if (crowded || haveBest) {
        verdict.centerX = w.x0 + ScreenWidth / 2;
        verdict.centerY = w.y0 + ScreenHeight / 2;
    }
    // Of a crowded map the first crowded window, where it is as full as the fullest.
    const Window& most = crowded && found.count >= best.count ? found : best;
    verdict.fullest = most.count;
    if (haveBest) {
        verdict.fullestX = most.x0 + ScreenWidth / 2;
        verdict.fullestY = most.y0 + ScreenHeight / 2;
    }
    return verdict;
}
