// The maps every shape makes, held byte for byte: the 19 shapes of the type menu and the picture, over
// several seeds and star counts, as kosmiq-map generate and the editor's t, n and x make them. A change
// to the normalisation, the parking or the shuffle that moves one byte of one of them fails here.
#include "files/planet_file.h"
#include "generators/picture.h"
#include "generators/shapes.h"
#include "planets/map_context.h"
#include "rules/map_recipe.h"
#include "screen/editor_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// FNV-1a over the bytes.
uint64_t Hash(const unsigned char* bytes, size_t n, uint64_t h) {
    for (size_t i = 0; i < n; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

constexpr uint64_t Seeds[] = {1, 7, 2024};
constexpr int32_t Stars[] = {11, 137, 499, 500};

// One hash over every seed and star count of the recipe's maps, each map's 3000 bytes in turn.
uint64_t HashOfMaps(MapRecipe recipe) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const uint64_t seed : Seeds)
        for (const int32_t stars : Stars) {
            recipe.stars = stars;
            int32_t placed = 0;
            EXPECT_TRUE(MakeRecipeMap(recipe, seed, placed));
            unsigned char bytes[PlanetFileSize];
            EncodePlanetRecords(bytes);
            h = Hash(bytes, sizeof bytes, h);
        }
    return h;
}

// The maps as they were made before a later normalisation learnt to leave the parked entries alone:
// the generation's own normalisation still shifts entries 1..stars, as they all stand on the shape.
constexpr uint64_t MenuShapes[19] = {
    0x4604c7664430df7full, 0x81a65e289713b6full,  0xb522bb3e68566e7bull, 0xffc8c307ad12dc00ull,
    0x320b82674e489954ull, 0xb84394ebfcde3528ull, 0x336a53f39b503ef6ull, 0xe3d6722d4a7f7109ull,
    0x119d102a268123fcull, 0x354dff0d16a8fa0ull,  0xf9b67b57d21ba0e9ull, 0x9363977cea27a04cull,
    0x5e73f429520f9412ull, 0x564d7cfb99304c51ull, 0x9215553562bd17ebull, 0x78fb485ebdb2d52ull,
    0x446c2f57d1c96cb7ull, 0xdd6dd880314fa412ull, 0xd52079b468bcf42dull,
};
constexpr uint64_t PictureShape = 0x9ec7f2920d83b62dull;

TEST(ShapeBytes, EveryShapeMakesTheMapsItAlwaysMade) {
    const std::unique_ptr<MapContext> map = std::make_unique<MapContext>();
    const MapScope scope(*map);
    ASSERT_EQ(MenuShapeCount(), 19);
    for (int32_t type = 1; type <= 19; ++type) {
        const uint64_t h = HashOfMaps(RecipeOf(ShapeAtStart(*ShapeOfType(type)), 500));
        EXPECT_EQ(h, MenuShapes[type - 1]) << "type " << type << std::hex << ": 0x" << h;
    }
    // A ring of grey around a bright centre, 40 x 30 pixels.
    DensityGrid picture;
    picture.width = 40;
    picture.height = 30;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            picture.density.push_back(static_cast<float>((x * 7 + y * 3) % 10) / 9.0f);
    PicturePlan plan;
    ASSERT_EQ(LayPicture(picture, StandardPictureRect, plan.field), PictureError::None);
    MapRecipe recipe;
    recipe.picture = &plan;
    const uint64_t h = HashOfMaps(recipe);
    EXPECT_EQ(h, PictureShape) << std::hex << "picture: 0x" << h;
}

} // namespace
