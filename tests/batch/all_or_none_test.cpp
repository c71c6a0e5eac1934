// A run's files all or none, through the built program: generate's map, table and picture killed at
// random instants hundreds of times, by the signals it catches and by SIGKILL, each then followed by
// the next writer in the folder; two runs writing one set at once; a live writer's temporary file kept
// by its lock from another run's clean-up however long it takes; a write-only temporary file's
// clean-up. Afterwards every file is byte for byte the old or the new one, every set whole, and
// nothing of ours is left.
#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <map>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <vector>

#include "platform/safe_file.h"

namespace {

const std::vector<std::string> SetNames = {"x.dat", "x.txt", "x.png"};

std::vector<std::string> Generate(uint64_t seed, bool force = true) {
    std::vector<std::string> args{"generate", "circle", "--seed", std::to_string(seed),
                                  "-o",       "x.dat",  "--text", "x.txt",
                                  "--png",    "x.png"};
    if (force) args.push_back("--force");
    return args;
}

// The set's bytes, "" for a file that is not there.
std::vector<std::string> SetIn(const TempDir& dir) {
    std::vector<std::string> set;
    for (const std::string& name : SetNames)
        set.push_back(PathExists(dir / name) ? FileBytes(dir / name) : "");
    return set;
}

// What of ours is in the folder, by kind: "temporary", "kept", "journal", "mark".
std::map<std::string, int> Ours(const std::string& folder) {
    std::map<std::string, int> found;
    for (const std::string& name : DirectoryNames(folder)) {
        if (IsTemporaryFileName(name.c_str())) ++found["temporary"];
        if (IsKeptOriginalName(name.c_str())) ++found["kept"];
        if (IsWriteSetName(name.c_str()))
            ++found[name.find(".open") != std::string::npos ? "mark" : "journal"];
    }
    return found;
}

void MakeTemporaryFilesOld(const std::string& folder) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    for (const std::string& name : DirectoryNames(folder))
        if (IsTemporaryFileName(name.c_str())) utimensat(AT_FDCWD, (folder + "/" + name).c_str(), times, 0);
}

// How a run ended: the signal (0 when it ended by itself), and how long after its first temporary file.
struct Ending {
    int signal;
    std::chrono::microseconds afterFirstWrite;
};

// Starts the run, and sends it the signal (none for 0) the delay after its first temporary file
// appears.
Ending KillAfterFirstWrite(const std::vector<std::string>& args, const std::string& folder, int signal,
                           std::chrono::microseconds delay) {
    FolderWatch watch(folder);
    ProgramSetup setup;
    setup.dir = folder;
    setup.errorFile = "/dev/null";
    RunningProgram program(KOSMIQ_MAP_BIN, args, setup);
    const bool seen = watch.WaitForNew(program, [](const char* name) { return IsTemporaryFileName(name); });
    const auto first = std::chrono::steady_clock::now();
    if (seen && signal != 0) {
        std::this_thread::sleep_for(delay);
        program.Signal(signal);
    }
    const int by = program.Wait().signal;
    return {by,
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - first)};
}

