// Random clusters and clusters in a circle; each cluster is a disc fill of the next run of entries,
// and the clusters differ by at most one planet.
#include "generators/clusters.h"

#include <cmath>
#include <numbers>

#include "generators/discs.h"
#include "generators/progress.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
// Divides the map's planets into consecutive runs of table entries and hands each run to FillDisc
// with a centre and a radius. The running entry number first links the calls: it must advance by
// exactly the count just filled, or runs would overlap or leave gaps. One generator draws a centre
// inside each grid cell, the other spaces the centres evenly on a circle from a random starting
// angle. Both return a density figure derived from the discs' total area.
constexpr double Pi = std::numbers::pi;
}

double GenerateClusters(int32_t clusters, int32_t clusterRadius, int32_t lengthX, int32_t lengthY) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    const int32_t n = map.StarCount;
    const int32_t per = n / clusters;
    const int32_t extra = n - per * clusters;
    int32_t first = 1;
    int32_t cellNo = 0;
    // Seven clusters give s = 2, 3 strips and 1 long strip, so the strips hold 3, 2 and 2 cells.
    // There must be at least one cluster, since clusters and s are both divisors.
    const int32_t s = Trunc(std::sqrt(static_cast<double>(clusters)));
    const int32_t strips = clusters / s;
    const int32_t longStrips = clusters % s;
    const int32_t stripWidth = lengthX / strips;
    for (int32_t a = 1; a <= strips; a++) {
        const int32_t cellsA = a <= longStrips ? s + 1 : s;
        const int32_t cellHeight = lengthY / cellsA;
        for (int32_t b = 1; b <= cellsA; b++) {
            cellNo = cellNo + 1;
            const int32_t cx = Trunc(((a - 1) + Random()) * stripWidth);
            const int32_t cy = Trunc(((b - 1) + Random()) * cellHeight);
            if (cellNo <= extra) {
                FillDisc(first, per + 1, cx, cy, clusterRadius);
                first = first + per + 1;
            } else {
                // With fewer planets than clusters, per is 0 and the cells past extra stay empty.
                if (per > 0) FillDisc(first, per, cx, cy, clusterRadius);
                first = first + per;
            }
        }
    }
    const double q = 2000.0 / clusterRadius;
    return q * q / clusters / Pi;
}

double GenerateClustersInCircle(int32_t clusters, int32_t clusterRadius, int32_t centreRadius,
                                int32_t circleRadius, bool filled) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    const int32_t n = map.StarCount;
    const double phi0 = Random() * 2 * Pi;
    const double centreArea = filled ? Pi * (centreRadius * centreRadius) : 0;
    const double clusterArea = (clusters * Pi) * (clusterRadius * clusterRadius);
    const double total = centreArea + clusterArea;
    // Sharing by area gives the centre and the clusters about equal density. With 500 planets, 4
    // clusters of radius 100 and a centre of radius 200, the areas match: 250 go to the centre,
    // per is 62 and extra is 2.
    const int32_t inCentre = Round(n * centreArea / total);
    const int32_t per = (n - inCentre) / clusters;
    const int32_t extra = (n - inCentre) - per * clusters;
    int32_t first = 1;
    for (int32_t j = 1; j <= clusters; j++) {
        const double theta = j * 2 * Pi / clusters + phi0;
        const int32_t cx = Round(std::cos(theta) * circleRadius);
        const int32_t cy = Round(std::sin(theta) * circleRadius);
        if (j <= extra) {
            FillDisc(first, per + 1, cx, cy, clusterRadius);
            first = first + per + 1;
        } else {
            FillDisc(first, per, cx, cy, clusterRadius);
            first = first + per;
        }
    }
    if (filled) {
        // The centre disc comes last and takes the last entries.
        FillDisc(first, inCentre, 0, 0, centreRadius);
    }
    return (4000000 / total) * (n / 500.0);
}
