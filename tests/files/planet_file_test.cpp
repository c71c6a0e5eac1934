// The planet file: load, save, the file tests, the name look-up and the safe write.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

#include "files/planet_file.h"
#include "planets/map_context.h"
#include "temp_dir.h"

namespace {

// A planet file built from three words per record.
std::string Record(int16_t x, int16_t y, int16_t third) {
    std::string r;
    // The low byte goes first, whatever the machine's own order: Record(0x1234, -2, 0) gives 34 12
    // FE FF 00 00.
    for (int16_t w : {x, y, third}) {
        r += static_cast<char>(static_cast<uint16_t>(w) & 0xFF);
        r += static_cast<char>(static_cast<uint16_t>(w) >> 8);
    }
    return r;
}

// Entries count from 1 and get positions that tell them apart: with x0 = 10, entry 3 becomes (13,
// 6). TableIs with the same x0 then shows whether a load moved anything.
void FillTable(int16_t x0) {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(x0 + k), int16_t(2 * k), 0};
}

// Compares x and y only, so a changed third word goes unseen here.
bool TableIs(int16_t x0) {
    for (int k = 1; k <= PlanetCount; ++k) {
        if (CurrentMap().PlanetTable[k].x != x0 + k || CurrentMap().PlanetTable[k].y != 2 * k) return false;
    }
    return true;
}

using PlanetFile = InTempDir;

TEST_F(PlanetFile, LoadCountsAbsentEntriesAndKeepsThirdWords) {
    std::string bytes;
    for (int k = 1; k <= 500; ++k) {
        // Entries 1 to 11 hold x from 101 to 111; after them odd entries get 4000 and even ones 0.
        // Both values stand for an absent planet, so the load must count 11 and not 500.
        int16_t x = k <= 11 ? int16_t(100 + k) : (k % 2 ? int16_t(4000) : int16_t(0));
        // The load must hand on the 7 and the -1 as they stand in the file; it is the save that
        // clears third words.
        bytes += Record(x, int16_t(-k), int16_t(k == 3 ? 7 : k == 4 ? -1 : 0));
    }
    WriteFile("eleven.dat", bytes);
    // A stale count, so that the 11 below can only come from the load.
    CurrentMap().StarCount = 42;
    FileResult r = LoadPlanetFile(LoadMode::Named, "eleven.dat");
    EXPECT_EQ(r.status, FileStatus::Ok);
    EXPECT_EQ(CurrentMap().StarCount, 11);
    EXPECT_EQ(CurrentMap().PlanetTable[1].x, 101);
    EXPECT_EQ(CurrentMap().PlanetTable[1].y, -1);
    EXPECT_EQ(CurrentMap().PlanetTable[12].x, 0);
    EXPECT_EQ(CurrentMap().PlanetTable[3].fixed, 7);
    EXPECT_EQ(CurrentMap().PlanetTable[4].fixed, -1);
    EXPECT_EQ(CurrentMap().PlanetTable[5].fixed, 0);
    EXPECT_STREQ(CurrentMap().files.CurrentFileName, "eleven.dat");

    bytes.clear();
    for (int k = 1; k <= 500; ++k)
        bytes += Record(int16_t(k), int16_t(k), 0);
    WriteFile("full.dat", bytes);
    EXPECT_EQ(LoadPlanetFile(LoadMode::Named, "full.dat").status, FileStatus::Ok);
    EXPECT_EQ(CurrentMap().StarCount, 500);
}

TEST_F(PlanetFile, FailedLoadsLeaveTheTableAndSetStarCount500) {
    // A planet file is exactly 500 records of 6 bytes, 3000 in all; these two miss that by one
    // byte either way. Filled with 1s, a record would be a planet at x = 257, so a partial load
    // would show in the table.
    WriteFile("short.dat", std::string(2999, '\1'));
    WriteFile("long.dat", std::string(3001, '\1'));
    std::filesystem::create_directory("adir.dat");
    struct Case {
        const char* name;
        FileStatus status;
    } cases[] = {{"short.dat", FileStatus::WrongFormat},
                 {"long.dat", FileStatus::WrongFormat},
                 {"missing.dat", FileStatus::NotFound},
                 {"adir.dat", FileStatus::NotFound},
                 {"", FileStatus::NotFound}};
    for (const Case& c : cases) {
        // Filled anew for each name, so that a failure in one case does not carry over into the
        // next.
        FillTable(10);
        CurrentMap().StarCount = 77;
        EXPECT_EQ(LoadPlanetFile(LoadMode::Named, c.name).status, c.status) << c.name;
        EXPECT_EQ(CurrentMap().StarCount, 500) << c.name;
        EXPECT_TRUE(TableIs(10)) << c.name;
    }
}

