// The editor run end to end as a program: refusal, game directory, start-up load and normalisation,
// leaving with 'x' and 'q', options, key scripts, and leaving on request with the recovery file.
#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/program.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using RunResult = ProgramRun;

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kosmiq-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        EXPECT_FALSE(error) << dir << ": " << error.message();
    }

    // Starts the editor in the test directory with stdin from the given text. With signalAfterMs > 0
    // the program gets SIGTERM that long after its start-up notice. env sets variables for it (a null
    // value removes one). A program still running after 20 seconds is killed (status -2).
    RunResult Run(const std::vector<std::string>& args, const std::string& input = "\n",
                  int signalAfterMs = 0, const char* sdlDriver = nullptr, const char* video = nullptr,
                  const std::vector<std::pair<const char*, const char*>>& env = {}) {
        ProgramSetup setup;
        setup.dir = dir;
        setup.input = input;
        setup.seconds = 20;
        setup.environment.push_back({"KOSMIQ_VIDEO", video});
        if (sdlDriver != nullptr) setup.environment.push_back({"SDL_VIDEODRIVER", sdlDriver});
        for (const auto& [name, value] : env)
            setup.environment.push_back({name, value});
        RunningProgram editor(KOSMIQ_BIN, args, setup);
        if (signalAfterMs > 0) {
            // Signal only once the editor catches SIGTERM (until then it would simply die), then give
            // it a moment to reach its key wait; a signal that comes earlier is still taken there.
            for (int i = 0; i < 1000 && !CatchesSigterm(editor.Pid()); ++i)
                usleep(10000);
            usleep(signalAfterMs * 1000);
            editor.Signal(SIGTERM);
        }
        return editor.Wait();
    }

    // Whether the process has a handler for SIGTERM, from the caught-signals mask of its status.
    static bool CatchesSigterm(pid_t pid) {
        const std::string status = FileBytes("/proc/" + std::to_string(pid) + "/status");
        const size_t at = status.find("SigCgt:");
        if (at == std::string::npos) return false;
        const unsigned long long mask = std::strtoull(status.c_str() + at + 7, nullptr, 16);
        return (mask >> (SIGTERM - 1)) & 1;
    }

    // A key script in the test directory; returns the --keys option for it.
    std::string Keys(const std::string& script, const char* name = "keys.txt") {
        PutFile(dir + "/" + name, script);
        return std::string("--keys=") + dir + "/" + name;
    }

    // x and y of entry k (1..500) of a planet file.
    static void Entry(const std::string& file, int k, int& x, int& y) {
        const auto* b = reinterpret_cast<const unsigned char*>(file.data()) + (k - 1) * 6;
        x = static_cast<int16_t>(b[0] | (b[1] << 8));
        y = static_cast<int16_t>(b[2] | (b[3] << 8));
    }

    std::string dir;
};

// A planet file with entry k at (1000 + k, 1500 + k).
std::string SomeMap() {
    std::string file(3000, '\0');
    for (int k = 1; k <= 500; ++k) {
        const int x = 1000 + k;
        const int y = 1500 + k;
        file[(k - 1) * 6 + 0] = static_cast<char>(x & 0xff);
        file[(k - 1) * 6 + 1] = static_cast<char>(x >> 8);
        file[(k - 1) * 6 + 2] = static_cast<char>(y & 0xff);
        file[(k - 1) * 6 + 3] = static_cast<char>(y >> 8);
    }
    return file;
}

const char* const refusal = "\n"
                            "\n"
                            "ERROR! ERROR! ERROR!\n"
                            "\n"
                            "This is NOT a directory, but an existing file!\n"
                            "\n"
                            "\n"
                            "\n"
                            "I am Orvo of Borg.\n"
                            "Host versions will be assimilated.\n"
                            "Bugs are irrelevant.\n";

} // namespace

