// The editor run as a program and ended every way short of SIGKILL: quit signals at the start-up notice
// and at a key wait, a signal or a window close during a generation, a signal during an import, a failed
// exit save, the X window
// destroyed or its display connection lost; the limit on key scripts; the window's least size and its
// scale below it. Each wait is for something the editor shows, bounded by a deadline.
#include <gtest/gtest.h>

#include "files/safe_write.h"
#include "planets/map_context.h"
#include "platform/file_calls.h"
#include "platform/safe_file.h"
#include "support/file_bytes.h"
#include "support/program.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <set>
#include <string>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The 16 colours of the graphics library (platform/graphics.h, whose names meet Xlib's).
extern const uint8_t Palette[16][3];

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::seconds(20); // the bound of every wait for the editor

// A planet file with entry k at (1000 + k, 1500 + k): its sums are not the game's.
std::string SomeMap() {
    std::string file(3000, '\0');
    for (int k = 1; k <= 500; ++k) {
        const int x = 1000 + k, y = 1500 + k;
        file[(k - 1) * 6 + 0] = static_cast<char>(x & 0xff);
        file[(k - 1) * 6 + 1] = static_cast<char>(x >> 8);
        file[(k - 1) * 6 + 2] = static_cast<char>(y & 0xff);
        file[(k - 1) * 6 + 3] = static_cast<char>(y >> 8);
    }
    return file;
}

// Whether the sums of x and y over a planet file are the ones the game expects.
bool HasGameSums(const std::string& file) {
    if (file.size() != 3000) return false;
    long sumX = 0, sumY = 0;
    for (int k = 0; k < 500; ++k) {
        const auto* b = reinterpret_cast<const unsigned char*>(file.data()) + k * 6;
        sumX += static_cast<int16_t>(b[0] | (b[1] << 8));
        sumY += static_cast<int16_t>(b[2] | (b[3] << 8));
    }
    return sumX == 500L * 2000 - 1319 && sumY == 500L * 2000 + 2633;
}

// The editor as a child process: standard input is a pipe that the test holds, standard output and
// error are collected as they come.
class Editor {
  public:
    Editor(const std::string& dir, const std::vector<std::string>& args,
           const std::vector<std::pair<std::string, std::string>>& env = {})
        : program(KOSMIQ_BIN, args, Setup(dir, env)) {}

    // Waits until the text stands in standard output or error; false if the editor ended first or the
    // deadline passed.
    bool WaitForOutput(const std::string& text) { return program.WaitForOutput(text); }
    void Input(const std::string& text) { program.Input(text); }
    void Signal(int sig) { program.Signal(sig); }

    // Waits until the editor (the program itself, not the child before it is started) holds the file
    // open; false if it does not within the deadline.
    bool WaitForOpen(const std::string& path) {
        const auto deadline = Clock::now() + Patience;
        const std::string proc = "/proc/" + std::to_string(program.Pid()), fds = proc + "/fd/";
        char* binary = realpath(KOSMIQ_BIN, nullptr);
        const std::string editor = binary != nullptr ? binary : KOSMIQ_BIN;
        std::free(binary);
        while (Clock::now() < deadline) {
            char exe[4096];
            const ssize_t length = readlink((proc + "/exe").c_str(), exe, sizeof exe - 1);
            if (length <= 0 || std::string(exe, static_cast<size_t>(length)) != editor) {
                usleep(2000);
                continue;
            }
            for (int fd = 0; fd < 64; ++fd) {
                char target[4096];
                const ssize_t n = readlink((fds + std::to_string(fd)).c_str(), target, sizeof target - 1);
                if (n > 0 && std::string(target, static_cast<size_t>(n)) == path) return true;
            }
            usleep(5000);
        }
        return false;
    }

    // The exit status; -1 when a signal ended the editor, -2 when it had not ended by the deadline
    // (it is killed then).
    int Wait() { return program.Wait().status; }

  private:
    static ProgramSetup Setup(const std::string& dir,
                              const std::vector<std::pair<std::string, std::string>>& env) {
        ProgramSetup setup;
        setup.dir = dir;
        setup.keepInputOpen = true;
        setup.seconds = std::chrono::duration_cast<std::chrono::seconds>(Patience).count() * 2;
        setup.environment.push_back({"KOSMIQ_VIDEO", nullptr});
        for (const auto& [name, value] : env)
            setup.environment.push_back({name, value.c_str()});
        return setup;
    }
    RunningProgram program;

