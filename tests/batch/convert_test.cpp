// kosmiq-map export and import: the editor's text table both ways, the same bytes as its keys 'e',
// 'i' and F3 write, and its messages on stderr.
#include "program.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each test gets a directory of its own holding game/map.dat, a generated map of 300 stars. The
// editor finds and writes the plain names typed to it under game/, while the command line is given
// full paths, so both can be run on the same input and their outputs compared.
class ConvertTest : public ::testing::Test {
  protected:
    // The game directory comes first because generate writes into it. A failed ASSERT here keeps
    // the test body from running on a map that is not there.
    void SetUp() override {
        mkdir((dir / "game").c_str(), 0755);
        ASSERT_EQ(RunMap({"generate", "wheel", "--stars", "300", "--seed", "3", "-o", dir / "game/map.dat"},
                         dir.path)
                      .status,
                  0);
    }
    TempDir dir;
};

TEST_F(ConvertTest, ExportWritesWhatTheEditorsKeyEWrites) {
    // A map as loaded, not normalised: the sums are off and one planet has a fixed mark.
    std::string bytes = FileBytes(dir / "game/map.dat");
    // A record is three little-endian 16-bit words, x, y and the mark. Clearing byte 1 as well
    // makes x exactly 7, whatever generate put there; byte 4 is the low byte of the mark.
    bytes[0] = 7, bytes[1] = 0, bytes[4] = 1;
    PutFile(dir / "game/map.dat", bytes);
    // F2 loads the map and 'e' writes the table. The changed bytes must be on disk before this, as
    // both programs read them from there.
    ASSERT_EQ(RunEditor("<F2>map.dat<enter>eout.txt<enter>q", dir.path).status, 0);
    const ProgramRun run = RunMap({"export", dir / "game/map.dat", "-o", dir / "map.txt"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const std::string table = FileBytes(dir / "map.txt");
    EXPECT_EQ(table, FileBytes(dir / "game/out.txt"));
    EXPECT_EQ(table.substr(0, 13), "ID   X    Y\r\n");
    // The header takes 13 bytes; then the ID fills three columns, a blank follows, and x is
    // right-aligned in four.
    EXPECT_EQ(table.substr(13, 8), "  1    7") << "entry 1 as the file holds it";
    EXPECT_EQ(table.substr(table.size() - 5), "  0\r\n");
}

TEST_F(ConvertTest, ImportWritesWhatTheEditorsKeysIAndF3Write) {
    // No header, blanks and tabs between the numbers, a coordinate off the field, then 0.
    PutFile(dir / "game/in.txt", "  1 1000 1200\r\n2\t2500  900 rest\r\n 3 -50 4100\r\n 0\r\n");
    ASSERT_EQ(RunEditor("iin.txt<enter><F3>out.dat<enter>q", dir.path).status, 0);
    const ProgramRun run = RunMap({"import", dir / "game/in.txt", "-o", dir / "map.dat"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    // Three rows still make a whole planet file: 500 records of 6 bytes.
    EXPECT_EQ(FileBytes(dir / "map.dat").size(), 3000u);
    EXPECT_EQ(FileBytes(dir / "map.dat"), FileBytes(dir / "game/out.dat"));
    // And back: the table of the imported map is the map.
    ASSERT_EQ(RunMap({"export", dir / "map.dat", "-o", dir / "again.txt"}, dir.path).status, 0);
    // The table has columns for ID, x and y alone, so a fixed mark could not make this trip; the
    // map used here came from a table itself.
    ASSERT_EQ(RunMap({"import", dir / "again.txt", "-o", dir / "again.dat"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "again.dat"), FileBytes(dir / "map.dat"));
}

TEST_F(ConvertTest, TheEditorsMessagesOnStderrAndNothingWritten) {
    PutFile(dir / "bad.txt", "ID   X    Y\r\n  1 1000 1000\r\n  2 abc 1000\r\n  0\r\n");
    PutFile(dir / "table.txt", "ID   X    Y\r\n  1 1000 1000\r\n  0\r\n");
    PutFile(dir / "swapped.txt", "ID   X    Y\r\n  1 1000 1000\r\n  3 1100 1000\r\n  2 1200 1000\r\n");
    mkdir((dir / "folder").c_str(), 0755);
    // Status 1 is for files that cannot be read, understood or written, 2 for a command line that
    // is wrong in itself. Writing over the input is of the second kind, and --force does not
    // permit it.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"import", dir / "none.txt", "-o", dir / "out.dat"}, 1, "none.txt: FILE NOT FOUND"},
        {{"import", dir / "game/map.dat", "-o", dir / "out.dat"}, 1, "WRONG FORMAT! Use F2!"},
        {{"import", dir / "bad.txt", "-o", dir / "out.dat"},
         1,
         "BAD TEXT TABLE! line 3: 'abc' is not a number"},
        {{"import", dir / "swapped.txt", "-o", dir / "out.dat"},
         1,
         "BAD TEXT TABLE! line 3: ID 3 where 2 was expected"},
        {{"import", dir / "table.txt", "-o", dir / "none/out.dat"}, 1, "NOT SAVED: "},
        {{"import", dir / "table.txt"}, 2, "-o FILE names the file to write"},
        {{"import", dir / "table.txt", "-o", dir / "game/map.dat"}, 1, "map.dat: FILE ALREADY EXISTS!"},
        {{"import", dir / "table.txt", "-o", dir / "table.txt", "--force"}, 2, "is the file it reads"},
        {{"export", dir / "none.dat", "-o", dir / "out.txt"}, 1, "none.dat: FILE NOT FOUND"},
        {{"export", dir / "table.txt", "-o", dir / "out.txt"}, 1, "WRONG FORMAT! Use I!"},
        {{"export", dir / "game/map.dat", "-o", dir / "folder"}, 1, "THIS IS A DIRECTORY! (file not saved)"},
        {{"export", dir / "game/map.dat", "-o", dir / "table.txt"}, 1, "FILE ALREADY EXISTS!"},
        {{"export", "-o", dir / "out.txt"}, 2, "the map FILE is missing"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, c.status) << c.message;
        // Only a part of the message is sought, since the full text may hold the temporary path.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(PathExists(dir / "out.dat"));
    EXPECT_FALSE(PathExists(dir / "out.txt"));
    // Two refused cases name table.txt as their output, so its old bytes show that neither touched
    // it. This has to come before the forced export replaces them.
    EXPECT_EQ(FileBytes(dir / "table.txt"), "ID   X    Y\r\n  1 1000 1000\r\n  0\r\n");
    // --force is the editor's 'y' to "replace? [y/n]".
    const ProgramRun forced =
        RunMap({"export", dir / "game/map.dat", "-o", dir / "table.txt", "--force"}, dir.path);
    EXPECT_EQ(forced.status, 0) << forced.err;
    // Header, 500 rows of 15 bytes and the closing 0 row make 7518 bytes: unused entries get rows
    // too, and nothing of the old 33 bytes is left over.
    EXPECT_EQ(FileBytes(dir / "table.txt").size(), 13u + 500u * 15u + 5u);
}

} // namespace
