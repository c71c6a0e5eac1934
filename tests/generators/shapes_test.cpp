// The shape table tells the truth: for every shape and every value a map could be made from, changing
// the value changes the generated map exactly where the shape's row says the shape takes it.
#include "generator_fixture.h"
#include "generators/shapes.h"
#include "screen/editor_state.h"

#include <string>
#include <vector>

namespace {

std::vector<Planet> MapOf(const ShapeRow& shape, const ShapeValues& values) {
    CurrentMap().StarCount = PlanetCount;
    SetRunSeed(1);
    GenerateShapeMap(shape, values);
    return std::vector<Planet>(CurrentMap().PlanetTable + 1, CurrentMap().PlanetTable + PlanetCount + 1);
}

bool Same(const std::vector<Planet>& a, const std::vector<Planet>& b) {
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].x != b[k].x || a[k].y != b[k].y) return false;
    return true;
}

using ShapeTable = GeneratorTest;

TEST_F(ShapeTable, EachShapeTakesExactlyTheValuesThatChangeItsMap) {
    int32_t menu = 0;
    for (const ShapeRow& shape : AllShapes()) {
        if (shape.menuNumber > 0) {
            EXPECT_EQ(shape.menuNumber, ++menu) << shape.name << ": the menu's order";
        }
        // A shape is made from its values by its generator, or from an image or sectors (off the type
        // menu).
        EXPECT_EQ(shape.generate != nullptr, shape.source == ShapeSource::Values) << shape.name;
        if (shape.source != ShapeSource::Values) {
            EXPECT_EQ(shape.menuNumber, 0) << shape.name;
            continue;
        }
        SCOPED_TRACE(shape.name);
        const ShapeValues start = ShapeValuesOf(ShapeAtStart(shape));
        // The table's own start, which kosmiq-map reads, is the editor's.
        const ShapeValues table = ShapeStartValues(shape);
        for (int32_t p = 0; p < ParameterCount; ++p)
            EXPECT_EQ(table.*Parameters[p].value, start.*Parameters[p].value) << "--" << Parameters[p].name;
        EXPECT_EQ(table.filled, start.filled);
        const std::vector<Planet> base = MapOf(shape, start);
        for (int32_t p = 0; p < ParameterCount; ++p) {
            const ParameterInfo& info = Parameters[p];
            ShapeValues changed = start;
            // To the far end of its range from where the type menu starts it.
            const int32_t v = start.*info.value;
            changed.*info.value = v - info.range.low > info.range.high - v ? info.range.low : info.range.high;
            const bool changes = !Same(MapOf(shape, changed), base);
            EXPECT_EQ(ShapeTakes(shape, static_cast<Parameter>(p)), changes) << "--" << info.name;
            // Each value the shape takes has its meaning in kosmiq-map's words, and only those.
            EXPECT_EQ(shape.meaning[p] != nullptr, changes) << "--" << info.name;
        }
        ShapeValues other = start;
        other.filled = !start.filled;
        const bool changes = !Same(MapOf(shape, other), base);
        EXPECT_EQ(shape.takesEmpty, changes) << "the empty switch";
        EXPECT_EQ(shape.emptyMeaning != nullptr, changes) << "the empty switch";
        // The editor's keys prompt for every value the shape takes.
        for (int32_t p = 0; p < ParameterCount; ++p)
            if (ShapeTakes(shape, static_cast<Parameter>(p))) {
                EXPECT_TRUE(ShapePrompts(shape, static_cast<Parameter>(p)));
            }
    }
    EXPECT_EQ(menu, MenuShapeCount());
    EXPECT_EQ(menu, 19);
}

} // namespace
