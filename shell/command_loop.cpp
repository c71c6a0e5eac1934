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
#include "screen/editor_keys.h"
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

// The command of a key of the table (screen/editor_keys.h), but for 'x' and 'q', which end the loop.
void RunKey(EditorState& s, const EditorKey& key, TableGuard& guard) {
    MapContext& map = CurrentMap();
    if (ApplyViewKey(s, key)) return;
    switch (key.command) {
    case EditorCommand::ChooseType:
        ClearDevice();
        DrawBanner();
        s.galaxyType = ChooseGalaxyType();
        ApplyTypeDefaults(s);
        break;
    case EditorCommand::AskStars:
        if (s.galaxyType > 0) map.StarCount = AskStarCount();
        break;
    case EditorCommand::AskParameter:
        // Only where the current type's generator takes it (or its key has always prompted).
        if (const ShapeRow* shape = ShapeOfType(s.galaxyType);
            shape != nullptr && ShapePrompts(*shape, key.parameter))
            ParameterOf(s, key.parameter) = AskParameterValue(key.parameter);
        break;
    case EditorCommand::Generate:
        if (s.galaxyType > 0) {
            GuardTable(guard, "generation"); // a quit while it runs keeps the map as it was before
            s.density =
                GenerateMap(s.galaxyType, s.radius1, s.radius2, s.length1, s.length2, s.amount, !s.empty);
            ReleaseTable(guard);
        }
        break;
    case EditorCommand::Verify:
        NormaliseChecksum();
        break;
    case EditorCommand::Unsort:
        UnsortPlanets();
        break;
    case EditorCommand::Sweep:
        ClearFixedMarks();
        break;
    case EditorCommand::Fix:
        ToggleFixedMark(s);
        break;
    case EditorCommand::Position:
        EditPlanetPosition(s);
        break;
    case EditorCommand::Export:
        RunExportCommand();
        break;
    case EditorCommand::Import:
        RunImportCommand(guard); // the shape stays on the panel
        break;
    case EditorCommand::Help:
        ShowHelpPage(s.galaxyType);
        break;
    case EditorCommand::Load:
        RunLoadCommand();
        s.galaxyType = LoadedMap; // also after a failed load: the table no longer belongs to the shape
        break;
    case EditorCommand::Save:
        RunSaveCommand();
        break;
    case EditorCommand::Extra:
        ShowExtraPage();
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
            int code = ReadKey();
            const bool extended = code == 0;
            if (extended) code = ReadKey();
            const EditorKey* key = FindEditorKey(code, extended);
            if (key == nullptr) continue;
            if (key->command == EditorCommand::Quit) break;
            if (key->command == EditorCommand::Exit) {
                NormaliseChecksum();
                // A save that failed has said why on the panel; the map must not be thrown away then.
                if (RunExitSave()) break;
                continue;
            }
            RunKey(s, *key, guard);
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
