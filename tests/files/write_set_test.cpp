// The system calls of the safe writes through their table: the order in which a write syncs what the
// next step relies on (the temporary file before its rename, the folder after it, the .bak before
// the replacement, a set's journal before anything moves), a failure injected at a call, and a set of
// files killed at every one of its calls, by a signal the program catches and by SIGKILL, then put
// right by the next writer: every file the old or the new one, every set whole, nothing of ours left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "files/safe_write.h"
#include "planets/map_context.h"
#include "platform/file_calls.h"
#include "platform/safe_file.h"
#include "temp_dir.h"

namespace {

// What a name of a call is: one of ours by its kind, else the name itself.
std::string Kind(const char* name) {
    const char* base = std::strrchr(name, '/');
    base = base == nullptr ? name : base + 1;
    if (IsTemporaryFileName(base)) return "temporary";
    if (IsKeptOriginalName(base)) return "kept";
    if (IsWriteSetName(base)) return std::strstr(base, ".open") != nullptr ? "mark" : "journal";
    return base;
}

// What an open descriptor is: "folder", or the kind of the file it was opened as.
std::string KindOf(int fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return "folder";
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0) return "?";
    path[n] = '\0';
    // A temporary file renamed since it was opened is known by its new name: the call came before.
    return Kind(path);
}

// The calls of the table in use, in order, as words; and a call to fail or to end the run at.
std::vector<std::string> calls;
std::function<int(const std::string& call)> fault; // an errno to fail the call with, 0 to make it

// Each call noted (the mutating ones, and fsync), then failed where the fault says so, else made.
int Note(const std::string& call) {
    calls.push_back(call);
    const int error = fault ? fault(call) : 0;
    if (error != 0) errno = error;
    return error;
}
int OpenAt(int dir, const char* name, int flags, mode_t mode) {
    if ((flags & O_CREAT) != 0 && Note("create " + Kind(name)) != 0) return -1;
    return SystemFileCalls().openat(dir, name, flags, mode);
}
int Fsync(int fd) {
    if (Note("fsync " + KindOf(fd)) != 0) return -1;
    return SystemFileCalls().fsync(fd);
}
int Rename(int a, const char* from, int b, const char* to, unsigned flags) {
    if (Note(std::string((flags & RENAME_NOREPLACE) != 0 ? "rename-noreplace " : "rename ") + Kind(from) +
             " " + Kind(to)) != 0)
        return -1;
    return SystemFileCalls().renameat2(a, from, b, to, flags);
}
int Link(int a, const char* from, int b, const char* to, int flags) {
    if (Note("link " + Kind(from) + " " + Kind(to)) != 0) return -1;
    return SystemFileCalls().linkat(a, from, b, to, flags);
}
int Unlink(int dir, const char* name, int flags) {
    if (Note("unlink " + Kind(name)) != 0) return -1;
    return SystemFileCalls().unlinkat(dir, name, flags);
}

FileCalls Recording() {
    FileCalls c = SystemFileCalls();
    c.openat = OpenAt;
    c.fsync = Fsync;
    c.renameat2 = Rename;
    c.linkat = Link;
    c.unlinkat = Unlink;
    return c;
}

bool PathExists(const char* name) {
    struct stat st;
    return lstat(name, &st) == 0;
}

// The calls must hold these in this order (others may come between).
void ExpectInOrder(const std::vector<std::string>& wanted) {
    size_t at = 0;
    for (const std::string& call : calls)
        if (at < wanted.size() && call == wanted[at]) ++at;
    std::string all;
    for (const std::string& call : calls)
        all += call + "\n";
    EXPECT_EQ(at, wanted.size()) << "missing, or out of order: " << (at < wanted.size() ? wanted[at] : "")
                                 << "\nthe calls:\n"
                                 << all;
}

