// The text table: the exported lines, the import's token rules, and imports that fail cleanly.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/file_message.h"
#include "files/text_table.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "temp_dir.h"

using namespace std::string_literals;

namespace {

// One planet line as an import should read it, without the ID, which follows from its place in the
// list.
struct Position {
    int16_t x, y;
};

// A known table for an import to work on. A failed one must leave all of it: entry k at (3k, 5k),
// marks of 1 and a count of 123.
void FillTable() {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(3 * k), int16_t(5 * k), 1};
    CurrentMap().StarCount = 123;
}

// The table an import of these planet lines must give: filled, parked, normalised.
void ExpectImported(const std::vector<Position>& lines, const std::string& what) {
    // The imported table is copied out first, because the expected one is built in the same
    // CurrentMap() and overwrites it. Index 0 is unused in both copies.
    Planet expected[PlanetCount + 1];
    Planet imported[PlanetCount + 1];
    int16_t importedCount = CurrentMap().StarCount;
    for (int k = 1; k <= PlanetCount; ++k)
        imported[k] = CurrentMap().PlanetTable[k];
    // Starts from the values the table had before the import, so callers must have used FillTable
    // too; entries beyond the lines then go through the same parking as the import's.
    FillTable();
    // The list counts from 0 and the table from 1, so line k lands in entry k + 1.
    for (size_t k = 0; k < lines.size(); ++k)
        CurrentMap().PlanetTable[k + 1] = {lines[k].x, lines[k].y, 0};
    CurrentMap().StarCount = static_cast<int16_t>(lines.size());
    ParkUnusedPlanets();
    NormaliseChecksum();
    for (int k = 1; k <= PlanetCount; ++k)
        expected[k] = CurrentMap().PlanetTable[k];
    EXPECT_EQ(importedCount, static_cast<int16_t>(lines.size())) << what;
    // ASSERT leaves this helper at the first wrong entry, so one bad import does not print
    // hundreds of messages; the calling test goes on with its next case.
    for (int k = 1; k <= PlanetCount; ++k) {
        ASSERT_EQ(imported[k].x, expected[k].x) << what << " entry " << k;
        ASSERT_EQ(imported[k].y, expected[k].y) << what << " entry " << k;
        ASSERT_EQ(imported[k].fixed, 0) << what << " entry " << k;
    }
}

using TextTable = InTempDir;

TEST_F(TextTable, ExportWritesTheFixedWidthLines) {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(k), int16_t(k), 1};
    CurrentMap().PlanetTable[1] = {1234, 2345, 1};
    CurrentMap().PlanetTable[2] = {-10000, 5, 0};
    CurrentMap().PlanetTable[500] = {0, 250, 0};
    ASSERT_EQ(ExportTextTable("map.txt").status, FileStatus::Ok);
    std::string text = ReadFile("map.txt");
    // Columns are 3, 5 and 5 wide. -10000 needs six characters, so its line grows and a space
    // still parts it from the ID; run together, "2-10000" would be one token to the import.
    std::string expected = "ID   X    Y\r\n  1 1234 2345\r\n  2 -10000    5\r\n";
    // From 3 to 499 no number fills its column, so the plain widths give the right text without an
    // added space.
    for (int k = 3; k < 500; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%3d%5d%5d\r\n", k, k, k);
        expected += line;
    }
    // Entry 500 is written although its x is 0. The closing line with ID 0 is where an import
    // stops reading.
    expected += "500    0  250\r\n  0\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(CurrentMap().PlanetTable[1].fixed, 1); // the export leaves the marks alone
    EXPECT_EQ(Listing(), "map.txt ");
}

TEST_F(TextTable, ExportRefusesEmptyNamesDirectoriesAndFilesThatCameWhereNoneWas) {
    EXPECT_EQ(ExportTextTable("").status, FileStatus::EmptyName);
    std::filesystem::create_directory("dir");
    FileResult r = ExportTextTable("dir");
    EXPECT_EQ(r.status, FileStatus::Failed);
    EXPECT_EQ(Listing(), "dir ");
    EXPECT_EQ(Listing("dir"), "");
    // A name the editor found free (it asks nothing then) that a file has taken since: that file stays.
    WriteFile("came.txt", "theirs");
    // The false forbids replacing, so the file must be refused even though an export could
    // otherwise write over it.
    r = ExportTextTable("came.txt", false);
    EXPECT_EQ(r.status, FileStatus::Failed);
    EXPECT_EQ(r.error, EEXIST);
    EXPECT_EQ(ReadFile("came.txt"), "theirs");
    EXPECT_EQ(Listing(), "came.txt dir ");
}