  public:
    const std::string& out = program.Out();
    const std::string& err = program.Err();
};

constexpr const char* HoldLine = "the key script holds";

class LeavingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN); // input to an editor that has ended only fails
        char pattern[] = "/tmp/kosmiq-leaving-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
        EXPECT_FALSE(error) << dir << ": " << error.message();
    }

    // A key script in the test directory; returns the --keys option for it.
    std::string Keys(const std::string& script) {
        const std::string name = dir + "/keys" + std::to_string(scripts++) + ".txt";
        PutFile(name, script);
        return "--keys=" + name;
    }

    // A fresh game directory NAME holding xyplan.dat with the given contents (none for "").
    std::string Game(const std::string& name, const std::string& map) {
        const std::string path = dir + "/" + name;
        std::filesystem::remove_all(path);
        mkdir(path.c_str(), 0755);
        if (!map.empty()) PutFile(path + "/xyplan.dat", map);
        return path;
    }

    // What the editor saves with the key script in a game directory that holds the map ("" for none).
    std::string Saved(const std::string& map, const std::string& script, const char* seed = "--seed=1") {
        const std::string game = Game("reference", map);
        Editor e(dir, {"--video=headless", seed, Keys(script), "reference"});
        e.Input("\n"); // for the start-up notice when there is no map
        EXPECT_EQ(e.Wait(), 0) << e.err;
        return FileBytes(game + "/xyplan.dat");
    }

    std::string dir;
    int scripts = 0;
};

TEST_F(LeavingTest, QuitSignalAtTheStartupNoticeEndsWithZeroAndWritesNothing) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        const std::string game = Game("game", "");
        Editor e(dir, {"--video=headless", Keys("ux"), "game"});
        ASSERT_TRUE(e.WaitForOutput("Hit <return> to continue!")) << e.out << e.err;
        e.Signal(sig);
        EXPECT_EQ(e.Wait(), 0) << strsignal(sig) << ": " << e.err;
        EXPECT_FALSE(PathExists(game + "/recover.dat")) << strsignal(sig);
        EXPECT_FALSE(PathExists(game + "/xyplan.dat")) << strsignal(sig);
    }
}

TEST_F(LeavingTest, SignalsAtAKeyWaitKeepTheChangedMap) {
    // The map as the shuffle of this seed leaves it, from a run whose script simply runs out.
    std::string expected;
    {
        const std::string game = Game("game", SomeMap());
        Editor e(dir, {"--video=headless", "--seed=5", Keys("u"), "game"});
        ASSERT_EQ(e.Wait(), 3) << e.err;
        expected = FileBytes(game + "/recover.dat");
        ASSERT_TRUE(HasGameSums(expected));
    }
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE}) {
        const std::string game = Game("game", SomeMap());
        Editor e(dir, {"--video=headless", "--seed=5", Keys("u<hold>"), "game"});
        ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
        e.Signal(sig);
        if (sig == SIGPIPE) {
            // Ignored: the editor goes on, the script runs out after the hold.
            e.Input("\n");
            EXPECT_EQ(e.Wait(), 3) << e.err;
        } else {
            EXPECT_EQ(e.Wait(), 0) << strsignal(sig) << ": " << e.err;
        }
        EXPECT_EQ(FileBytes(game + "/recover.dat"), expected) << strsignal(sig);
        EXPECT_EQ(FileBytes(game + "/xyplan.dat"), SomeMap()) << strsignal(sig);
    }
}

TEST_F(LeavingTest, SignalDuringAGenerationKeepsTheMapBeforeIt) {
    const std::string before = Saved(SomeMap(), "x"); // the loaded map, normalised at start
    ASSERT_TRUE(HasGameSums(before));
    // A square of side 100 cannot place 500 planets without drawing a taken position: the square
    // looks at the keyboard then, and the hold stops the editor there, in the middle of the square.
    const std::string game = Game("game", SomeMap());
    Editor e(dir, {"--video=headless", "--seed=1", Keys("t1<enter>l100<enter>n<hold>"), "game"});
    ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
    e.Signal(SIGTERM);
    EXPECT_EQ(e.Wait(), 0) << e.err;
    const std::string recovered = FileBytes(game + "/recover.dat");
    EXPECT_EQ(recovered, before);
    EXPECT_TRUE(HasGameSums(recovered));
}

