// The command loop: every pass redraws the map view, the banner and the panel, reads one key and
// performs the command bound to it. The loop owns the editor state for its run.
#include "shell/command_loop.h"

#include "generators/generate.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "planets/unsort.h"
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
#include "shell/recovery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string finalScreenshot; // a path of any length: a name too long for the system fails its write
bool screenshotWritten = false;
bool screenshotFailed = false;

void DrawScreen(const EditorState& s) {
    DrawMapView(s.gridLevel, s.zoom, s.centerX, s.centerY, s.gridOn, s.showIds);
    DrawBanner();
    DrawPanel(s.gridLevel, s.zoom, s.galaxyType, s.radius1, s.radius2, s.length1, s.length2, s.amount,
              s.empty, s.gridOn, s.showIds, s.density);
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

// Asks for a shape parameter when the current type has it.
void AskParameter(EditorState& s, char key) {
    if (!TypeTakesParameter(s.galaxyType, key)) return;
    switch (key) {
    case 'r':
        s.radius1 = AskRadius();
        break;
    case 'a':
        s.radius2 = AskRadius();
        break;
    case 'l':
        s.length1 = AskLength();
        break;
    case 'h':
        s.length2 = AskLength();
        break;
    case 'm':
        s.amount = AskAmount();
        break;
    default:
        break;
    }
}

void RunPlainKey(EditorState& s, int key) {
    if (ApplyViewKey(s, key, false)) return;
    switch (key) {
    case 't':
        ClearDevice();
        DrawBanner();
        s.galaxyType = ChooseGalaxyType();
        ApplyTypeDefaults(s);
        break;
    case 's':
        if (s.galaxyType > 0) StarCount = AskStarCount();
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
            BeginGeneration(); // a quit while it runs keeps the map as it was before
            s.density =
                GenerateMap(s.galaxyType, s.radius1, s.radius2, s.length1, s.length2, s.amount, !s.empty);
            EndGeneration();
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
        ToggleFixedMark(s.gridLevel, s.galaxyType, s.radius1, s.radius2, s.length1, s.length2, s.amount,
                        s.zoom, s.centerX, s.centerY, s.empty, s.gridOn, s.showIds, s.density);
        break;
    case 'p':
        EditPlanetPosition(s.gridLevel, s.zoom, s.centerX, s.centerY, s.gridOn, s.showIds);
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

} // namespace

void SetFinalScreenshot(const char* path) {
    finalScreenshot = path == nullptr ? "" : path;
    screenshotWritten = false;
    screenshotFailed = false;
}

bool WriteFinalScreenshot() {
    if (finalScreenshot.empty() || screenshotWritten) return !screenshotFailed;
    screenshotWritten = true;
    errno = 0;
    if (!WriteScreenshot(finalScreenshot.c_str())) {
        screenshotFailed = true;
        std::fprintf(stderr, "kosmiq: cannot write screenshot %s: %s\n", finalScreenshot.c_str(),
                     errno != 0 ? std::strerror(errno) : "no screen to take");
    }
    return !screenshotFailed;
}

bool FinalScreenshotFailed() {
    return screenshotFailed;
}

void RunCommandLoop() {
    StartGraphics();
    EditorState s;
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
        RunPlainKey(s, key);
    }
    WriteFinalScreenshot();
    RestoreCrtMode();
    CloseGraph();
}