TEST(AllOrNone, RandomKillsLeaveEverySetWholeOnceTheNextWriterHasBeenThere) {
    TempDir made, dir;
    // The two sets the runs write, one over the other.
    std::vector<std::string> sets[2];
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(RunMap(Generate(1 + s), made.path).status, 0);
        sets[s] = SetIn(made);
    }
    // How long the writes take from the first temporary file to the end (the middle of five runs): the
    // kills fall anywhere in that.
    std::vector<std::chrono::microseconds> spans;
    for (int s = 0; s < 5; ++s)
        spans.push_back(KillAfterFirstWrite(Generate(2 - s % 2), dir.path, 0, {}).afterFirstWrite);
    std::sort(spans.begin(), spans.end());
    const std::chrono::microseconds span = spans[2];
    std::mt19937 random(20260104);
    const int signals[] = {SIGTERM, SIGKILL, SIGHUP, SIGINT, SIGKILL, SIGQUIT};
    std::map<std::string, int> outcomes; // what each kill left, before the next writer came
    int current = 1;                     // the set in the folder now
    for (int round = 0; round < 200; ++round) {
        const int signal = signals[round % 6];
        const int next = 1 - current;
        // Within the whole run, or within its first half or quarter: every step is met.
        const auto delay = std::chrono::microseconds(random() % (span.count() / (1 << (round / 6 % 3)) + 1));
        const int by = KillAfterFirstWrite(Generate(1 + next), dir.path, signal, delay).signal;
        ASSERT_TRUE(by == 0 || by == signal) << strsignal(signal) << " ended it with " << by;
        const std::map<std::string, int> left = Ours(dir.path);
        if (by == SIGKILL) {
            // The state the kill left; then the next writer in the folder.
            std::string state = left.count("mark")        ? "open set"
                                : left.count("journal")   ? "committed set"
                                : left.count("temporary") ? "temporary files"
                                                          : "nothing";
            ++outcomes["SIGKILL: " + state];
            MakeTemporaryFilesOld(dir.path);
            ASSERT_EQ(
                RunMap({"generate", "circle", "--seed", "9", "-o", "other.dat", "--force"}, dir.path).status,
                0);
        } else {
            EXPECT_TRUE(left.empty()) << strsignal(signal) << " left files of ours";
        }
        const std::vector<std::string> now = SetIn(dir);
        if (now == sets[next]) {
            current = next;
            ++outcomes[std::string(by == SIGKILL ? "SIGKILL" : "caught") + ": new set"];
        } else if (now == sets[current]) {
            ++outcomes[std::string(by == SIGKILL ? "SIGKILL" : "caught") + ": old set"];
        } else {
            ADD_FAILURE() << "round " << round << ", " << strsignal(signal) << ": a set neither old nor new";
            return;
        }
        EXPECT_TRUE(Ours(dir.path).empty()) << "round " << round << ": the next writer left files of ours";
    }
    std::string seen;
    for (const auto& [what, count] : outcomes)
        seen += what + ": " + std::to_string(count) + "\n";
    // Every seam: a kill before the commit, within it (the open set rolled back), after it (the
    // committed set finished), and the caught signals both before and after the commit.
    for (const char* wanted : {"SIGKILL: temporary files", "SIGKILL: open set", "SIGKILL: committed set",
                               "caught: old set", "caught: new set"})
        EXPECT_GT(outcomes[wanted], 0) << wanted << "\n" << seen;
}

TEST(AllOrNone, ADirectoryThatComesAtANameBeforeTheCommitLeavesTheWholeSetAsItWas) {
    TempDir dir;
    ASSERT_EQ(RunMap(Generate(1), dir.path).status, 0);
    const std::vector<std::string> old = SetIn(dir);
    // The table goes to a pipe that nobody reads yet and that holds less than the table: the run waits
    // there with every temporary file ready, and a directory takes the picture's name meanwhile.
    ProgramSetup setup;
    setup.dir = dir.path;
    setup.heldOutputBytes = 4096;
    RunningProgram run(
        KOSMIQ_MAP_BIN,
        {"generate", "circle", "--seed", "2", "-o", "x.dat", "--text", "-", "--png", "x.png", "--force"},
        setup);
    ASSERT_TRUE(run.WaitUntilWriting());
    ASSERT_EQ(std::remove((dir / "x.png").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "x.png").c_str(), 0755), 0);
    const ProgramRun ended = run.Wait();
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.err.find("no file of this run was written"), std::string::npos) << ended.err;
    EXPECT_EQ(FileBytes(dir / "x.dat"), old[0]) << "the map was replaced";
    EXPECT_TRUE(Ours(dir.path).empty());
}

