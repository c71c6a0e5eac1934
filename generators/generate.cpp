// The generation driver: seeds, runs the generator of the chosen galaxy type, then parks, normalises
// and shuffles the table.
#include "generators/generate.h"

#include "generators/clusters.h"
#include "generators/discs.h"
#include "generators/iterative.h"
#include "generators/picture.h"
#include "generators/pointed.h"
#include "generators/rectangular.h"
#include "generators/rings.h"
#include "generators/spiral.h"
#include "generators/wheel.h"
#include "planets/arith.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "planets/unsort.h"
#include "platform/random.h"

double GenerateMap(int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1, int32_t length2,
                   int32_t amount, bool filled) {
    if (galaxyType < 1 || galaxyType > 19) return 0; // no such shape: the map stays as it is
    Randomize();
    double density = 0;
    // The duplicate tests look at the index of positions while the generator writes the table. It is
    // dropped before the whole-table operations, and however the generator ends (in a test a quit
    // request from the progress line ends it with an exception).
    struct IndexedPositions {
        IndexedPositions() { IndexPositions(); }
        ~IndexedPositions() { ForgetPositions(); }
    };
    const IndexedPositions indexed;
    switch (galaxyType) {
    case 1:
        density = GenerateSquare(Low16(length1));
        break;
    case 2:
        density = GenerateRectangle(Low16(length1), Low16(length2));
        break;
    case 3:
        density = GenerateCircle(Low16(radius1));
        break;
    case 4:
        density = GenerateBall(Low16(radius1));
        break;
    case 5:
        density = GenerateEllipse(radius1, radius2);
        break;
    case 6:
        density = GenerateEllipsoid(radius1, radius2);
        break;
    case 7:
        density = GenerateRings(radius1, amount, filled, true);
        break;
    case 8:
        density = GenerateChessboard(Low16(length1), Low16(amount), filled);
        break;
    case 9:
        density = GenerateSpiral(Low16(radius1), Low16(radius2), Low16(amount));
        break;
    case 10:
        density = GenerateWheel(radius2, radius1, length2, length1, amount);
        break;
    case 11:
        density = GenerateStar(radius1, length1, amount);
        break;
    case 12:
        density = GeneratePrism(Low16(length1), Low16(amount));
        break;
    case 13:
        density = GenerateClusters(amount, radius1, length1, length2);
        break;
    case 14:
        density = GenerateRaster(length1, length2);
        break;
    case 15:
        density = GenerateClustersInCircle(amount, radius1, radius2, length1, filled);
        break;
    case 16:
        density = GenerateRings(radius1, amount, filled, false);
        break;
    case 17:
        density = GenerateStarfish(radius1, amount, length1);
        break;
    case 18:
        density = GenerateIterTriangles(length1);
        break;
    case 19:
        density = GenerateIterSquares(length1);
        break;
    }
    ForgetPositions();
    ParkUnusedPlanets();
    NormaliseChecksum();
    UnsortPlanets();
    return density;
}

PictureError GeneratePictureMap(const PicturePlan& plan, int32_t& placed, double& density) {
    Randomize();
    // The shift to the sums moves some planets one unit further than the others, which can bring two
    // planets up to a unit nearer: they are placed a unit further apart than asked.
    const int32_t apart = plan.minDistance > 1 ? plan.minDistance + 1 : plan.minDistance;
    const PictureError error = GeneratePicture(plan.field, apart, placed, density);
    if (error != PictureError::None) return error;
    ParkUnusedPlanets();
    OrderPicturePlanetsForTheShift();
    NormaliseChecksum();
    UnsortPlanets();
    return error;
}