TEST_F(LeavingTest, SignalDuringAnImportKeepsTheMapBeforeIt) {
    const std::string before = Saved(SomeMap(), "x"); // the loaded map, normalised at start
    ASSERT_TRUE(HasGameSums(before));
    // A table of one planet: the import parks the other 499 entries with the progress line, whose
    // refreshes take a quit signal that came during the import.
    const std::string game = Game("game", SomeMap());
    const std::string table = game + "/one.txt";
    PutFile(table, "ID   X    Y\r\n  1  100  200\r\n  0\r\n");
    // The editor is held where it first opens the table (a permission event, which the test answers),
    // and the signal comes while it waits there: after the name's last key, before the parking.
    const int watch = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
    if (watch < 0) GTEST_SKIP() << "fanotify cannot hold the editor at its open here: " << strerror(errno);
    ASSERT_EQ(fanotify_mark(watch, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, table.c_str()), 0)
        << strerror(errno);
    Editor e(dir, {"--video=headless", "--seed=1", Keys("ione.txt<enter><hold>"), "game"});
    pollfd p{watch, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, static_cast<int>(std::chrono::milliseconds(Patience).count())), 1) << e.err;
    fanotify_event_metadata event{};
    ASSERT_EQ(read(watch, &event, sizeof event), static_cast<ssize_t>(sizeof event));
    e.Signal(SIGTERM);
    // Its later opens of the table go unheld; this one goes on.
    fanotify_mark(watch, FAN_MARK_REMOVE, FAN_OPEN_PERM, AT_FDCWD, table.c_str());
    const fanotify_response allow{event.fd, FAN_ALLOW};
    EXPECT_EQ(write(watch, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
    close(event.fd);
    close(watch);
    EXPECT_EQ(e.Wait(), 0) << e.err;
    EXPECT_NE(e.err.find("kosmiq: the import was cut off; the map before it is kept"), std::string::npos)
        << e.err;
    const std::string recovered = FileBytes(game + "/recover.dat");
    EXPECT_EQ(recovered, before);
    EXPECT_TRUE(HasGameSums(recovered));
}

TEST_F(LeavingTest, SignalAfterAGenerationKeepsTheGeneratedMap) {
    const std::string generated = Saved(SomeMap(), "t3<enter>nx", "--seed=9");
    ASSERT_TRUE(HasGameSums(generated));
    const std::string game = Game("game", SomeMap());
    Editor e(dir, {"--video=headless", "--seed=9", Keys("t3<enter>n<hold>"), "game"});
    ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
    e.Signal(SIGTERM);
    EXPECT_EQ(e.Wait(), 0) << e.err;
    EXPECT_EQ(FileBytes(game + "/recover.dat"), generated);
}

TEST_F(LeavingTest, FailedExitSaveThenASignalKeepsTheMap) {
    const std::string shuffled = Saved("", "ux"); // the placeholder map, normalised and shuffled
    const std::string game = Game("game", "");
    mkdir((game + "/xyplan.dat").c_str(), 0755); // the exit save cannot replace a directory
    Editor e(dir, {"--video=headless", "--seed=1", Keys("ux <hold>"), "game"});
    ASSERT_TRUE(e.WaitForOutput("Hit <return> to continue!")) << e.err;
    e.Input("\n");
    ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
    e.Signal(SIGTERM);
    EXPECT_EQ(e.Wait(), 0) << e.err;
    EXPECT_EQ(FileBytes(game + "/recover.dat"), shuffled);
}

TEST_F(LeavingTest, QuitSignalInTheFirstMomentsEndsWithZeroNotByTheSignal) {
    // The key script comes from a FIFO whose writer writes nothing yet: the editor waits there,
    // while it reads its options, before any map is opened.
    const std::string fifo = dir + "/keys.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    Editor e(dir, {"--video=headless", "--keys=" + fifo, "game"});
    ASSERT_TRUE(e.WaitForOpen(fifo));
    e.Signal(SIGTERM);
    EXPECT_EQ(e.Wait(), 0) << e.err;
    close(writer);
    EXPECT_NE(e.err.find("leaving before a map was opened"), std::string::npos) << e.err;
    EXPECT_FALSE(PathExists(dir + "/game"));
}

TEST_F(LeavingTest, RecoveryFilesNeverReplaceAnEarlierOneWhileFewerThanTenAreThere) {
    const char* const names[] = {"recover.dat",  "recover1.dat", "recover2.dat", "recover3.dat",
                                 "recover4.dat", "recover5.dat", "recover6.dat", "recover7.dat",
                                 "recover8.dat", "recover9.dat"};
    const std::string game = Game("game", SomeMap());
    std::vector<std::string> maps; // the unsaved map of each run, a shuffle of its own seed
    std::vector<std::pair<std::string, std::string>> told; // each newest file, and the keys that load it
    for (int run = 0; run < 11; ++run) {
        Editor e(dir, {"--video=headless", "--seed=" + std::to_string(run + 1), Keys("u"), "game"});
        ASSERT_EQ(e.Wait(), 3) << e.err;
        // At start the editor names the newest recovery file of the earlier runs, and how F2 loads it:
        // a name shorter than F2's twelve characters with Enter, a name of twelve without.
        const std::string newest = run == 0 ? "" : run <= 10 ? names[run - 1] : names[0];
        if (run > 0) {
            const std::string keys = newest.size() < 12 ? newest + " and Enter" : newest;
            const std::string how = "F2, then " + keys + ", loads it";
            EXPECT_NE(e.err.find(how), std::string::npos) << e.err;
            if (newest.size() == 12) {
                EXPECT_NE(e.err.find(how + " (the name ends at its 12th character)"), std::string::npos)
                    << e.err;
            }
            told.push_back({newest, "<F2>" + newest + (newest.size() < 12 ? "<enter>" : "")});
        }
        if (run == 1) {
            EXPECT_NE(e.err.find("kosmiq: recover.dat holds the unsaved map of an earlier run; F2, then "
                                 "recover.dat and Enter, loads it\n"),
                      std::string::npos)
                << e.err;
        } else if (run > 1) {
            EXPECT_NE(e.err.find(std::to_string(run) + " recovery files hold unsaved maps of earlier runs"),
                      std::string::npos)
                << e.err;
            EXPECT_NE(e.err.find("the newest is " + newest + "; F2, then " + newest), std::string::npos)
                << e.err;
        }
        const std::string written = run < 10 ? names[run] : names[0]; // the 11th replaces the oldest
        EXPECT_NE(e.err.find("the unsaved map was written to " + written), std::string::npos) << e.err;
        maps.push_back(FileBytes(game + "/" + written));
        ASSERT_EQ(maps.back().size(), 3000u);
        for (size_t earlier = 0; earlier + 1 < maps.size(); ++earlier)
            ASSERT_NE(maps.back(), maps[earlier]) << "runs " << earlier << " and " << run;
    }
    EXPECT_EQ(FileBytes(game + "/recover.dat"), maps[10]);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(FileBytes(game + "/" + names[i]), maps[static_cast<size_t>(i)]) << names[i];
    EXPECT_EQ(FileBytes(game + "/xyplan.dat"), SomeMap());

    // Each file loads with the keys told: the map comes back as it was kept. The 'x' after them saves
    // it; were an Enter missing, the name entry would take the 'x' instead.
    ASSERT_EQ(told.size(), 10u);
    for (const auto& [name, keys] : told) {
        SCOPED_TRACE(keys);
        Editor e(dir, {"--video=headless", Keys(keys + "x"), "game"});
        EXPECT_EQ(e.Wait(), 0) << e.err;
        EXPECT_EQ(FileBytes(game + "/xyplan.dat"), FileBytes(game + "/" + name));
    }
}

TEST_F(LeavingTest, TwoEditorsLeavingAtOnceKeepBothMaps) {
    for (int pair = 0; pair < 30; ++pair) {
        SCOPED_TRACE(pair);
        const std::string game = Game("game", SomeMap());
        // Two maps, shuffled by different seeds, and both editors told to leave at the same moment.
        Editor a(dir, {"--video=headless", "--seed=1", Keys("u<hold>"), "game"});
        Editor b(dir, {"--video=headless", "--seed=2", Keys("u<hold>"), "game"});
        ASSERT_TRUE(a.WaitForOutput(HoldLine)) << a.err;
        ASSERT_TRUE(b.WaitForOutput(HoldLine)) << b.err;
        a.Signal(SIGTERM);
        b.Signal(SIGTERM);
        EXPECT_EQ(a.Wait(), 0) << a.err;
        EXPECT_EQ(b.Wait(), 0) << b.err;
        const std::set<std::string> kept = {FileBytes(game + "/recover.dat"),
                                            FileBytes(game + "/recover1.dat")};
        ASSERT_EQ(kept.size(), 2u) << "one map was lost:\n" << a.err << b.err;
        for (const std::string& map : kept)
            EXPECT_EQ(map.size(), 3000u);
    }
}

TEST_F(LeavingTest, TheStartupNoticeLeavesOutARecoveryFileWhoseMapWasSaved) {
    // The map in xyplan.dat as the editor saves it: a start that changes nothing writes no recovery.
    const std::string game = Game("game", Saved(SomeMap(), "x"));
    std::string first = SomeMap(), second = SomeMap();
    first[6] = 7;   // planet 2 moved
    second[12] = 9; // planet 3 moved
    PutFile(game + "/recover.dat", first);
    PutFile(game + "/saved.dat", first); // loaded with F2 and saved since
    PutFile(game + "/recover1.dat", second);
    Editor e(dir, {"--video=headless", Keys(""), "game"});
    EXPECT_EQ(e.Wait(), 3) << e.err;
    EXPECT_NE(e.err.find("kosmiq: recover1.dat holds the unsaved map of an earlier run"), std::string::npos)
        << e.err;
    EXPECT_EQ(e.err.find("recover.dat holds"), std::string::npos) << e.err;
    // Once the second is saved too, there is nothing to announce.
    PutFile(game + "/kept.dat", second);
    Editor again(dir, {"--video=headless", Keys(""), "game"});
    EXPECT_EQ(again.Wait(), 3) << again.err;
    EXPECT_EQ(again.err.find("unsaved map"), std::string::npos) << again.err;
}

int renames = 0;
int KillAtTheSecondRename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (++renames == 2) raise(SIGKILL);
    return SystemFileCalls().renameat2(fromDir, from, toDir, to, flags);
}

