// Fuzzes the whole editor: any bytes as the key script of a run in the headless display, in a game
// directory of its own with a planet file, on one of the six adapters (the script's length modulo 6). The run
// must end without a memory or arithmetic fault, and leave behind no temporary file, and xyplan.dat is still
// a file (an export may have replaced it).
#include "files/planet_file.h"
#include "fuzz_support.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "planets/planets.h"
#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/keyscript.h"
#include "platform/random.h"
#include "platform/safe_file.h"
#include "screen/graphics_start.h"
#include "screen/progress_line.h"
#include "shell/command_loop.h"

#include <cctype>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace {

std::string scratch;

// A map with planets all over the field, some of them marked.
std::string SampleMap() {
    std::string bytes;
    for (int k = 1; k <= PlanetCount; ++k)
        for (int v : {100 + (k * 37) % 3800, 100 + (k * 53) % 3800, k % 7 == 0 ? 1 : 0}) {
            bytes += static_cast<char>(v & 0xff);
            bytes += static_cast<char>((v >> 8) & 0xff);
        }
    return bytes;
}

bool Contains(const std::string& text, const char* word) {
    for (size_t i = 0; i + std::strlen(word) <= text.size(); ++i) {
        size_t j = 0;
        while (word[j] != '\0' && std::tolower(static_cast<unsigned char>(text[i + j])) == word[j])
            ++j;
        if (word[j] == '\0') return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetCurrentMap(CreateMapContext());                // the one map of the runs
    CurrentMap().callbacks = ProgressLineCallbacks(); // the editor's progress line
    scratch = ScratchDirectory("editor");
    SetDisplayKind(DisplayKind::Headless);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string keys(reinterpret_cast<const char*>(data), size);
    // Every file the run writes must stay in its game directory: no directory separator in a typed
    // name, and no screen shots (their names may be any path).
    if (keys.find('\\') != std::string::npos || Contains(keys, "0x5c") || Contains(keys, "shot:")) return -1;
    char error[512];
    if (!UseKeyScriptText(keys.c_str(), error, sizeof error)) return 0;

    std::string game = scratch + "/game-XXXXXX";
    FUZZ_CHECK(mkdtemp(game.data()) != nullptr);
    FUZZ_CHECK(chdir(game.c_str()) == 0);
    const std::string map = SampleMap();
    WriteBytes("xyplan.dat", reinterpret_cast<const uint8_t*>(map.data()), map.size());
    // Every adapter has its own screen layout.
    static const char* const adapters[] = {"vga", "ega", "cga", "herc", "att", "pc3270"};
    int driver = 0, mode = 0;
    FUZZ_CHECK(DriverFromName(adapters[size % 6], &driver, &mode));
    SetDetectedDriver(driver, mode);
    SetRunSeed(1);
    FUZZ_CHECK(LoadPlanetFile(LoadMode::Start, "").status == FileStatus::Ok);
    NormaliseChecksum();
    // The run ends as the editor's does when its script runs out: an unsaved map goes to a recovery
    // file in the game directory.
    RunCommandLoop("");
    StopKeyScript();

    // Saves go through a temporary file of ours beside NAME that is renamed or removed; a typed name
    // has at most 12 characters and so never looks like one.
    DIR* dir = opendir(".");
    FUZZ_CHECK(dir != nullptr);
    while (const dirent* entry = readdir(dir)) {
        if (IsTemporaryFileName(entry->d_name)) {
            std::fprintf(stderr, "a temporary file was left behind: %s\n", entry->d_name);
            std::abort();
        }
    }
    closedir(dir);
    struct stat st;
    FUZZ_CHECK(stat("xyplan.dat", &st) == 0 && S_ISREG(st.st_mode));

    FUZZ_CHECK(chdir(scratch.c_str()) == 0);
    std::filesystem::remove_all(game);
    return 0;
}
