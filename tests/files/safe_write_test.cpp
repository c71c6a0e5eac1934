// The safe write on targets that are not a plain file of the directory: links of every kind, pipes,
// and a temporary file that is already there; a file that comes where none may be replaced.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/safe_write.h"
#include "platform/safe_file.h"
#include "temp_dir.h"

namespace {

using SafeWrite = InTempDir;

TEST_F(SafeWrite, LinksAreFollowedToTheFileTheyName) {
    std::filesystem::create_directory("sub");
    WriteFile("sub/real.dat", "old");
    // a chain of two links, the second relative to its own directory
    ASSERT_EQ(symlink("real.dat", "sub/second"), 0);
    ASSERT_EQ(symlink("sub/second", "first"), 0);
    ASSERT_EQ(WriteFileSafely("first", "new", 3).status, FileStatus::Ok);
    EXPECT_EQ(ReadFile("sub/real.dat"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink("first"));
    EXPECT_TRUE(std::filesystem::is_symlink("sub/second"));
    EXPECT_EQ(Listing("sub"), "real.dat second ");

    // a link whose file is not there yet: the file is made where it points
    ASSERT_EQ(symlink("sub/later.dat", "dangling"), 0);
    ASSERT_EQ(WriteFileSafely("dangling", "made", 4).status, FileStatus::Ok);
    EXPECT_EQ(ReadFile("sub/later.dat"), "made");
    EXPECT_TRUE(std::filesystem::is_symlink("dangling"));
}

TEST_F(SafeWrite, TargetsThatAreNoFileToReplaceAreRefused) {
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    ASSERT_EQ(symlink("pipe", "to-pipe"), 0);
    ASSERT_EQ(symlink("loop-b", "loop-a"), 0);
    ASSERT_EQ(symlink("loop-a", "loop-b"), 0);
    const struct {
        const char* name;
        int error;
        const char* reason;
    } cases[] = {
        {"pipe", EINVAL, "not a plain file"},
        {"to-pipe", EINVAL, "not a plain file"},
        {"loop-a", ELOOP, "too many links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileResult r = WriteFileSafely(c.name, "x", 1);
        EXPECT_EQ(r.status, FileStatus::Failed);
        EXPECT_EQ(r.error, c.error);
        EXPECT_STREQ(r.reason, c.reason);
    }
    EXPECT_EQ(Listing(), "loop-a loop-b pipe to-pipe ");
    struct stat st;
    ASSERT_EQ(lstat("pipe", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SafeWrite, CleanUpTakesOnlyStaleTemporaryFilesOfOursAndCountsThem) {
    WriteFile(".map.dat.kosmiq-tmp-abcDEF", std::string(6, '\0'));
    WriteFile(".map.dat.abcDEF", std::string(6, '\0')); // the old pattern: anybody's name
    WriteFile("visible.kosmiq-tmp-abcDEF", std::string(6, '\0'));
    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 0) << "a file just written may belong to a save";
    const struct timespec old[2] = {{0, UTIME_OMIT}, {1000, 0}};
    for (const char* name : {".map.dat.kosmiq-tmp-abcDEF", ".map.dat.abcDEF", "visible.kosmiq-tmp-abcDEF"})
        ASSERT_EQ(utimensat(AT_FDCWD, name, old, 0), 0);
    EXPECT_EQ(RemoveStaleTemporaryFiles("."), 1);
    EXPECT_EQ(Listing(), ".map.dat.abcDEF visible.kosmiq-tmp-abcDEF ");
}

// The last step before the renames puts a file where one of the targets is to go.
int PutTheirs(void* name) {
    std::ofstream(static_cast<const char*>(name), std::ios::binary) << "theirs";
    return 0;
}

TEST_F(SafeWrite, AFileThatComesBeforeTheRenameIsReplacedOnlyWhereThatIsAllowed) {
    const struct {
        const char* comes; // where the file comes (to-c links to sub/c.dat, not there before)
        const char* here;  // what is left in the folder and in sub/ when the write is refused
        const char* inSub;
    } cases[] = {
        {"a.dat", "a.dat sub to-c ", ""},
        {"b.dat", "b.dat sub to-c ", ""}, // a.dat, made new before it, is taken back
        {"sub/c.dat", "sub to-c ", "c.dat "},
    };
    for (const auto& c : cases) {
        for (const bool mayReplace : {false, true}) {
            SCOPED_TRACE(std::string(c.comes) + (mayReplace ? ", may replace" : ", may not replace"));
            std::filesystem::remove_all("sub");
            std::filesystem::create_directory("sub");
            for (const char* name : {"a.dat", "b.dat", "to-c"})
                unlink(name);
            ASSERT_EQ(symlink("sub/c.dat", "to-c"), 0);
            const FileToWrite files[] = {
                {"a.dat", "A", 1, mayReplace}, {"b.dat", "B", 1, mayReplace}, {"to-c", "C", 1, mayReplace}};
            int32_t failed = -1;
            const FileResult r = WriteFilesSafely(files, 3, failed, PutTheirs, const_cast<char*>(c.comes));
            if (mayReplace) {
                EXPECT_EQ(r.status, FileStatus::Ok);
                EXPECT_EQ(ReadFile("a.dat") + ReadFile("b.dat") + ReadFile("sub/c.dat"), "ABC");
                continue;
            }
            EXPECT_EQ(r.status, FileStatus::Failed);
            EXPECT_EQ(r.error, EEXIST);
            EXPECT_STREQ(r.reason, "file already exists");
            ASSERT_GE(failed, 0);
            EXPECT_EQ(std::string(files[failed].path),
                      c.comes == std::string("sub/c.dat") ? "to-c" : c.comes);
            EXPECT_EQ(ReadFile(c.comes), "theirs");
            EXPECT_EQ(Listing(), c.here) << "no temporary file, no file of the write";
            EXPECT_EQ(Listing("sub"), c.inSub);
        }
    }

    // One file alone, as the editor writes it: refused, or written where nothing came.
    unlink("a.dat");
    EXPECT_EQ(WriteFileSafely("a.dat", "new", 3, false).status, FileStatus::Ok);
    EXPECT_EQ(ReadFile("a.dat"), "new");
    const FileResult again = WriteFileSafely("a.dat", "more", 4, false);
    EXPECT_EQ(again.error, EEXIST);
    EXPECT_EQ(ReadFile("a.dat"), "new");
}

} // namespace
