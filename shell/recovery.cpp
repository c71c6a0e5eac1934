// Leaving the editor on request from outside the command loop. Unsaved changes are written in the
// planet file format to kosmiq-recovery.dat in the working directory so that nothing is lost.
#include "shell/recovery.h"

#include "files/planet_file.h"
#include "planets/planets.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "shell/command_loop.h"
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The table before the generation that is running, if one is.
Planet beforeGeneration[PlanetCount + 1];
int16_t starCountBeforeGeneration = 0;
bool generating = false;

// Set once the editor is leaving: a second request while it leaves (the display failing as it is
// closed) ends the program with the first one's status.
bool leaving = false;
int leavingStatus = 0;

void OnQuitRequest(int status, const char* why) {
    LeaveOnRequest(status, why);
}

void OnStartupQuitRequest(int status, const char* why) {
    std::fprintf(stderr, "kosmiq: %s; leaving before a map was opened\n",
                 why != nullptr ? why : "quit requested");
    std::fflush(stdout);
    std::exit(status);
}

} // namespace

void InstallStartupQuitHandling() {
    SetQuitHandler(OnStartupQuitRequest);
    InstallQuitSignals();
    SetConsoleWaitCheck(CheckQuitRequests);
}

void InstallQuitHandling() {
    SetQuitHandler(OnQuitRequest);
    InstallQuitSignals();
    SetConsoleWaitCheck(nullptr);
}

void BeginGeneration() {
    std::memcpy(beforeGeneration, PlanetTable, sizeof beforeGeneration);
    starCountBeforeGeneration = StarCount;
    generating = true;
}

void EndGeneration() {
    generating = false;
}

void LeaveOnRequest(int status, const char* why) {
    if (leaving) {
        std::fflush(nullptr);
        std::_Exit(leavingStatus);
    }
    leaving = true;
    leavingStatus = status;
    std::fprintf(stderr, "kosmiq: %s; leaving without saving xyplan.dat\n",
                 why != nullptr ? why : "quit requested");
    if (generating) {
        // The generation is cut off: what it has written so far is no map of the game.
        std::memcpy(PlanetTable, beforeGeneration, sizeof beforeGeneration);
        StarCount = starCountBeforeGeneration;
        generating = false;
        std::fprintf(stderr, "kosmiq: the generation was cut off; the map before it is kept\n");
    }
    if (TableDiffersFromStored()) {
        const FileResult result = WriteRecoveryFile(RecoveryFileName);
        if (result.status == FileStatus::Ok) {
            std::fprintf(stderr, "kosmiq: the unsaved map was written to %s\n", RecoveryFileName);
        } else {
            std::fprintf(stderr, "kosmiq: could not write %s: %s\n", RecoveryFileName, result.reason);
            leavingStatus = ExitRecoveryFailed;
        }
    }
    WriteFinalScreenshot();
    RestoreCrtMode();
    CloseGraph();
    std::fflush(stdout);
    std::exit(leavingStatus);
}