TEST_F(TextTable, ExportThenImportGivesTheSameTable) {
    // x runs from 7 to 3500 and y wraps at 3900, for example 3905 to 5 in entry 355, so no x is 0
    // or 4000.
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(7 * k % 3900), int16_t(11 * k % 3900), 0};
    CurrentMap().StarCount = 500;
    // An import leaves a normalised table, so this one is normalised before it is copied;
    // otherwise the two could differ without any fault in the text.
    NormaliseChecksum();
    Planet before[PlanetCount + 1];
    for (int k = 1; k <= PlanetCount; ++k)
        before[k] = CurrentMap().PlanetTable[k];
    ASSERT_EQ(ExportTextTable("MAP.TXT").status, FileStatus::Ok);
    // Overwrites the table, so that matching values afterwards can only have come from the file.
    FillTable();
    ASSERT_EQ(ImportTextTable("map.txt").status, FileStatus::Ok); // found blind to case
    EXPECT_EQ(CurrentMap().StarCount, 500);
    for (int k = 1; k <= PlanetCount; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, before[k].x);
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, before[k].y);
    }
}

TEST_F(TextTable, ImportFollowsTheTokenRules) {
    std::string many = "ID   X    Y\r\n";
    std::vector<Position> first500;
    for (int k = 1; k <= 501; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%d %d %d\r\n", k, k, 2 * k);
        many.append(line);
        if (k <= 500) first500.push_back({int16_t(k), int16_t(2 * k)});
    }
    // The cases show how a first line is judged: "1 100 200" is a planet, while "2024 map of Bob"
    // is a header because its second word is no number. Ctrl-Z is accepted as the end when nothing
    // but more of it follows. The s suffix on the last text keeps its zero byte, at which a plain
    // literal would be cut.
    struct Case {
        const char* what;
        std::string text;
        std::vector<Position> planets;
    } cases[] = {
        {"ids 1 2 3 0, then lines not read",
         "ID   X    Y\r\n  1  10  20\r\n  2  30  40\r\n  3  50  60\r\n  0\r\n  4  70  80\r\n",
         {{10, 20}, {30, 40}, {50, 60}}},
        {"no closing line, no last line end", "ID X Y\r\n1 10 20\r\n2 30 40", {{10, 20}, {30, 40}}},
        {"rest of a line skipped", "ID X Y\r\n1 10 20 99 98\r\n2 30 40 junk\r\n", {{10, 20}, {30, 40}}},
        {"tabs, LF only, signs, blank lines",
         "ID X Y\n1\t-10\t+20\n\n \t\n2   30 40\n",
         {{-10, 20}, {30, 40}}},
        {"CR only", "ID X Y\r1 10 20\r2 30 40\r  0\r", {{10, 20}, {30, 40}}},
        {"CR, LF and CR LF mixed", "ID X Y\r\n1 10 20\r2 30 40\n3 50 60\r\n", {{10, 20}, {30, 40}, {50, 60}}},
        {"more than 500 lines", many, first500},
        {"no header: the first line is a planet's",
         "  1  100  200\r\n  2  300  400\r\n",
         {{100, 200}, {300, 400}}},
        {"a header that begins with numbers", "2024 map of Bob\r\n1 7 8\r\n", {{7, 8}}},
        {"a long header is passed over whole", "ID   X    Y    12 5 6\r\n1 7 8\r\n", {{7, 8}}},
        {"a first line of one planet and no line end", "1 7 8", {{7, 8}}},
        {"negative id ends", "ID   X    Y\r\n  1  10  20\r\n -1  30  40\r\n", {{10, 20}}},
        {"a final ctrl-z ends the table", "ID X Y\r\n1 10 20\r\n\x1a", {{10, 20}}},
        {"ctrl-z padding", "ID X Y\r\n1 10 20\x1a\x1a\x1a", {{10, 20}}},
        {"junk after the closing line is not read", "ID X Y\r\n1 10 20\r\n  0\r\n\x01\x00"s, {{10, 20}}},
    };
    for (const Case& c : cases) {
        WriteFile("in.txt", c.text);
        // ExpectImported rebuilds its table from these same values, so a different filling here
        // would make the two disagree.
        FillTable();
        CurrentMap().PlanetTable[1].fixed = 1;
        ASSERT_EQ(ImportTextTable("in.txt").status, FileStatus::Ok) << c.what;
        ExpectImported(c.planets, c.what);
    }
}

