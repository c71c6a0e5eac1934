// Each file command run through the built editor in the headless display with a key script, in a
// temporary game directory; the files it writes are compared byte for byte.
#include "files/text_table.h"
#include "fixture.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "screenshot.h"

namespace {

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        game = dir + "/game";
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        FillSampleTable();
        PutFile(game + "/xyplan.dat", TableBytes());
        // what the editor holds after its start: the file, normalised (which clears the marks)
        NormaliseChecksum();
        startMap = TableBytes();
    }
    void TearDown() override { RemoveTree(dir); }

    // Runs the editor on the game directory with the keys; the exit status.
    int Run(const std::string& keys) {
        PutFile(dir + "/keys.txt", keys);
        ProgramSetup setup;
        setup.dir = dir;
        setup.inputFile = "/dev/null";
        last = RunProgram(KOSMIQ_BIN, {"--video=headless", "--keys=keys.txt", "game"}, setup);
        return last.status;
    }
    std::string Game(const char* name) const { return game + "/" + name; }
    std::string Output() const { return last.out + last.err; }

    std::string dir, game, startMap;
    ProgramRun last; // of the latest Run
};

TEST_F(EndToEnd, SaveLoadAndExportWriteTheMapAsItStands) {
    ASSERT_EQ(Run("<f3>copy.dat<enter><f2>COPY.DAT<enter><f3>again.dat<enter>emap.txt<enter>q"), 0)
        << Output();
    EXPECT_EQ(Bytes(Game("copy.dat")), startMap);
    EXPECT_EQ(Bytes(Game("again.dat")), startMap);
    TableFromBytes(startMap);
    EXPECT_EQ(Bytes(Game("map.txt")), ExpectedTextTable());
    FillSampleTable();
    EXPECT_EQ(Bytes(Game("xyplan.dat")), TableBytes()) << "'q' saves nothing";
}

TEST_F(EndToEnd, ExitNormalisesAndSavesXyplan) {
    ASSERT_EQ(Run("x"), 0) << Output();
    TableFromBytes(startMap);
    NormaliseChecksum();
    EXPECT_EQ(Bytes(Game("xyplan.dat")), TableBytes());
}

TEST_F(EndToEnd, ImportReplacesTheMap) {
    PutFile(Game("few.txt"), "ID   X    Y\r\n  1 1234 2345\r\n  2  100  200\r\n  3 3000 3100\r\n  0\r\n");
    ASSERT_EQ(Run("ifew.txt<enter><f3>out.dat<enter>q"), 0) << Output();
    // the same import done here on the same start map
    TableFromBytes(startMap);
    ASSERT_EQ(chdir(game.c_str()), 0);
    const FileResult imported = ImportTextTable("few.txt");
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_EQ(imported.status, FileStatus::Ok);
    ASSERT_EQ(CurrentMap().StarCount, 3);
    EXPECT_EQ(Bytes(Game("out.dat")), TableBytes());
}

TEST_F(EndToEnd, FailedLoadAndImportLeaveTheMap) {
    PutFile(Game("table.txt"), "ID   X    Y\r\n  1 1234 2345\r\n  0\r\n");
    PutFile(Game("binary.dat"), std::string(3000, '\0'));
    PutFile(Game("bad.txt"), "ID   X    Y\r\n  1 1234 2345\r\n  2 12x4 2345\r\n  0\r\n");
    ASSERT_EQ(Run("<f2>table.txt<enter>k<f2>none.dat<enter><f1>ibinary.dat<enter>kinone.txt<enter>k"
                  "ibad.txt<enter><up><f3>after.dat<enter>q"),
              0)
        << Output();
    EXPECT_EQ(Bytes(Game("after.dat")), startMap);
}

TEST_F(EndToEnd, ExportAsksAndRefuses) {
    PutFile(Game("old.txt"), "keep me");
    PutFile(Game("new.txt"), "replace me");
    ASSERT_EQ(mkdir(Game("maps").c_str(), 0755), 0);
    ASSERT_EQ(Run("eold.txt<enter>Yxneold.txt<enter>nenew.txt<enter>yemaps<enter>ke<enter>kq"), 0)
        << Output();
    EXPECT_EQ(Bytes(Game("old.txt")), "keep me");
    TableFromBytes(startMap);
    EXPECT_EQ(Bytes(Game("new.txt")), ExpectedTextTable());
    EXPECT_FALSE(PathExists(Game("maps/maps")));
}

TEST_F(EndToEnd, SaveAsAsksBeforeReplacingAFileThatIsNotTheMaps) {
    PutFile(Game("other.dat"), "keep me");
    PutFile(Game("theirs.dat"), "replace me");
    const std::string shot = dir + "/ask.png";
    // 'n' keeps other.dat; 'y' replaces theirs.dat; xyplan.dat, the map's own file, and theirs.dat,
    // now the file last saved to, are written without a question.
    ASSERT_EQ(Run("<f3>other.dat<enter><shot:" + shot +
                  ">Yxn<f3>theirs.dat<enter>yv<f3>THEIRS.DAT<enter>"
                  "<f3>xyplan.dat<enter>q"),
              0)
        << Output();
    ExpectMessage(shot, "vga", "FILE ALREADY EXISTS!", " replace? [y/n]");
    EXPECT_EQ(Bytes(Game("other.dat")), "keep me");
    EXPECT_EQ(Bytes(Game("theirs.dat")), startMap);
    EXPECT_EQ(Bytes(Game("xyplan.dat")), startMap);
}

TEST_F(EndToEnd, FailedSavesLetTheEditorGoOn) {
    ASSERT_EQ(mkdir(Game("maps").c_str(), 0755), 0);
    // F3 into a directory and with no name, each message taken away with one key; then a good save
    ASSERT_EQ(Run("<f3>maps<enter>k<f3><enter><f10><f3>good.dat<enter>q"), 0) << Output();
    EXPECT_EQ(Bytes(Game("good.dat")), startMap);
}

TEST_F(EndToEnd, FailedExitSaveKeepsTheEditorRunning) {
    ASSERT_EQ(std::remove(Game("xyplan.dat").c_str()), 0);
    ASSERT_EQ(mkdir(Game("xyplan.dat").c_str(), 0755), 0);
    // 'x' cannot write xyplan.dat (a directory of that name); after the message 'q' still works
    ASSERT_EQ(Run("xk<f3>saved.dat<enter>q"), 0) << Output();
    struct stat st;
    ASSERT_EQ(stat(Game("xyplan.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(Bytes(Game("saved.dat")).size(), 3000u);
}

} // namespace
