// What a map is made from, and the map made from it with a seed, in the current map context (one per
// thread where maps are made side by side): kosmiq-map's generate, its stable search and the tests and
// benchmarks make their maps so, as the editor makes them.
#pragma once
#include <cstdint>

#include "generators/shapes.h"
#include "rules/readers.h"
#include "rules/wrap_map.h"

struct EditorState;
struct PicturePlan;
struct SymmetricRequest;

// A shape of the table with the values it is made from, or, for the picture, the plan of the picture;
// the star count; and for a wrap-around game its rectangle.
struct MapRecipe {
    const ShapeRow* shape = nullptr;
    ShapeValues values{};
    const PicturePlan* picture = nullptr; // the picture shape's plan, else nullptr
    // The symmetric shape's request (its stars the planets, a multiple of its players), else nullptr.
    const SymmetricRequest* symmetric = nullptr;
    int32_t stars = 500; // the editor's StarCount after a start without xyplan.dat
    // A wrap-around game (wrap.on; the torus shape always): the planets in use folded into the rectangle
    // after the editor's steps, and the sums brought back inside it (FitIntoWrap).
    Wrap wrap = NoWrap;
    int32_t minDistance = 0; // the torus: every two planets at least this far apart the way round
    bool carriers = false;   // the unused entries are hidden after the map is made: carriers make the sums
};

// The wrap-around game the recipe makes its map for: its rectangle, the game's for a torus without one;
// NoWrap for a flat map.
inline Wrap RecipeWrap(const MapRecipe& recipe) {
    const bool torus = recipe.shape != nullptr && recipe.shape->source == ShapeSource::Torus;
    return recipe.wrap.on ? recipe.wrap : torus ? GameWrap : NoWrap;
}

// The recipe of an editor state whose galaxyType is a shape of the type menu.
MapRecipe RecipeOf(const EditorState& state, int32_t stars);

enum class RecipeOutcome : int32_t {
    Made,
    NoRoom, // a picture or a torus without room for the stars with this seed (placed: those that had)
    NoFit,  // a wrap-around map that could not be fitted into the rectangle (fit says why)
};
struct MadeMap {
    RecipeOutcome outcome;
    int32_t placed; // the planets that found room
    WrapFit fit;    // a wrap-around map's fit
};

// One map from one seed in the current map's table, as the editor's t, parameter keys, s, n and x make
// it with --seed=seed: generated, parked, normalised, shuffled, normalised again; for a wrap-around game
// then fitted into the rectangle (the torus: spread on it, parked, fitted, shuffled). NoRoom leaves the
// table as it was; NoFit leaves the map as the editor made it. The symmetric shape's map is built,
// shuffled and hidden (HideUnusedPlanets: its carriers make the sums, no planet moves): NoRoom, with
// placed 0, when its construction refuses the seed or the request (GenerateSymmetricMap with the seed
// tells why).
MadeMap MakeRecipeMap(const MapRecipe& recipe, uint64_t seed);
// The same: false, with the planets that found room in placed, for every outcome but Made.
bool MakeRecipeMap(const MapRecipe& recipe, uint64_t seed, int32_t& placed);

// The same for an editor state of a menu shape.
void MakeMap(const EditorState& shape, int32_t stars, uint64_t seed);
