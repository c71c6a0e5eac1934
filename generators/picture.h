// The picture shape: a grid of densities laid onto the integer positions of the map, and planets drawn
// on it with each position's probability proportional to its density, all distinct and, on request,
// at least a distance apart. Not a type of the editor's menu: kosmiq-map's generate picture uses it.
#pragma once
#include <cstdint>
#include <vector>

#include "planets/wrap.h"
#include "platform/image.h"

// The integer map positions x1..x2, y1..y2, both ends included; x1 <= x2 and y1 <= y2.
struct PictureRect {
    int32_t x1, y1, x2, y2;
};
// The field the classic maps fill.
constexpr PictureRect StandardPictureRect = {1000, 1000, 3000, 3000};

enum class PictureError : uint8_t {
    None,
    TooSmall,      // less than 2 pixels wide or high
    NoBrightPixel, // every density is 0: nowhere to put a planet
    NoRoom,        // fewer positions left than planets (distinct, at the distance asked)
};

// The picture on the map. It is fitted into the rectangle keeping its aspect ratio (square pixels) and
// centred in it: the rectangle's positions stand for the unit squares around them, so it spans
// x1 - 1/2 .. x2 + 1/2, and the picture's longer side fills it. Each position's weight is the
// picture's density integrated over its unit square (a box filter: fine pictures are averaged, coarse
// ones give every position under a pixel that pixel's density), so drawing a position by weight is
// drawing a point of the picture by density and taking the position nearest to it. The picture's top
// row is at the top of the map (map y grows upward).
struct PictureField {
    int32_t left = 0;   // map x of column 0
    int32_t bottom = 0; // map y of row 0
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> weight;  // row by row from map y = bottom upward; 0 outside the picture
    std::vector<double> rowSum; // each row's weights summed from its left end
    double total = 0;           // all weights: the picture's area at full density, in square map units
};

// What a map from a picture is made from.
struct PicturePlan {
    PictureField field;
    int32_t minDistance = 0; // every two planets this far apart in the finished map; 0 or 1: distinct
    Wrap wrap{};             // a wrap-around game's (on): the distance measured the way round on it
};

// Lays the picture (width x height densities) onto the rectangle. TooSmall or NoBrightPixel leave
// field empty.
PictureError LayPicture(const DensityGrid& picture, const PictureRect& rect, PictureField& field);

struct PicturePosition {
    int32_t x, y;
};

// Draws count positions of the field into positions: each one with a probability proportional to its
// weight among the positions still open, where a position is closed by every planet less than
// minDistance from it (and by its own planet). Two Random draws per planet: the row by the rows'
// open weights, then the position in the row. Returns how many were placed: count, or fewer when no
// open position with a weight is left; the order of placing is random, so another seed may fit more.
// With torus on (a rectangle holding the field) the distance is measured the way round on it: a planet
// near one edge closes the positions near it across the opposite one.
int32_t DrawPicturePositions(const PictureField& field, int32_t count, int32_t minDistance,
                             PicturePosition* positions, const Wrap& torus = {});

// The shape's generator: entries 1..StarCount drawn from the field minDistance apart, placed as every
// shape places them (the progress frame, then each entry stored and shown), with the density
// read-out; nothing is stored on NoRoom, and placed tells how many found room.
PictureError GeneratePicture(const PictureField& field, int32_t minDistance, int32_t& placed, double& density,
                             const Wrap& torus = {});

// Between the parking and the shift to the sums: orders entries 1..StarCount by how far each planet
// lies in the direction of the shift (x and y together), furthest first. The shift moves the lowest
// entries one unit more than the rest, so no two distinct positions then meet, and no two planets
// come more than a unit nearer.
void OrderPicturePlanetsForTheShift();
