// Maps made from recipes and seeds exactly as the editor makes them: its generation driver, then the
// normalisation of its exit key 'x'.
#include "rules/map_recipe.h"

#include "generators/generate.h"
#include "generators/picture.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "screen/editor_state.h"

MapRecipe RecipeOf(const EditorState& state, int32_t stars) {
    MapRecipe recipe;
    recipe.shape = ShapeOfType(state.galaxyType);
    recipe.values = ShapeValuesOf(state);
    recipe.stars = stars;
    return recipe;
}

bool MakeRecipeMap(const MapRecipe& recipe, uint64_t seed, int32_t& placed) {
    MapContext& map = CurrentMap();
    const int16_t before = map.StarCount;
    map.StarCount = static_cast<int16_t>(recipe.stars);
    SetRunSeed(seed);
    placed = recipe.stars;
    if (recipe.picture != nullptr) {
        double density = 0;
        if (GeneratePictureMap(*recipe.picture, placed, density) != PictureError::None) {
            map.StarCount = before;
            return false;
        }
    } else if (recipe.shape != nullptr) {
        GenerateShapeMap(*recipe.shape, recipe.values);
    }
    NormaliseChecksum(); // 'x' normalises again before it saves
    return true;
}

void MakeMap(const EditorState& shape, int32_t stars, uint64_t seed) {
    int32_t placed = 0;
    MakeRecipeMap(RecipeOf(shape, stars), seed, placed);
}