// The editor at start puts right what a run killed outright left in the game directory: its set of
// files half renamed, with the journal that lists it; the map it loads is the one from before.
TEST_F(LeavingTest, TheEditorRollsBackASetWhoseWriterWasKilledBeforeItLoadsTheMap) {
    const std::string normalised = Saved(SomeMap(), "x");
    const std::string game = Game("game", SomeMap());
    PutFile(game + "/map.txt", "the old table");
    std::string other = SomeMap();
    other[0] = 5;
    const std::string table = "a new table";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(game.c_str()) != 0) _exit(2);
        FileCalls calls = SystemFileCalls();
        calls.renameat2 = KillAtTheSecondRename;
        UseFileCalls(&calls);
        SetCurrentMap(CreateMapContext());
        const FileToWrite files[] = {{"xyplan.dat", other.data(), 3000},
                                     {"map.txt", table.data(), static_cast<int32_t>(table.size())}};
        int32_t failed = 0;
        WriteFilesSafely(files, 2, failed);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(FileBytes(game + "/xyplan.dat"), other) << "killed between the renames";
    ASSERT_EQ(FileBytes(game + "/map.txt"), "the old table");

    Editor e(dir, {"--video=headless", Keys(""), "game"});
    EXPECT_EQ(e.Wait(), 3) << e.err;
    EXPECT_EQ(FileBytes(game + "/xyplan.dat"), SomeMap());
    EXPECT_EQ(FileBytes(game + "/map.txt"), "the old table");
    // It loaded the map put back: its start-up normalisation changed it, and that is what it kept.
    EXPECT_EQ(FileBytes(game + "/recover.dat"), normalised);
    for (const auto& entry : std::filesystem::directory_iterator(game)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(!IsTemporaryFileName(name.c_str()) && !IsKeptOriginalName(name.c_str()) &&
                    !IsWriteSetName(name.c_str()))
            << name << " was left";
    }
}

