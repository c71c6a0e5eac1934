// Writes that cannot be done, run through the built editor with key scripts: a file-size limit, a full
// disk, a read-only file, a folder without write permission, a directory in the way. The old file
// stays byte for byte, no temporary file is left, the prompt lines name the file and the reason, and
// the editor goes on. Also links written through, the kept copy of a wrong-sized xyplan.dat, the
// clean-up of temporary files of killed saves, and wide numbers in the text export.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>

#include "files/text_table.h"
#include "fixture.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "screenshot.h"

namespace {

// What the editor is run through: another user, a limit on the size of the files it writes.
const std::vector<std::string> Unprivileged = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                               "--clear-groups"};
const std::vector<std::string> OneBlockFiles = {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" \"$@\""};

class WriteFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0); // the unprivileged runs must reach into it
        game = dir + "/game";
        shots = dir + "/shots";
        ASSERT_EQ(mkdir(game.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(shots.c_str(), 0777), 0);
        ASSERT_EQ(chmod(shots.c_str(), 0777), 0);
        FillSampleTable();
        original = TableBytes();
        PutFile(Game("xyplan.dat"), original);
    }
    void TearDown() override {
        for (const std::string& m : mountPoints)
            umount2(m.c_str(), MNT_DETACH);
        RemoveTree(dir);
    }

    // Runs the editor on the game directory with the keys, through the words of prefix (another user,
    // a limit); the exit status, or -1 when it did not exit by itself (a signal ended it).
    int Run(const std::string& keys, const std::vector<std::string>& prefix = {},
            const std::string& driver = "vga") {
        PutFile(dir + "/keys.txt", keys);
        std::vector<std::string> words = prefix;
        for (const std::string& w :
             {std::string(KOSMIQ_BIN), std::string("--video=headless"), "--driver=" + driver,
              std::string("--keys=keys.txt"), std::string("game")})
            words.push_back(w);
        ProgramSetup setup;
        setup.dir = dir;
        setup.inputFile = "/dev/null";
        last = RunProgram(words[0], std::vector<std::string>(words.begin() + 1, words.end()), setup);
        return last.status;
    }
    std::string Game(const std::string& name) const { return game + "/" + name; }
    std::string Shot(const std::string& name) const { return shots + "/" + name + ".png"; }
    std::string ShotKey(const std::string& name) const { return "<shot:" + Shot(name) + ">"; }
    std::string Output() const { return last.out + last.err; }

    // The names in a directory, dot files included, sorted and joined by blanks.
    static std::string Names(const std::string& where) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(where))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& n : names)
            all += (all.empty() ? "" : " ") + n;
        return all;
    }

    // Whether the editor can be run as nobody here: as root, with setpriv, the user nobody, and a
    // build that nobody may reach and run.
    static bool CanRunUnprivileged() {
        return geteuid() == 0 && getpwnam("nobody") != nullptr && getgrnam("nogroup") != nullptr &&
               RunProgram(Unprivileged[0],
                          {Unprivileged[1], Unprivileged[2], Unprivileged[3], KOSMIQ_BIN, "--version"})
                       .status == 0;
    }
    static void GiveToNobody(const std::string& path) {
        ASSERT_EQ(chown(path.c_str(), getpwnam("nobody")->pw_uid, getgrnam("nogroup")->gr_gid), 0) << path;
    }
    static mode_t Mode(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }

    std::string dir, game, shots, original;
    std::vector<std::string> mountPoints;
    ProgramRun last; // of the latest Run
};

// Each save command into a file that must stay: F3, 'x' and the export (after its question).
struct Attempt {
    const char* keys; // the command and its name; the shot follows, then one key takes the message away
    const char* shot;
    const char* lineA;
};
const Attempt SaveAttempts[] = {
    {"<f3>xyplan.dat<enter>", "f3", "NOT SAVED: xyplan.dat"},
    {"x", "x", "NOT SAVED: xyplan.dat"},
    {"eplanets.txt<enter>y", "export", "NOT SAVED: planets.txt"},
};

std::string Script(const std::function<std::string(const std::string&)>& shotKey) {
    std::string keys;
    for (const Attempt& a : SaveAttempts)
        keys += std::string(a.keys) + shotKey(a.shot) + "k";
    return keys + "q";
}