TEST_F(StartupTest, ExistingFileIsRefused) {
    PutFile(dir + "/notes.txt", "a file\n");
    const RunResult r = Run({"--video=headless", Keys("x"), "notes.txt"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, refusal);
    EXPECT_FALSE(PathExists(dir + "/xyplan.dat"));
}

TEST_F(StartupTest, MissingDirectoryIsCreatedAndPlaceholderSavedNormalised) {
    const RunResult r = Run({"--video=headless", Keys("x"), "game"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "No xyplan.dat found! Map new defined.\n\n\nHit <return> to continue!\n");
    const std::string file = FileBytes(dir + "/game/xyplan.dat");
    ASSERT_EQ(file.size(), 3000u);
    int x = 0, y = 0;
    Entry(file, 1, x, y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 1008);
    Entry(file, 500, x, y);
    EXPECT_EQ(x, 2995);
    EXPECT_EQ(y, 3003);
    EXPECT_FALSE(PathExists(dir + "/xyplan.dat"));
    EXPECT_FALSE(PathExists(dir + "/game/recover.dat"));
}

TEST_F(StartupTest, DirectoryThatCannotBeMadeEndsWithItsErrorNumber) {
    PutFile(dir + "/notes.txt", "a file\n");
    PutFile(dir + "/xyplan.dat", SomeMap());
    const RunResult r = Run({"--video=headless", Keys("x"), "notes.txt/game"});
    EXPECT_EQ(r.status, ENOTDIR);
    EXPECT_NE(r.out.find(std::strerror(ENOTDIR)), std::string::npos) << r.out;
    EXPECT_EQ(FileBytes(dir + "/xyplan.dat"), SomeMap()); // nothing loaded or saved in the start directory
}

TEST_F(StartupTest, GenerationRoundTrip) {
    // Type 3 (circle), generate, leave with saving: the saved map is the generated one, on target sums.
    const RunResult r = Run({"--video=headless", "--seed=7", Keys("t3<enter>nx"), "game"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string file = FileBytes(dir + "/game/xyplan.dat");
    ASSERT_EQ(file.size(), 3000u);
    long sumX = 0, sumY = 0;
    bool allPlaceholder = true;
    for (int k = 1; k <= 500; ++k) {
        int x = 0, y = 0;
        Entry(file, k, x, y);
        sumX += x - 2000;
        sumY += y - 2000;
        if (y - x != 8) allPlaceholder = false; // the normalised diagonal has y = x + 8
    }
    EXPECT_EQ(sumX, -1319);
    EXPECT_EQ(sumY, 2633);
    EXPECT_FALSE(allPlaceholder);
}

TEST_F(StartupTest, NoPathWorksInTheStartDirectory) {
    PutFile(dir + "/xyplan.dat", SomeMap());
    const RunResult r = Run({"--video=headless", Keys("+x")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ""); // a usable xyplan.dat: no notice
    const std::string file = FileBytes(dir + "/xyplan.dat");
    ASSERT_EQ(file.size(), 3000u);
    int x = 0, y = 0;
    Entry(file, 1, x, y);
    EXPECT_NE(file, SomeMap()); // normalised on the way out
}

TEST_F(StartupTest, QuitSavesNothing) {
    mkdir((dir + "/game").c_str(), 0755);
    PutFile(dir + "/game/xyplan.dat", SomeMap());
    const RunResult r = Run({"--video=headless", Keys("uq"), "game"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileBytes(dir + "/game/xyplan.dat"), SomeMap());
    EXPECT_FALSE(PathExists(dir + "/game/recover.dat")); // 'q' is a deliberate dismissal
}

TEST_F(StartupTest, ExhaustedScriptKeepsUnsavedMapInRecoveryFile) {
    mkdir((dir + "/game").c_str(), 0755);
    PutFile(dir + "/game/xyplan.dat", SomeMap());
    const RunResult r = Run({"--video=headless", Keys("u"), "game"}); // shuffled, then no key left
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("recover.dat"), std::string::npos) << r.err;
    EXPECT_EQ(FileBytes(dir + "/game/xyplan.dat"), SomeMap());
    const std::string recovered = FileBytes(dir + "/game/recover.dat");
    ASSERT_EQ(recovered.size(), 3000u);
    EXPECT_NE(recovered, SomeMap());
}

TEST_F(StartupTest, ExhaustedScriptWithoutChangesWritesNoRecovery) {
    mkdir((dir + "/game").c_str(), 0755);
    std::string map = SomeMap();
    PutFile(dir + "/game/xyplan.dat", map);
    // Save the normalised map first, so that the table equals the stored one.
    ASSERT_EQ(Run({"--video=headless", Keys("x"), "game"}).status, 0);
    map = FileBytes(dir + "/game/xyplan.dat");
    const RunResult r = Run(
        {"--video=headless", Keys("+-gXQ<f1> <f10> "), "game"}); // upper case and extended keys never end it
    EXPECT_EQ(r.status, 3);
    EXPECT_FALSE(PathExists(dir + "/game/recover.dat"));
    EXPECT_EQ(FileBytes(dir + "/game/xyplan.dat"), map);
}

TEST_F(StartupTest, FailedExitSaveStaysInTheEditor) {
    mkdir((dir + "/game").c_str(), 0755);
    mkdir((dir + "/game/xyplan.dat").c_str(), 0755); // a directory where the map file must go
    // After the failure message takes one key the loop must go on and then run out of keys; the map,
    // shuffled, is kept.
    const RunResult r = Run({"--video=headless", Keys("ux "), "game"}, "\n");
    EXPECT_EQ(r.status, 3) << r.err;
    struct stat st;
    ASSERT_EQ(stat((dir + "/game/xyplan.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(FileBytes(dir + "/game/recover.dat").size(), 3000u);
}

TEST_F(StartupTest, SigtermWhileWaitingForAKeyKeepsNoPlaceholderThatNobodyChanged) {
    const RunResult r = Run({"--video=window", "game"}, "\n", 200, "offscreen");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("leaving without saving"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("recover.dat"), std::string::npos) << r.err;
    EXPECT_FALSE(PathExists(dir + "/game/recover.dat")) << "a recovery file of the placeholder map";
    EXPECT_FALSE(PathExists(dir + "/game/xyplan.dat"));
}

TEST_F(StartupTest, WindowRunThroughSdlWithScript) {
    const RunResult r =
        Run({"--video=window", Keys("+-t1<enter>x"), "--screenshot=end.png", "game"}, "\n", 0, "offscreen");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileBytes(dir + "/game/xyplan.dat").size(), 3000u);
    EXPECT_TRUE(PathExists(dir + "/end.png")); // relative to the start directory, not the game directory
    EXPECT_FALSE(PathExists(dir + "/game/end.png"));
}

TEST_F(StartupTest, NoDisplayEndsWithOneLine) {
    // As `make run` starts it: a window, no key script. Without a display SDL would fall back to a
    // driver that shows nothing, and the editor would wait for keys for ever.
    const struct {
        std::vector<std::string> args;
        std::vector<std::pair<const char*, const char*>> env;
        const char* reason;
    } cases[] = {
        {{"game"}, {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}}, "DISPLAY is not set"},
        {{"--video=window", "game"},
         {{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", ""}},
         "DISPLAY is not set"},
        {{"game"}, {{"DISPLAY", ":4097"}, {"WAYLAND_DISPLAY", nullptr}}, "DISPLAY=:4097 cannot be opened"},
        {{"--driver=ega", Keys("x"), "game"}, {{"SDL_VIDEODRIVER", "no-such-video"}}, "EGA/VGA"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args, "\n", 0, nullptr, nullptr, c.env);
        EXPECT_EQ(r.status, 1) << c.reason << ": " << r.out << r.err;
        // One line, before the start-up notice and before the game directory is made.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_EQ(r.out.rfind("kosmiq: cannot start graphics", 0), 0u) << r.out;
        for (const char* words : {c.reason, "set DISPLAY, or use --video=headless"})
            EXPECT_NE(r.out.find(words), std::string::npos) << words << ": " << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(PathExists(dir + "/game"));
    }
}

TEST_F(StartupTest, RefusedCommandLines) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--video=headless", "game"}, "--keys"}, {{"--video=tv", "game"}, "--video"},
        {{"--driver=mda", "game"}, "--driver"},   {{"--seed=abc", "game"}, "--seed"},
        {{"--bogus", "game"}, "--bogus"},         {{"--keys"}, "--keys"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: kosmiq"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(PathExists(dir + "/game"));
}

TEST_F(StartupTest, KeyScriptWithUnknownTokenIsRefusedBeforeStart) {
    const RunResult r = Run({"--video=headless", Keys("++\n<bogus>x"), "game"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("keys.txt:2:1"), std::string::npos) << r.err;
    EXPECT_FALSE(PathExists(dir + "/game"));
    EXPECT_EQ(r.out, "");
}

TEST_F(StartupTest, AScreenshotThatCannotBeWrittenFailsTheRunWithItsReason) {
    mkdir((dir + "/game").c_str(), 0755);
    PutFile(dir + "/game/xyplan.dat", SomeMap());
    const struct {
        const char* keys;
        std::string shot;
        int status; // a run that would end otherwise keeps its own status
        const char* reason;
    } cases[] = {
        {"q", dir + "/none/shot.png", 1, "No such file or directory"},
        {"q", dir + "/" + std::string(300, 's') + ".png", 1, "name too long"},
        {"", dir + "/none/shot.png", 3, "No such file or directory"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run({"--video=headless", Keys(c.keys), "--screenshot=" + c.shot, "game"});
        EXPECT_EQ(r.status, c.status) << c.keys << ": " << r.err;
        EXPECT_NE(r.err.find("kosmiq: cannot write screenshot " + c.shot + ": "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    EXPECT_EQ(Run({"--video=headless", Keys("q"), "--screenshot=" + dir + "/shot.png", "game"}).status, 0);
    EXPECT_EQ(FileBytes(dir + "/shot.png").substr(1, 3), "PNG");
}

TEST_F(StartupTest, AMoveBeyondTheViewCentresRangeDoesNothing) {
    mkdir((dir + "/game").c_str(), 0755);
    PutFile(dir + "/game/xyplan.dat", SomeMap());
    // At zoom 0 a step is 1000: 998 steps take the centre from 2000 to 1000000, the end of its range.
    const std::string right(997, '6');
    const std::string keys = "-" + right + "<shot:before.png>6<shot:edge.png>" + std::string(3000, '6') +
                             "999<Right><shot:beyond.png>" + std::string(998, '4') + "<shot:back.png>q";
    const RunResult r = Run({"--video=headless", Keys(keys), "game"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string before = FileBytes(dir + "/before.png"), edge = FileBytes(dir + "/edge.png");
    ASSERT_FALSE(edge.empty());
    EXPECT_NE(before, edge) << "the last step within the range is taken";
    EXPECT_EQ(FileBytes(dir + "/beyond.png"), edge) << "no step beyond it, nor a diagonal one";
    // Back by as many steps as were taken: the view at start, after the zoom.
    const RunResult start = Run({"--video=headless", Keys("-<shot:start.png>q"), "game"});
    ASSERT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(FileBytes(dir + "/back.png"), FileBytes(dir + "/start.png"));
}

TEST_F(StartupTest, OutOfMemoryIsAMessageAndStatusOneNeverAnAbort) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
#endif
    // A key script of four million keys needs more memory than the limit leaves; a short one does not.
    PutFile(dir + "/big.txt", std::string(4000000, 'u') + "q");
    PutFile(dir + "/small.txt", "q");
    // Run with a limit on its memory.
    const auto limited = [&](const char* keys) {
        ProgramSetup setup;
        setup.dir = dir;
        setup.inputFile = "/dev/null";
        return RunProgram("/bin/sh",
                          {"-c", "ulimit -v 50000 && exec \"$0\" \"$@\"", KOSMIQ_BIN, "--video=headless",
                           std::string("--keys=") + keys, "game"},
                          setup);
    };
    const ProgramRun big = limited("big.txt");
    ASSERT_NE(big.status, -1) << "ended by a signal";
    EXPECT_EQ(big.status, 1);
    EXPECT_NE(big.err.find("kosmiq: out of memory"), std::string::npos) << big.err;
    EXPECT_FALSE(PathExists(dir + "/game"));
    const ProgramRun small = limited("small.txt");
    EXPECT_EQ(small.status, 0) << small.err;
}

TEST_F(StartupTest, HelpAndVersion) {
    RunResult r = Run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "kosmiq 2.1\n");
    r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word :
         {"--video=", "--driver=", "--keys=", "--screenshot=", "--seed=", "--help", "--version",
          "KOSMIQ_VIDEO", "exit status", "<Enter>", "<shot:FILE>", "recover.dat"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    const RunResult h = Run({"-h"});
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, r.out);
}

TEST_F(StartupTest, VideoFromEnvironmentAndOptionWins) {
    // Headless from the environment, with no key script: refused.
    RunResult r = Run({"game"}, "\n", 0, nullptr, "headless");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--keys"), std::string::npos) << r.err;
    // A wrong word in the environment is refused, unless the option is given.
    r = Run({"game"}, "\n", 0, nullptr, "tv");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("KOSMIQ_VIDEO"), std::string::npos) << r.err;
    r = Run({"--video=headless", Keys("q"), "game"}, "\n", 0, nullptr, "tv");
    EXPECT_EQ(r.status, 0) << r.err;
}