TEST_F(LeavingTest, KeyScriptsBeyondFourMebibytesAreRefused) {
    {
        Editor e(dir, {"--video=headless", "--keys=/dev/zero", "game"});
        EXPECT_EQ(e.Wait(), 2) << e.err;
        EXPECT_NE(e.err.find("/dev/zero: a key script may hold at most 4194304 bytes"), std::string::npos)
            << e.err;
    }
    EXPECT_FALSE(PathExists(dir + "/game")); // refused before the editor started
    const long limit = 4L * 1024 * 1024;
    Game("game", SomeMap());
    for (const long size : {limit, limit + 1}) {
        // Line ends are no keys: the script is "q" at its very end.
        Editor e(dir,
                 {"--video=headless", Keys(std::string(static_cast<size_t>(size - 1), '\n') + "q"), "game"});
        EXPECT_EQ(e.Wait(), size <= limit ? 0 : 2) << size << ": " << e.err;
    }
}

TEST_F(LeavingTest, FailedLoadSetsTheStarCountTo500) {
    // A map of 11 stars is loaded at start; F2 of a file that cannot be read must leave the star
    // count at 500, which the square generated afterwards shows: no entry is parked.
    if (getuid() != 0 && geteuid() != 0) GTEST_SKIP() << "needs root to run the editor as nobody";
    std::string eleven = SomeMap();
    for (int k = 12; k <= 500; ++k)
        eleven[(k - 1) * 6] = eleven[(k - 1) * 6 + 1] = 0; // x = 0: absent
    const std::string game = Game("game", eleven);
    PutFile(game + "/locked.dat", SomeMap());
    chmod(game.c_str(), 0777);
    chmod((game + "/xyplan.dat").c_str(), 0666);
    chmod((game + "/locked.dat").c_str(), 0);
    chmod(dir.c_str(), 0755);
    const std::string keys = Keys("<F2>locked.dat<enter> t1<enter>nx");
    chmod(keys.substr(7).c_str(), 0644);
    const std::vector<std::string> nobody = {"--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    std::vector<std::string> words = nobody;
    words.push_back("true");
    if (RunProgram("setpriv", words).status != 0)
        GTEST_SKIP() << "setpriv cannot run a program as nobody here";
    words = nobody;
    for (const std::string& w :
         {std::string(KOSMIQ_BIN), std::string("--video=headless"), keys, std::string("game")})
        words.push_back(w);
    ProgramSetup setup;
    setup.dir = dir;
    setup.inputFile = "/dev/null";
    ASSERT_EQ(RunProgram("setpriv", words, setup).status, 0);
    const std::string saved = FileBytes(game + "/xyplan.dat");
    ASSERT_EQ(saved.size(), 3000u);
    int parked = 0;
    for (int k = 0; k < 500; ++k) {
        const auto* b = reinterpret_cast<const unsigned char*>(saved.data()) + k * 6;
        const int x = static_cast<int16_t>(b[0] | (b[1] << 8));
        if (x == 0 || x == 4000) ++parked;
    }
    EXPECT_EQ(parked, 0);
}

// --- The window on an X server of its own (Xvfb), acted on as another X client would.

int IgnoreXError(::Display*, XErrorEvent*) {
    return 0; // the window may be gone while the test looks at it
}

class XServer {
  public:
    // Starts Xvfb on a free display; false when it cannot be started.
    bool Start() {
        ProgramSetup setup;
        setup.errorFile = "/dev/null";
        setup.keepInputOpen = true;
        setup.seconds = 3600; // for the whole test; Stop ends it
        server = std::make_unique<RunningProgram>(
            "Xvfb",
            std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
            setup);
        if (!server->WaitForOutput("\n")) return false;
        const std::string& number = server->Out();
        name = ":" + number.substr(0, number.find('\n'));
        XSetErrorHandler(IgnoreXError);
        display = XOpenDisplay(name.c_str());
        return display != nullptr;
    }
    // Ends the server, as when the machine's X server dies.
    void Stop() {
        if (display) XCloseDisplay(display);
        display = nullptr;
        if (server) {
            server->Signal(SIGTERM);
            server->Wait();
        }
        server.reset();
    }
    ~XServer() { Stop(); }

    // The editor's window, once it is there; 0 if it does not come.
    Window EditorWindow() {
        const auto deadline = Clock::now() + Patience;
        while (Clock::now() < deadline) {
            if (Window w = Find(DefaultRootWindow(display))) return w;
            usleep(20000);
        }
        return 0;
    }

    // Asks the window to close, as a window manager does when its close button is pressed.
    void AskToClose(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &event);
    }

    ::Display* display = nullptr;
    std::string name;

  private:
    std::unique_ptr<RunningProgram> server;

    Window Find(Window w) {
        char* title = nullptr;
        if (XFetchName(display, w, &title) && title != nullptr) {
            const bool found = std::strncmp(title, "KOSMIQ 2.1", 10) == 0;
            XFree(title);
            if (found) return w;
        }
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i)
            found = Find(children[i]);
        if (children) XFree(children);
        return found;
    }
};

