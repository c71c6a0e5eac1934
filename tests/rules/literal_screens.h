// The ship-screen check of a reader's spots as kosmiq-map first made it, which the cheap exact one is
// held against: the spots are joined into groups by a pairwise test of every two (two spots share a
// group when one window can hold both), and each group is swept whole by mapcheck's sweep, from its
// least to its greatest coordinates; a group wider than 16-bit positions allow is swept in pieces.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "mapcheck/sweep.h"
#include "rules/readers.h"

namespace literal_screens {

inline bool ShareAScreen(const Spot& a, const Spot& b) {
    return std::abs(a.x - b.x) < ScreenWidth && std::abs(a.y - b.y) < ScreenHeight;
}

inline int32_t Root(std::vector<int32_t>& parent, int32_t k) {
    while (parent[k] != k)
        k = parent[k] = parent[parent[k]];
    return k;
}

// A window of the sweep, in the reader's coordinates: its origin and its count.
struct Window {
    int32_t count;
    int32_t x0;
    int32_t y0;
};

inline bool SweepsBefore(const Window& a, const Window& b) {
    return a.x0 < b.x0 || (a.x0 == b.x0 && a.y0 < b.y0);
}

// What the sweeps of the pieces of a map found: the first crowded window, else the fullest.
struct Outcome {
    bool crowded = false;
    Window found{0, 0, 0};
    bool haveBest = false;
    Window best{0, 0, 0};
};

inline void NoteCrowded(Outcome& out, const Window& w) {
    if (!out.crowded || SweepsBefore(w, out.found)) out.found = w;
    out.crowded = true;
}

inline void NoteBest(Outcome& out, const Window& w) {
    if (!out.haveBest || w.count > out.best.count || (w.count == out.best.count && SweepsBefore(w, out.best)))
        out.best = w;
    out.haveBest = true;
}

// Sweeps the windows of the spots whose origins lie from the spots' least coordinates up to limX and
// limY, in any coordinates a reader has (-32768..65535, and beyond it the copies across the edges of
// a wrap-around game).
//
// The sweep takes 16-bit positions, and its windows end where a window still reaches beyond the
// greatest coordinate (an origin up to the greatest x - 331), as mapcheck sweeps a map it has cut to
// the field. A mark beyond the corner, (limX + 331, limY + 291), makes it reach the origins up to limX
// and limY and is in no window it visits; the spots that no such window holds are left out. Moved to
// start at -32768, the spots and the mark fit 16 bits when the mark is at most 65535 beyond the
// least coordinate. Where it is not, the spots are cut in two on that axis at B, 32768 beyond the
// least: the windows with origins up to B - 330 hold spots below B alone, and are swept with those
// and the limit B - 330; every later window holds spots from B - 329 on alone, and those are swept
// with the limit as it was: a window whose origin lies before the least of them holds what the window
// at that least coordinate holds, or less. So every window is swept whole in one piece.
inline void SweepPiece(const std::vector<Spot>& all, int32_t limX, int32_t limY, Outcome& out) {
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
    const int32_t markX = limX + ScreenWidth + 1, markY = limY + ScreenHeight + 1;
    if (markX - minX > Room || markY - minY > Room) {
        const bool alongX = markX - minX > Room;
        const int32_t b = (alongX ? minX : minY) + 32768;
        const int32_t width = alongX ? ScreenWidth : ScreenHeight;
        std::vector<Spot> below, above;
        for (const Spot& s : spots) {
            const int32_t v = alongX ? s.x : s.y;
            if (v < b) below.push_back(s);
            if (v >= b - (width - 1)) above.push_back(s);
        }
        SweepPiece(below, alongX ? b - width : limX, alongX ? limY : b - width, out);
        SweepPiece(above, limX, limY, out);
        return;
    }
    const int32_t shiftX = minX + 32768, shiftY = minY + 32768;
    std::vector<MapPoint> points;
    points.reserve(spots.size() + 1);
    for (const Spot& s : spots)
        points.push_back({static_cast<int16_t>(s.x - shiftX), static_cast<int16_t>(s.y - shiftY)});
    points.push_back({static_cast<int16_t>(markX - shiftX), static_cast<int16_t>(markY - shiftY)});
    std::sort(points.begin(), points.end(), CompareXY);
    const int32_t n = static_cast<int32_t>(points.size());
    const SweepResult s = SweepShipScreens(points.data(), n, ExtentOf(points.data(), n), nullptr, nullptr);
    if (s.crowded)
        NoteCrowded(out, {s.count, s.x0 + shiftX, s.y0 + shiftY});
    else if (s.best > 0)
        NoteBest(out, {s.best, s.bestX + shiftX, s.bestY + shiftY});
}

inline ScreenVerdict LiteralCheckSpots(const std::vector<Spot>& spots, int32_t planets) {
    const int32_t n = static_cast<int32_t>(spots.size());
    ScreenVerdict verdict{planets, false, 0, 0, 0, 0, 0, 0};
    if (n == 0) return verdict;

    // The planets of one window are pairwise closer than a window's size, so they all lie in one group
    // of planets linked by that closeness. Each group is swept on its own: the crowded windows are the
    // same, and no sweep runs over the empty space between planets far apart (carriers, say).
    std::vector<int32_t> parent(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        parent[k] = k;
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = a + 1; b < n; ++b)
            if (ShareAScreen(spots[a], spots[b])) parent[Root(parent, a)] = Root(parent, b);

    Outcome out;
    std::vector<Spot> group;
    for (int32_t r = 0; r < n; ++r) {
        if (Root(parent, r) != r) continue;
        group.clear();
        for (int32_t k = 0; k < n; ++k)
            if (Root(parent, k) == r) group.push_back(spots[k]);
        int32_t minX = group[0].x, minY = group[0].y, maxX = group[0].x, maxY = group[0].y;
        for (const Spot& s : group) {
            minX = std::min(minX, s.x);
            minY = std::min(minY, s.y);
            maxX = std::max(maxX, s.x);
            maxY = std::max(maxY, s.y);
        }
        if (group.size() == 1) {
            // A planet alone: the first window that holds it starts at it.
            NoteBest(out, {1, minX, minY});
            continue;
        }
        // Every window's planets also fit a window whose origin is their least x and least y, which
        // lies within the group's extent: the origins up to the greatest coordinates take them all.
        SweepPiece(group, maxX, maxY, out);
    }
    const Window& w = out.crowded ? out.found : out.best;
    verdict.crowded = out.crowded;
    verdict.count = w.count;
    if (out.crowded || out.haveBest) {
        verdict.centerX = w.x0 + ScreenWidth / 2;
        verdict.centerY = w.y0 + ScreenHeight / 2;
    }
    return verdict;
}

// The most spots in one window. The spots of any window also fit the window moved up to their least x
// and least y, so it suffices to count the windows whose origin has the x of one spot and the y of
// another: for each spot's x, the spots of that column of windows by y, each window from one of them.
inline int32_t LiteralFullest(const std::vector<Spot>& spots) {
    int32_t fullest = 0;
    std::vector<int32_t> ys;
    for (const Spot& left : spots) {
        ys.clear();
        for (const Spot& s : spots)
            if (s.x >= left.x && s.x < left.x + ScreenWidth) ys.push_back(s.y);
        std::sort(ys.begin(), ys.end());
        for (size_t low = 0, high = 0; low < ys.size(); ++low) {
            while (high < ys.size() && ys[high] < ys[low] + ScreenHeight)
                ++high;
            fullest = std::max(fullest, static_cast<int32_t>(high - low));
        }
    }
    return fullest;
}

} // namespace literal_screens

using literal_screens::LiteralCheckSpots;
using literal_screens::LiteralFullest;
