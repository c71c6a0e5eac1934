// The entry of kosmiq: options, the game directory as working directory, the start-up load and
// normalisation, the command loop, and the step back to the parent directory.
#include "files/planet_file.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyscript.h"
#include "platform/safe_file.h"
#include "screen/progress_line.h"
#include "shell/command_loop.h"
#include "shell/options.h"
#include "shell/recovery.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The run-time error report: the system's text for the error on the console, its number as exit code.
[[noreturn]] void RunTimeError(int error, const char* what) {
    char line[600];
    std::snprintf(line, sizeof line, "Runtime error %d: %s: %s", error, what, std::strerror(error));
    ConsoleWriteLine(line);
    std::fflush(stdout);
    std::exit(error != 0 ? error : 1);
}

void WriteRefusal() {
    static const char* const lines[] = {
        "",
        "",
        "ERROR! ERROR! ERROR!",
        "",
        "This is NOT a directory, but an existing file!",
        "",
        "",
        "",
        "I am Orvo of Borg.",
        "Host versions will be assimilated.",
        "Bugs are irrelevant.",
    };
    for (const char* line : lines)
        ConsoleWriteLine(line);
}

// The start-up notice for a missing or wrong-sized xyplan.dat: the placeholder map takes its place once
// the user has read it and pressed Return.
void ShowPlaceholderNotice(const FileResult& loaded) {
    ConsoleWriteLine("No xyplan.dat found! Map new defined.");
    if (loaded.wrongSize >= 0) {
        // The file that is there is somebody's, and what the first save does with it is said here.
        char path[4096];
        ResolveFileName("xyplan.dat", path, sizeof path);
        char line[3 * sizeof path + 120];
        const long long bytes = static_cast<long long>(loaded.wrongSize);
        if (loaded.bakInTheWay)
            std::snprintf(line, sizeof line,
                          "%s has %lld bytes, not %d, and %s.bak exists: a save to %s is refused.", path,
                          bytes, static_cast<int>(PlanetFileSize), path, path);
        else
            std::snprintf(line, sizeof line, "%s has %lld bytes, not %d: the first save keeps it as %s.bak.",
                          path, bytes, static_cast<int>(PlanetFileSize), path);
        ConsoleWriteLine(line);
    }
    ConsoleWriteLine("");
    ConsoleWriteLine("");
    ConsoleWriteLine("Hit <return> to continue!");
    ConsoleReadLine();
}

// Makes PATH the working directory, creating it (one level) when it does not exist.
void EnterGameDirectory(const char* path) {
    if (chdir(path) == 0) return;
    if (mkdir(path, 0777) != 0 && errno != EEXIST) RunTimeError(errno, path);
    // A directory that cannot be entered ends the run here: loading and saving elsewhere would
    // put the map into the wrong game.
    if (chdir(path) != 0) RunTimeError(errno, path);
}

// From the options to the map in the table: the options applied, the game directory entered, the map
// loaded (or the placeholder after its notice) and normalised. Returns -1 to go on, or the status to end
// with at once.
int OpenTheMap(const Options& options) {
    const int applied = ApplyOptions(options);
    CheckQuitRequests(); // a quit signal while the options were taken in (a key script from a pipe)
    if (applied >= 0) return applied;

    const char* path = options.path.c_str();
    if (path[0] != '\0') {
        if (FileExists(path)) {
            WriteRefusal();
            return ExitOk;
        }
        EnterGameDirectory(path);
    }

    TidyFolder("."); // what writes that died here left: sets rolled back or finished, stale temporaries
    AnnounceRecoveryFiles();
    const FileResult loaded = LoadPlanetFile(LoadMode::Start, "");
    if (loaded.status == FileStatus::Failed) RunTimeError(loaded.error, "xyplan.dat");
    if (loaded.placeholder) ShowPlaceholderNotice(loaded);
    NormaliseChecksum();
    // A map nobody made is no unsaved map: the placeholder goes to no recovery file until it changes.
    if (loaded.placeholder) TakeTableAsUnchanged();
    CheckQuitRequests(); // a signal during the load: nothing of the user's has changed yet
    return -1;
}

// The editor's run from its options to its end; main adds what no step below may leave to chance.
int RunEditor(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, options);
    if (parsed >= 0) return parsed;
    // A quit request before the map is opened ends the editor at once: nothing has changed yet.
    try {
        const int opened = OpenTheMap(options);
        if (opened >= 0) return opened;
    } catch (const QuitRequest& request) {
        return LeaveBeforeTheMap(request);
    } catch (const std::bad_alloc&) {
        return LeaveBeforeTheMap({ExitOutOfMemory, "out of memory"});
    }

    InstallQuitHandling();
    const LoopEnd end = RunCommandLoop(options.screenshot.c_str());
    // Ended from outside, the editor leaves where it stands.
    if (end.onRequest) return end.status;
    if (options.path[0] != '\0' && chdir("..") != 0) RunTimeError(errno, "..");
    return end.status;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything else: a quit signal in the first moments ends the editor as one at the start-up
    // notice does (status 0, nothing written), never by the signal itself.
    InstallStartupQuitHandling();
    // Over a file-size limit a write fails with EFBIG, which a save reports, instead of ending the editor.
    std::signal(SIGXFSZ, SIG_IGN);
    RememberStartDirectory();
    // The editor's one map, and its progress line while a generation runs.
    MapContext* map = CreateMapContext();
    SetCurrentMap(map);
    map->callbacks = ProgressLineCallbacks();
    int status = ExitOk;
    try {
        status = RunEditor(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kosmiq: out of memory; leaving before a map was opened\n", stderr);
        status = ExitOutOfMemory;
    } catch (const QuitRequest& request) {
        // Every quit request is met where the run can take it; one that got past ends with its status.
        status = request.status;
    }
    DestroyMapContext(map);
    std::fflush(stdout);
    return status;
}
