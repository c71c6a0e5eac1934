// mapcheck_maps DIR: writes the three maps of the sweep's benchmarks as planet files field.dat,
// classic.dat and clustered.dat into DIR, for counting the instructions of mapcheck on them.
#include <cstdio>
#include <string>

#include "bench/mapcheck/bench_maps.h"
#include "files/safe_write.h"
#include "planets/map_context.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: %s DIR\n", argv[0]);
        return 2;
    }
    MapContext map; // the writes' own memory of the files
    SetCurrentMap(&map);
    for (int m = 0; m < BenchMaps; ++m) {
        const BenchMap map = static_cast<BenchMap>(m);
        // Records of x, y and a cleared fixed mark, 16-bit little-endian words.
        unsigned char bytes[MapRecords * 6] = {};
        const std::vector<MapPoint> points = MakeBenchMap(map);
        for (size_t k = 0; k < points.size(); ++k) {
            const uint16_t x = static_cast<uint16_t>(points[k].x), y = static_cast<uint16_t>(points[k].y);
            bytes[6 * k] = static_cast<unsigned char>(x & 0xFF);
            bytes[6 * k + 1] = static_cast<unsigned char>(x >> 8);
            bytes[6 * k + 2] = static_cast<unsigned char>(y & 0xFF);
            bytes[6 * k + 3] = static_cast<unsigned char>(y >> 8);
        }
        const std::string path = std::string(argv[1]) + "/" + BenchMapName(map) + ".dat";
        const FileResult r = WriteFileSafely(path.c_str(), bytes, static_cast<int32_t>(sizeof bytes));
        if (r.status != FileStatus::Ok) {
            std::printf("cannot write %s: %s\n", path.c_str(), r.reason);
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
