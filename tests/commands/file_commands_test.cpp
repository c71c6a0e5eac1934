// The file commands with their name entry, questions and messages, against files in a temporary
// directory: what they show, which key they wait for, and what stays unchanged.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>

#include "files/text_table.h"
#include "fixture.h"
#include "planets/map_context.h"
#include "platform/keyboard.h"
#include "shell/file_commands.h"
#include "shell/recovery.h"

namespace {

// Each script ends in '7', which no command should take: the test's own ReadKey must return it, so
// a command that waits for a key too many or too few fails the check.
class FileCommands : public InTempDir {
  protected:
    void SetUp() override {
        // The base must run first, since it opens the screen and sets H, from which the message
        // positions below are worked out.
        InTempDir::SetUp();
        FillSampleTable();
        before = TableBytes();
    }
    // The positions scale with the screen height. At H = 479 the column is x = 449 and the lines
    // are y = 404 and 419, 15 rows apart, so the 8-row bands do not overlap.
    int MessageX() const { return (H * 15) / 16; }
    int LineA() const { return (H * 27) / 32; }
    int LineB() const { return (H * 28) / 32; }

    // The message line must be exactly this text in light red (nothing at all for ""), compared
    // pixel for pixel with the text drawn afresh in its place.
    void ExpectLine(int y, const char* text) {
        // The band is read before anything is drawn, because the expected text goes over the same
        // pixels.
        const std::vector<int> shown = Band(y);
        SetFillStyle(SolidFill, 0);
        Bar(MessageX(), y, GetMaxX(), y + 7);
        // This leaves 12 as the current colour, so a check of GetColor has to come before the
        // first ExpectLine after a command.
        SetColor(12);
        OutTextXY(MessageX(), y, text);
        EXPECT_TRUE(shown == Band(y)) << "expected \"" << text << "\" at y = " << y;
    }
    std::vector<int> Band(int y) const {
        std::vector<int> p;
        for (int yy = y; yy < y + 8; yy++)
            for (int x = MessageX(); x <= GetMaxX(); x++)
                p.push_back(GetPixel(x, yy));
        return p;
    }
    std::string before;
};

// A failed load keeps the table but counts its planets anew: the false count of 77 comes back as
// 500, since the sample table has every planet on the field.
TEST_F(FileCommands, LoadShowsWhyNothingWasLoaded) {
    PutFile("table.txt", "ID   X    Y\r\n  1 1234 2345\r\n  0\r\n");
    // One byte short of a planet file, which is 500 planets of three 2-byte words, 3000 bytes.
    PutFile("short.dat", std::string(2999, '\x01'));
    mkdir("folder.dat", 0755);
    struct Case {
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"nothere.dat<enter><f1>7", "FILE NOT FOUND"},     {"<enter><f1>7", "FILE NOT FOUND"},
        {"folder.dat<enter><f1>7", "FILE NOT FOUND"},      {"table.txt<enter><f1>7", "WRONG FORMAT! Use I!"},
        {"SHORT.DAT<enter><f1>7", "WRONG FORMAT! Use I!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Without this the message of the case before would still be on the screen and could
        // satisfy the check.
        ClearDevice();
        CurrentMap().StarCount = 77;
        Keys(c.keys);
        RunLoadCommand();
        EXPECT_EQ(ReadKey(), '7') << "the message waits for one whole key";
        EXPECT_EQ(GetColor(), 7);
        EXPECT_EQ(CurrentMap().StarCount, 500);
        EXPECT_EQ(TableBytes(), before);
        ExpectLine(LineA(), c.message);
        ExpectLine(LineB(), "");
    }
}

TEST_F(FileCommands, LoadFillsTheTableAndCountsTheAbsent) {
    // From planet 12 on, even ones get x = 0 and odd ones x = 4000. Both count as absent, which
    // leaves planets 1 to 11 and the expected count of 11.
    for (int k = 12; k <= PlanetCount; k++)
        CurrentMap().PlanetTable[k].x = k % 2 == 0 ? 0 : 4000;
    // A third word other than 0 or 1 shows that the load takes it over as it stands in the file.
    CurrentMap().PlanetTable[3].fixed = 9;
    const std::string file = TableBytes();
    PutFile("Maps.Dat", file);
    // The table must differ from the file again, or the comparison after the load would hold even
    // if nothing had been read.
    FillSampleTable();
    Keys("maps.dat<enter>7");
    RunLoadCommand();
    EXPECT_EQ(ReadKey(), '7') << "a load that works waits for no key";
    EXPECT_EQ(CurrentMap().StarCount, 11);
    EXPECT_EQ(TableBytes(), file);
    ExpectLine(LineA(), "");
}

// Unlike a failed load, a failed import leaves the star count alone too: 321 disagrees with the
// table on purpose and must still be there afterwards.
TEST_F(FileCommands, ImportShowsWhyNothingWasImported) {
    PutFile("planets.dat", std::string(3000, '\0'));
    PutFile("bad.txt", "ID   X    Y\r\n  1 1234 2345\r\n  2 12x4 2345\r\n  0\r\n");
    PutFile("swapped.txt", "ID   X    Y\r\n  1 1234 2345\r\n  3  100  200\r\n  2 3000 3100\r\n  0\r\n");
    struct Case {
        const char* keys;
        const char* lineA;
        const char* lineB; // nullptr: some reason in red
    };
    const Case cases[] = {
        {"planets.dat<enter><up>7", "WRONG FORMAT! Use F2!", ""},
        {"missing.txt<enter><up>7", "FILE NOT FOUND", ""},
        {"<enter><up>7", "FILE NOT FOUND", ""},
        {"bad.txt<enter><up>7", "BAD TEXT TABLE!", "line 3: not a number"},
        {"swapped.txt<enter><up>7", "BAD TEXT TABLE!", "line 3: wants ID 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ClearDevice();
        CurrentMap().StarCount = 321;
        Keys(c.keys);
        TableGuard guard;
        RunImportCommand(guard);
        EXPECT_EQ(guard.change, nullptr) << "released once the import has ended";
        EXPECT_EQ(ReadKey(), '7');
        EXPECT_EQ(GetColor(), 7);
        EXPECT_EQ(CurrentMap().StarCount, 321);
        EXPECT_EQ(TableBytes(), before);
        ExpectLine(LineA(), c.lineA);
        ExpectLine(LineB(), c.lineB);
    }
}

TEST_F(FileCommands, ImportTakesEachLineForThePlanetItsIdNames) {
    // No header: the first line is a planet line, and planet 1.
    PutFile("few.txt", "  1 1234 2345\r\n  2  100  200\r\n  3 3000 3100\r\n  0\r\n");
    Keys("few.txt<enter>7");
    TableGuard guard;
    RunImportCommand(guard);
    EXPECT_EQ(guard.change, nullptr);
    EXPECT_EQ(ReadKey(), '7');
    EXPECT_EQ(CurrentMap().StarCount, 3);
    ExpectLine(LineA(), "");
    // the table is what the import itself makes of the file from the same start
    const std::string imported = TableBytes();
    // The command has changed the table by now, so the start state is put back before the import
    // is repeated directly. The result of the command was saved above for the comparison.
    TableFromBytes(before);
    ASSERT_EQ(ImportTextTable("few.txt").status, FileStatus::Ok);
    EXPECT_EQ(imported, TableBytes());
    EXPECT_NE(imported, before);
    // Each planet its line's, shifted alike by the sums (a unit more for the lowest).
    const Planet* t = CurrentMap().PlanetTable;
    // Differences cancel the common shift: 1234 - 100 = 1134 must hold to within one unit,
    // whatever the shift was.
    EXPECT_NEAR(t[1].x - t[2].x, 1234 - 100, 1);
    EXPECT_NEAR(t[3].y - t[2].y, 3100 - 200, 1);
}

TEST_F(FileCommands, ImportReadsATableOfExactlyAPlanetFilesSize) {
    // 3000 bytes of text are a text table, which the import reads: the kosmiq-map commands call it one.
    std::string table = "ID   X    Y\r\n";
    for (int k = 1; table.size() < 2960; ++k)
        table += std::to_string(k) + " " + std::to_string(1000 + k) + " " + std::to_string(2000 + k) + "\r\n";
    // The rest is filled with Ctrl-Z, the old end-of-text mark. It stands in for the closing "0"
    // line, which this table lacks.
    table.resize(3000, '\x1a');
    PutFile("exact.txt", table);
    Keys("exact.txt<enter>7");
    TableGuard guard;
    RunImportCommand(guard);
    EXPECT_EQ(ReadKey(), '7');
    ExpectLine(LineA(), "");
    EXPECT_GT(CurrentMap().StarCount, 100);
}

TEST_F(FileCommands, ExportAsksBeforeReplacing) {
    PutFile("old.txt", "keep me");
    // 'Y', 'x', an extended key and Enter are no answer; 'n' keeps the file
    Keys("old.txt<enter>Yx<f1><enter>n7");
    RunExportCommand();
    EXPECT_EQ(ReadKey(), '7');
    EXPECT_EQ(Bytes("old.txt"), "keep me");
    EXPECT_EQ(GetColor(), 7);
    ExpectLine(LineA(), "FILE ALREADY EXISTS!");
    ExpectLine(LineB(), " replace? [y/n]");

    // The name in capitals must find old.txt, and 'y' replaces that very file. No further key is
    // taken after the answer.
    Keys("OLD.TXT<enter>y7");
    RunExportCommand();
    EXPECT_EQ(ReadKey(), '7');
    EXPECT_EQ(Bytes("old.txt"), ExpectedTextTable());
}

TEST_F(FileCommands, ExportWritesTheTable) {
    Keys("map.txt<enter>7");
    RunExportCommand();
    EXPECT_EQ(ReadKey(), '7');
    EXPECT_EQ(Bytes("map.txt"), ExpectedTextTable());
    // The export only reads the table: the fixed marks, which the text has no column for, are
    // still set.
    EXPECT_EQ(TableBytes(), before);
    ExpectLine(LineA(), "");
}

TEST_F(FileCommands, ExportRefusesADirectoryAndAnEmptyName) {
    ASSERT_EQ(mkdir("maps", 0755), 0);
    struct Case {
        const char* keys;
        const char* lineA;
    };
    const Case cases[] = {
        {"maps<enter><f2>7", "THIS IS A DIRECTORY!"},
        {"<enter><f2>7", "NO FILE NAME!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ClearDevice();
        Keys(c.keys);
        RunExportCommand();
        EXPECT_EQ(ReadKey(), '7');
        ExpectLine(LineA(), c.lineA);
        ExpectLine(LineB(), " (file not saved)");
    }
    struct stat st;
    ASSERT_EQ(stat("maps", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A directory name must not be taken as a place to put a file of the same name into.
    EXPECT_FALSE(PathExists("maps/maps"));
}

TEST_F(FileCommands, SaveWritesThePlanetFileWithoutMarks) {
    Keys("copy.dat<enter>7");
    RunSaveCommand();
    EXPECT_EQ(ReadKey(), '7');
    // The sample table marks every seventh planet. The marks are cleared only after the save, so
    // that the file can match only if the save itself left them out.
    ClearFixedMarks();
    EXPECT_EQ(Bytes("copy.dat"), TableBytes());
    ExpectLine(LineA(), "");
}

TEST_F(FileCommands, SaveThatCannotBeDoneSaysSoAndGoesOn) {
    ASSERT_EQ(mkdir("maps", 0755), 0);
    Keys("maps<enter><f2>7");
    RunSaveCommand();
    EXPECT_EQ(ReadKey(), '7');
    ExpectLine(LineA(), "NOT SAVED: maps");
    ExpectLine(LineB(), " is a directory");

    // The first message is wiped so that the second command has to draw both of its lines itself.
    ClearDevice();
    Keys("<enter><f2>7");
    RunSaveCommand();
    EXPECT_EQ(ReadKey(), '7');
    ExpectLine(LineA(), "NO FILE NAME!");
    ExpectLine(LineB(), " (file not saved)");
}

TEST_F(FileCommands, SaveOverTheFileSizeLimitNamesTheFileAndTheLimit) {
    // (a screen shot could not be written under the limit, so this one is looked at here)
    PutFile("xyplan.dat", "old contents");
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, which the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered, to less than the 3000 bytes of a planet file. The hard limit
    // stays, so the old value can be set again without privileges.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Keys("xyplan.dat<enter>y<f2>7"); // not the map's file: asked about, and replaced
    RunSaveCommand();
    // Limit and handler are put back before the checks, so that they do not affect what the test
    // program writes afterwards.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadKey(), '7');
    ExpectLine(LineA(), "NOT SAVED: xyplan.dat");
    ExpectLine(LineB(), " over file size limit");
    EXPECT_EQ(Bytes("xyplan.dat"), "old contents");
}

// The result tells the caller whether the map was written. A failure also shows its message and
// takes one key, while a success takes none.
TEST_F(FileCommands, ExitSaveWritesXyplanOrReportsWhyNot) {
    // A directory of that name stops the save whoever runs the test, whereas root would pass over
    // missing write permission.
    ASSERT_EQ(mkdir("xyplan.dat", 0755), 0);
    Keys("<f2>7");
    EXPECT_FALSE(RunExitSave());
    EXPECT_EQ(ReadKey(), '7');
    ExpectLine(LineA(), "NOT SAVED: xyplan.dat");
    ExpectLine(LineB(), " is a directory");

    ASSERT_EQ(rmdir("xyplan.dat"), 0);
    Keys("7");
    EXPECT_TRUE(RunExitSave());
    EXPECT_EQ(ReadKey(), '7');
    ClearFixedMarks();
    EXPECT_EQ(Bytes("xyplan.dat"), TableBytes());
}

} // namespace