class WriteCalls : public InTempDir {
  protected:
    void SetUp() override {
        InTempDir::SetUp();
        calls.clear();
        fault = nullptr;
        table = Recording();
        UseFileCalls(&table);
    }
    void TearDown() override {
        UseFileCalls(nullptr);
        fault = nullptr;
        InTempDir::TearDown();
    }
    // Names of ours left in the folder, sorted.
    static std::string Leftovers(const std::string& where = ".") {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(where)) {
            const std::string name = e.path().filename().string();
            if (IsTemporaryFileName(name.c_str()) || IsKeptOriginalName(name.c_str()) ||
                IsWriteSetName(name.c_str()))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        std::string left;
        for (const std::string& name : names)
            left += name + " ";
        return left;
    }
    FileCalls table;
};

TEST_F(WriteCalls, ANewFileIsSyncedThenRenamedWithoutReplacingThenItsFolderSynced) {
    ASSERT_EQ(WriteFileSafely("new.dat", "new", 3, false).status, FileStatus::Ok);
    ExpectInOrder(
        {"create temporary", "fsync temporary", "rename-noreplace temporary new.dat", "fsync folder"});
    EXPECT_EQ(ReadFile("new.dat"), "new");
    // Replacing: the same, with a rename that replaces.
    calls.clear();
    ASSERT_EQ(WriteFileSafely("new.dat", "newer", 5).status, FileStatus::Ok);
    ExpectInOrder({"fsync temporary", "rename temporary new.dat", "fsync folder"});
}

TEST_F(WriteCalls, TheBakIsSyncedBeforeTheReplacement) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "a hard link" : "a copy");
        std::filesystem::remove("xyplan.dat.bak");
        WriteFile("xyplan.dat", "not a map");
        KeepBeforeFirstReplace("xyplan.dat");
        // Where the system refuses a hard link, the .bak is a copy, itself synced.
        fault = [linked](const std::string& call) {
            return !linked && call == "link xyplan.dat xyplan.dat.bak" ? EPERM : 0;
        };
        calls.clear();
        ASSERT_EQ(WriteFileSafely("xyplan.dat", "map", 3).status, FileStatus::Ok);
        if (linked)
            ExpectInOrder({"link xyplan.dat xyplan.dat.bak", "fsync folder", "rename temporary xyplan.dat"});
        else
            ExpectInOrder({"create xyplan.dat.bak", "fsync xyplan.dat.bak", "fsync folder",
                           "rename temporary xyplan.dat"});
        EXPECT_EQ(ReadFile("xyplan.dat.bak"), "not a map");
        EXPECT_EQ(ReadFile("xyplan.dat"), "map");
    }
}

TEST_F(WriteCalls, ASetIsJournaledAndKeptBeforeItsRenamesAndCommittedByItsOpenMark) {
    WriteFile("a.dat", "old a");
    WriteFile("b.txt", "old b");
    const FileToWrite files[] = {{"a.dat", "new a", 5}, {"b.txt", "new b", 5}, {"c.png", "new c", 5, false}};
    int32_t failed = -1;
    ASSERT_EQ(WriteFilesSafely(files, 3, failed).status, FileStatus::Ok);
    ExpectInOrder({"fsync temporary", "fsync temporary", "fsync temporary", "create journal", "fsync journal",
                   "create mark", "fsync folder", "link a.dat kept", "link b.txt kept", "fsync folder",
                   "rename temporary a.dat", "rename temporary b.txt", "rename-noreplace temporary c.png",
                   "fsync folder", "unlink mark", "fsync folder", "unlink kept", "unlink kept",
                   "unlink journal"});
    EXPECT_EQ(ReadFile("a.dat") + ReadFile("b.txt") + ReadFile("c.png"), "new anew bnew c");
    EXPECT_EQ(Leftovers(), "");
}

