// How kosmiq-map writes: temporary files named unmistakably as ours, within a name's 255 bytes, and the
// stale ones of killed writes removed before it writes into a folder, nothing else; its temporary file
// removed when a signal ends it; the files of one generate written all or none; links written through
// only where the kernel itself follows them; out of memory a message, never an abort.
#include "program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOSMIQ_UNDER_ASAN 1
#endif
#endif

namespace {

void MakeOld(const std::string& path) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(MapWrites, StaleTemporaryFilesOfOursGoBeforeAWriteIntoTheirFolderAndNothingElse) {
    TempDir dir;
    const std::string out = dir / "out";
    mkdir(out.c_str(), 0755);
    const struct {
        const char* name;
        bool old;
        bool stays;
    } files[] = {
        {".xyplan.dat.kosmiq-tmp-Ab12Cd", true, false}, // a write that was killed
        {".map.png.kosmiq-tmp-x9Y8z7", true, false},    // a picture's too
        {".xyplan.dat.kosmiq-tmp-Fresh1", false, true}, // a write that may be starting
        {".env.backup", true, true},                    // the user's own files
        {".my.secret", true, true},
        {".todo.notes1", true, true},
        {".zeros.bin123", true, true},
    };
    for (const auto& f : files) {
        PutFile(out + "/" + f.name, f.name[1] == 'z' ? std::string(3000, '\0') : "abc");
        if (f.old) MakeOld(out + "/" + f.name);
    }
    ASSERT_EQ(RunMap({"generate", "circle", "--seed", "1", "-o", out + "/xyplan.dat"}, dir.path).status, 0);
    for (const auto& f : files)
        EXPECT_EQ(PathExists(out + "/" + f.name), f.stays) << f.name;
    EXPECT_EQ(FileBytes(out + "/xyplan.dat").size(), 3000u);
}

TEST(MapWrites, NamesUpToTheSystemsLongestAreWritten) {
    TempDir dir;
    for (const size_t length : {248u, 254u, 255u}) {
        const std::string map = std::string(length - 4, 'm') + ".dat",
                          png = std::string(length - 4, 'p') + ".png";
        const ProgramRun run = RunMap({"generate", "circle", "--seed", "1", "-o", map}, dir.path);
        EXPECT_EQ(run.status, 0) << length << ": " << run.err;
        EXPECT_EQ(FileBytes(dir / map).size(), 3000u) << length;
        const ProgramRun picture = RunMap({"render", map, "-o", png}, dir.path);
        EXPECT_EQ(picture.status, 0) << length << ": " << picture.err;
        EXPECT_EQ(FileBytes(dir / png).substr(1, 3), "PNG") << length;
    }
    // One byte more is a name the system refuses itself, and it is refused as such.
    const ProgramRun run = RunMap({"generate", "circle", "-o", std::string(256, 'n')}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("name too long"), std::string::npos) << run.err;
    for (const std::string& name : DirectoryNames(dir.path))
        EXPECT_EQ(name.find("kosmiq-tmp"), std::string::npos) << name;
}

TEST(MapWrites, TheFilesOfOneGenerateAreWrittenAllOrNone) {
    TempDir dir;
    for (const char* name : {"map.dat", "map.txt", "map.png"})
        PutFile(dir / name, "old");
    mkdir((dir / "folder").c_str(), 0755);
    const std::vector<std::vector<std::string>> failing = {
        {"--png", dir / "none/map.png"}, // the picture's folder is missing
        {"--text", dir / "folder"},      // a directory where the table should go
        {"--png", dir / "folder/"},      // a directory where the picture should go
    };
    for (const auto& extra : failing) {
        std::vector<std::string> args{"generate", "circle",        "--seed", "1",
                                      "-o",       dir / "map.dat", "--text", dir / "map.txt",
                                      "--png",    dir / "map.png", "--force"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, 1) << extra[1];
        for (const char* name : {"map.dat", "map.txt", "map.png"})
            EXPECT_TRUE(FileBytes(dir / name) == "old") << extra[1] << ": " << name << " was replaced";
    }
    EXPECT_EQ(DirectoryNames(dir.path), (std::set<std::string>{"folder", "map.dat", "map.png", "map.txt"}));
    ASSERT_EQ(RunMap({"generate", "circle", "--seed", "1", "-o", dir / "map.dat", "--text", dir / "map.txt",
                      "--png", dir / "map.png", "--force"},
                     dir.path)
                  .status,
              0);
    EXPECT_EQ(FileBytes(dir / "map.dat").size(), 3000u);
    EXPECT_EQ(FileBytes(dir / "map.txt").substr(0, 4), "ID  ");
    EXPECT_EQ(FileBytes(dir / "map.png").substr(1, 3), "PNG");
}

// Runs kosmiq-map with args and sends it the signal as soon as a file other than the target appears
// in folder (its temporary file). The signal that ended it, or 0 when it ended by itself.
int SignalWhileWriting(const std::vector<std::string>& args, const std::string& folder,
                       const std::string& target, int signal) {
    FolderWatch watch(folder);
    RunningProgram program(KOSMIQ_MAP_BIN, args);
    if (watch.WaitForNew(program, [&](const char* name) { return target != name; })) program.Signal(signal);
    return program.Wait().signal;
}

TEST(MapWrites, ASignalThatEndsTheProgramTakesItsTemporaryFileWithIt) {
    TempDir dir;
    const std::string out = dir / "out";
    mkdir(out.c_str(), 0755);
    int ended = 0;
    for (int round = 0; round < 5; ++round) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
            // --force: a run that the signal came too late for leaves map.dat, which the next replaces.
            const int by =
                SignalWhileWriting({"generate", "circle", "--seed", "1", "--force", "-o", out + "/map.dat"},
                                   out, "map.dat", signal);
            ASSERT_TRUE(by == 0 || by == signal) << strsignal(signal) << " " << by;
            if (by == signal) ++ended;
            for (const std::string& name : DirectoryNames(out))
                ASSERT_EQ(name, "map.dat") << strsignal(signal) << ": left behind";
        }
    }
    EXPECT_GT(ended, 0) << "no signal came while a temporary file was there";
}

