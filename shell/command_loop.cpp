// The command loop: every pass redraws the map view, the banner and the panel, reads one key and
// performs the command bound to it. The loop owns the editor state for its run.
#include "shell/command_loop.h"

#include "generators/generate.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "planets/unsort.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/editing.h"
#include "screen/editor_state.h"
#include "screen/graphics_start.h"
#include "screen/help.h"
#include "screen/map_view.h"
#include "screen/panel.h"
#include "screen/prompts.h"
#include "shell/file_commands.h"
#include "shell/options.h"
#include "shell/recovery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// The table as it stood before the generation that is running, if one is: a generation cut off by a
// quit request leaves no half-made map behind.
struct Generation {
    bool running = false;
    Planet before[PlanetCount + 1];
    int16_t starsBefore = 0;
};

void DrawScreen(const EditorState& s) {
    DrawMapView(s);
    DrawBanner();
    DrawPanel(s);
}

void RunExtendedKey(EditorState& s, int scanCode) {
    if (ApplyViewKey(s, scanCode, true)) return;
    switch (scanCode) {
    case KeyF1:
        ShowHelpPage(s.galaxyType);
        break;
    case KeyF2:
        RunLoadCommand();
        s.galaxyType = LoadedMap; // also after a failed load: the table no longer belongs to the shape
        break;
    case KeyF3:
        RunSaveCommand();
        break;
    case KeyF10:
        ShowExtraPage();
        break;
    default:
        break;
    }
}

// Asks for a shape parameter when the current type's key prompts for it.
void AskParameter(EditorState& s, char key) {
    const ShapeRow* shape = ShapeOfType(s.galaxyType);
    for (int32_t p = 0; p < ParameterCount && shape != nullptr; ++p) {
        const Parameter parameter = static_cast<Parameter>(p);
        if (Parameters[p].key == key && ShapePrompts(*shape, parameter))
            ParameterOf(s, parameter) = AskParameterValue(parameter);
    }
}

void RunPlainKey(EditorState& s, int key, Generation& generation) {
    MapContext& map = CurrentMap();
    if (ApplyViewKey(s, key, false)) return;
    switch (key) {
    case 't':
        ClearDevice();
        DrawBanner();
        s.galaxyType = ChooseGalaxyType();
        ApplyTypeDefaults(s);
        break;
    case 's':
        if (s.galaxyType > 0) map.StarCount = AskStarCount();
        break;
    case 'r':
    case 'a':
    case 'l':
    case 'h':
    case 'm':
        AskParameter(s, static_cast<char>(key));
        break;
    case 'n':
        if (s.galaxyType > 0) {
            MapContext& map = CurrentMap();
            std::copy(map.PlanetTable, map.PlanetTable + PlanetCount + 1, generation.before);
            generation.starsBefore = map.StarCount;
            generation.running = true; // a quit while it runs keeps the map as it was before
            s.density =
                GenerateMap(s.galaxyType, s.radius1, s.radius2, s.length1, s.length2, s.amount, !s.empty);
            generation.running = false;
        }
        break;
    case 'v':
        NormaliseChecksum();
        break;
    case 'u':
        UnsortPlanets();
        break;
    case 'w':
        ClearFixedMarks();
        break;
    case 'f':
        ToggleFixedMark(s);
        break;
    case 'p':
        EditPlanetPosition(s);
        break;
    case 'e':
        RunExportCommand();
        break;
    case 'i':
        RunImportCommand(); // the shape stays on the panel
        break;
    default:
        break;
    }
}

// Puts the table back as it stood before the generation that was cut off; true when there was one.
bool UndoGeneration(Generation& generation) {
    if (!generation.running) return false;
    MapContext& map = CurrentMap();
    std::copy(generation.before, generation.before + PlanetCount + 1, map.PlanetTable);
    map.StarCount = generation.starsBefore;
    generation.running = false;
    return true;
}

} // namespace

bool WriteFinalScreenshot(const char* path) {
    if (path == nullptr || path[0] == '\0') return true;
    errno = 0;
    if (WriteScreenshot(path)) return true;
    std::fprintf(stderr, "kosmiq: cannot write screenshot %s: %s\n", path,
                 errno != 0 ? std::strerror(errno) : "no screen to take");
    return false;
}

void CloseGraphicsOnLeaving() {
    try {
        RestoreCrtMode();
        CloseGraph();
    } catch (const QuitRequest&) {
        // The display failed as it was closed: it is gone either way, and the run ends as it was ending.
    }
}

CommandsEnd RunCommands(EditorState& s) {
    CommandsEnd end{false, {0, nullptr}, false};
    Generation generation;
    try {
        for (;;) {
            DrawScreen(s);
            const int key = ReadKey();
            if (key == 0) {
                RunExtendedKey(s, ReadKey());
                continue;
            }
            if (key == 'q') break;
            if (key == 'x') {
                NormaliseChecksum();
                // A save that failed has said why on the panel; the map must not be thrown away then.
                if (RunExitSave()) break;
                continue;
            }
            RunPlainKey(s, key, generation);
        }
    } catch (const QuitRequest& request) {
        end = {true, request, UndoGeneration(generation)};
    } catch (const std::bad_alloc&) {
        // Memory that runs out ends the editor as a quit request does: the map is kept.
        end = {true, {ExitOutOfMemory, "out of memory"}, UndoGeneration(generation)};
    }
    return end;
}

LoopEnd RunCommandLoop(const char* finalScreenshot) {
    char failure[512];
    try {
        if (!StartGraphics(failure, sizeof failure)) {
            ConsoleWriteLine(failure);
            return {ExitGraphicsFailed, false};
        }
    } catch (const QuitRequest& request) {
        // The window was lost as it opened.
        return {LeaveOnRequest(request, false, finalScreenshot), true};
    }
    EditorState s;
    const CommandsEnd end = RunCommands(s);
    if (end.onRequest) return {LeaveOnRequest(end.request, end.cutOff, finalScreenshot), true};
    const bool shot = WriteFinalScreenshot(finalScreenshot);
    CloseGraphicsOnLeaving();
    return {shot ? ExitOk : ExitScreenshotFailed, false};
}