TEST_F(WriteFaults, ReadOnlyFilesStayAsTheyAreAlsoForRoot) {
    const std::string text = "ID   X    Y\r\n  1 1234 2345\r\n  0\r\n";
    PutFile(Game("planets.txt"), text);
    ASSERT_EQ(chmod(Game("xyplan.dat").c_str(), 0444), 0);
    ASSERT_EQ(chmod(Game("planets.txt").c_str(), 0444), 0);
    // the message fits the prompt lines of each adapter: 640 and 720 wide, H = 479, 349, 347 and 199
    for (const char* driver : {"vga", "ega", "herc", "cga"}) {
        SCOPED_TRACE(driver);
        ASSERT_EQ(Run(Script([&](const std::string& s) { return ShotKey(s + driver); }), {}, driver), 0)
            << Output();
        EXPECT_EQ(Bytes(Game("xyplan.dat")), original);
        EXPECT_EQ(Bytes(Game("planets.txt")), text);
        EXPECT_EQ(Mode(Game("xyplan.dat")) & 07777, 0444u);
        EXPECT_EQ(Names(game), "planets.txt xyplan.dat");
        for (const Attempt& a : SaveAttempts)
            ExpectMessage(Shot(a.shot + std::string(driver)), driver, a.lineA, " file is read-only");
    }
}

