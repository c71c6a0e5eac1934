// What kosmiq-map (and the editor's --keys) take as an input: a FIFO or a device is read as a stream
// and never waited for when nothing writes to it, a socket is refused, outputs stay plain files; a
// path too long for the system is refused, never cut; a text table that is junk is refused with its
// line and reason and the target stays; seed ranges that would wrap are refused.
#include "program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <vector>

using namespace std::string_literals;

namespace {

class InputsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(RunMap({"generate", "circle", "--seed", "1", "-o", dir / "map.dat"}, dir.path).status, 0);
        ASSERT_EQ(RunMap({"export", dir / "map.dat", "-o", dir / "map.txt"}, dir.path).status, 0);
        map = FileBytes(dir / "map.dat");
        table = FileBytes(dir / "map.txt");
    }
    // A FIFO of that name in the test directory.
    std::string Fifo(const std::string& name) {
        const std::string path = dir / name;
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
        return path;
    }
    // A socket that listens at that name in the test directory; closed at the end of the test.
    std::string Socket(const std::string& name) {
        const std::string path = dir / name;
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        listen(socketFd, 1);
        return path;
    }
    void TearDown() override {
        if (socketFd >= 0) close(socketFd);
    }
    TempDir dir;
    std::string map, table;
    int socketFd = -1;
};

// Writes bytes into the FIFO from a process of its own, as soon as a reader opens it; a writer whose
// reader refused it is killed at the end of the scope.
std::unique_ptr<RunningProgram> FeedFifo(const std::string& fifo, const std::string& bytes) {
    ProgramSetup setup;
    setup.input = bytes;
    return std::make_unique<RunningProgram>("/bin/sh",
                                            std::vector<std::string>{"-c", "exec cat > \"$0\"", fifo}, setup);
}

TEST_F(InputsTest, FifoWithNothingWritingIsRefusedAtOnceForEveryInput) {
    const std::string fifo = Fifo("pipe");
    PutFile(dir / "out.dat", "old");
    const std::vector<std::vector<std::string>> commands = {
        {"check", fifo},
        {"hide", fifo, "-o", dir / "out.dat", "--force"},
        {"render", fifo, "-o", dir / "out.dat", "--force"},
        {"export", fifo, "-o", dir / "out.dat", "--force"},
        {"import", fifo, "-o", dir / "out.dat", "--force"},
        {"generate", "picture", "--image", fifo, "-o", dir / "out.dat", "--force"},
    };
    for (const auto& args : commands) {
        // A reader that waited for a writer would pass the deadline, which ends the run with status -2.
        const ProgramRun run = RunProgram(KOSMIQ_MAP_BIN, args, dir.path, "", 10);
        EXPECT_EQ(run.status, 1) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("pipe: "), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("nothing writes to it"), std::string::npos) << args[0] << ": " << run.err;
    }
    EXPECT_EQ(FileBytes(dir / "out.dat"), "old");

    // The editor's key script likewise: refused before the editor starts.
    const ProgramRun run =
        RunProgram(KOSMIQ_BIN, {"--video=headless", "--keys=" + fifo, dir / "game"}, dir.path, "", 10);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("pipe: nothing writes to it"), std::string::npos) << run.err;
    EXPECT_FALSE(PathExists(dir / "game"));
}

