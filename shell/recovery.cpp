// Leaving the editor on request from outside the command loop. Unsaved changes are written in the
// planet file format to kosmiq-recovery.dat in the working directory so that nothing is lost.
#include "shell/recovery.h"

#include "files/planet_file.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "shell/command_loop.h"
#include "shell/options.h"

#include <cstdio>
#include <cstdlib>

namespace {

void OnQuitRequest(int status, const char* why) {
    LeaveOnRequest(status, why);
}

} // namespace

void InstallQuitHandling() {
    SetQuitHandler(OnQuitRequest);
    InstallQuitSignals();
}

void LeaveOnRequest(int status, const char* why) {
    std::fprintf(stderr, "kosmiq: %s; leaving without saving xyplan.dat\n",
                 why != nullptr ? why : "quit requested");
    int exitStatus = status;
    if (TableDiffersFromStored()) {
        const FileResult result = WriteRecoveryFile(RecoveryFileName);
        if (result.status == FileStatus::Ok) {
            std::fprintf(stderr, "kosmiq: the unsaved map was written to %s\n", RecoveryFileName);
        } else {
            std::fprintf(stderr, "kosmiq: could not write %s: %s\n", RecoveryFileName, result.reason);
            exitStatus = ExitRecoveryFailed;
        }
    }
    WriteFinalScreenshot();
    RestoreCrtMode();
    CloseGraph();
    std::fflush(stdout);
    std::exit(exitStatus);
}
