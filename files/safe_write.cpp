// The planet file's side of a safe replacement (platform/safe_file.h does the replacing): short words
// for the prompt line and the ".bak" kept before a first replacement.
#include "files/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "planets/map_context.h"
#include "platform/file_calls.h"
#include "platform/safe_file.h"

namespace {

constexpr int32_t PathSize = 4096;

// The file to keep before its first replacement (see KeepBeforeFirstReplace) is the current map's.
MapFileMemory& Memory() {
    return CurrentMap().files;
}

void DisarmKeeping() {
    MapFileMemory& m = Memory();
    m.keepArmed = false;
    m.kept = false;
    m.keepDevice = 0;
    m.keepInode = 0;
}

// A few words on a failed write, short enough for the prompt line.
FileResult WriteFailure(int error) {
    const char* words = nullptr;
    switch (error) {
    case ENOSPC:
        words = "disk full";
        break;
    case EDQUOT:
        words = "disk quota exceeded";
        break;
    case EFBIG:
        words = "over file size limit";
        break;
    case EROFS:
        words = "read-only file system";
        break;
    case EISDIR:
        words = "is a directory";
        break;
    case ENOENT:
        words = "no such folder";
        break;
    case ENOTDIR:
        words = "path is not a folder";
        break;
    case ENAMETOOLONG:
        words = "name too long";
        break;
    case ELOOP:
        words = "too many links";
        break;
    case EIO:
        words = "input/output error";
        break;
    case EBUSY:
    case ETXTBSY:
        words = "file is busy";
        break;
    case EMFILE:
    case ENFILE:
        words = "too many open files";
        break;
    case EACCES:
    case EPERM:
        words = "no write permission";
        break;
    case EEXIST:
        words = "file already exists";
        break;
    default:
        return FailedResult(error);
    }
    return FailedResultWith(error, words);
}

// Syncs the folder of path, so that a name made in it stands before the next step relies on it.
int SyncFolderOf(const char* path) {
    const FileCalls& call = Calls();
    const char* slash = std::strrchr(path, '/');
    std::string dir = slash == nullptr ? "." : slash == path ? "/" : std::string(path, slash);
    const int fd = call.openat(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return errno;
    const int error = call.fsync(fd) == 0 ? 0 : errno;
    call.close(fd);
    return error;
}

// Copies the file at from into a new file at to, which must not exist; the copy is synced. A failed
// copy is removed again.
FileResult CopyToNewFile(const char* from, const char* to) {
    const FileCalls& call = Calls();
    const int in = call.openat(AT_FDCWD, from, O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) return WriteFailure(errno);
    const int out = call.openat(AT_FDCWD, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        call.close(in);
        return WriteFailure(error);
    }
    struct stat st;
    if (call.fstatat(in, "", &st, AT_EMPTY_PATH) == 0) call.fchmod(out, st.st_mode & 0777);
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = call.read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n && error == 0;) {
            const ssize_t w = call.write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) error = errno;
            if (w > 0) done += w;
        }
        if (error != 0) break;
    }
    call.close(in);
    if (error == 0 && call.fsync(out) != 0) error = errno;
    if (call.close(out) != 0 && error == 0) error = errno;
    if (error == 0) return OkResult();
    call.unlinkat(AT_FDCWD, to, 0);
    return WriteFailure(error);
}

// Gives the file at target (reached through path) the second name path + ".bak" before it is replaced:
// a hard link, or a synced copy; either way the folder is synced before the replacement may follow.
FileResult KeepAside(const char* target, const char* path) {
    char bak[PathSize];
    if (std::snprintf(bak, sizeof bak, "%s.bak", path) >= static_cast<int>(sizeof bak))
        return WriteFailure(ENAMETOOLONG);
    FileResult r = OkResult();
    if (Calls().linkat(AT_FDCWD, target, AT_FDCWD, bak, 0) != 0) {
        const int error = errno;
        if (error == EEXIST) return FailedResultWith(EEXIST, ".bak file in the way");
        // File systems without hard links, or a link that the system refuses (another owner's file).
        if (error != EPERM && error != EXDEV && error != EMLINK && error != ENOTSUP && error != EOPNOTSUPP)
            return WriteFailure(error);
        r = CopyToNewFile(target, bak);
        if (r.error == EEXIST) return FailedResultWith(EEXIST, ".bak file in the way");
        if (r.status != FileStatus::Ok) return r;
    }
    if (const int error = SyncFolderOf(bak)) return WriteFailure(error);
    return r;
}