// A planet file that is there but cannot be opened (no file descriptor left, which holds for root
// too) is a read failure, not a file of the wrong size: nothing is loaded, and at start no
// placeholder map takes its place, so that leaving with 'x' cannot write over the file.
TEST_F(PlanetFile, FileThatCannotBeOpenedIsAReadFailure) {
    // Both files have the right size, so only the failed open can stop the load.
    WriteFile("xyplan.dat", std::string(3000, '\1'));
    WriteFile("map.dat", std::string(3000, '\1'));
    struct Case {
        LoadMode mode;
        const char* name;
    } cases[] = {{LoadMode::Named, "map.dat"}, {LoadMode::Start, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillTable(10);
        CurrentMap().StarCount = 77;
        // With standard input empty, code that asked a question here would meet the end of input
        // and not wait for a key.
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
        // gtest catches the output in a temporary file, so the capture has to start while files
        // can still be opened, and it is read only after the old limit is back.
        testing::internal::CaptureStdout();
        rlimit old;
        getrlimit(RLIMIT_NOFILE, &old);
        rlimit none = old;
        // Only the soft limit drops. The hard one stays, so the old value can be put back.
        // Descriptors already open go on working, while a new one fails with EMFILE.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
        const FileResult r = LoadPlanetFile(c.mode, c.name);
        setrlimit(RLIMIT_NOFILE, &old);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(r.status, FileStatus::Failed);
        EXPECT_EQ(r.error, EMFILE);
        EXPECT_STRNE(r.reason, "");
        // The placeholder would have put 4 * k into x, so this also shows that start mode made
        // none.
        EXPECT_TRUE(TableIs(10));
        // As after every load that does not succeed.
        EXPECT_EQ(CurrentMap().StarCount, 500);
    }
}

TEST_F(PlanetFile, StartWithoutFileGivesThePlaceholderAndSaysSo) {
    // The second round puts a directory under the start name, which must count the same as no file
    // at all.
    for (bool asDirectory : {false, true}) {
        if (asDirectory) std::filesystem::create_directory("xyplan.dat");
        FillTable(10);
        testing::internal::CaptureStdout();
        // Start mode takes no notice of the name passed in: the current file name afterwards is
        // xyplan.dat.
        FileResult r = LoadPlanetFile(LoadMode::Start, "ignored.dat");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // the notice is the caller's
        EXPECT_EQ(r.status, FileStatus::Ok);
        EXPECT_TRUE(r.placeholder);
        EXPECT_EQ(r.wrongSize, -1);
        EXPECT_EQ(CurrentMap().StarCount, 500);
        EXPECT_STREQ(CurrentMap().files.CurrentFileName, "xyplan.dat");
        // The placeholder is a diagonal from (4, 4) to (2000, 2000). No x in it is 0 or 4000,
        // which agrees with the count of 500.
        for (int i = 1; i <= 500; ++i) {
            EXPECT_EQ(CurrentMap().PlanetTable[i].x, 4 * i);
            EXPECT_EQ(CurrentMap().PlanetTable[i].y, 4 * i);
            EXPECT_EQ(CurrentMap().PlanetTable[i].fixed, 0);
        }
    }
}

TEST_F(PlanetFile, StartFindsAnUpperCaseFileAndSaveWritesOverIt) {
    std::string bytes;
    for (int k = 1; k <= 500; ++k)
        bytes += Record(int16_t(1000 + k), int16_t(k), 0);
    WriteFile("XYPLAN.DAT", bytes);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadPlanetFile(LoadMode::Start, "").status, FileStatus::Ok);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(CurrentMap().PlanetTable[500].x, 1500);
    // Entry 1 was 1001, bytes E9 03; as 1 it is stored as 01 00, so the first two bytes tell the
    // new contents from the old.
    CurrentMap().PlanetTable[1].x = 1;
    EXPECT_EQ(SavePlanetFile(SaveMode::End, "").status, FileStatus::Ok);
    // One name only: the save found the upper-case file again and did not make a second one in
    // lower case beside it.
    EXPECT_EQ(Listing(), "XYPLAN.DAT ");
    EXPECT_EQ(ReadFile("XYPLAN.DAT").substr(0, 2), std::string("\1\0", 2));
}

