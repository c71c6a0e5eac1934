// Generation of a fresh map of one of the 19 galaxy shapes or of a picture: the dispatcher over every
// shape. The store and the progress line that the shapes share are in generators/progress.h.
#pragma once
#include <cstdint>

struct PicturePlan;
enum class PictureError : uint8_t; // generators/picture.h

// Fills the planet table with a new map of galaxyType (1..19), parks the unused entries, brings the
// coordinate sums to the game's values, shuffles the table, and returns the planet density.
double GenerateMap(int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1, int32_t length2,
                   int32_t amount, bool filled);

// The same for the picture shape (kosmiq-map's generate picture): seeded, placed from the plan, then
// parked, normalised and shuffled like every shape, with every two planets distinct and at least the
// plan's distance apart after the shift. On NoRoom the table is left as it was and placed tells how
// many planets found room.
PictureError GeneratePictureMap(const PicturePlan& plan, int32_t& placed, double& density);