TEST_F(WriteCalls, AFailureAtAnyCallOfASetLeavesEveryFileAsItWas) {
    WriteFile("a.dat", "old a");
    WriteFile("b.txt", "old b");
    const FileToWrite files[] = {{"a.dat", "new a", 5}, {"b.txt", "new b", 5}, {"c.png", "new c", 5, false}};
    // How many calls a whole set takes, then each of them failed in turn.
    int32_t failed = -1;
    ASSERT_EQ(WriteFilesSafely(files, 3, failed).status, FileStatus::Ok);
    WriteFile("a.dat", "old a");
    WriteFile("b.txt", "old b");
    std::filesystem::remove("c.png");
    calls.clear();
    ASSERT_EQ(WriteFilesSafely(files, 3, failed).status, FileStatus::Ok);
    const std::vector<std::string> whole = calls;
    int32_t refused = 0;
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(std::to_string(n) + ": " + whole[n]);
        WriteFile("a.dat", "old a");
        WriteFile("b.txt", "old b");
        std::filesystem::remove("c.png");
        calls.clear();
        fault = [n](const std::string&) { return calls.size() == n + 1 ? EIO : 0; };
        const FileResult r = WriteFilesSafely(files, 3, failed);
        fault = nullptr;
        const std::string now =
            ReadFile("a.dat") + ReadFile("b.txt") + (PathExists("c.png") ? ReadFile("c.png") : "-");
        // A failure after the commit (the clean-up, a sync that no longer matters) leaves the new set,
        // and what the clean-up could not remove to the next writer.
        if (r.status == FileStatus::Ok) {
            EXPECT_EQ(now, "new anew bnew c");
        } else {
            EXPECT_EQ(now, "old aold b-");
            ++refused;
        }
        TidyFolder(".");
        EXPECT_EQ(Leftovers(), "") << now;
    }
    EXPECT_GT(refused, 10);
}

TEST_F(WriteCalls, ADirectoryOrAFileThatComesBeforeTheCommitFailsTheWholeSet) {
    WriteFile("x.dat", "old map");
    // With --force: a directory at the table's name, made when every temporary file is ready. Its
    // rename fails after the map's: the map is put back.
    const FileToWrite forced[] = {{"x.dat", "new map", 7}, {"x.txt", "new table", 9}};
    int32_t failed = -1;
    FileResult r = WriteFilesSafely(
        forced, 2, failed, [](void*) { return mkdir("x.txt", 0755) == 0 ? 0 : errno; }, nullptr);
    EXPECT_EQ(r.status, FileStatus::Failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ReadFile("x.dat"), "old map");
    EXPECT_EQ(Leftovers(), "");
    std::filesystem::remove("x.txt");
    // Without: anything at the name fails the set before a file moves.
    const FileToWrite unforced[] = {{"x.dat", "new map", 7}, {"x.txt", "new table", 9, false}};
    r = WriteFilesSafely(
        unforced, 2, failed, [](void*) { return symlink("elsewhere", "x.txt") == 0 ? 0 : errno; }, nullptr);
    EXPECT_EQ(r.error, EEXIST);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ReadFile("x.dat"), "old map");
    EXPECT_EQ(Leftovers(), "");
}

// Our files in the folder as if changed an hour ago (a temporary file is stale after a minute).
void MakeOurFilesOld(const std::string& where) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    for (auto& e : std::filesystem::directory_iterator(where)) {
        const std::string name = e.path().filename().string();
        if (IsTemporaryFileName(name.c_str())) utimensat(AT_FDCWD, e.path().c_str(), times, 0);
    }
}