TEST(AllOrNone, TwoRunsWritingOneSetAtOnceTakeItInTurn) {
    TempDir made, dir;
    std::vector<std::string> sets[2];
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(RunMap(Generate(1 + s), made.path).status, 0);
        sets[s] = SetIn(made);
        for (const std::string& name : SetNames)
            std::remove((made / name).c_str());
    }
    ProgramSetup setup;
    setup.dir = dir.path;
    for (int round = 0; round < 30; ++round) {
        const bool force = round % 2 == 0;
        if (!force)
            for (const std::string& name : SetNames)
                std::remove((dir / name).c_str());
        RunningProgram a(KOSMIQ_MAP_BIN, Generate(1, force), setup),
            b(KOSMIQ_MAP_BIN, Generate(2, force), setup);
        const ProgramRun ra = a.Wait(), rb = b.Wait();
        const std::vector<std::string> now = SetIn(dir);
        if (force) {
            // The second replaces the first's set whole.
            EXPECT_EQ(ra.status, 0) << ra.err;
            EXPECT_EQ(rb.status, 0) << rb.err;
            EXPECT_TRUE(now == sets[0] || now == sets[1]) << "round " << round << ": a mixed set";
        } else {
            // Without --force the second finds the first's set there.
            EXPECT_EQ((ra.status == 0) + (rb.status == 0), 1) << ra.err << rb.err;
            const ProgramRun& lost = ra.status == 0 ? rb : ra;
            EXPECT_NE(lost.err.find("FILE ALREADY EXISTS!"), std::string::npos) << lost.err;
            EXPECT_EQ(now, sets[ra.status == 0 ? 0 : 1]) << "round " << round;
        }
        EXPECT_TRUE(Ours(dir.path).empty());
    }
}

TEST(AllOrNone, ALiveWritersTemporaryFileStaysHoweverLongItWritesStandardOutput) {
    TempDir dir;
    // The table goes to a pipe that nobody reads yet: the run waits there with its map's temporary
    // file made, which looks as old as a stale one.
    ProgramSetup setup;
    setup.dir = dir.path;
    setup.heldOutputBytes = 4096;
    RunningProgram writer(KOSMIQ_MAP_BIN, {"generate", "circle", "--seed", "1", "-o", "x.dat", "--text", "-"},
                          setup);
    ASSERT_TRUE(writer.WaitUntilWriting());
    ASSERT_EQ(Ours(dir.path)["temporary"], 1);
    MakeTemporaryFilesOld(dir.path);
    ASSERT_EQ(RunMap({"generate", "circle", "--seed", "2", "-o", "y.dat"}, dir.path).status, 0);
    EXPECT_EQ(Ours(dir.path)["temporary"], 1) << "another run's clean-up took a live writer's file";
    const ProgramRun run = writer.Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "x.dat").size(), 3000u);
    EXPECT_TRUE(Ours(dir.path).empty());
}

bool CanRunAsNobody() {
    return geteuid() == 0 && getpwnam("nobody") != nullptr && getgrnam("nogroup") != nullptr &&
           RunProgram("setpriv",
                      {"--reuid=nobody", "--regid=nogroup", "--clear-groups", KOSMIQ_MAP_BIN, "--version"})
                   .status == 0;
}

TEST(AllOrNone, TheCleanUpLocksAWriteOnlyTemporaryFileToo) {
    if (!CanRunAsNobody()) GTEST_SKIP() << "cannot run kosmiq-map as nobody here";
    TempDir dir;
    const std::string folder = dir / "maps";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const uid_t nobody = getpwnam("nobody")->pw_uid;
    const gid_t nogroup = getgrnam("nogroup")->gr_gid;
    ASSERT_EQ(chown(folder.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    // What a killed write of a write-only x.dat leaves: its temporary file, nobody's, mode 0200.
    const std::string stale = folder + "/.x.dat.kosmiq-tmp-Ab12Cd";
    PutFile(stale, std::string(3000, 'x'));
    ASSERT_EQ(chown(stale.c_str(), nobody, nogroup), 0);
    ASSERT_EQ(chmod(stale.c_str(), 0200), 0);
    MakeTemporaryFilesOld(folder);
    const ProgramRun run =
        RunProgram("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", KOSMIQ_MAP_BIN,
                               "generate", "circle", "--seed", "1", "-o", folder + "/y.dat"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(PathExists(stale)) << "a stale temporary file it may not read stayed";
}

} // namespace
