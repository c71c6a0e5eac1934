// Rectangular shapes around (2000, 2000), and the raster from (1000, 1000).
#include "generators/rectangular.h"

#include <cmath>

#include "generators/progress.h"
#include "planets/arith.h"
#include "planets/map_context.h"

// Draws whole points in the box and redraws until one is free, storing entries in rising order
// because each test is made for entry k. A hurried run accepts a taken point, so this loop can
// then end at once.
double GenerateRectangle(int16_t lengthX, int16_t lengthY) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    for (int16_t k = 1; k <= map.StarCount; k++) {
        int32_t x, y;
        do {
            // A length of 1000 gives 1500 to 2499.
            x = Trunc(Random() * lengthX) + 2000 - (lengthX / 2);
            y = Trunc(Random() * lengthY) + 2000 - (lengthY / 2);
            // A waiting key finishes the map quickly; the key is left for the command loop.
        } while (!PositionIsFree(Low16(x), Low16(y), k) && !GenerationHurries());
        StorePlanet(k, x, y);
        ShowProgress(k);
    }
    return ((2000.0 / lengthX) * (2000.0 / lengthY)) * map.StarCount / 500;
}

double GenerateSquare(int16_t length) {
    return GenerateRectangle(length, length);
}

// The squares are counted from map coordinate 0, not from the board's edge. Length 1000 with 8
// squares gives side 125, so (1500, 1630) has sum 12 + 13 = 25, an odd square. squares must lie in
// 1..length, or side becomes 0 and the division fails.
bool OnFilledSquare(int16_t x, int16_t y, int16_t length, int16_t squares, bool filled) {
    const int16_t side = static_cast<int16_t>(length / squares);
    const int16_t sum = static_cast<int16_t>(x / side + y / side);
    const bool odd = (sum & 1) != 0;
    return filled ? odd : !odd;
}

double GenerateChessboard(int16_t length, int16_t squares, bool filled) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    for (int16_t k = 1; k <= map.StarCount; k++) {
        int32_t x, y;
        do {
            x = Trunc(Random() * length) + 2000 - (length / 2);
            y = Trunc(Random() * length) + 2000 - (length / 2);
        } while (!(PositionIsFree(Low16(x), Low16(y), k) &&
                   OnFilledSquare(Low16(x), Low16(y), length, squares, filled)));
        StorePlanet(k, x, y);
        ShowProgress(k);
    }
    // Only half the board takes planets, hence the factor 2.
    const double q = 2000.0 / length;
    return (q * q * 2) * map.StarCount / 500;
}

double GenerateRaster(int32_t lengthY, int32_t lengthX) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    const int32_t n = map.StarCount;
    int32_t perColumn = Round(std::sqrt(static_cast<double>(n * lengthY) / lengthX));
    // perColumn divides below, so it must not be 0.
    if (perColumn < 1) perColumn = 1;
    const int32_t step = lengthY / perColumn;
    for (int32_t k = 1; k <= n; k++) {
        // 500 stars on 2000 by 2000 give 22 per column and step 90: entry 1 lands on (1000, 1090),
        // entry 22 starts the next column at (1090, 1000).
        StorePlanet(k, (k / perColumn) * step + 1000, (k % perColumn) * step + 1000);
        ShowProgress(static_cast<int16_t>(k));
    }
    return ((2000.0 / lengthY) * (2000.0 / lengthX)) * n / 500;
}
