// Generated maps of every kind that tests the ship-screen sweep hard, and the comparison of the fast
// sweep with the literal one on a map: the same result and the same progress calls.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "literal_sweep.h"
#include "mapcheck/sweep.h"

enum class MapKind {
    UniformField,   // uniform over 0..3999, sometimes with both far corners
    UniformClassic, // uniform over 1000..3000
    Crowd,          // 45..56 planets packed into one window, many on its corners and edges
    Ties,           // 2..5 copies of one box of planets, far from each other and from the rest
    Duplicates,     // planets stacked on few positions
    FieldEdges,     // many planets on the lines 0 and 3999
    Strips,         // a band just over or under the window's height (or width)
    Lattice,        // stacks on a lattice with spacings near the window size or half of it
    FewColumns,     // only 1..6 distinct x values
    Narrow,         // x extent or y extent around the window size and below
    Refused,        // a uniform map with a coordinate just outside 0..3999
    Outside,        // whole maps at negative coordinates, at 4000 and beyond, near -32768 and 32767
};
constexpr int MapKinds = 12;

inline const char* KindName(MapKind kind) {
    static const char* const names[MapKinds] = {"uniform-field", "uniform-classic", "crowd",   "ties",
                                                "duplicates",    "field-edges",     "strips",  "lattice",
                                                "few-columns",   "narrow",          "refused", "outside"};
    return names[static_cast<int>(kind)];
}

namespace sweep_maps {

inline int16_t Coordinate(int32_t v) {
    return static_cast<int16_t>(v);
}

struct Maker {
    std::mt19937 random;
    int32_t Between(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }
    bool Chance(int32_t percent) { return Between(0, 99) < percent; }
    MapPoint Point(int32_t x, int32_t y) { return {Coordinate(x), Coordinate(y)}; }
    MapPoint Uniform(int32_t low, int32_t high) { return Point(Between(low, high), Between(low, high)); }
    void FillUniform(std::vector<MapPoint>& points, int32_t low, int32_t high) {
        while (points.size() < MapRecords)
            points.push_back(Uniform(low, high));
    }

    // A point of the window with origin (x0, y0): a corner, on an edge, or anywhere inside.
    MapPoint InWindow(int32_t x0, int32_t y0) {
        const int32_t right = x0 + ScreenWidth - 1, top = y0 + ScreenHeight - 1;
        switch (Between(0, 9)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return Point(Chance(50) ? x0 : right, Chance(50) ? y0 : top);
        case 4:
        case 5:
            return Point(Chance(50) ? x0 : right, Between(y0, top));
        case 6:
            return Point(Between(x0, right), Chance(50) ? y0 : top);
        default:
            return Point(Between(x0, right), Between(y0, top));
        }
    }

    std::vector<MapPoint> Crowd() {
        std::vector<MapPoint> points;
        const int32_t x0 = Between(0, FieldSize - ScreenWidth), y0 = Between(0, FieldSize - ScreenHeight);
        const int32_t m = Between(45, 56);
        for (int32_t k = 0; k < m; ++k)
            points.push_back(InWindow(x0, y0));
        // Just outside the window, one unit beyond an edge.
        for (int32_t k = Between(0, 6); k > 0; --k) {
            MapPoint p = InWindow(x0, y0);
            if (Chance(50))
                p.x = Coordinate(Chance(50) ? x0 - 1 : x0 + ScreenWidth);
            else
                p.y = Coordinate(Chance(50) ? y0 - 1 : y0 + ScreenHeight);
            points.push_back(p);
        }
        for (MapPoint& p : points) {
            p.x = std::clamp<int16_t>(p.x, 0, FieldSize - 1);
            p.y = std::clamp<int16_t>(p.y, 0, FieldSize - 1);
        }
        FillUniform(points, 0, FieldSize - 1);
        return points;
    }