// Whether kosmiq-map can be run as nobody here: as root, with setpriv, the users nobody and daemon,
// and a build that nobody may reach and run.
bool CanRunAsNobody() {
    return geteuid() == 0 && getpwnam("nobody") != nullptr && getgrnam("nogroup") != nullptr &&
           getpwnam("daemon") != nullptr &&
           RunProgram("setpriv",
                      {"--reuid=nobody", "--regid=nogroup", "--clear-groups", KOSMIQ_MAP_BIN, "--version"})
                   .status == 0;
}

TEST(MapWrites, LinksAreWrittenThroughOnlyWhereTheKernelFollowsThem) {
    if (!CanRunAsNobody())
        GTEST_SKIP() << "cannot run kosmiq-map as nobody here (needs root, setpriv, the users nobody and "
                        "daemon, and a build nobody may run)";
    TempDir dir;
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0);
    const uid_t nobody = getpwnam("nobody")->pw_uid, daemon = getpwnam("daemon")->pw_uid;
    const gid_t nogroup = getgrnam("nogroup")->gr_gid;
    // /tmp as it is: root's, sticky and world-writable; and a folder of nobody's own, and an open one.
    const std::string shared = dir / "shared", mine = dir / "mine", open = dir / "open";
    for (const std::string& d : {shared, mine, open})
        ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chown(mine.c_str(), nobody, nogroup), 0);
    const struct {
        const char* what;
        const char* link; // in shared, or in open for "open/..."
        uid_t owner;      // of the link
        const char* file; // its target, in mine (nobody's) or the test folder (root's)
        bool asNobody;    // the writer
        bool followed;
    } cases[] = {
        {"another user's link to my file", "shared/planted", daemon, "mine/precious.dat", true, false},
        {"my own link", "shared/own", nobody, "mine/own.dat", true, true},
        {"the folder owner's link", "shared/roots", 0, "mine/roots.dat", true, true},
        {"nobody's link to root's file, root writing", "shared/trap", nobody, "rootfile.dat", false, false},
        {"nobody's link in a folder that is not sticky", "open/plain", nobody, "rootplain.dat", false, true},
    };
    for (const auto& c : cases) {
        const std::string file = dir / c.file, link = dir / c.link;
        PutFile(file, "precious");
        if (c.asNobody) {
            ASSERT_EQ(chown(file.c_str(), nobody, nogroup), 0);
        }
        ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), c.owner, c.owner == 0 ? 0 : nogroup), 0);
        std::vector<std::string> words{KOSMIQ_MAP_BIN, "generate", "circle", "--seed", "1",
                                       "--force",      "-o",       link};
        if (c.asNobody)
            words.insert(words.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
        const ProgramRun run =
            RunProgram(words[0], std::vector<std::string>(words.begin() + 1, words.end()), dir.path);
        const int status = run.status;
        const std::string& err = run.err;
        struct stat st;
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << c.what;
        if (c.followed) {
            EXPECT_EQ(status, 0) << c.what << ": " << err;
            EXPECT_EQ(FileBytes(file).size(), 3000u) << c.what;
        } else {
            EXPECT_NE(status, 0) << c.what;
            EXPECT_NE(err.find("another user's link"), std::string::npos) << c.what << ": " << err;
            EXPECT_EQ(FileBytes(file), "precious") << c.what;
        }
    }
}

TEST(MapWrites, OutOfMemoryIsAMessageNeverAnAbort) {
#ifdef KOSMIQ_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    TempDir dir;
    ASSERT_EQ(RunMap({"generate", "circle", "--seed", "1", "-o", dir / "map.dat"}, dir.path).status, 0);
    PutFile(dir / "map.png", "old");
    // Room for the program and the map (a picture at scale 1 is written), not for a picture 16 times
    // as wide and high (some 45 MB).
    const std::string limit = "ulimit -v 25000 && exec \"$0\" \"$@\"";
    EXPECT_EQ(RunProgram("/bin/sh",
                         {"-c", limit, KOSMIQ_MAP_BIN, "render", dir / "map.dat", "-o", dir / "small.png"},
                         dir.path)
                  .status,
              0);
    const ProgramRun run = RunProgram("/bin/sh",
                                      {"-c", limit, KOSMIQ_MAP_BIN, "render", dir / "map.dat", "-o",
                                       dir / "map.png", "--scale", "16", "--force"},
                                      dir.path);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("kosmiq-map render: out of memory"), std::string::npos) << run.err;
    EXPECT_EQ(FileBytes(dir / "map.png"), "old");
#endif
}

} // namespace
