// Maps made from recipes and seeds exactly as the editor makes them: its generation driver, then the
// normalisation of its exit key 'x'; for a wrap-around game then the fit into its rectangle.
#include "rules/map_recipe.h"

#include "generators/generate.h"
#include "generators/picture.h"
#include "generators/symmetric.h"
#include "generators/torus.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "planets/unsort.h"
#include "rules/hide_plan.h"
#include "screen/editor_state.h"

MapRecipe RecipeOf(const EditorState& state, int32_t stars) {
    MapRecipe recipe;
    recipe.shape = ShapeOfType(state.galaxyType);
    recipe.values = ShapeValuesOf(state);
    recipe.stars = stars;
    return recipe;
}

namespace {

// The torus: spread over the rectangle, the rest parked, fitted (the sums) and shuffled. No
// normalisation follows: it would shift the planets without regard to the rectangle.
MadeMap MakeTorusMap(const MapRecipe& recipe, const Wrap& wrap) {
    MadeMap made{RecipeOutcome::Made, recipe.stars, {}};
    Randomize();
    double density = 0;
    const TorusSpread spread = GenerateTorus(wrap, recipe.minDistance, density);
    if (spread.why != TorusRefusal::None) {
        made.outcome = RecipeOutcome::NoRoom;
        made.placed = spread.placed;
        return made;
    }
    ParkUnusedPlanets();
    ClearFixedMarks();
    made.fit = FitIntoWrap(wrap, recipe.minDistance, recipe.carriers);
    if (made.fit.outcome != WrapFitOutcome::Fitted) made.outcome = RecipeOutcome::NoFit;
    UnsortPlanets();
    return made;
}

} // namespace

MadeMap MakeRecipeMap(const MapRecipe& recipe, uint64_t seed) {
    MapContext& map = CurrentMap();
    const int16_t before = map.StarCount;
    map.StarCount = static_cast<int16_t>(recipe.stars);
    SetRunSeed(seed);
    MadeMap made{RecipeOutcome::Made, recipe.stars, {}};
    const bool torus = recipe.shape != nullptr && recipe.shape->source == ShapeSource::Torus;
    if (torus) {
        // The spread stores nothing without room for every planet: the table is as it was.
        made = MakeTorusMap(recipe, RecipeWrap(recipe));
        if (made.outcome == RecipeOutcome::NoRoom) map.StarCount = before;
        return made;
    }
    if (recipe.symmetric != nullptr) {
        // No normalisation: it would move the planets off their turns. The carriers make the sums.
        const SymmetricMap built = GenerateSymmetricMap(*recipe.symmetric);
        if (built.why == SymmetricRefusal::None && recipe.wrap.on) {
            // Folded into the rectangle round the sectors' centre, every turn kept on the torus.
            int32_t homeworlds[SymmetricMostPlayers];
            SymmetricHomeworldEntries(built, homeworlds);
            made.fit =
                FoldSymmetricMap(recipe.wrap, recipe.symmetric->minDistance, homeworlds, built.players);
            if (made.fit.outcome != WrapFitOutcome::Fitted) {
                made.outcome = RecipeOutcome::NoFit;
                return made;
            }
        }
        const HidePlan plan = built.why == SymmetricRefusal::None ? PlanHiding() : HidePlan{};
        if (recipe.wrap.on && built.why == SymmetricRefusal::None && (!plan.ok || plan.moved > 0)) {
            made.outcome = RecipeOutcome::NoFit;
            made.fit.outcome = WrapFitOutcome::NoCarriers;
            return made;
        }
        if (!plan.ok || plan.moved > 0) {
            map.StarCount = before;
            return {RecipeOutcome::NoRoom, 0, {}};
        }
        HideUnusedPlanets();
        return made;
    }
    int32_t distance = 0; // what the fit keeps: a picture's distance, else distinct positions
    if (recipe.picture != nullptr) {
        double density = 0;
        if (GeneratePictureMap(*recipe.picture, made.placed, density) != PictureError::None) {
            map.StarCount = before;
            made.outcome = RecipeOutcome::NoRoom;
            return made;
        }
        distance = recipe.picture->minDistance;
    } else if (recipe.shape != nullptr) {
        GenerateShapeMap(*recipe.shape, recipe.values);
    }
    NormaliseChecksum(); // 'x' normalises again before it saves
    if (!recipe.wrap.on) return made;
    made.fit = FitIntoWrap(recipe.wrap, distance, recipe.carriers);
    if (made.fit.outcome != WrapFitOutcome::Fitted) made.outcome = RecipeOutcome::NoFit;
    return made;
}

bool MakeRecipeMap(const MapRecipe& recipe, uint64_t seed, int32_t& placed) {
    const MadeMap made = MakeRecipeMap(recipe, seed);
    placed = made.placed;
    return made.outcome == RecipeOutcome::Made;
}

void MakeMap(const EditorState& shape, int32_t stars, uint64_t seed) {
    int32_t placed = 0;
    MakeRecipeMap(RecipeOf(shape, stars), seed, placed);
}