    // The field in 5 by 5 cells of 800: copies of one box pattern in cells with even indices, the other
    // planets stacked at the centres of the other cells, smaller than a box, so that a window holding
    // planets of a box holds nothing else and the boxes give equal counts.
    std::vector<MapPoint> Ties() {
        const int32_t boxes = Between(2, 5);
        const int32_t m = Chance(60) ? Between(24, 50) : Between(51, 53);
        std::vector<MapPoint> pattern;
        for (int32_t k = 0; k < m; ++k)
            pattern.push_back(InWindow(0, 0));
        std::vector<int32_t> cells;
        for (int32_t c = 0; c < 25; ++c)
            cells.push_back(c);
        std::shuffle(cells.begin(), cells.end(), random);
        std::stable_partition(cells.begin(), cells.end(),
                              [](int32_t c) { return c % 5 % 2 == 0 && c / 5 % 2 == 0; });
        std::vector<MapPoint> points;
        for (int32_t b = 0; b < boxes; ++b) {
            const int32_t x0 = cells[b] % 5 * 800 + Between(0, 800 - ScreenWidth);
            const int32_t y0 = cells[b] / 5 * 800 + Between(0, 800 - ScreenHeight);
            for (const MapPoint& p : pattern)
                points.push_back(Point(x0 + p.x, y0 + p.y));
        }
        for (int32_t k = 0; points.size() < MapRecords; ++k) {
            const int32_t c = cells[boxes + k % (25 - boxes)];
            points.push_back(Point(c % 5 * 800 + 400, c / 5 * 800 + 400));
        }
        return points;
    }

    std::vector<MapPoint> Duplicates() {
        std::vector<MapPoint> spots;
        const bool classic = Chance(50);
        for (int32_t k = Between(1, 40); k > 0; --k)
            spots.push_back(classic ? Uniform(1000, 3000) : Uniform(0, FieldSize - 1));
        std::vector<MapPoint> points;
        const int32_t stacked = Chance(50) ? MapRecords : Between(100, MapRecords);
        for (int32_t k = 0; k < stacked; ++k)
            points.push_back(spots[static_cast<size_t>(Between(0, static_cast<int32_t>(spots.size()) - 1))]);
        FillUniform(points, 0, FieldSize - 1);
        return points;
    }

    std::vector<MapPoint> FieldEdges() {
        std::vector<MapPoint> points;
        const int32_t share = Between(30, 100);
        while (points.size() < MapRecords) {
            MapPoint p = Uniform(0, FieldSize - 1);
            if (Chance(share)) {
                const int16_t edge = Coordinate(Chance(50) ? 0 : FieldSize - 1);
                switch (Between(0, 2)) {
                case 0:
                    p.x = edge;
                    break;
                case 1:
                    p.y = edge;
                    break;
                default:
                    p = {edge, Coordinate(Chance(50) ? 0 : FieldSize - 1)};
                }
            }
            points.push_back(p);
        }
        return points;
    }

    // A band whose extent across is 286..300 (the sweep takes no row below an extent of 291), with
    // both of its borders occupied; along it the planets are drawn at random or spread out evenly.
    std::vector<MapPoint> Strips() {
        const bool vertical = Chance(30);
        const bool even = Chance(50);
        const int32_t across = vertical ? Between(ScreenWidth - 4, ScreenWidth + 10) : Between(286, 300);
        const int32_t base = Between(0, FieldSize - 1 - across);
        const int32_t length = Between(3000, FieldSize - 1);
        const int32_t from = Between(0, FieldSize - 1 - length);
        std::vector<MapPoint> points;
        for (int32_t k = 0; k < MapRecords; ++k) {
            const int32_t a =
                even ? std::clamp(from + k * length / MapRecords + Between(-10, 10), from, from + length)
                     : Between(from, from + length);
            const int32_t b = base + (k < 2 ? k * across : Between(0, across));
            points.push_back(vertical ? Point(b, a) : Point(a, b));
        }
        return points;
    }

