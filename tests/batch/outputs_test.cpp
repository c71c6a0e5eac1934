// The files of kosmiq-map's command lines, through the program: no output replaces a file that exists
// without --force (nor one that matches its name in another letter case), none is an input or another
// output, '-' is standard input and output for every file, a pipe or a device is written only as
// standard output, a terminal takes text and the progress line but no binary file, and generate names
// its seed on stderr.
#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <poll.h>
#include <set>
#include <string>
#include <vector>

namespace {

// A map fit for the game and its text table, in the test folder.
class OutputsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(
            RunMap({"generate", "circle", "--stars", "200", "--seed", "1", "--hide-unused", "-o", "map.dat"},
                   dir.path)
                .status,
            0);
        ASSERT_EQ(RunMap({"export", "map.dat", "-o", "map.txt"}, dir.path).status, 0);
        map = FileBytes(dir / "map.dat");
        table = FileBytes(dir / "map.txt");
    }
    // A shell command line in the test folder, KM standing for kosmiq-map.
    ProgramRun Shell(const std::string& line, const std::string& input = "") {
        return RunProgram("/bin/sh", {"-c", "KM='" KOSMIQ_MAP_BIN "'; " + line}, dir.path, input);
    }
    TempDir dir;
    std::string map, table;
};

// kosmiq-map with standard output (which = 1) or standard error (which = 2) on a terminal, the other
// one collected apart; what the terminal showed, and the exit status.
ProgramRun RunOnTerminal(const std::vector<std::string>& args, const std::string& dir, int which,
                         int columns = 0) {
    ProgramSetup setup;
    setup.dir = dir;
    setup.inputFile = "/dev/null";
    setup.terminal = which;
    setup.columns = columns;
    return RunProgram(KOSMIQ_MAP_BIN, args, setup);
}

// The texts of a line that rewrites itself: what stands between the returns.
std::vector<std::string> Drawn(const std::string& shown) {
    std::vector<std::string> texts;
    size_t from = 0;
    for (size_t at; (at = shown.find('\r', from)) != std::string::npos; from = at + 1)
        if (at > from) texts.push_back(shown.substr(from, at - from));
    return texts;
}

