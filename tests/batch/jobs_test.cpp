// generate --until-stable --jobs N through the program: the very files and messages of --jobs 1 (the
// lowest stable seed, later than the first or the first, hidden and shifted, none stable, no room for a
// picture), --verbose's lines in the order of the seeds, as many threads as the processors the program
// may run on without --jobs, and a signal that ends the threads with the program.
#include "program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Outcome {
    int status;
    std::string out, err;
    std::vector<std::string> files; // the bytes of each output, "" where there is none
};

Outcome Generate(const std::vector<std::string>& args, const std::vector<std::string>& outputs,
                 const char* jobs) {
    TempDir dir;
    PutFile(dir / "white.pgm", std::string("P5\n2 2\n255\n\xff\xff\xff\xff", 15));
    std::vector<std::string> words{"generate"};
    words.insert(words.end(), args.begin(), args.end());
    if (jobs != nullptr) words.insert(words.end(), {"--jobs", jobs});
    const ProgramRun run = RunMap(words, dir.path);
    Outcome o{run.status, run.out, run.err, {}};
    for (const std::string& name : outputs)
        o.files.push_back(PathExists(dir / name) ? FileBytes(dir / name) : "");
    return o;
}

TEST(GenerateJobs, ManyThreadsWriteWhatOneWrites) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> outputs;
        int status;
        const char* message; // on stderr
    } cases[] = {
        // Stable at a later seed than the first: the map, its table and its picture.
        {{"spiral", "--seed", "1", "--until-stable", "--tries", "40", "-o", "m.dat", "--text", "m.txt",
          "--png", "m.png"},
         {"m.dat", "m.txt", "m.png"},
         0,
         "seed "},
        {{"spiral", "--seed", "1", "--until-stable", "--tries", "40", "--verbose", "-o", "m.dat"},
         {"m.dat"},
         0,
         "makes a stable map\nseed "},
        // The unused entries hidden and the planets in use shifted, at seed 19.
        {{"spiral", "--stars", "499", "--seed", "1", "--until-stable", "--hide-unused", "-o", "-"},
         {},
         0,
         "the planets in use shifted by"},
        // Stable at the first seed.
        {{"circle", "--stars", "11", "--seed", "4", "--until-stable", "--hide-unused", "-o", "m.dat"},
         {"m.dat"},
         0,
         "seed 4\n"},
        // None stable: the same failure, the same nearest seed (the fewest planets in one screen, the
        // lowest of equal seeds, whichever thread counts it first), nothing written.
        {{"ball", "--seed", "5", "--until-stable", "--tries", "30", "-o", "m.dat", "--png", "m.png"},
         {"m.dat", "m.png"},
         1,
         "no stable map in 30 tries (seeds 5 to 34); nothing written\nkosmiq-map generate: the nearest: seed "
         "12, "
         "with 68 planets in its fullest ship screen (at "},
        {{"ball", "--seed", "5", "--until-stable", "--tries", "12", "-v", "-o", "m.dat"},
         {"m.dat"},
         1,
         "try 12 of 12: seed 16 unstable\n"},
        {{"circle", "--stars", "11", "--seed", "4", "--until-stable", "--tries", "3", "-o", "m.dat"},
         {"m.dat"},
         1,
         "the 489 unused entries stand at x = 0 and x = 4000"},
        // A picture without room for its planets on any seed tried.
        {{"picture", "--image", "white.pgm", "--min-distance", "400", "--seed", "2", "--until-stable",
          "--tries", "3", "-o", "m.dat"},
         {"m.dat"},
         1,
         "no stable map in 3 tries (seeds 2 to 4)"},
    };
    for (const auto& c : cases) {
        const Outcome one = Generate(c.args, c.outputs, "1");
        EXPECT_EQ(one.status, c.status) << c.args[0] << ": " << one.err;
        EXPECT_NE(one.err.find(c.message), std::string::npos) << one.err;
        for (const std::string& bytes : one.files)
            EXPECT_EQ(bytes.empty(), c.status != 0) << c.args[0];
        // Four threads, and as many as the processors (at least two here, or the first call's one).
        for (const char* jobs : {"4", static_cast<const char*>(nullptr)}) {
            const Outcome many = Generate(c.args, c.outputs, jobs);
            const std::string what = c.args[0] + " with " + (jobs != nullptr ? jobs : "every processor");
            EXPECT_EQ(many.status, one.status) << what;
            EXPECT_EQ(many.err, one.err) << what;
            EXPECT_EQ(many.out, one.out) << what;
            EXPECT_EQ(many.files, one.files) << what;
        }
    }
}