TEST_F(PlanetFile, SaveThenLoadRoundTrip) {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(k * 7), int16_t(-k), int16_t(k % 2)};
    // Entry 1 tests the bytes: 0x1234 shows their order, -2 the sign, and the mark of 1 must still
    // reach the file as 0.
    CurrentMap().PlanetTable[1] = {0x1234, -2, 1};
    CurrentMap().PlanetTable[2].x = 4000; // a planet in use on the edge line counts as absent on reload
    EXPECT_TRUE(TableDiffersFromStored());
    FileResult r = SavePlanetFile(SaveMode::Named, "round.dat");
    ASSERT_EQ(r.status, FileStatus::Ok);
    EXPECT_STREQ(CurrentMap().files.CurrentFileName, "round.dat");
    // The save clears the marks in the table itself, not just in the bytes it writes.
    for (int k = 1; k <= 500; ++k)
        EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 0);
    EXPECT_FALSE(TableDiffersFromStored());
    std::string bytes = ReadFile("round.dat");
    ASSERT_EQ(bytes.size(), 3000u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("\x34\x12\xFE\xFF\0\0", 6));
    EXPECT_EQ(Listing(), "round.dat "); // no temporary file left

    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {5, 5, 3};
    EXPECT_TRUE(TableDiffersFromStored());
    ASSERT_EQ(LoadPlanetFile(LoadMode::Named, "round.dat").status, FileStatus::Ok);
    EXPECT_FALSE(TableDiffersFromStored());
    // Entry 2 at 4000 drops out while the 498 after it still count, so StarCount is a number of
    // planets and not the index of the last one.
    EXPECT_EQ(CurrentMap().StarCount, 499);
    EXPECT_EQ(CurrentMap().PlanetTable[1].x, 0x1234);
    for (int k = 3; k <= 500; ++k) {
        EXPECT_EQ(CurrentMap().PlanetTable[k].x, k * 7);
        EXPECT_EQ(CurrentMap().PlanetTable[k].y, -k);
        EXPECT_EQ(CurrentMap().PlanetTable[k].fixed, 0);
    }
}

TEST_F(PlanetFile, SaveWithEmptyNameWritesNothing) {
    CurrentMap().PlanetTable[9].fixed = 1;
    EXPECT_EQ(SavePlanetFile(SaveMode::Named, "").status, FileStatus::EmptyName);
    // The marks are cleared even though the empty name stops the write.
    EXPECT_EQ(CurrentMap().PlanetTable[9].fixed, 0);
    EXPECT_EQ(Listing(), "");
}

TEST_F(PlanetFile, FailedSavesAreReturnedAndKeepTheOldFile) {
    std::filesystem::create_directory("dir.dat");
    WriteFile("dir.dat/inside", "x");
    FillTable(0);
    FileResult r = SavePlanetFile(SaveMode::Named, "dir.dat");
    EXPECT_EQ(r.status, FileStatus::Failed);
    EXPECT_EQ(r.error, EISDIR);
    EXPECT_STRNE(r.reason, "");
    EXPECT_EQ(Listing("dir.dat"), "inside ");

    r = SavePlanetFile(SaveMode::Named, "nowhere/map.dat");
    EXPECT_EQ(r.status, FileStatus::Failed);
    EXPECT_EQ(r.error, ENOENT);

    // A write cut short (file size limit, which holds for root too) leaves the old file intact.
    WriteFile("xyplan.dat", "old contents");
    // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 100 bytes are too few for the 3000 of a map, so the write breaks off after it has begun.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    r = SavePlanetFile(SaveMode::End, "");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.status, FileStatus::Failed);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_EQ(ReadFile("xyplan.dat"), "old contents");
    EXPECT_EQ(Listing(), "dir.dat xyplan.dat ");
}

