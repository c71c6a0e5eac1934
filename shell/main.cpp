// The entry of kosmiq: options, the game directory as working directory, the start-up load and
// normalisation, the command loop, and the step back to the parent directory.
#include "files/planet_file.h"
#include "generators/progress.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/keyscript.h"
#include "platform/safe_file.h"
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

// Makes PATH the working directory, creating it (one level) when it does not exist.
void EnterGameDirectory(const char* path) {
    if (chdir(path) == 0) return;
    if (mkdir(path, 0777) != 0 && errno != EEXIST) RunTimeError(errno, path);
    // A directory that cannot be entered ends the run here: loading and saving elsewhere would
    // put the map into the wrong game.
    if (chdir(path) != 0) RunTimeError(errno, path);
}

// The editor's run from its options to its end; main adds what no step below may leave to chance.
int RunEditor(int argc, char** argv) {
    Options options;
    const int parsed = ParseOptions(argc, argv, options);
    if (parsed >= 0) return parsed;
    const int applied = ApplyOptions(options);
    CheckQuitRequests(); // a quit signal while the options were taken in (a key script from a pipe)
    if (applied >= 0) return applied;
    SetParkProgressHook(ShowProgress);

    const char* path = options.path.c_str();
    if (path[0] != '\0') {
        if (FileExists(path)) {
            WriteRefusal();
            return 0;
        }
        EnterGameDirectory(path);
    }

    RemoveStaleTemporaryFiles(".");
    AnnounceRecoveryFiles();
    const FileResult loaded = LoadPlanetFile("start", "");
    if (loaded.status == FileStatus::Failed) RunTimeError(loaded.error, "xyplan.dat");
    NormaliseChecksum();
    CheckQuitRequests(); // a signal during the load: nothing of the user's has changed yet

    InstallQuitHandling();
    RunCommandLoop();

    if (path[0] != '\0' && chdir("..") != 0) RunTimeError(errno, "..");
    return FinalScreenshotFailed() ? ExitScreenshotFailed : ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything else: a quit signal in the first moments ends the editor as one at the start-up
    // notice does (status 0, nothing written), never by the signal itself.
    InstallStartupQuitHandling();
    // Over a file-size limit a write fails with EFBIG, which a save reports, instead of ending the editor.
    std::signal(SIGXFSZ, SIG_IGN);
    RememberStartDirectory();
    try {
        return RunEditor(argc, argv);
    } catch (const std::bad_alloc&) {
        LeaveOutOfMemory();
    }
}
