// The command loop run in the headless display from key scripts: which keys prompt, generate or
// change the galaxy type in which state. When the script runs out, the screen shows what the last
// key left: the redrawn map and panel, or a prompt still waiting for its value.
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "generators/shapes.h"
#include "planets/map_context.h"
#include "screen/editor_keys.h"
#include "screen/headless.h"
#include "shell/command_loop.h"

namespace {

class CommandLoop : public HeadlessScreen {
  protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        start = cwd;
        char pattern[] = "/tmp/kosmiq-loop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void FillTable() {
        for (int k = 1; k <= PlanetCount; k++)
            CurrentMap().PlanetTable[k] = {int16_t(100 + (k * 37) % 3800), int16_t(100 + (k * 53) % 3800), 0};
        CurrentMap().StarCount = 500;
    }
    void TearDown() override {
        EXPECT_EQ(chdir(start.c_str()), 0);
        EXPECT_EQ(rmdir(dir.c_str()), 0) << "the loop wrote a file";
        HeadlessScreen::TearDown();
    }
    bool TableChanged() const {
        for (int k = 1; k <= PlanetCount; k++)
            if (CurrentMap().PlanetTable[k].x != int16_t(100 + (k * 37) % 3800) ||
                CurrentMap().PlanetTable[k].y != int16_t(100 + (k * 53) % 3800))
                return true;
        return false;
    }
    // The first panel line, "Type: " and the type name.
    std::string TypeLine() const {
        const int x0 = static_cast<int>(H * 7.0 / 8.0 + 5.5);
        return CellColours(x0, H / 32);
    }
    // Whether a value prompt's yellow label stands on the prompt line.
    bool Prompting() const {
        const int y = (H * 24) / 32;
        return ColoursIn((H * 15) / 16, y, GetMaxX(), y + 7).find('e') != std::string::npos;
    }
    std::string start, dir;
};

TEST_F(CommandLoop, KeysActOnlyWhereTheirConditionHolds) {
    struct Case {
        const char* keys;
        const char* typeName; // on the panel afterwards ("" when no panel is expected there)
        bool prompting;       // a value prompt waits for more keys
        bool generated;       // the table was regenerated
    };
    const Case cases[] = {
        // no shape chosen: generation, the star count and every parameter key are refused
        {"n", "loaded map", false, false},
        {"s<enter>", "loaded map", false, false},
        {"r<enter>", "loaded map", false, false},
        {"a<enter>", "loaded map", false, false},
        {"l<enter>", "loaded map", false, false},
        {"h<enter>", "loaded map", false, false},
        {"m<enter>", "loaded map", false, false},
        // a shape chosen: its own parameter keys prompt, the others do nothing
        {"t3<enter>s<enter>", "", true, false},
        {"t1<enter>r<enter>", "square (std)", false, false},
        {"t1<enter>l<enter>", "", true, false},
        {"t12<enter>r<enter>", "", true, false}, // prism takes radius1 though the panel does not list it
        {"t5<enter>a<enter>", "", true, false},
        {"t5<enter>m<enter>", "ellipse", false, false},
        {"t3<enter>n", "circle", false, true},
        // F2 makes the map a loaded one even when the load fails; 'i' keeps the shape
        {"t3<enter><f2>none.dat<enter>kn", "loaded map", false, false},
        {"t3<enter>inone.txt<enter>kn", "circle", false, true},
        // upper-case letters do nothing, 'X' and 'Q' do not end the loop
        {"t3<enter>NSRTX", "circle", false, false},
        {"Q", "loaded map", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        FillTable();
        Keys(c.keys);
        EditorState s;
        const CommandsEnd end = RunCommands(s); // till the script runs out, the screen as it stands then
        EXPECT_TRUE(end.onRequest);
        EXPECT_EQ(end.request.status, ExitScriptEnded);
        EXPECT_EQ(Prompting(), c.prompting);
        EXPECT_EQ(TableChanged(), c.generated);
        if (c.typeName[0] != '\0') {
            const std::string line = TypeLine();
            EXPECT_EQ(line, ExpectedCells({{9, "T"}, {7, "ype: "}, {15, c.typeName}}, line.size()));
        }
    }
}

TEST_F(CommandLoop, ParameterKeysPromptForTheValuesTheShapeIsMadeOf) {
    // The values each shape takes are the ones that change its map (tests/generators/shapes_test); the
    // prism's 'r' has always prompted too, for a radius the prism does not use.
    for (const ShapeRow& shape : AllShapes()) {
        if (shape.menuNumber == 0) continue;
        for (int32_t p = 0; p < ParameterCount; ++p) {
            const Parameter parameter = static_cast<Parameter>(p);
            SCOPED_TRACE(std::string(shape.name) + ", key " + ParameterKey(static_cast<Parameter>(p)));
            FillTable();
            const std::string keys =
                "t" + std::to_string(shape.menuNumber) + "<enter>" + ParameterKey(static_cast<Parameter>(p));
            Keys(keys.c_str());
            EditorState s;
            EXPECT_TRUE(RunCommands(s).onRequest);
            const bool prism = std::string(shape.name) == "prism" && parameter == Parameter::Radius1;
            EXPECT_EQ(Prompting(), ShapeTakes(shape, parameter) || prism);
        }
    }
}

} // namespace