TEST_F(OutputsTest, EveryOutputReplacesAFileThatExistsOnlyWithForce) {
    const struct {
        std::vector<std::string> args;
        const char* existing;
    } cases[] = {
        {{"generate", "circle", "--seed", "1"}, "xyplan.dat"}, // the default map too
        {{"generate", "circle", "--seed", "1", "-o", "new.dat", "--text", "out"}, "out"},
        {{"generate", "circle", "--seed", "1", "-o", "new.dat", "--png", "out"}, "out"},
        {{"render", "map.dat", "-o", "out"}, "out"},
        {{"export", "map.dat", "-o", "out"}, "out"},
        {{"import", "map.txt", "-o", "out"}, "out"},
        {{"check", "map.dat", "--png", "out"}, "out"},
        {{"hide", "map.dat", "-o", "out"}, "out"},
        {{"homeworlds", "map.dat", "--png", "out"}, "out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        PutFile(dir / c.existing, "old");
        const ProgramRun refused = RunMap(c.args, dir.path);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "") << "refused before any work";
        EXPECT_NE(refused.err.find(std::string(c.existing) + ": FILE ALREADY EXISTS! (not replaced; --force "
                                                             "replaces it)"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(FileBytes(dir / c.existing), "old");
        EXPECT_FALSE(PathExists(dir / "new.dat")) << "the files of one run are written all or none";
        std::vector<std::string> forced = c.args;
        forced.push_back("--force");
        const ProgramRun run = RunMap(forced, dir.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(FileBytes(dir / c.existing), "old");
        unlink((dir / c.existing).c_str());
        unlink((dir / "new.dat").c_str());
    }
    EXPECT_EQ(FileBytes(dir / "map.dat"), map);

    // A name in another letter case is the file it matches, as the editor matches names.
    PutFile(dir / "xyplan.dat", "old");
    const ProgramRun other = RunMap({"generate", "circle", "-o", "XYPLAN.DAT"}, dir.path);
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.err.find("XYPLAN.DAT: FILE ALREADY EXISTS! as xyplan.dat"), std::string::npos)
        << other.err;
    ASSERT_EQ(RunMap({"generate", "circle", "-o", "XYPLAN.DAT", "--force"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "xyplan.dat").size(), 3000u);
    EXPECT_EQ(DirectoryNames(dir.path), (std::set<std::string>{"map.dat", "map.txt", "xyplan.dat"}));
}

TEST_F(OutputsTest, NoOutputIsAnInputOfItsCommandOrAnotherOutput) {
    ASSERT_EQ(symlink("map.dat", (dir / "link.dat").c_str()), 0);
    ASSERT_EQ(link((dir / "map.txt").c_str(), (dir / "hard.txt").c_str()), 0);
    PutFile(dir / "pic.pgm", "P2 2 2 255 255 255 255 255\n");
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"$KM render map.dat -o map.dat --force", "-o map.dat is the file it reads (map.dat)"},
        {"$KM render map.dat -o MAP.DAT --force", "-o MAP.DAT is the file it reads"},
        {"$KM export map.dat -o link.dat --force", "-o link.dat is the file it reads"},
        {"$KM import map.txt -o hard.txt --force", "-o hard.txt is the file it reads"},
        {"$KM hide map.dat -o ./map.dat", "-o ./map.dat is the file it reads"},
        {"$KM generate picture --image pic.pgm --png pic.pgm --force", "--png pic.pgm is the file it reads"},
        {"$KM generate circle -o a.dat --text A.DAT", "-o a.dat and --text A.DAT are one file"},
        {"$KM generate circle -o a.dat --png ./a.dat", "-o a.dat and --png ./a.dat are one file"},
        {"$KM generate circle -o - --png -", "-o - and --png - both write to standard output"},
        {"$KM check map.dat --json --png -", "--json and --png - both write to standard output"},
        {"$KM export map.dat -o - >>map.dat", "standard output is map.dat, which the command reads"},
        {"$KM import - -o map.txt --force <map.txt", "-o map.txt is standard input"},
    };
    const std::set<std::string> names = DirectoryNames(dir.path);
    for (const auto& c : cases) {
        const ProgramRun run = Shell(c.line);
        EXPECT_EQ(run.status, 2) << c.line << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.line << ": " << run.err;
        EXPECT_EQ(DirectoryNames(dir.path), names) << c.line;
        EXPECT_EQ(FileBytes(dir / "map.dat"), map) << c.line;
        EXPECT_EQ(FileBytes(dir / "map.txt"), table) << c.line;
    }
    // hide without -o rewrites its input: that is what it is for.
    PutFile(dir / "parked.dat", RunMap({"generate", "circle", "--stars", "20", "-o", "-"}, dir.path).out);
    const ProgramRun hide = RunMap({"hide", "parked.dat"}, dir.path);
    EXPECT_EQ(hide.status, 0) << hide.err;
    EXPECT_EQ(RunMap({"check", "parked.dat"}, dir.path).status, 0);
}

TEST_F(OutputsTest, DashIsStandardInputAndStandardOutputForEveryFile) {
    // Each line with '-', and the same with files: the bytes on standard output are the file's.
    const struct {
        std::string dashes;
        std::string files;
        const char* written;
    } cases[] = {
        {"$KM generate circle --seed 4 -o -", "$KM generate circle --seed 4 -o f", "f"},
        {"$KM generate circle --seed 4 -o g --text -", "$KM generate circle --seed 4 -o g --text f --force",
         "f"},
        {"$KM generate circle --seed 4 -o g --png - --force",
         "$KM generate circle --seed 4 -o g --png f --force", "f"},
        {"$KM render - -o - --zoom 2 <map.dat", "$KM render map.dat -o f --zoom 2", "f"},
        {"$KM export - -o - <map.dat", "$KM export map.dat -o f", "f"},
        {"$KM import - -o - <map.txt", "$KM import map.txt -o f", "f"},
        {"$KM hide - <map.dat", "$KM hide - -o f <map.dat", "f"},
        {"$KM hide map.dat -o -", "$KM hide map.dat -o f", "f"},
        {"$KM check - --png - <map.dat", "$KM check - --png f <map.dat", "f"},
        {"$KM homeworlds - --png - --seed 2 --effort 1 <map.dat",
         "$KM homeworlds - --png f --seed 2 --effort 1 <map.dat", "f"},
    };
    for (const auto& c : cases) {
        const ProgramRun dashes = Shell(c.dashes);
        EXPECT_EQ(dashes.status, 0) << c.dashes << ": " << dashes.err;
        const ProgramRun files = Shell(c.files);
        EXPECT_EQ(files.status, 0) << c.files << ": " << files.err;
        EXPECT_FALSE(dashes.out.empty()) << c.dashes;
        EXPECT_EQ(dashes.out, FileBytes(dir / c.written)) << c.dashes;
        // What would have gone to standard output for a person goes to standard error (hide's summary
        // names the file it wrote).
        const std::string report = c.dashes.find("hide") != std::string::npos ? "" : files.out;
        EXPECT_NE(dashes.err.find(report), std::string::npos) << c.dashes << ": " << dashes.err;
        if (c.dashes.find("hide") != std::string::npos) {
            EXPECT_NE(dashes.err.find("standard output: 300 unused entries"), std::string::npos)
                << dashes.err;
        }
        unlink((dir / c.written).c_str());
    }
    // Standard input read as a stream from a pipe, and named for what it is.
    const ProgramRun piped = Shell("$KM generate circle --seed 2 --hide-unused -o - | $KM check -");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind("standard input: 3000 bytes, 500 records\n", 0), 0u) << piped.out;
    const ProgramRun text = Shell("cat map.txt | $KM import - -o -");
    EXPECT_EQ(text.out, map);
    EXPECT_NE(Shell("echo junk | $KM render - -o f").err.find("standard input: WRONG FORMAT! Use I!"),
              std::string::npos);
}

