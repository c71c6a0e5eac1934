// What a map is made from, and the map made from it with a seed, in the current map context (one per
// thread where maps are made side by side): kosmiq-map's generate, its stable search and the tests and
// benchmarks make their maps so, as the editor makes them.
#pragma once
#include <cstdint>

#include "generators/shapes.h"

struct EditorState;
struct PicturePlan;

// A shape of the table with the values it is made from, or, for the picture, the plan of the picture;
// and the star count.
struct MapRecipe {
    const ShapeRow* shape = nullptr;
    ShapeValues values{};
    const PicturePlan* picture = nullptr; // the picture shape's plan, else nullptr
    int32_t stars = 500;                  // the editor's StarCount after a start without xyplan.dat
};

// The recipe of an editor state whose galaxyType is a shape of the type menu.
MapRecipe RecipeOf(const EditorState& state, int32_t stars);

// One map from one seed in the current map's table, as the editor's t, parameter keys, s, n and x make
// it with --seed=seed: generated, parked, normalised, shuffled, normalised again. False, with the table
// as it was and the number of planets that found room in placed, when a picture has no room for the
// stars.
bool MakeRecipeMap(const MapRecipe& recipe, uint64_t seed, int32_t& placed);

// The same for an editor state of a menu shape.
void MakeMap(const EditorState& shape, int32_t stars, uint64_t seed);