TEST_F(PlanetFile, NamesWithBackslashesAndOtherCase) {
    std::filesystem::create_directory("sub");
    WriteFile("sub/Map.Dat", std::string(3000, '\0'));
    char path[256];
    ResolveFileName("sub\\MAP.DAT", path, sizeof path);
    EXPECT_STREQ(path, "sub/Map.Dat");
    // A name without a match keeps its case as given; only the backslash is turned.
    ResolveFileName("sub\\new.dat", path, sizeof path);
    EXPECT_STREQ(path, "sub/new.dat");
    EXPECT_TRUE(FileExists("sub\\map.dat"));
    EXPECT_FALSE(FileExists("SUB/Map.Dat")); // only the last part is looked up blind to case
    EXPECT_TRUE(FileHasSize("sub\\MAP.dat", 3000));
    EXPECT_FALSE(FileHasSize("sub/map.dat", 2999));
    // A missing file has no size, so even asking for 0 gives false.
    EXPECT_FALSE(FileHasSize("sub/none.dat", 0));
    EXPECT_TRUE(IsDirectory("SUB")); // a directory is found blind to case as well
    EXPECT_TRUE(IsDirectory("sub"));
    EXPECT_FALSE(FileExists("sub"));
    EXPECT_EQ(LoadPlanetFile(LoadMode::Named, "sub\\mAp.dAt").status, FileStatus::Ok);
    // The file is all zeros, so each x is 0 and no entry counts as a planet.
    EXPECT_EQ(CurrentMap().StarCount, 0);
    ASSERT_EQ(SavePlanetFile(SaveMode::Named, "sub\\MAP.DAT").status, FileStatus::Ok);
    EXPECT_EQ(Listing("sub"), "Map.Dat ");
}

TEST_F(PlanetFile, IsDirectoryLeavesTheCurrentDirectory) {
    std::filesystem::create_directories("a/b");
    WriteFile("plain", "");
    auto here = std::filesystem::current_path();
    struct Case {
        const char* name;
        bool directory;
    } cases[] = {{"a/b", true}, {"..", true}, {"a\\b", true}, {"plain", false}, {"none", false}, {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsDirectory(c.name), c.directory) << c.name;
        EXPECT_EQ(std::filesystem::current_path(), here);
    }
    EXPECT_TRUE(FileExists("plain"));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(PlanetFile, RecoveryFileKeepsMarksAndName) {
    FillTable(100);
    CurrentMap().PlanetTable[5].fixed = 1;
    std::snprintf(CurrentMap().files.CurrentFileName, sizeof CurrentMap().files.CurrentFileName,
                  "before.dat");
    ASSERT_EQ(WriteRecoveryFile("rescue.dat", false).status, FileStatus::Ok);
    EXPECT_EQ(CurrentMap().PlanetTable[5].fixed, 1);
    EXPECT_STREQ(CurrentMap().files.CurrentFileName, "before.dat");
    std::string bytes = ReadFile("rescue.dat");
    ASSERT_EQ(bytes.size(), 3000u);
    // Entry 5 begins at byte (5 - 1) * 6 = 24. Its mark is 1 in the table and stays so, yet the
    // file gets 0.
    EXPECT_EQ(bytes.substr(24, 6), Record(105, 10, 0));
    EXPECT_EQ(WriteRecoveryFile("nowhere/rescue.dat", false).status, FileStatus::Failed);
    // A file that is there is replaced only when asked to (with all ten recovery files there).
    EXPECT_EQ(WriteRecoveryFile("rescue.dat", false).error, EEXIST);
    EXPECT_EQ(WriteRecoveryFile("rescue.dat", true).status, FileStatus::Ok);
}

} // namespace