TEST(GenerateJobs, JobsAreForTheSearchAndWithinRange) {
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"generate", "ball", "--jobs", "2"}, "--jobs shares the seeds of --until-stable among threads"},
        {{"generate", "ball", "--until-stable", "--jobs", "0"}, "--jobs 0 is outside the range (1..1024)"},
        {{"generate", "ball", "--until-stable", "--jobs", "1025"}, "(1..1024)"},
        {{"generate", "ball", "--until-stable", "--jobs", "many"}, "--jobs takes a whole number (1..1024)"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(DirectoryNames(dir.path).empty());
}

// The threads of a running process.
int32_t ThreadsOf(pid_t pid) {
    int32_t count = 0;
    if (DIR* d = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
    }
    return count;
}

// A search of many tries, its lines on stderr, under taskset with the processors given (or all).
std::vector<std::string> LongSearch(const std::string& dir, const std::string& cpus, const char* jobs) {
    std::vector<std::string> words;
    if (!cpus.empty()) words = {"-c", cpus, KOSMIQ_MAP_BIN};
    words.insert(words.end(), {"generate", "ball", "--seed", "1", "--until-stable", "--tries", "1000000",
                               "-v", "-o", dir + "/never.dat"});
    if (jobs != nullptr) words.insert(words.end(), {"--jobs", jobs});
    return words;
}

TEST(GenerateJobs, EveryProcessorItMayRunOnWithoutJobs) {
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &mine)) cpus.push_back(c);
    if (cpus.size() < 2) GTEST_SKIP() << "this process may run on one processor only";
    const std::string pair = std::to_string(cpus[0]) + "," + std::to_string(cpus[1]);
    TempDir dir;
    ProgramSetup setup;
    setup.dir = dir.path;
    setup.seconds = 30;
    // The threads against those of --jobs 2 (a sanitizer's run-time may start one of its own beside
    // the first thread it sees started).
    auto threads = [&](const char* jobs) {
        RunningProgram program("taskset", LongSearch(dir.path, pair, jobs), setup);
        // The threads are started one after another while the first ones already try seeds: on a loaded
        // machine the last may come some tries later, and none ends before the signal.
        EXPECT_TRUE(program.WaitForOutput("try 1000 of 1000000")) << program.Err();
        const int32_t n = ThreadsOf(program.Pid());
        program.Signal(SIGTERM);
        program.Wait();
        return n;
    };
    const int32_t two = threads("2");
    EXPECT_EQ(threads(nullptr), two) << "two processors, two threads";
    EXPECT_EQ(threads("3"), two + 1);
    EXPECT_LT(threads("1"), two);
}

TEST(GenerateJobs, ASignalEndsTheThreadsWithTheProgramAndLeavesNoFile) {
    for (const int sig : {SIGINT, SIGTERM}) {
        TempDir dir;
        ProgramSetup setup;
        setup.dir = dir.path;
        setup.seconds = 30;
        std::vector<std::string> words = LongSearch(dir.path, "", "4");
        RunningProgram program(KOSMIQ_MAP_BIN, words, setup);
        ASSERT_TRUE(program.WaitForOutput("try 40 of 1000000")) << program.Err();
        EXPECT_GE(ThreadsOf(program.Pid()), 4);
        program.Signal(sig);
        const ProgramRun run = program.Wait();
        EXPECT_EQ(run.status, -1) << "ended by the signal, as one thread is";
        EXPECT_EQ(run.signal, sig);
        EXPECT_TRUE(DirectoryNames(dir.path).empty());
        // What the search found, said before the signal ends it: the nearest seed, as a failed search says.
        EXPECT_NE(
            run.err.find(std::string("kosmiq-map generate: stopped by SIG") + sigabbrev_np(sig) + " after "),
            std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("kosmiq-map generate: the nearest: seed "), std::string::npos) << run.err;
    }
}

} // namespace
