// The generation driver: seeds, runs the generator of the chosen galaxy type, then parks, normalises
// and shuffles the table.
#include "generators/generate.h"

#include "generators/picture.h"
#include "generators/shapes.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "planets/unsort.h"

double GenerateShapeMap(const ShapeRow& shape, const ShapeValues& values) {
    // No map from these values (a shape made from an image, or a row without its generator): the map
    // stays as it is.
    if (shape.source != ShapeSource::Values || shape.generate == nullptr) return 0;
    Randomize();
    double density = 0;
    {
        // The duplicate tests look at the index of positions while the generator writes the table. It
        // is dropped before the whole-table operations, and however the generator ends (a quit request
        // from the progress line ends it with an exception).
        struct IndexedPositions {
            IndexedPositions() { IndexPositions(); }
            ~IndexedPositions() { ForgetPositions(); }
        };
        const IndexedPositions indexed;
        density = shape.generate(values);
    }
    ParkUnusedPlanets();
    ShiftGeneratedMapToSums();
    UnsortPlanets();
    return density;
}

double GenerateMap(int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1, int32_t length2,
                   int32_t amount, bool filled) {
    const ShapeRow* shape = ShapeOfType(galaxyType);
    if (shape == nullptr) return 0; // no such shape: the map stays as it is
    return GenerateShapeMap(*shape, ShapeValues{radius1, radius2, length1, length2, amount, filled});
}

PictureError GeneratePictureMap(const PicturePlan& plan, int32_t& placed, double& density) {
    Randomize();
    // The shift to the sums moves some planets one unit further than the others, which can bring two
    // planets up to a unit nearer: they are placed a unit further apart than asked.
    const int32_t apart = plan.minDistance > 1 ? plan.minDistance + 1 : plan.minDistance;
    const PictureError error = GeneratePicture(plan.field, apart, placed, density, plan.wrap);
    if (error != PictureError::None) return error;
    ParkUnusedPlanets();
    OrderPicturePlanetsForTheShift();
    ShiftGeneratedMapToSums();
    UnsortPlanets();
    return error;
}