// The signal that ends a child at the n-th call of the table, before the call is made.
int killAt = 0;
int killWith = 0;
void EndRun(int signal) {
    AbandonWritesInProgress();
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Writes the set in a child that a signal ends at its n-th call: the signal that ended it, 0 when the
// set was written before the n-th call came.
int WriteAndEndAt(int n, int signal, const FileToWrite* files, int32_t count) {
    const pid_t child = fork();
    if (child == 0) {
        calls.clear();
        killAt = n;
        killWith = signal;
        fault = [](const std::string&) {
            if (static_cast<int>(calls.size()) == killAt) raise(killWith);
            return 0;
        };
        std::signal(SIGTERM, EndRun);
        std::signal(SIGHUP, EndRun);
        int32_t failed = 0;
        MapContext* map = CreateMapContext();
        SetCurrentMap(map);
        const bool ok = WriteFilesSafely(files, count, failed).status == FileStatus::Ok;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST_F(WriteCalls, ASetEndedAtEveryCallIsWholeOnceTheNextWriterHasBeenThere) {
    std::filesystem::create_directory("other");
    const FileToWrite files[] = {{"a.dat", "new a", 5},
                                 {"b.txt", "new b", 5},
                                 {"other/c.png", "new c", 5},
                                 {"d.dat", "new d", 5, false}};
    const auto Reset = [] {
        WriteFile("a.dat", "old a");
        WriteFile("b.txt", "old b");
        WriteFile("other/c.png", "old c");
        std::filesystem::remove("d.dat");
    };
    const auto Now = [] {
        return ReadFile("a.dat") + ReadFile("b.txt") + ReadFile("other/c.png") +
               (PathExists("d.dat") ? ReadFile("d.dat") : "-");
    };
    for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
        int32_t rolledBack = 0, written = 0;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at call " + std::to_string(n));
            Reset();
            const int by = WriteAndEndAt(n, signal, files, 4);
            // After SIGKILL the next writer in one of the set's folders puts it right (here: the other),
            // once the temporary files it left are old enough to be stale.
            if (by == SIGKILL) {
                MakeOurFilesOld(".");
                MakeOurFilesOld("other");
                TidyFolder("other");
                TidyFolder(".");
            }
            const std::string now = Now();
            if (now == "old aold bold c-")
                ++rolledBack;
            else if (now == "new anew bnew cnew d")
                ++written;
            else
                ADD_FAILURE() << "a set neither old nor new: " << now;
            EXPECT_EQ(Leftovers(), "");
            EXPECT_EQ(Leftovers("other"), "");
            if (by == 0) break; // the whole set came before the n-th call
            ASSERT_LT(n, 200) << "no end of the calls";
        }
        EXPECT_GT(rolledBack, 10) << strsignal(signal);
        EXPECT_GT(written, 0) << strsignal(signal);
    }
}

TEST_F(WriteCalls, TheCleanUpsNeverRemoveAKeptOriginalNorAFileThatOnlyHasOurName) {
    // A kept original that no journal names: the only copy of somebody's file, left alone.
    WriteFile(".x.dat.kosmiq-kept-Ab12Cd", "an original");
    WriteFile(".x.dat.kosmiq-tmp-Ab12Cd", "stale");
    const struct timespec old[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    for (const char* name : {".x.dat.kosmiq-kept-Ab12Cd", ".x.dat.kosmiq-tmp-Ab12Cd"})
        ASSERT_EQ(utimensat(AT_FDCWD, name, old, 0), 0);
    // Files that only have the names of a journal and an open mark: somebody's, and left alone; and
    // what a writer that died at once leaves, an empty journal and an empty mark, which go.
    WriteFile(".kosmiq-set-Ab12Cd", "my notes");
    WriteFile(".kosmiq-set-Zz99Yy.open", "not empty");
    WriteFile(".kosmiq-set-Qq11Rr", "kosmiq-se");
    WriteFile(".kosmiq-set-Ww22Vv.open", "");
    TidyFolder(".");
    EXPECT_EQ(Leftovers(), ".kosmiq-set-Ab12Cd .kosmiq-set-Zz99Yy.open .x.dat.kosmiq-kept-Ab12Cd ");
    EXPECT_EQ(ReadFile(".x.dat.kosmiq-kept-Ab12Cd"), "an original");
    EXPECT_EQ(ReadFile(".kosmiq-set-Ab12Cd"), "my notes");
}

} // namespace
