// mapcheck: tells whether a planet file is stable, that is whether no window of the size of the
// game's ship screen (330 by 290 map units) anywhere on the map holds more than 50 planets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "mapcheck/mapcheck.h"
#include "mapcheck/sweep.h"

int32_t ReadMapPositions(std::FILE* file, MapPoint* points) {
    int32_t bytesRead = 0;
    for (int32_t k = 0; k < MapRecords; ++k) {
        int bytes[6];
        for (int32_t b = 0; b < 6; ++b) {
            int c = std::fgetc(file);
            if (c == EOF) return std::ferror(file) ? -1 : bytesRead;
            bytes[b] = c;
            ++bytesRead;
        }
        points[k].x = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] + 256 * bytes[1]));
        points[k].y = static_cast<int16_t>(static_cast<uint16_t>(bytes[2] + 256 * bytes[3]));
    }
    return bytesRead;
}

namespace {

constexpr int32_t MapFileSize = 3000;

const char* const helpText =
    "usage: mapcheck [--] mapname\n"
    "       mapcheck --help | --version\n"
    "\n"
    "Tells whether the planet file mapname (for example xyplan.dat) is stable:\n"
    "whether no window of the game's ship screen (330 by 290 map units) anywhere on\n"
    "the map holds more than 50 planets. Every one of the 500 records counts.\n"
    "\n"
    "options:\n"
    "  -h, --help  this text\n"
    "  --version   the version\n"
    "  --          the next word is the file, even one named like an option:\n"
    "              mapcheck -- --help checks the file --help (so does ./--help)\n"
    "Words after mapname are ignored.\n"
    "\n"
    "exit status:\n"
    "  0  a verdict: stable, not stable, or a map bigger than 4000 that is refused\n"
    "  1  no mapname, a file that cannot be opened, or one shorter than 3000 bytes\n";

// The map's records sorted by x (then y) and by y (then x).
struct SortedMap {
    MapPoint byX[MapRecords];
    MapPoint byY[MapRecords];
};

// Ends the program with mapcheck's message when the file is not a whole map.
void ReadMap(std::FILE* file, const char* name, SortedMap& map) {
    MapPoint* const ByX = map.byX;
    MapPoint* const ByY = map.byY;
    const int32_t bytesRead = ReadMapPositions(file, ByX);
    if (bytesRead < 0) {
        // Not a short file but one that cannot be read at all (a directory, a device error).
        std::printf("cannot open %s for reading\n", name);
        std::exit(1);
    }
    if (bytesRead < MapFileSize) {
        std::printf("file not %d bytes!  read %d so far.\n", MapFileSize, bytesRead);
        std::exit(1);
    }
    std::copy(ByX, ByX + MapRecords, ByY);
    std::sort(ByX, ByX + MapRecords, CompareXY);
    std::sort(ByY, ByY + MapRecords, CompareYX);
}

// A map too narrow or too low for the sweep is checked with the one window at its least corner
// (see LastColumn). When no visited window holds a planet at all, the map is stable and the
// tightest-area line says so instead of naming a window.
[[noreturn]] void CheckShipScreens(const SortedMap& map) {
    const MapPoint* const ByX = map.byX;
    const MapPoint* const ByY = map.byY;
    MapExtent e{ByX[0].x, ByX[MapRecords - 1].x, ByY[0].y, ByY[MapRecords - 1].y};
    if (e.minX < 0 || e.maxX >= FieldSize || e.minY < 0 || e.maxY >= FieldSize) {
        std::printf("map bigger than %d - cannot check\n", FieldSize);
        std::exit(0);
    }
    const int32_t lastColumn = LastColumn(e);
    std::printf("Testing X=%4d;  Max X=%4d\b\b\b\b\b\b\b\b\b\b\b\b\b", e.minX + 165, lastColumn + 165);
    SweepResult r = SweepShipScreens(
        ByX, MapRecords, e,
        [](int32_t x0, void*) {
            std::printf("\b\b\b\b%4d", x0 + 165);
            std::fflush(stdout);
        },
        nullptr);
    if (r.crowded) {
        std::printf("\b\b\b\b%4d", r.x0 + 165);
        std::printf("\n\nFound %d planets in ship screen ", r.count);
        std::printf("centered at x=%d y=%d !\n", r.x0 + 165, r.y0 + 145);
        std::printf("Sorry, this map won't work!\n");
        std::exit(0);
    }
    std::printf("\n\nThe map is stable!\n");
    if (r.best > 0) {
        std::printf("tightest area was %d planets in rectangle centered at %d %d\n", r.best, r.bestX + 165,
                    r.bestY + 145);
    } else {
        std::printf("no ship screen window held a planet\n");
    }
    std::exit(0);
}

} // namespace

int main(int argc, char** argv) {
    // The first word is the file, unless it asks for the help or the version, or is "--", which
    // makes the next word the file whatever its name (a file named --help: -- --help or ./--help).
    int first = 1;
    if (argc >= 2) {
        const std::string_view word = argv[1];
        if (word == "--help" || word == "-h") {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (word == "--version") {
            std::puts("mapcheck " KOSMIQ_VERSION);
            return 0;
        }
        if (word == "--") first = 2;
    }
    if (argc <= first) {
        std::printf("usage: %s mapname\n", argv[0]);
        return 1;
    }
    const char* name = argv[first];
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        std::printf("cannot open %s for reading\n", name);
        return 1;
    }
    SortedMap map;
    ReadMap(file, name, map);
    std::fclose(file);
    CheckShipScreens(map);
}
