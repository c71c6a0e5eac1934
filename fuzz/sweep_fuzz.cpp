// Fuzzes the ship-screen sweep on any set of positions with any 16-bit coordinates (the checker's
// library, as kosmiq-map uses it too): every result is checked as in sweep_check.h.
#include "sweep_check.h"

#include <cstring>

namespace {

// Sweeps that would take long without telling more are left out.
constexpr int64_t MaxSweepSteps = 5000000;

} // namespace

// The first byte chooses the form of the rest: raw positions of four bytes each (x, y little-endian),
// or, for crowded maps, two bytes each (dx, dy) times a scale 1..8 from a base of four bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return -1;
    std::vector<MapPoint> points;
    const uint8_t form = data[0];
    if ((form & 1) == 0) {
        for (size_t at = 1; at + 4 <= size && points.size() < MapRecords; at += 4)
            points.push_back(
                {static_cast<int16_t>(static_cast<uint16_t>(data[at] | (data[at + 1] << 8))),
                 static_cast<int16_t>(static_cast<uint16_t>(data[at + 2] | (data[at + 3] << 8)))});
    } else {
        if (size < 5) return -1;
        const int32_t scale = 1 << ((form >> 1) & 3);
        const int16_t baseX = static_cast<int16_t>(static_cast<uint16_t>(data[1] | (data[2] << 8)));
        const int16_t baseY = static_cast<int16_t>(static_cast<uint16_t>(data[3] | (data[4] << 8)));
        for (size_t at = 5; at + 2 <= size && points.size() < MapRecords; at += 2)
            points.push_back({static_cast<int16_t>(static_cast<uint16_t>(baseX + scale * data[at])),
                              static_cast<int16_t>(static_cast<uint16_t>(baseY + scale * data[at + 1]))});
    }
    if (points.empty()) return -1;
    const int32_t n = static_cast<int32_t>(points.size());
    std::sort(points.begin(), points.end(), CompareXY);

    const MapExtent e = ExtentOf(points.data(), n);
    int32_t minY = points[0].y, maxY = points[0].y;
    for (const MapPoint& p : points)
        minY = std::min<int32_t>(minY, p.y), maxY = std::max<int32_t>(maxY, p.y);
    FUZZ_CHECK(e.minX == points.front().x && e.maxX == points.back().x && e.minY == minY && e.maxY == maxY);

    const int64_t columns = LastColumn(e) - e.minX + 1;
    if (columns * (int64_t(e.maxY - e.minY + 1) + n) > MaxSweepSteps) return -1;
    SweepAndCheck(points.data(), n, e);
    return 0;
}
