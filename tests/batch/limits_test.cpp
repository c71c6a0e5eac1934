// kosmiq-map under a file-size limit: every write it makes fails as a write (status 1, the reason
// named) and leaves the old file and no temporary file, as the editor's saves do.
#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MapWriteLimits, AFileSizeLimitIsAFailedWriteThatLeavesTheOldFile) {
    TempDir dir;
    ASSERT_EQ(RunMap({"generate", "circle", "--stars", "100", "--seed", "1", "-o", dir / "map.dat"}, dir.path)
                  .status,
              0);
    ASSERT_EQ(RunMap({"export", dir / "map.dat", "-o", dir / "map.txt"}, dir.path).status, 0);
    const std::string out = dir / "out";
    mkdir(out.c_str(), 0755);
    for (const char* name : {"new.dat", "new.txt", "new.png"})
        PutFile(out + "/" + name, "old");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"generate", "circle", "--seed", "2", "-o", out + "/new.dat", "--force"}, "NOT SAVED: "},
        {{"import", dir / "map.txt", "-o", out + "/new.dat", "--force"}, "NOT SAVED: "},
        {{"hide", dir / "map.dat", "-o", out + "/new.dat", "--force"}, "over file size limit"},
        {{"export", dir / "map.dat", "-o", out + "/new.txt", "--force"}, "NOT SAVED: "},
        {{"render", dir / "map.dat", "-o", out + "/new.png", "--force"}, "cannot write the picture"},
    };
    for (const Case& c : cases) {
        // 512 bytes at most per file: less than any map, table or picture.
        std::vector<std::string> args{"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", KOSMIQ_MAP_BIN};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunProgram("/bin/sh", args, dir.path);
        EXPECT_EQ(run.status, 1) << c.args[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(DirectoryNames(out), (std::set<std::string>{"new.dat", "new.png", "new.txt"}));
    for (const char* name : {"new.dat", "new.txt", "new.png"})
        EXPECT_EQ(FileBytes(out + "/" + name), "old") << name;
}

} // namespace