    // Stacks on a block of lattice sites, the block's sites filled row by row.
    std::vector<MapPoint> Lattice() {
        const int32_t sx = Chance(50) ? Between(ScreenWidth - 6, ScreenWidth + 6) : Between(160, 170);
        const int32_t sy = Chance(50) ? Between(ScreenHeight - 6, ScreenHeight + 6) : Between(140, 150);
        const int32_t ox = Between(0, sx - 1), oy = Between(0, sy - 1);
        const int32_t columns = Between(2, std::min((FieldSize - 1 - ox) / sx + 1, 12));
        const int32_t rows = (FieldSize - 1 - oy) / sy + 1;
        const int32_t stack = Between(4, 26);
        std::vector<MapPoint> points;
        for (int32_t k = 0; k < MapRecords; ++k) {
            const int32_t site = k / stack;
            points.push_back(Point(ox + site % columns * sx, oy + site / columns % rows * sy));
        }
        return points;
    }

    std::vector<MapPoint> FewColumns() {
        std::vector<int32_t> xs;
        for (int32_t k = Between(1, 6); k > 0; --k)
            xs.push_back(Between(0, FieldSize - 1));
        const bool classic = Chance(50);
        std::vector<MapPoint> points;
        while (points.size() < MapRecords) {
            const int32_t x = xs[static_cast<size_t>(Between(0, static_cast<int32_t>(xs.size()) - 1))];
            points.push_back(Point(x, classic ? Between(1000, 3000) : Between(0, FieldSize - 1)));
        }
        return points;
    }

    // Extents around the window size: 0, just below, at and just above it, or anything below.
    int32_t NarrowExtent(int32_t size) { return Chance(60) ? Between(size - 3, size + 3) : Between(0, size); }

    std::vector<MapPoint> Narrow() {
        const int32_t which = Between(0, 2);
        const int32_t w = which != 1 ? NarrowExtent(ScreenWidth) : Between(0, FieldSize - 1);
        const int32_t h = which != 0 ? NarrowExtent(ScreenHeight) : Between(0, FieldSize - 1);
        const int32_t x0 = Between(0, FieldSize - 1 - w), y0 = Between(0, FieldSize - 1 - h);
        std::vector<MapPoint> points{Point(x0, y0), Point(x0 + w, y0 + h)};
        while (points.size() < MapRecords)
            points.push_back(Point(x0 + Between(0, w), y0 + Between(0, h)));
        return points;
    }

    std::vector<MapPoint> Refused() {
        std::vector<MapPoint> points;
        FillUniform(points, 0, FieldSize - 1);
        for (int32_t k = Between(1, 3); k > 0; --k) {
            MapPoint& p = points[static_cast<size_t>(Between(0, MapRecords - 1))];
            int32_t v = 0;
            switch (Between(0, 3)) {
            case 0:
                v = -1;
                break;
            case 1:
                v = FieldSize;
                break;
            case 2:
                v = Between(-400, -1);
                break;
            default:
                v = Between(FieldSize, FieldSize + 400);
            }
            // A parked entry at x = 4000 is the common case.
            if (Chance(50))
                p.x = Coordinate(v);
            else
                p.y = Coordinate(v);
        }
        return points;
    }

    // A map of the field's size moved to where the program would refuse it, or one with the parked
    // columns x = 0 and x = 4000 that the game sees.
    std::vector<MapPoint> Outside() {
        std::vector<MapPoint> points;
        const int32_t where = Between(0, 5);
        if (where == 5) {
            for (int32_t k = Between(1, 250); k > 0; --k) {
                const int32_t i = MapRecords - static_cast<int32_t>(points.size());
                points.push_back(i % 2 ? Point(FieldSize, FieldSize - i / 2) : Point(0, i / 2));
            }
            FillUniform(points, 0, FieldSize - 1);
            return points;
        }
        const int32_t size = Between(300, FieldSize);
        const int32_t lows[5][2] = {{-FieldSize - Between(0, 2000), -size - Between(0, 1000)},
                                    {-size / 2, -size / 2},
                                    {FieldSize + Between(0, 20000), FieldSize},
                                    {32767 - size, 32767 - size},
                                    {-32768, -32768}};
        const int32_t lowX = Chance(50) ? lows[where][0] : lows[where][1];
        const int32_t lowY = Chance(50) ? lows[where][0] : lows[where][1];
        std::vector<MapPoint> spots;
        while (points.size() < MapRecords) {
            // Some planets stacked, so that the far corners of the range also see crowded windows.
            if (!spots.empty() && Chance(30)) {
                points.push_back(
                    spots[static_cast<size_t>(Between(0, static_cast<int32_t>(spots.size()) - 1))]);
                continue;
            }
            MapPoint p = Point(lowX + Between(0, size), lowY + Between(0, size));
            if (Chance(3)) p = Point(Chance(50) ? lowX : lowX + size, Chance(50) ? lowY : lowY + size);
            if (spots.size() < 8 && Chance(5)) spots.push_back(p);
            points.push_back(p);
        }
        return points;
    }