// What the write passes to KeepIfArmed: the name written to, and the outcome of the keeping.
struct KeepContext {
    const char* path;
    bool keep; // the replaced file is the one to keep
    FileResult result;
};

// Before the rename: the file loaded as the wrong size gets its ".bak" name (see KeepBeforeFirstReplace).
int KeepIfArmed(const char* target, const struct stat& old, void* context) {
    KeepContext& c = *static_cast<KeepContext*>(context);
    MapFileMemory& m = Memory();
    c.keep = m.keepArmed && static_cast<uint64_t>(old.st_dev) == m.keepDevice &&
             static_cast<uint64_t>(old.st_ino) == m.keepInode;
    if (!c.keep || m.kept) return 0;
    c.result = KeepAside(target, c.path);
    if (c.result.status != FileStatus::Ok) return c.result.error != 0 ? c.result.error : EIO;
    m.kept = true;
    return 0;
}

// The outcome of one prepared write in the words of the prompt line.
FileResult Outcome(const SafeFileResult& r, const KeepContext& context) {
    if (context.result.status != FileStatus::Ok) return context.result;
    switch (r.refusal) {
    case SafeRefusal::NotPlainFile:
        return FailedResultWith(r.error, "not a plain file");
    case SafeRefusal::ReadOnly:
        return FailedResultWith(r.error, "file is read-only");
    case SafeRefusal::FolderRefuses:
        return FailedResultWith(r.error, "folder not writable");
    case SafeRefusal::ProtectedLink:
        return FailedResultWith(r.error, "another user's link");
    case SafeRefusal::None:
        break;
    }
    if (r.error != 0) return WriteFailure(r.error);
    return OkResult();
}

} // namespace

FileResult WriteFileSafely(const char* path, const void* data, int32_t size, bool mayReplace) {
    const FileToWrite file{path, data, size, mayReplace};
    int32_t failed = 0;
    return WriteFilesSafely(&file, 1, failed);
}

FileResult WriteFilesSafely(const FileToWrite* files, int32_t count, int32_t& failed,
                            int (*beforeCommit)(void* context), void* context) {
    failed = 0;
    if (count < 0) return FailedResult(EINVAL);
    std::vector<PreparedFile> prepared(static_cast<size_t>(count), PreparedFile{-1, 0, 0});
    std::vector<KeepContext> contexts(static_cast<size_t>(count), KeepContext{nullptr, false, OkResult()});
    std::vector<OnExisting> onExisting(static_cast<size_t>(count));
    FileResult result = OkResult();
    int32_t ready = 0;
    for (; ready < count; ++ready) {
        const FileToWrite& f = files[ready];
        if (f.path[0] == '\0') {
            result = StatusResult(FileStatus::EmptyName);
            break;
        }
        contexts[ready] = KeepContext{f.path, false, OkResult()};
        onExisting[ready] = f.mayReplace ? OnExisting::Replace : OnExisting::Refuse;
        const SafeFileResult r = PrepareFileSafely(f.path, f.data, static_cast<size_t>(f.size),
                                                   prepared[ready], KeepIfArmed, &contexts[ready]);
        result = Outcome(r, contexts[ready]);
        if (result.status != FileStatus::Ok) break;
    }
    if (ready < count) {
        failed = ready;
        for (int32_t i = 0; i < ready; ++i)
            AbandonPreparedFile(prepared[i]);
        return result;
    }
    if (beforeCommit != nullptr) {
        if (const int error = beforeCommit(context)) {
            failed = count;
            for (int32_t i = 0; i < count; ++i)
                AbandonPreparedFile(prepared[i]);
            return WriteFailure(error);
        }
    }
    if (count == 0) return OkResult();
    // All or none: a rename that fails (the folder changed under us, a file came where none may be
    // replaced) puts back what the others replaced.
    const SafeFileResult r = CommitPreparedFiles(prepared.data(), onExisting.data(), count, failed);
    if (r.error != 0) return WriteFailure(r.error);
    for (int32_t i = 0; i < count; ++i)
        if (contexts[i].keep) DisarmKeeping();
    return OkResult();
}

void KeepBeforeFirstReplace(const char* path) {
    struct stat st;
    DisarmKeeping();
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return;
    MapFileMemory& m = Memory();
    m.keepArmed = true;
    m.keepDevice = static_cast<uint64_t>(st.st_dev);
    m.keepInode = static_cast<uint64_t>(st.st_ino);
}
