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

#include <new>

namespace {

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

void RunPlainKey(EditorState& s, int key, TableGuard& guard) {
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
            GuardTable(guard, "generation"); // a quit while it runs keeps the map as it was before
            s.density =
                GenerateMap(s.galaxyType, s.radius1, s.radius2, s.length1, s.length2, s.amount, !s.empty);
            ReleaseTable(guard);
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
        RunImportCommand(guard); // the shape stays on the panel
        break;
    default:
        break;
    }
}

} // namespace

CommandsEnd RunCommands(EditorState& s) {
    CommandsEnd end{false, {0, nullptr}, nullptr};
    TableGuard guard;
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
            RunPlainKey(s, key, guard);
        }
    } catch (const QuitRequest& request) {
        end = {true, request, RestoreGuardedTable(guard)};
    } catch (const std::bad_alloc&) {
        // Memory that runs out ends the editor as a quit request does: the map is kept.
        end = {true, {ExitOutOfMemory, "out of memory"}, RestoreGuardedTable(guard)};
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
        return {LeaveOnRequest(request, nullptr, finalScreenshot), true};
    }
    EditorState s;
    const CommandsEnd end = RunCommands(s);
    if (end.onRequest) return {LeaveOnRequest(end.request, end.cutOff, finalScreenshot), true};
    const bool shot = WriteFinalScreenshot(finalScreenshot);
    CloseGraphicsOnLeaving();
    return {shot ? ExitOk : ExitScreenshotFailed, false};
}
