// Leaving the editor on request from outside the command loop. Unsaved changes are written in the
// planet file format to a recovery file in the working directory (recover.dat, then recover1.dat ..
// recover9.dat, then over the oldest), so that nothing is lost; at start the editor names them.
#include "shell/recovery.h"

#include "files/planet_file.h"
#include "planets/map_context.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input_file.h"
#include "platform/wait_check.h"
#include "screen/prompts.h"
#include "shell/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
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

// The keys that load the file of that name: F2, the name, and Enter, which a name that fills the
// name entry does without (the entry ends at its last character, and an Enter after it would only
// take the place of a key that a message of the load waits for).
void TellHowToLoad(const char* name, char* text, size_t size) {
    if (std::strlen(name) < static_cast<size_t>(FileNameLength))
        std::snprintf(text, size, "F2, then %s and Enter, loads it", name);
    else
        std::snprintf(text, size, "F2, then %s, loads it (the name ends at its %dth character)", name,
                      static_cast<int>(FileNameLength));
}

// The bytes of a planet file in the working directory; "" when it is none (not 3000 bytes).
std::string PlanetFileBytesOf(const char* name) {
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return "";
    std::string bytes(PlanetFileSize + 1, '\0');
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (n != static_cast<size_t>(PlanetFileSize)) return "";
    bytes.resize(n);
    return bytes;
}

bool IsRecoveryFileName(const char* name) {
    for (const char* recovery : RecoveryFileNames)
        if (strcasecmp(name, recovery) == 0) return true;
    return false;
}

// Whether the recovery file's map has been saved since: a planet file of the working directory that is
// no recovery file holds the same bytes.
bool SavedSince(const char* recovery) {
    const std::string kept = PlanetFileBytesOf(recovery);
    if (kept.empty()) return false;
    DIR* d = opendir(".");
    if (d == nullptr) return false;
    bool saved = false;
    while (const struct dirent* e = readdir(d)) {
        struct stat st;
        if (saved || IsRecoveryFileName(e->d_name) || stat(e->d_name, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_size != PlanetFileSize)
            continue;
        saved = PlanetFileBytesOf(e->d_name) == kept;
    }
    closedir(d);
    return saved;
}

} // namespace

const char* NextRecoveryFileName(bool& free) {
    const char* oldest = nullptr;
    struct stat oldestStatus {};
    free = true;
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
    free = false;
    return oldest != nullptr ? oldest : RecoveryFileNames[0];
}

void AnnounceRecoveryFiles() {
    std::string names;
    const char* newest = nullptr;
    struct stat newestStatus {};
    int32_t count = 0;
    for (const char* name : RecoveryFileNames) {
        struct stat st;
        if (stat(name, &st) != 0 || !S_ISREG(st.st_mode) || SavedSince(name)) continue;
        names += std::string(count == 0 ? "" : ", ") + name;
        ++count;
        if (newest == nullptr || !ChangedBefore(st, newestStatus)) {
            newest = name;
            newestStatus = st;
        }
    }
    if (count == 0) return;
    char told[80];
    TellHowToLoad(newest, told, sizeof told);
    char title[160];
    if (count == 1) {
        std::fprintf(stderr, "kosmiq: %s holds the unsaved map of an earlier run; %s\n", newest, told);
        std::snprintf(title, sizeof title, "%s - unsaved map of an earlier run in %s (F2 loads it)",
                      DefaultWindowTitle, newest);
    } else {
        std::fprintf(
            stderr,
            "kosmiq: %d recovery files hold unsaved maps of earlier runs (%s), the newest is %s; %s\n",
            static_cast<int>(count), names.c_str(), newest, told);
        std::snprintf(title, sizeof title,
                      "%s - %d unsaved maps of earlier runs, the newest in %s (F2 loads it)",
                      DefaultWindowTitle, static_cast<int>(count), newest);
    }
    SetWindowTitle(title);
}

void InstallStartupQuitHandling() {
    InstallQuitSignals();
    SetWaitCheck(CheckQuitRequests); // the start-up notice, a key script from a pipe that is slow to come
}

void InstallQuitHandling() {
    InstallQuitSignals();
    SetWaitCheck(nullptr);
}

int LeaveBeforeTheMap(const QuitRequest& request) {
    std::fprintf(stderr, "kosmiq: %s; leaving before a map was opened\n",
                 request.why != nullptr ? request.why : "quit requested");
    std::fflush(stdout);
    return request.status;
}

void GuardTable(TableGuard& guard, const char* change) {
    const MapContext& map = CurrentMap();
    std::copy(map.PlanetTable, map.PlanetTable + PlanetCount + 1, guard.before);
    guard.starsBefore = map.StarCount;
    guard.change = change;
}

void ReleaseTable(TableGuard& guard) {
    guard.change = nullptr;
}

const char* RestoreGuardedTable(TableGuard& guard) {
    const char* change = guard.change;
    if (change == nullptr) return nullptr;
    MapContext& map = CurrentMap();
    std::copy(guard.before, guard.before + PlanetCount + 1, map.PlanetTable);
    map.StarCount = guard.starsBefore;
    guard.change = nullptr;
    return change;
}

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

int LeaveOnRequest(const QuitRequest& request, const char* cutOff, const char* finalScreenshot) {
    int status = request.status;
    std::fprintf(stderr, "kosmiq: %s; leaving without saving xyplan.dat\n",
                 request.why != nullptr ? request.why : "quit requested");
    // What a generation or an import that was cut off had written so far was no map of the game.
    if (cutOff != nullptr)
        std::fprintf(stderr, "kosmiq: the %s was cut off; the map before it is kept\n", cutOff);
    if (TableDiffersFromStored()) {
        // A free name is written only where nothing has come since (another editor leaving at the same
        // moment): one that came is looked past to the next free name, never replaced.
        bool free = true;
        const char* name = NextRecoveryFileName(free);
        FileResult result = WriteRecoveryFile(name, !free);
        for (int32_t tries = 1; free && result.error == EEXIST && tries < RecoveryFileCount * 2; ++tries) {
            name = NextRecoveryFileName(free);
            result = WriteRecoveryFile(name, !free);
        }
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