TEST_F(OutputsTest, APipeOrADeviceIsWrittenOnlyAsStandardOutput) {
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"out=$($KM export map.dat -o /dev/stdout 2>&1); echo \"$out\" >&2; exit 1",
         "/dev/stdout: a pipe, not a file: kosmiq-map writes files through their names, and standard output "
         "through '-o -'"},
        {"$KM render map.dat -o /dev/null", "/dev/null: a device, not a file"},
        {"$KM check map.dat --png /dev/null", "standard output through '--png -'"},
        {"$KM generate circle --text /dev/full -o new.dat", "/dev/full: a device, not a file"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Shell(c.line);
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.line << ": " << run.err;
    }
    EXPECT_FALSE(PathExists(dir / "new.dat"));
    // Reading through such a name is reading the stream.
    const ProgramRun check = Shell("cat map.dat | $KM check /dev/stdin");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out.rfind("/dev/stdin: 3000 bytes, 500 records\n", 0), 0u) << check.out;
    EXPECT_EQ(Shell("cat map.txt | $KM import /dev/stdin -o -").out, map);
}

TEST_F(OutputsTest, ATerminalTakesTextAndTheProgressLineButNoBinaryFile) {
    const ProgramRun binary = RunOnTerminal({"generate", "circle", "--seed", "1", "-o", "-"}, dir.path, 1);
    EXPECT_EQ(binary.status, 1);
    EXPECT_NE(binary.err.find("standard output is a terminal: a planet file is not written to it"),
              std::string::npos)
        << binary.err;
    EXPECT_EQ(binary.out, "");
    const ProgramRun picture = RunOnTerminal({"render", "map.dat", "-o", "-"}, dir.path, 1);
    EXPECT_EQ(picture.status, 1);
    EXPECT_NE(picture.err.find("a picture is not written to it"), std::string::npos) << picture.err;
    const ProgramRun text = RunOnTerminal({"export", "map.dat", "-o", "-"}, dir.path, 1);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.rfind("ID   X    Y\r\r\n", 0), 0u) << text.out.substr(0, 40); // CR LF, the CR added

    // A ball is hardly ever stable: the line is rewritten over the tries (the terminal adds a CR
    // before each LF), then cleared before the messages at the end. On a wide terminal it has every
    // part; on one of 80 columns what does not fit is left out, the fewest's seed and the time first.
    for (const int columns : {200, 0}) {
        const ProgramRun tries = RunOnTerminal({"generate", "ball", "--until-stable", "--tries", "300",
                                                "--seed", "5", "--jobs", "1", "-o", "b.dat"},
                                               dir.path, 2, columns);
        EXPECT_EQ(tries.status, 1);
        const size_t end = tries.err.find("kosmiq-map generate: no stable map in 300 tries");
        ASSERT_NE(end, std::string::npos) << tries.err;
        EXPECT_EQ(tries.err.substr(0, end).find('\n'), std::string::npos) << "one line for all the tries";
        EXPECT_EQ(tries.err[end - 1], '\r') << "the line is cleared";
        const std::vector<std::string> drawn = Drawn(tries.err.substr(0, end));
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0].rfind("try 1 of 300, seed 5, fewest in one screen so far ", 0), 0u) << drawn[0];
        for (const std::string& line : drawn) {
            if (line.find_first_not_of(' ') == std::string::npos) continue; // the old line blanked
            EXPECT_LE(line.size(), columns == 0 ? 79u : 199u) << line;
            if (columns == 0) {
                EXPECT_NE(line.find(" maps/s"), std::string::npos) << line;
                EXPECT_EQ(line.find(" to go"), std::string::npos) << line;
            } else {
                EXPECT_NE(line.find(" (seed "), std::string::npos) << line;
                EXPECT_NE(line.find(" maps/s, at most "), std::string::npos) << line;
            }
        }
    }
    // On a narrow terminal whole parts are left out, never one cut: "try 104437 of 20000" never stands
    // for 200000.
    for (const int columns : {7, 13, 24}) {
        const ProgramRun tries = RunOnTerminal({"generate", "ball", "--until-stable", "--tries", "300",
                                                "--seed", "5", "--jobs", "1", "-o", "b.dat"},
                                               dir.path, 2, columns);
        const std::vector<std::string> drawn = Drawn(tries.err.substr(0, tries.err.find("kosmiq-map")));
        ASSERT_FALSE(drawn.empty()) << columns;
        for (const std::string& line : drawn) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            EXPECT_LT(line.size(), static_cast<size_t>(columns)) << line;
            // Blanks after the text wipe out the end of a longer line drawn before it.
            const std::string text = line.substr(0, line.find_last_not_of(' ') + 1);
            const bool whole =
                text.rfind("try ", 0) == 0 &&
                text.find_first_not_of("0123456789", 4) ==
                    (text.find(" of ") == std::string::npos ? std::string::npos : text.find(" of "));
            EXPECT_TRUE(whole) << columns << ": \"" << line << "\"";
            if (text.find(" of ") != std::string::npos) {
                EXPECT_EQ(text.substr(text.find(" of ")), " of 300") << line;
            }
        }
    }
    // --verbose: a line for every try, --quiet: none, and nothing but the errors.
    const ProgramRun verbose = RunOnTerminal(
        {"generate", "ball", "--until-stable", "--tries", "3", "--seed", "5", "-o", "b.dat", "-v"}, dir.path,
        2);
    EXPECT_EQ(verbose.err.rfind("kosmiq-map generate: try 1 of 3: seed 5 unstable\r\n"
                                "kosmiq-map generate: try 2 of 3: seed 6 unstable\r\n",
                                0),
              0u)
        << verbose.err;
    const ProgramRun quiet = RunOnTerminal(
        {"generate", "ball", "--until-stable", "--tries", "30", "--seed", "5", "-o", "b.dat", "-q"}, dir.path,
        2);
    EXPECT_EQ(quiet.err.rfind("kosmiq-map generate: no stable map in 30 tries", 0), 0u) << quiet.err;
    EXPECT_FALSE(PathExists(dir / "b.dat"));
}