TEST_F(WriteFaults, UnprivilegedUserMeetsReadOnlyFilesAndFoldersWithoutWritePermission) {
    if (!CanRunUnprivileged())
        GTEST_SKIP()
            << "cannot run the editor as nobody here (needs root, setpriv and a build nobody may run)";
    const std::string text = "ID   X    Y\r\n  1 1234 2345\r\n  0\r\n";
    PutFile(Game("planets.txt"), text);
    const struct {
        const char* what;
        mode_t folder;     // the game directory, owned by root
        bool nobodysFiles; // xyplan.dat and planets.txt belong to nobody (else to root)
        mode_t files;
        const char* lineB;
    } cases[] = {
        // a writable file in a folder that takes no new file: refused, nothing is written in place
        {"folder", 0755, true, 0644, " folder not writable"},
        {"read-only", 0777, true, 0444, " file is read-only"},
        {"other's", 0777, false, 0644, " no write permission"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(chmod(game.c_str(), c.folder), 0);
        for (const char* name : {"xyplan.dat", "planets.txt"}) {
            if (c.nobodysFiles)
                GiveToNobody(Game(name));
            else
                ASSERT_EQ(chown(Game(name).c_str(), 0, 0), 0);
            ASSERT_EQ(chmod(Game(name).c_str(), c.files), 0);
        }
        ASSERT_EQ(Run(Script([&](const std::string& s) { return ShotKey(s + c.what); }), Unprivileged), 0)
            << Output();
        EXPECT_EQ(Bytes(Game("xyplan.dat")), original);
        EXPECT_EQ(Bytes(Game("planets.txt")), text);
        EXPECT_EQ(Names(game), "planets.txt xyplan.dat");
        for (const Attempt& a : SaveAttempts)
            ExpectMessage(Shot(a.shot + std::string(c.what)), "vga", a.lineA, c.lineB);
    }
    // A new file in the folder without write permission is refused the same way.
    ASSERT_EQ(chmod(game.c_str(), 0755), 0);
    ASSERT_EQ(Run("<f3>new.dat<enter>" + ShotKey("new") + "kq", Unprivileged), 0) << Output();
    EXPECT_FALSE(PathExists(Game("new.dat")));
    ExpectMessage(Shot("new"), "vga", "NOT SAVED: new.dat", " folder not writable");
}

TEST_F(WriteFaults, FileSizeLimitFailsTheSaveNotTheEditor) {
    PutFile(Game("planets.txt"), "old table");
    // one block: every file the editor writes is larger; a screen shot could not be written either
    ASSERT_EQ(Run("<f3>xyplan.dat<enter>kxkeplanets.txt<enter>yk<f3>new.dat<enter>kq", OneBlockFiles), 0)
        << Output();
    EXPECT_EQ(Bytes(Game("xyplan.dat")), original);
    EXPECT_EQ(Bytes(Game("planets.txt")), "old table");
    EXPECT_EQ(Names(game), "planets.txt xyplan.dat");
}

TEST_F(WriteFaults, FullDiskLeavesTheOldFiles) {
    // a small file system of its own as the game directory, filled up after xyplan.dat
    if (mount("tmpfs", game.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    mountPoints.push_back(game);
    PutFile(Game("xyplan.dat"), original);
    PutFile(Game("planets.txt"), "old table");
    {
        std::ofstream filler(Game("filler"), std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 16 && filler; ++i)
            filler.write(block.data(), block.size()).flush();
    }
    ASSERT_EQ(Run(Script([&](const std::string& s) { return ShotKey(s); })), 0) << Output();
    EXPECT_EQ(Bytes(Game("xyplan.dat")), original);
    EXPECT_EQ(Bytes(Game("planets.txt")), "old table");
    EXPECT_EQ(Names(game), "filler planets.txt xyplan.dat");
    for (const Attempt& a : SaveAttempts)
        ExpectMessage(Shot(a.shot), "vga", a.lineA, " disk full");
}

TEST_F(WriteFaults, DirectoryInTheWay) {
    ASSERT_EQ(mkdir(Game("maps").c_str(), 0755), 0);
    // a directory of the name, and a file where the name needs a folder
    ASSERT_EQ(Run("<f3>maps<enter>" + ShotKey("f3") + "k<f3>xyplan.dat\\a" + ShotKey("nested") + "kq"), 0)
        << Output();
    EXPECT_EQ(Names(game), "maps xyplan.dat");
    EXPECT_EQ(Names(Game("maps")), "");
    ExpectMessage(Shot("f3"), "vga", "NOT SAVED: maps", " is a directory");
    ExpectMessage(Shot("nested"), "vga", "NOT SAVED: xyplan.dat\\a", " path is not a folder");
    EXPECT_EQ(Bytes(Game("xyplan.dat")), original);
}

TEST_F(WriteFaults, ExportFailureReplacesTheQuestionAndImportRangeFits) {
    PutFile(Game("planets.txt"), "old table");
    ASSERT_EQ(chmod(Game("planets.txt").c_str(), 0444), 0);
    PutFile(Game("wide.txt"), "ID   X    Y\r\n  1 1234 2345\r\n  2 -40000 100\r\n  0\r\n");
    PutFile(Game("high.txt"), "ID   X    Y\r\n  1 1234 40000\r\n  0\r\n");
    ASSERT_EQ(Run("eplanets.txt<enter>y" + ShotKey("export") + "kiwide.txt<enter>" + ShotKey("under") +
                  "kihigh.txt<enter>" + ShotKey("over") + "kq"),
              0)
        << Output();
    ExpectMessage(Shot("export"), "vga", "NOT SAVED: planets.txt", " file is read-only");
    ExpectMessage(Shot("under"), "vga", "BAD TEXT TABLE!", "line 3: under -32768");
    ExpectMessage(Shot("over"), "vga", "BAD TEXT TABLE!", "line 2: over 32767");
}

TEST_F(WriteFaults, JunkTablesAreRefusedOnThePromptLinesAndTheMapStays) {
    const struct {
        const char* name;
        std::string text;
        const char* lineB;
    } cases[] = {
        {"empty.txt", "", "line 1: no planet line"},
        {"png.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 2: early Ctrl-Z"},
        {"nul.txt",
         std::string("ID X Y\r\n1 1\0"
                     "00 20\r\n",
                     19),
         "line 2: byte 0x00"},
        {"short.txt", "ID X Y\r\n1 10 20\r\n2 2100", "line 3: Y is missing"},
    };
    std::string keys;
    for (const auto& c : cases) {
        PutFile(Game(c.name), c.text);
        keys += std::string("i") + c.name + "<enter>" + ShotKey(c.name) + "k";
    }
    ASSERT_EQ(Run(keys + "<f3>after.dat<enter>q"), 0) << Output();
    for (const auto& c : cases)
        ExpectMessage(Shot(c.name), "vga", "BAD TEXT TABLE!", c.lineB);
    // The map is the one loaded at start, normalised.
    TableFromBytes(original);
    NormaliseChecksum();
    EXPECT_EQ(Bytes(Game("after.dat")), TableBytes());
}

TEST_F(WriteFaults, LinkIsWrittenThroughWithOwnerAndModeKept) {
    const std::string real = dir + "/maps";
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    PutFile(real + "/planets.dat", original);
    ASSERT_EQ(chmod((real + "/planets.dat").c_str(), 0640), 0);
    const bool root = geteuid() == 0 && getpwnam("nobody") != nullptr && getgrnam("nogroup") != nullptr;
    if (root) GiveToNobody(real + "/planets.dat");
    ASSERT_EQ(std::remove(Game("xyplan.dat").c_str()), 0);
    ASSERT_EQ(symlink("../maps/planets.dat", Game("xyplan.dat").c_str()), 0);
    // a link to a read-only file is refused like the file itself
    ASSERT_EQ(symlink("../maps/locked.dat", Game("locked.dat").c_str()), 0);
    PutFile(real + "/locked.dat", "locked");
    ASSERT_EQ(chmod((real + "/locked.dat").c_str(), 0444), 0);

    ASSERT_EQ(Run("<f3>locked.dat<enter>y" + ShotKey("locked") + "kx"), 0) << Output();
    EXPECT_TRUE(S_ISLNK(Mode(Game("xyplan.dat"))));
    EXPECT_TRUE(S_ISLNK(Mode(Game("locked.dat"))));
    EXPECT_EQ(Names(game), "locked.dat xyplan.dat");
    EXPECT_EQ(Names(real), "locked.dat planets.dat");
    EXPECT_EQ(Bytes(real + "/locked.dat"), "locked");
    ExpectMessage(Shot("locked"), "vga", "NOT SAVED: locked.dat", " file is read-only");
    // the target holds the map the editor started with, normalised
    TableFromBytes(original);
    NormaliseChecksum();
    EXPECT_EQ(Bytes(real + "/planets.dat"), TableBytes());
    struct stat st;
    ASSERT_EQ(stat((real + "/planets.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, getpwnam("nobody")->pw_uid);
        EXPECT_EQ(st.st_gid, getgrnam("nogroup")->gr_gid);
    }
}

TEST_F(WriteFaults, WrongSizedXyplanIsKeptAsBakBeforeTheFirstSave) {
    const std::string notMap = "this was never a planet file\n";
    PutFile(Game("xyplan.dat"), notMap);
    // F3 twice over it and 'x': the .bak is made once, before the first, and never written again. The
    // first asks (the file is not the map's), the second not (the map was last saved to it).
    ASSERT_EQ(Run("<f3>xyplan.dat<enter>yt3<enter>n<f3>XYPLAN.DAT<enter>x"), 0) << Output();
    EXPECT_NE(
        Output().find("No xyplan.dat found! Map new defined.\nxyplan.dat has 29 bytes, not 3000: the first "
                      "save keeps it as xyplan.dat.bak.\n\n\nHit <return> to continue!\n"),
        std::string::npos)
        << Output();
    EXPECT_EQ(Bytes(Game("xyplan.dat.bak")), notMap);
    EXPECT_EQ(Bytes(Game("xyplan.dat")).size(), 3000u);
    EXPECT_EQ(Names(game), "xyplan.dat xyplan.dat.bak");

    // Next time xyplan.dat is a map: saves replace it and leave the .bak alone.
    ASSERT_EQ(Run("t3<enter>nx"), 0) << Output();
    EXPECT_EQ(Bytes(Game("xyplan.dat.bak")), notMap);
    EXPECT_EQ(Output().find("bytes, not 3000"), std::string::npos) << Output();

    // A wrong-sized xyplan.dat when a .bak is already there: neither is written over.
    PutFile(Game("xyplan.dat"), notMap + notMap);
    PutFile(Game("xyplan.dat.bak"), "an older backup");
    ASSERT_EQ(Run("x" + ShotKey("bak") + "kq"), 0) << Output();
    EXPECT_NE(
        Output().find("xyplan.dat has 58 bytes, not 3000, and xyplan.dat.bak exists: a save to xyplan.dat "
                      "is refused.\n"),
        std::string::npos)
        << Output();
    EXPECT_EQ(Bytes(Game("xyplan.dat")), notMap + notMap);
    EXPECT_EQ(Bytes(Game("xyplan.dat.bak")), "an older backup");
    EXPECT_EQ(Names(game), "xyplan.dat xyplan.dat.bak");
    ExpectMessage(Shot("bak"), "vga", "NOT SAVED: xyplan.dat", " .bak file in the way");
}

TEST_F(WriteFaults, BakIsACopyWhereNoLinkCanBeMade) {
    // xyplan.dat links to a wrong-sized file on another file system: the .bak beside xyplan.dat
    // cannot be a second name of that file, so it is a copy
    const std::string other = dir + "/other";
    ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
    if (mount("tmpfs", other.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    mountPoints.push_back(other);
    const std::string notMap = "not a map\n";
    PutFile(other + "/planets.dat", notMap);
    ASSERT_EQ(std::remove(Game("xyplan.dat").c_str()), 0);
    ASSERT_EQ(symlink((other + "/planets.dat").c_str(), Game("xyplan.dat").c_str()), 0);
    ASSERT_EQ(Run("x"), 0) << Output();
    EXPECT_EQ(Bytes(Game("xyplan.dat.bak")), notMap);
    EXPECT_FALSE(S_ISLNK(Mode(Game("xyplan.dat.bak"))));
    EXPECT_TRUE(S_ISLNK(Mode(Game("xyplan.dat"))));
    EXPECT_EQ(Bytes(other + "/planets.dat").size(), 3000u);
    EXPECT_EQ(Names(game), "xyplan.dat xyplan.dat.bak");
    EXPECT_EQ(Names(other), "planets.dat");
}

TEST_F(WriteFaults, StaleTemporaryFilesOfOursAreRemovedAtStartAndNothingElse) {
    ClearFixedMarks(); // a save writes no marks
    const std::string partMap = TableBytes().substr(0, 1200);
    struct {
        const char* name;
        std::string bytes;
        bool old;
        bool stays;
    } files[] = {
        {".xyplan.dat.kosmiq-tmp-Ab12Cd", partMap, true, false},              // a killed save of xyplan.dat
        {".map.txt.kosmiq-tmp-zZ09xy", "ID   X    Y\r\n  1 12", true, false}, // a killed export
        {".shot.png.kosmiq-tmp-QQQQQQ", "\x89PNG\r\n\x1a\n", true, false},    // a killed screen shot
        {".xyplan.dat.kosmiq-tmp-Fresh1", partMap, false, true}, // just made: a save may be starting
        {".xyplan.dat.kosmiq-tmp-Locked", partMap, true, true},  // a save in progress holds its lock
        // the user's own files, of the shape and contents that temporary files once had
        {".env.backup", "KEY", true, true},
        {".my.secret", "", true, true},
        {".todo.notes1", std::string(12, '\0'), true, true},
        {".zeros.bin123", std::string(3000, '\0'), true, true},
        {".xyplan.dat.Ab12Cd", partMap, true, true}, // the old pattern: anybody's name
    };
    for (auto& f : files) {
        PutFile(Game(f.name), f.bytes);
        if (f.old) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, Game(f.name).c_str(), times, 0), 0);
        }
    }
    const int lockFd = open(Game(".xyplan.dat.kosmiq-tmp-Locked").c_str(), O_RDONLY);
    ASSERT_EQ(flock(lockFd, LOCK_EX), 0);
    ASSERT_EQ(Run("q"), 0) << Output();
    close(lockFd);
    for (auto& f : files)
        EXPECT_EQ(PathExists(Game(f.name)), f.stays) << f.name;
    EXPECT_EQ(Bytes(Game("xyplan.dat")), original);
}

TEST_F(WriteFaults, ExportedTableWithWideNumbersReadsBack) {
    FillSampleTable();
    const int16_t extremes[][2] = {
        {-32768, 32767}, {10000, -1000}, {-999, 9999}, {32767, -32768}, {-10000, 0}};
    for (int i = 0; i < 5; ++i)
        CurrentMap().PlanetTable[2 + i] = {extremes[i][0], extremes[i][1], 0};
    const std::string loaded = TableBytes();
    PutFile(Game("extreme.dat"), loaded);
    // F2 leaves the map as loaded; the export and import bring it back, then normalised
    ASSERT_EQ(Run("<f2>extreme.dat<enter>eback.txt<enter>iback.txt<enter><f3>back.dat<enter>q"), 0)
        << Output();
    std::string expected = ExpectedTextTable();
    for (const auto& [from, to] : {std::pair{"  2-3276832767", "  2 -32768 32767"},
                                   {"  310000-1000", "  3 10000 -1000"},
                                   {"  4 -999 9999", "  4 -999 9999"},
                                   {"  532767-32768", "  5 32767 -32768"},
                                   {"  6-10000    0", "  6 -10000    0"}}) {
        const size_t at = expected.find(std::string("\n") + from + "\r");
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at + 1, std::strlen(from), to);
    }
    EXPECT_EQ(Bytes(Game("back.txt")), expected);
    TableFromBytes(loaded);
    NormaliseChecksum();
    EXPECT_EQ(Bytes(Game("back.dat")), TableBytes());
}

} // namespace
