// The gallery shows each shape as the editor shows it: the map square of its cell is, pixel for
// pixel, the one the editor draws after t, the type's number, Enter, n and two zoom-outs, in a run
// with the same seed.
#include <string>

#include "planets/map_context.h"
#include "platform/random.h"
#include "screen/headless.h"
#include "shell/command_loop.h"
#include "tools/gallery.h"

namespace {

class GalleryShape : public HeadlessScreen {};

TEST_F(GalleryShape, IsTheEditorsMapSquareForEveryType) {
    const int s = H * 7 / 8;
    for (int32_t type = 1; type <= 19; ++type) {
        for (int k = 1; k <= PlanetCount; k++)
            CurrentMap().PlanetTable[k] = {int16_t(4 * k), int16_t(4 * k), 0};
        CurrentMap().StarCount = PlanetCount;
        SetRunSeed(1);
        Keys(("t" + std::to_string(type) + "<Enter>n--").c_str());
        EditorState state;
        const CommandsEnd end = RunCommands(state); // till the script runs out, the screen as it stands then
        EXPECT_TRUE(end.onRequest);
        EXPECT_EQ(end.request.status, ExitScriptEnded);
        const std::vector<int> editor = Pixels(0, 0, s, s);

        DrawShapeView(ShapeAtDefaults(type), 1);
        EXPECT_EQ(Pixels(0, 0, s, s), editor) << "type " << type;
    }
}

} // namespace