TEST_F(OutputsTest, GenerateNamesItsSeedOnStderrInEveryCase) {
    const ProgramRun drawn = RunMap({"generate", "circle", "-o", "a.dat"}, dir.path);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_EQ(drawn.err.rfind("seed ", 0), 0u) << drawn.err;
    const std::string seed = drawn.err.substr(5, drawn.err.size() - 6);
    EXPECT_EQ(drawn.err, "seed " + seed + "\n");
    const ProgramRun again = RunMap({"generate", "circle", "--seed", seed, "-o", "-"}, dir.path);
    EXPECT_EQ(again.out, FileBytes(dir / "a.dat")) << "the seed named makes the map again";
    EXPECT_EQ(again.err, "seed " + seed + "\n");
    const ProgramRun stable =
        RunMap({"generate", "spiral", "--seed", "1", "--until-stable", "-o", "-"}, dir.path);
    EXPECT_EQ(stable.out.size(), 3000u) << "nothing but the map on standard output";
    EXPECT_EQ(stable.err.rfind("seed ", 0), 0u) << stable.err;
    const ProgramRun quiet = RunMap({"generate", "circle", "--seed", "3", "-q", "-o", "q.dat"}, dir.path);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(RunMap({"generate", "circle", "--quiet", "--verbose"}, dir.path).status, 2);
}

} // namespace

