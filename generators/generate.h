// Generation of a fresh map of a shape of the table (generators/shapes.h) or of a picture: seeded,
// generated, parked, normalised and shuffled. The store that the shapes share is in generators/progress.h.
#pragma once
#include <cstdint>

struct PicturePlan;
struct ShapeRow;
struct ShapeValues;
enum class PictureError : uint8_t; // generators/picture.h

// Fills the current map's table with a new map of the shape from the values (its generator, then the
// unused entries parked, the coordinate sums brought to the game's values, the table shuffled), and
// returns the planet density. A shape without a generator of its own leaves the map as it is (0).
double GenerateShapeMap(const ShapeRow& shape, const ShapeValues& values);

// The same for the type menu's shape galaxyType (1..19), with the values in the editor's order; 0 and
// the map as it is for a number off the menu.
double GenerateMap(int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1, int32_t length2,
                   int32_t amount, bool filled);

// The same for the picture shape (kosmiq-map's generate picture): seeded, placed from the plan, then
// parked, normalised and shuffled like every shape, with every two planets distinct and at least the
// plan's distance apart after the shift. On NoRoom the table is left as it was and placed tells how
// many planets found room.
PictureError GeneratePictureMap(const PicturePlan& plan, int32_t& placed, double& density);
