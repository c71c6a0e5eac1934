// Fuzzes mapcheck's reading and sweep: any bytes as the planet file given to mapcheck. The reader must
// take the 500 positions as they stand (or count the bytes of a short file), and the sweep of a map in
// the field is checked as in sweep_check.h.
#include "mapcheck/mapcheck.h"
#include "sweep_check.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return -1; // fmemopen refuses an empty buffer
    MapPoint points[MapRecords];
    const int32_t bytesRead = ReadMapPositions(file, points);
    std::fclose(file);
    if (size < 3000) {
        FUZZ_CHECK(bytesRead == static_cast<int32_t>(size));
        return 0;
    }
    FUZZ_CHECK(bytesRead == 3000);
    for (int32_t k = 0; k < MapRecords; ++k) {
        const uint8_t* record = data + 6 * k;
        FUZZ_CHECK(points[k].x == static_cast<int16_t>(static_cast<uint16_t>(record[0] | (record[1] << 8))));
        FUZZ_CHECK(points[k].y == static_cast<int16_t>(static_cast<uint16_t>(record[2] | (record[3] << 8))));
    }
    // mapcheck refuses a map that is not inside the field; only the others are swept.
    std::sort(points, points + MapRecords, CompareXY);
    const MapExtent e = ExtentOf(points, MapRecords);
    if (e.minX < 0 || e.maxX >= FieldSize || e.minY < 0 || e.maxY >= FieldSize) return 0;
    SweepAndCheck(points, MapRecords, e);
    return 0;
}
