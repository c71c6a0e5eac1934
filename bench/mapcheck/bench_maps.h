// The three maps the sweep is timed and counted on: a uniform map that fills the field, a classic map
// uniform over 1000..3000, and a map of clusters. Fixed seeds: the same maps on every run.
#pragma once
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "mapcheck/sweep.h"

enum class BenchMap { Field, Classic, Clustered };
constexpr int BenchMaps = 3;

inline const char* BenchMapName(BenchMap map) {
    static const char* const names[BenchMaps] = {"field", "classic", "clustered"};
    return names[static_cast<int>(map)];
}

// The 500 positions in file order.
inline std::vector<MapPoint> MakeBenchMap(BenchMap map) {
    std::mt19937 random(7);
    auto between = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    std::vector<MapPoint> points;
    auto add = [&](int32_t x, int32_t y) {
        points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    switch (map) {
    case BenchMap::Field:
        // Corners included, so that the sweep takes every one of its 3669 columns.
        add(0, 0);
        add(FieldSize - 1, FieldSize - 1);
        while (points.size() < MapRecords)
            add(between(0, FieldSize - 1), between(0, FieldSize - 1));
        break;
    case BenchMap::Classic:
        add(1000, 1000);
        add(3000, 3000);
        while (points.size() < MapRecords)
            add(between(1000, 3000), between(1000, 3000));
        break;
    case BenchMap::Clustered: {
        // 20 clusters of 25 planets, each within 150 units of a centre, the centres over the field.
        add(0, 0);
        add(FieldSize - 1, FieldSize - 1);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int32_t c = 0; c < 20; ++c) {
            const int32_t cx = between(150, FieldSize - 151), cy = between(150, FieldSize - 151);
            for (int32_t k = 0; k < 25 && points.size() < MapRecords; ++k) {
                const double r = 150.0 * std::sqrt(unit(random)), a = 2.0 * 3.141592653589793 * unit(random);
                add(cx + static_cast<int32_t>(std::lround(r * std::cos(a))),
                    cy + static_cast<int32_t>(std::lround(r * std::sin(a))));
            }
        }
        break;
    }
    }
    return points;
}