TEST_F(TextTable, BadTokensAreReportedWithTheirLineAndChangeNothing) {
    struct Case {
        std::string text;
        int32_t line;
        const char* reason;
        const char* shortReason; // the editor's few words on the prompt line
    } cases[] = {
        {"ID X Y\r\n  7  10  20\r\n  3  30  40\r\n", 2, "line 2: ID 7 where 1 was expected",
         "line 2: wants ID 1"},
        {"ID X Y\r\n1 10 20\r\n3 30 40\r\n2 50 60\r\n", 3, "line 3: ID 3 where 2 was expected",
         "line 3: wants ID 2"},
        {"1 10 20\r\n1 30 40\r\n", 2, "line 2: ID 1 where 2 was expected", "line 2: wants ID 2"},
        {"1 10 2x0\r\n2 30 40\r\n", 2, "line 2: ID 2 where 1 was expected", "line 2: wants ID 1"},
        {"1 10 40000\r\n", 1, "line 1: '40000' is outside -32768..32767", "line 1: over 32767"},
        {"ID X Y\r\n1 10 20\r\n2 3x 4\r\n", 3, "line 3: '3x' is not a number", "line 3: not a number"},
        {"ID X Y\r\n1 10 40000\r\n", 2, "line 2: '40000' is outside -32768..32767", "line 2: over 32767"},
        {"ID X Y\r\n1 -32769 0\r\n", 2, "line 2: '-32769' is outside -32768..32767", "line 2: under -32768"},
        {"ID X Y\r\n1 10 20\r\n\r\nfoo\r\n", 4, "line 4: 'foo' is not a number", "line 4: not a number"},
        // junk that once made a map: the target stays as it was
        {"", 1, "line 1: no planet line in the table", "line 1: no planet line"},
        {"ID   X    Y\r\n", 2, "line 2: no planet line in the table", "line 2: no planet line"},
        {"ID   X    Y\r\n  0  10  20\r\n  1  30  40\r\n", 2, "line 2: no planet line in the table",
         "line 2: no planet line"},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, 2, "line 2: Ctrl-Z before the end of the file",
         "line 2: early Ctrl-Z"},
        {"ID X Y\r\n1 10 20\r\n\x1a"
         "2 30 40\r\n",
         3, "line 3: Ctrl-Z before the end of the file", "line 3: early Ctrl-Z"},
        {"ID X Y\r\n1 10 20\r\n2 2100", 3, "line 3: Y is missing", "line 3: Y is missing"},
        {"ID X Y\r\n1 10\r\n20\r\n", 2, "line 2: Y is missing", "line 2: Y is missing"},
        {"ID X Y\n1 10 20\n2\n30 40\n", 3, "line 3: X is missing", "line 3: X is missing"},
        {"ID X Y\r\n1 1\0002 20\r\n"s, 2, "line 2: control byte 0x00", "line 2: byte 0x00"},
        {"ID X Y\r\n1 10 20 \x7f\r\n", 2, "line 2: control byte 0x7F", "line 2: byte 0x7F"},
        {"ID\x01X Y\r\n1 10 20\r\n", 1, "line 1: control byte 0x01", "line 1: byte 0x01"},
        {"ID X Y\r1 10 20\r2 30\r", 3, "line 3: Y is missing", "line 3: Y is missing"},
        {"ID X Y\n-\n", 2, "line 2: '-' is not a number", "line 2: not a number"},
        {"ID X Y\r\n1 1 1\r\n99999999999 1 1\r\n", 3,
         "line 3: '99999999999' is outside -2147483648..2147483647", "line 3: ID too large"},
        {"ID X Y\r\n-99999999999 1 1\r\n", 2, "line 2: '-99999999999' is outside -2147483648..2147483647",
         "line 2: ID too small"},
    };
    for (const Case& c : cases) {
        WriteFile("bad.txt", c.text);
        FillTable();
        FileResult r = ImportTextTable("bad.txt");
        EXPECT_EQ(r.status, FileStatus::Failed) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_NE(r.error, 0);
        EXPECT_STREQ(r.reason, c.reason);
        // The same result must serve both texts: the full reason comes with the import, the short
        // one from the message made out of it.
        const FileMessage m = DescribeFileResult(r, FileAction::Import, "bad.txt");
        EXPECT_STREQ(m.headline, "BAD TEXT TABLE!");
        EXPECT_STREQ(m.shortReason, c.shortReason) << c.reason;
        // Several cases fail only after good planet lines, so this shows that nothing reaches the
        // table before the whole text has passed.
        EXPECT_EQ(CurrentMap().StarCount, 123);
        for (int k = 1; k <= PlanetCount; ++k) {
            ASSERT_EQ(CurrentMap().PlanetTable[k].x, 3 * k);
            ASSERT_EQ(CurrentMap().PlanetTable[k].fixed, 1);
        }
    }
    // Edge values are accepted.
    WriteFile("edge.txt", "ID X Y\r\n1 -32768 32767\r\n");
    EXPECT_EQ(ImportTextTable("edge.txt").status, FileStatus::Ok);
}

TEST_F(TextTable, ImportOfMissingAndBinaryFiles) {
    WriteFile("xyplan.dat", std::string(3000, '\0'));
    std::filesystem::create_directory("dir.txt");
    struct Case {
        const char* name;
        FileStatus status;
    } cases[] = {{"", FileStatus::NotFound},
                 {"none.txt", FileStatus::NotFound},
                 {"dir.txt", FileStatus::NotFound},
                 {"XYPLAN.DAT", FileStatus::WrongFormat}};
    for (const Case& c : cases) {
        FillTable();
        EXPECT_EQ(ImportTextTable(c.name).status, c.status) << c.name;
        EXPECT_EQ(CurrentMap().StarCount, 123);
        // 3 * 500 from FillTable, so the last entry was not parked or overwritten.
        EXPECT_EQ(CurrentMap().PlanetTable[500].x, 1500);
    }
}

} // namespace
