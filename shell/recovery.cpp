// Leaving the editor on request from outside the command loop. Unsaved changes are written in the
// planet file format to a recovery file in the working directory (recover.dat, then recover1.dat ..
// recover9.dat, then over the oldest), so that nothing is lost; at start the editor names them.
#include "shell/recovery.h"

#include "files/planet_file.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input_file.h"
#include "shell/command_loop.h"
#include "shell/options.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

const char* const RecoveryFileNames[RecoveryFileCount] = {
    "recover.dat",  "recover1.dat", "recover2.dat", "recover3.dat", "recover4.dat",
    "recover5.dat", "recover6.dat", "recover7.dat", "recover8.dat", "recover9.dat",
};

namespace {

// Whether a is older than b by the time of their last change.
bool ChangedBefore(const struct stat& a, const struct stat& b) {
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec < b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec < b.st_mtim.tv_nsec;
}

} // namespace

const char* NextRecoveryFileName() {
    const char* oldest = nullptr;
    struct stat oldestStatus {};
    for (const char* name : RecoveryFileNames) {
        struct stat st;
        // Anything of the name is taken, a directory or a link too: a recovery never replaces it
        // while a name is free.
        if (lstat(name, &st) != 0) return name;
        if (S_ISREG(st.st_mode) && (oldest == nullptr || ChangedBefore(st, oldestStatus))) {
            oldest = name;
            oldestStatus = st;
        }
    }
    return oldest != nullptr ? oldest : RecoveryFileNames[0];
}

void AnnounceRecoveryFiles() {
    std::string names;
    const char* newest = nullptr;
    struct stat newestStatus {};
    int32_t count = 0;
    for (const char* name : RecoveryFileNames) {
        struct stat st;
        if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names += std::string(count == 0 ? "" : ", ") + name;
        ++count;
        if (newest == nullptr || !ChangedBefore(st, newestStatus)) {
            newest = name;
            newestStatus = st;
        }
    }
    if (count == 0) return;
    char title[160];
    if (count == 1) {
        std::fprintf(stderr,
                     "kosmiq: %s holds the unsaved map of an earlier run; F2, then %s and Enter, loads it\n",
                     newest, newest);
        std::snprintf(title, sizeof title, "%s - unsaved map of an earlier run in %s (F2 loads it)",
                      DefaultWindowTitle, newest);
    } else {
        std::fprintf(stderr,
                     "kosmiq: %d recovery files hold unsaved maps of earlier runs (%s), the newest is %s; "
                     "F2, then %s and Enter, loads it\n",
                     static_cast<int>(count), names.c_str(), newest, newest);
        std::snprintf(title, sizeof title,
                      "%s - %d unsaved maps of earlier runs, the newest in %s (F2 loads it)",
                      DefaultWindowTitle, static_cast<int>(count), newest);
    }
    SetWindowTitle(title);
}

void InstallStartupQuitHandling() {
    InstallQuitSignals();
    SetConsoleWaitCheck(CheckQuitRequests);
    SetInputWaitCheck(CheckQuitRequests); // a key script from a pipe that is slow to come
}

void InstallQuitHandling() {
    InstallQuitSignals();
    SetConsoleWaitCheck(nullptr);
    SetInputWaitCheck(nullptr);
}

int LeaveBeforeTheMap(const QuitRequest& request) {
    std::fprintf(stderr, "kosmiq: %s; leaving before a map was opened\n",
                 request.why != nullptr ? request.why : "quit requested");
    std::fflush(stdout);
    return request.status;
}

int LeaveOnRequest(const QuitRequest& request, bool cutOff, const char* finalScreenshot) {
    int status = request.status;
    std::fprintf(stderr, "kosmiq: %s; leaving without saving xyplan.dat\n",
                 request.why != nullptr ? request.why : "quit requested");
    // What a generation that was cut off had written so far was no map of the game.
    if (cutOff) std::fprintf(stderr, "kosmiq: the generation was cut off; the map before it is kept\n");
    if (TableDiffersFromStored()) {
        const char* name = NextRecoveryFileName();
        const FileResult result = WriteRecoveryFile(name);
        if (result.status == FileStatus::Ok) {
            std::fprintf(stderr, "kosmiq: the unsaved map was written to %s (F2 loads it)\n", name);
        } else {
            std::fprintf(stderr, "kosmiq: could not write %s: %s\n", name, result.reason);
            status = ExitRecoveryFailed;
        }
    }
    // A screen shot that was asked for and could not be written fails a run that went well otherwise.
    if (!WriteFinalScreenshot(finalScreenshot) && status == ExitOk) status = ExitScreenshotFailed;
    CloseGraphicsOnLeaving();
    std::fflush(stdout);
    return status;
}
