// The safe write on targets that are not a plain file of the directory: links of every kind, pipes,
// and a temporary file that is already there.
#include <gtest/gtest.h>

#include <cerrno>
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

} // namespace