    std::vector<MapPoint> Make(MapKind kind) {
        std::vector<MapPoint> points;
        switch (kind) {
        case MapKind::UniformField:
            FillUniform(points, 0, FieldSize - 1);
            if (Chance(50)) {
                points[0] = Point(0, 0);
                points[1] = Point(FieldSize - 1, FieldSize - 1);
            }
            return points;
        case MapKind::UniformClassic:
            FillUniform(points, 1000, 3000);
            return points;
        case MapKind::Crowd:
            return Crowd();
        case MapKind::Ties:
            return Ties();
        case MapKind::Duplicates:
            return Duplicates();
        case MapKind::FieldEdges:
            return FieldEdges();
        case MapKind::Strips:
            return Strips();
        case MapKind::Lattice:
            return Lattice();
        case MapKind::FewColumns:
            return FewColumns();
        case MapKind::Narrow:
            return Narrow();
        case MapKind::Refused:
            return Refused();
        case MapKind::Outside:
            return Outside();
        }
        return points;
    }
};

inline void RecordColumn(int32_t x0, void* context) {
    static_cast<std::vector<int32_t>*>(context)->push_back(x0);
}

} // namespace sweep_maps

// The 500 positions of one generated map, in file order. The same kind and seed give the same map.
inline std::vector<MapPoint> MakeMap(MapKind kind, uint32_t seed) {
    sweep_maps::Maker maker{std::mt19937(seed * 16u + static_cast<uint32_t>(kind))};
    std::vector<MapPoint> points = maker.Make(kind);
    std::shuffle(points.begin(), points.end(), maker.random);
    return points;
}

inline std::string Describe(const SweepResult& r) {
    return (r.crowded ? "crowded " : "stable ") + std::to_string(r.count) + " at " + std::to_string(r.x0) +
           "," + std::to_string(r.y0) + ", best " + std::to_string(r.best) + " at " +
           std::to_string(r.bestX) + "," + std::to_string(r.bestY);
}

// Runs both sweeps over the positions; empty when the results and the progress calls agree, otherwise
// what differs.
inline std::string CompareSweeps(std::vector<MapPoint> points) {
    std::sort(points.begin(), points.end(), CompareXY);
    const int32_t n = static_cast<int32_t>(points.size());
    const MapExtent e = ExtentOf(points.data(), n);
    std::vector<int32_t> fastColumns, literalColumns;
    const SweepResult fast = SweepShipScreens(points.data(), n, e, sweep_maps::RecordColumn, &fastColumns);
    const SweepResult literal =
        LiteralSweepShipScreens(points.data(), n, e, sweep_maps::RecordColumn, &literalColumns);
    std::string differences;
    if (Describe(fast) != Describe(literal))
        differences += "result " + Describe(fast) + " against literal " + Describe(literal) + "; ";
    if (fastColumns != literalColumns) {
        size_t k = 0;
        while (k < fastColumns.size() && k < literalColumns.size() && fastColumns[k] == literalColumns[k])
            ++k;
        differences += "progress call " + std::to_string(k) + " of " + std::to_string(fastColumns.size()) +
                       " against " + std::to_string(literalColumns.size()) + " differs";
    }
    return differences;
}