// The window's picture as the X server holds it, as 0xRRGGBB values; empty if it cannot be read.
std::vector<uint32_t> Grab(::Display* d, Window w, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return {};
    width = a.width, height = a.height;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// How many pixels are drawn (not black) and how many of them have no colour of the palette.
void CountColours(const std::vector<uint32_t>& pixels, long& drawn, long& blended) {
    std::set<uint32_t> palette;
    for (const auto& c : Palette)
        palette.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    drawn = blended = 0;
    for (uint32_t p : pixels) {
        if (p != 0) ++drawn;
        if (palette.count(p) == 0) ++blended;
    }
}

class WindowLeavingTest : public LeavingTest {
  protected:
    void SetUp() override {
        LeavingTest::SetUp();
        if (!StartServer())
            GTEST_SKIP() << "Xvfb cannot be started here (scripts/install-deps installs xvfb)";
    }
    bool StartServer() {
        server.Stop();
        return server.Start();
    }
    // The display as a desktop gives it: SDL chooses the video driver itself (an empty
    // SDL_VIDEODRIVER names none).
    std::vector<std::pair<std::string, std::string>> OnServer() const {
        return {{"DISPLAY", server.name}, {"SDL_VIDEODRIVER", ""}};
    }
    XServer server;
};

TEST_F(WindowLeavingTest, LostWindowOrDisplayKeepsTheChangedMap) {
    std::string expected;
    {
        const std::string game = Game("game", SomeMap());
        Editor e(dir, {"--video=headless", "--seed=5", Keys("u"), "game"});
        ASSERT_EQ(e.Wait(), 3) << e.err;
        expected = FileBytes(game + "/recover.dat");
    }
    enum Way { KillClient, DestroyWindow, CloseWindow, ServerEnds };
    const struct {
        Way way;
        const char* what;
        int status;
    } cases[] = {
        {KillClient, "the window's client killed (xkill, xdotool windowkill)", 6},
        {DestroyWindow, "the window destroyed by another client (BadWindow)", 6},
        {CloseWindow, "the window closed as a window manager closes it", 0},
        {ServerEnds, "the X server ended", 6},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(StartServer());
        const std::string game = Game("game", SomeMap());
        Editor e(dir, {"--video=window", "--seed=5", Keys("u<hold>"), "game"}, OnServer());
        ASSERT_TRUE(e.WaitForOutput(HoldLine)) << c.what << ": " << e.err;
        const Window w = server.EditorWindow();
        ASSERT_NE(w, 0u) << c.what;
        switch (c.way) {
        case KillClient:
            XKillClient(server.display, w);
            break;
        case DestroyWindow:
            XDestroyWindow(server.display, w);
            break;
        case CloseWindow:
            server.AskToClose(w);
            break;
        case ServerEnds:
            server.Stop();
            break;
        }
        if (server.display) XSync(server.display, False);
        EXPECT_EQ(e.Wait(), c.status) << c.what << ": " << e.err;
        EXPECT_EQ(FileBytes(game + "/recover.dat"), expected) << c.what;
        EXPECT_EQ(FileBytes(game + "/xyplan.dat"), SomeMap()) << c.what;
    }
}

TEST_F(WindowLeavingTest, WindowClosedOrLostDuringAGenerationKeepsTheMapBeforeIt) {
    // The X server's end is met inside the generation (where it looks for a key, the window is served),
    // deep in the display library: its exit handler returns, and the quit request puts the map back in
    // the editor's own frames.
    const std::string before = Saved(SomeMap(), "x");
    for (const bool serverEnds : {false, true}) {
        SCOPED_TRACE(serverEnds ? "the X server ended" : "the window closed");
        ASSERT_TRUE(StartServer());
        const std::string game = Game("game", SomeMap());
        Editor e(dir, {"--video=window", "--seed=1", Keys("t1<enter>l100<enter>n<hold>"), "game"},
                 OnServer());
        ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
        const Window w = server.EditorWindow();
        ASSERT_NE(w, 0u);
        if (serverEnds) {
            server.Stop();
        } else {
            server.AskToClose(w);
            XSync(server.display, False);
        }
        EXPECT_EQ(e.Wait(), serverEnds ? 6 : 0) << e.err;
        EXPECT_EQ(FileBytes(game + "/recover.dat"), before);
        EXPECT_NE(e.err.find("the generation was cut off; the map before it is kept"), std::string::npos)
            << e.err;
        std::remove((game + "/recover.dat").c_str());
    }
}

TEST_F(WindowLeavingTest, WindowNoSmallerThanThePictureAndSmoothBelowIt) {
    const struct {
        const char* driver;
        int minWidth, minHeight; // the picture at 4:3
    } cases[] = {{"vga", 640, 480}, {"herc", 720, 540}};
    for (const auto& c : cases) {
        Game("game", SomeMap());
        Editor e(dir, {"--video=window", std::string("--driver=") + c.driver, Keys("<hold>"), "game"},
                 OnServer());
        ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
        const Window w = server.EditorWindow();
        ASSERT_NE(w, 0u);

        // The window manager is told the least size.
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(server.display, w, &hints, &supplied));
        EXPECT_TRUE(hints.flags & PMinSize) << c.driver;
        EXPECT_EQ(hints.min_width, c.minWidth) << c.driver;
        EXPECT_EQ(hints.min_height, c.minHeight) << c.driver;

        // At its own size (a whole multiple of the picture) every pixel has a colour of the palette.
        int width = 0, height = 0;
        long drawn = 0, blended = 0;
        const auto deadline = Clock::now() + Patience;
        do {
            CountColours(Grab(server.display, w, width, height), drawn, blended);
        } while (drawn == 0 && Clock::now() < deadline);
        EXPECT_GT(drawn, 0) << c.driver;
        EXPECT_EQ(blended, 0) << c.driver << " at " << width << "x" << height;

        // Made smaller without a window manager to hold it: the picture is scaled smoothly, so the
        // pixels of the text blend with the background instead of dropping out.
        XResizeWindow(server.display, w, 400, 300);
        XSync(server.display, False);
        do {
            CountColours(Grab(server.display, w, width, height), drawn, blended);
        } while ((width != 400 || blended == 0) && Clock::now() < deadline);
        EXPECT_EQ(width, 400) << c.driver;
        EXPECT_GT(blended, drawn / 10) << c.driver;

        e.Input("\n");
        EXPECT_EQ(e.Wait(), 3) << e.err;
    }
}

TEST_F(WindowLeavingTest, TheWindowTitleNamesTheNewestRecoveryFile) {
    const std::string game = Game("game", SomeMap());
    std::string unsaved = SomeMap();
    unsaved[6] = 7; // planet 2 moved: a map that no planet file here holds
    PutFile(game + "/recover.dat", unsaved);
    Editor e(dir, {"--video=window", Keys("<hold>"), "game"}, OnServer());
    ASSERT_TRUE(e.WaitForOutput(HoldLine)) << e.err;
    const Window w = server.EditorWindow();
    ASSERT_NE(w, 0u);
    char* title = nullptr;
    ASSERT_TRUE(XFetchName(server.display, w, &title) && title != nullptr);
    EXPECT_STREQ(title, "KOSMIQ 2.1 - unsaved map of an earlier run in recover.dat (F2 loads it)");
    XFree(title);
    e.Input("\n");
    EXPECT_EQ(e.Wait(), 3) << e.err;
}

} // namespace