TEST_F(OutputsTest, AFileThatComesAfterTheLookIsNotReplacedWithoutForce) {
    // The table goes to standard output as the last step before the files are renamed into place. Its
    // pipe holds less than the table, so the command waits there while the test puts a file where one
    // of the outputs is to go: after the command looked for it, before the rename.
    const std::vector<std::string> args{"generate", "circle", "--seed",  "1",      "-o",
                                        "new.dat",  "--png",  "new.png", "--text", "-"};
    const auto run = [&](const char* comes, bool force) {
        std::vector<std::string> line = args;
        if (force) line.push_back("--force");
        ProgramSetup setup;
        setup.dir = dir.path;
        setup.heldOutputBytes = 4096;
        RunningProgram program(KOSMIQ_MAP_BIN, line, setup);
        EXPECT_TRUE(program.WaitUntilWriting()) << program.Err();
        PutFile(dir / comes, "theirs");
        return program.Wait();
    };
    for (const char* comes : {"new.dat", "new.png"}) {
        SCOPED_TRACE(comes);
        const ProgramRun refused = run(comes, false);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(std::string(comes) +
                                   ": FILE ALREADY EXISTS! (not replaced; --force replaces it)"),
                  std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("no file of this run was written"), std::string::npos) << refused.err;
        EXPECT_EQ(FileBytes(dir / comes), "theirs");
        EXPECT_EQ(DirectoryNames(dir.path), (std::set<std::string>{"map.dat", "map.txt", comes}))
            << "the other output is not left behind, nor a temporary file";
        unlink((dir / comes).c_str());

        const ProgramRun forced = run(comes, true);
        EXPECT_EQ(forced.status, 0) << forced.err;
        EXPECT_NE(FileBytes(dir / comes), "theirs");
        EXPECT_EQ(DirectoryNames(dir.path),
                  (std::set<std::string>{"map.dat", "map.txt", "new.dat", "new.png"}));
        unlink((dir / "new.dat").c_str());
        unlink((dir / "new.png").c_str());
    }
}