TEST_F(InputsTest, FifoWithAWriterIsReadAsAStream) {
    const std::string fifo = Fifo("pipe");
    const struct {
        std::vector<std::string> args;
        std::string fed;
        const char* output; // the file the command writes, compared with what it writes from map.dat
    } cases[] = {
        {{"hide", fifo, "-o", dir / "hidden.dat"}, map, "hidden.dat"},
        {{"render", fifo, "-o", dir / "picture.png"}, map, "picture.png"},
        {{"export", fifo, "-o", dir / "table.txt"}, map, "table.txt"},
        {{"import", fifo, "-o", dir / "imported.dat"}, table, "imported.dat"},
    };
    for (const auto& c : cases) {
        const auto writer = FeedFifo(fifo, c.fed);
        const ProgramRun run = RunProgram(KOSMIQ_MAP_BIN, c.args, dir.path, "", 10);
        ASSERT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
        // The same command on the plain file writes the same bytes.
        std::vector<std::string> plain = c.args;
        plain[1] = dir / (c.args[0] == "import" ? "map.txt" : "map.dat");
        plain[3] = dir / (std::string("plain-") + c.output);
        ASSERT_EQ(RunMap(plain, dir.path).status, 0) << c.args[0];
        EXPECT_EQ(FileBytes(dir / c.output), FileBytes(plain[3])) << c.args[0];
    }
    // check reads the stream to its end to know its length, as it knows a plain file's.
    const auto writer = FeedFifo(fifo, map + "tail");
    const ProgramRun run = RunProgram(KOSMIQ_MAP_BIN, {"check", fifo}, dir.path, "", 10);
    EXPECT_EQ(run.status, 1) << "no planet file of 3000 bytes";
    EXPECT_NE(run.out.find("pipe: 3004 bytes, 500 records"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("a file of 3,004 bytes, not 3000"), std::string::npos) << run.err;

    // A key script from a FIFO: 'x' saves the placeholder map.
    const auto keys = FeedFifo(fifo, "x");
    const ProgramRun editor =
        RunProgram(KOSMIQ_BIN, {"--video=headless", "--keys=" + fifo, dir / "game"}, dir.path, "\n", 10);
    EXPECT_EQ(editor.status, 0) << editor.err;
    EXPECT_EQ(FileBytes(dir / "game/xyplan.dat").size(), 3000u);
}

TEST_F(InputsTest, DevicesAreStreamsSocketsAreRefusedAndOutputsStayPlainFiles) {
    const std::string sock = Socket("sock");
    const std::string fifo = Fifo("pipe");
    PutFile(dir / "out.dat", "old");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"check", "/dev/null"}, "/dev/null: not a planet file (0 bytes; a planet file has 3000)"},
        {{"import", "/dev/null", "-o", dir / "out.dat", "--force"}, "line 1: no planet line in the table"},
        {{"export", "/dev/zero", "-o", dir / "out.dat", "--force"},
         "/dev/zero: not a planet file (more than 1,048,576 bytes; a planet file has 3000)"},
        {{"check", sock}, "sock: CANNOT READ FILE! a socket, not a file to read"},
        {{"import", sock, "-o", dir / "out.dat", "--force"},
         "sock: CANNOT READ FILE! a socket, not a file to read"},
        {{"render", sock, "-o", dir / "out.dat", "--force"},
         "sock: CANNOT READ FILE! a socket, not a file to read"},
        {{"generate", "picture", "--image", sock, "-o", dir / "out.dat", "--force"},
         "sock: cannot read the picture: a socket, not a file to read"},
        // outputs: a FIFO, a device or a socket is never opened, let alone replaced; '-o -' is for them
        {{"generate", "circle", "--seed", "1", "-o", fifo}, fifo + ": a pipe, not a file"},
        {{"hide", dir / "map.dat", "-o", sock, "--force"}, "sock: a socket, not a file"},
        {{"export", dir / "map.dat", "-o", fifo, "--force"}, fifo + ": a pipe, not a file"},
        {{"export", dir / "map.dat", "-o", "/dev/null"},
         "/dev/null: a device, not a file: kosmiq-map writes files "
         "through their names, and standard output through '-o -'"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(KOSMIQ_MAP_BIN, c.args, dir.path, "", 10);
        EXPECT_EQ(run.status, 1) << c.args[0] << " " << c.args[1] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(FileBytes(dir / "out.dat"), "old");
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(sock.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

TEST_F(InputsTest, PathsLongerThanTheSystemAllowsAreRefusedNeverCut) {
    // The first 4095 bytes name map.dat: a path cut there would read or write the wrong file.
    std::string cut;
    while (cut.size() + std::string("map.dat").size() < 4095)
        cut += "./";
    cut += "map.dat";
    ASSERT_EQ(cut.size(), 4095u);
    const std::string longPath = cut + ".other";
    PutFile(dir / "out.dat", "old");
    const std::vector<std::vector<std::string>> commands = {
        {"check", longPath},
        {"hide", longPath, "-o", dir / "out.dat"},
        {"hide", dir / "map.dat", "-o", longPath},
        {"render", longPath, "-o", dir / "out.dat"},
        {"export", longPath, "-o", dir / "out.dat", "--force"},
        {"import", longPath, "-o", dir / "out.dat"},
        {"import", dir / "map.txt", "-o", longPath},
        {"generate", "circle", "-o", longPath},
        {"generate", "circle", "-o", dir / "out.dat", "--text", longPath},
    };
    for (const auto& args : commands) {
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, 1) << args[0] << ": " << run.err.substr(0, 200);
        EXPECT_NE(run.err.find("File name too long"), std::string::npos) << args[0];
        EXPECT_EQ(run.out.find("map.dat"), std::string::npos) << args[0] << ": the cut name was read";
    }
    EXPECT_EQ(FileBytes(dir / "map.dat"), map);
    EXPECT_EQ(FileBytes(dir / "out.dat"), "old");
}

TEST_F(InputsTest, JunkTextTablesAreRefusedWithLineAndReasonAndTheTargetStays) {
    PutFile(dir / "out.dat", map);
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "line 1: no planet line in the table"},
        {"header only", "ID   X    Y\r\n", "line 2: no planet line in the table"},
        {"a PNG picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"s,
         "line 2: Ctrl-Z before the end of the file"},
        {"a last line without y", "ID X Y\r\n1 10 20\r\n2 2100", "line 3: Y is missing"},
        {"a NUL in a number",
         "ID X Y\r\n1 1\0"
         "00 20\r\n"s,
         "line 2: control byte 0x00"},
        {"y on the next line", "ID X Y\n1 10\n20\n", "line 2: Y is missing"},
    };
    for (const auto& c : cases) {
        PutFile(dir / "junk.txt", c.text);
        const ProgramRun run =
            RunMap({"import", dir / "junk.txt", "-o", dir / "out.dat", "--force"}, dir.path);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.find(std::string("BAD TEXT TABLE! ") + c.message), std::string::npos)
            << c.what << ": " << run.err;
    }
    EXPECT_EQ(FileBytes(dir / "out.dat"), map);

    // CR alone ends a line as LF and CR LF do: every planet of the table is read.
    std::string crOnly = table;
    for (size_t at; (at = crOnly.find("\r\n")) != std::string::npos;)
        crOnly.erase(at + 1, 1);
    PutFile(dir / "cr.txt", crOnly);
    ASSERT_EQ(RunMap({"import", dir / "cr.txt", "-o", dir / "cr.dat"}, dir.path).status, 0);
    ASSERT_EQ(RunMap({"import", dir / "map.txt", "-o", dir / "crlf.dat"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "cr.dat"), FileBytes(dir / "crlf.dat"));
}

TEST_F(InputsTest, SeedRangesThatWouldWrapAreRefused) {
    const std::string last = "18446744073709551615";
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--seed", "18446744073709551600"}, 2}, // 100 tries by default: past the last seed
        {{"--seed", last, "--tries", "2"}, 2},
        {{"--seed", "18446744073709551600", "--tries", "16"}, -3}, // the last try is the last seed
        {{"--seed", last, "--tries", "1"}, -3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"generate", "ball", "--until-stable", "-o", dir / "new.dat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunMap(args, dir.path);
        if (c.status == 2) {
            EXPECT_EQ(run.status, 2) << run.err;
            EXPECT_NE(run.err.find("the largest seed"), std::string::npos) << run.err;
        } else {
            // A ball is never stable: every seed is tried, none wraps round to 0.
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find(" " + last + ")"), std::string::npos) << run.err; // "to L)" or "seed L)"
            EXPECT_EQ(run.err.find("seed 0 "), std::string::npos) << run.err;
        }
        EXPECT_FALSE(PathExists(dir / "new.dat"));
    }
}

} // namespace
