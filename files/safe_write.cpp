// The planet file's side of a safe replacement (platform/safe_file.h does the replacing): short words
// for the prompt line and the ".bak" kept before a first replacement.
#include "files/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "planets/map_context.h"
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

// Copies the file at from into a new file at to, which must not exist; the copy is synced. A failed
// copy is removed again.
FileResult CopyToNewFile(const char* from, const char* to) {
    const int in = open(from, O_RDONLY);
    if (in < 0) return WriteFailure(errno);
    const int out = open(to, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (out < 0) {
        const int error = errno;
        close(in);
        return WriteFailure(error);
    }
    struct stat st;
    if (fstat(in, &st) == 0) fchmod(out, st.st_mode & 0777);
    char buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n && error == 0;) {
            const ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR) error = errno;
            if (w > 0) done += w;
        }
        if (error != 0) break;
    }
    close(in);
    if (error == 0 && fsync(out) != 0) error = errno;
    if (close(out) != 0 && error == 0) error = errno;
    if (error == 0) return OkResult();
    unlink(to);
    return WriteFailure(error);
}

// Gives the file at target (reached through path) the second name path + ".bak" before it is replaced.
FileResult KeepAside(const char* target, const char* path) {
    char bak[PathSize];
    if (std::snprintf(bak, sizeof bak, "%s.bak", path) >= static_cast<int>(sizeof bak))
        return WriteFailure(ENAMETOOLONG);
    if (link(target, bak) == 0) return OkResult();
    const int error = errno;
    if (error == EEXIST) return FailedResultWith(EEXIST, ".bak file in the way");
    // File systems without hard links, or a link that the system refuses (another owner's file).
    if (error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP) {
        FileResult r = CopyToNewFile(target, bak);
        if (r.error == EEXIST) return FailedResultWith(EEXIST, ".bak file in the way");
        return r;
    }
    return WriteFailure(error);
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
    if (count < 0 || count > MaxPreparedFiles) return FailedResult(EINVAL);
    PreparedFile prepared[MaxPreparedFiles];
    KeepContext contexts[MaxPreparedFiles];
    FileResult result = OkResult();
    int32_t ready = 0;
    for (; ready < count; ++ready) {
        const FileToWrite& f = files[ready];
        if (f.path[0] == '\0') {
            result = StatusResult(FileStatus::EmptyName);
            break;
        }
        contexts[ready] = KeepContext{f.path, false, OkResult()};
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
    for (int32_t i = 0; i < count; ++i) {
        const SafeFileResult r =
            CommitPreparedFile(prepared[i], files[i].mayReplace ? OnExisting::Replace : OnExisting::Refuse);
        if (r.error != 0) {
            // Only a rename can fail here (the folder changed under us, a file came where none may be
            // replaced): the rest stay as they were, and the files made new so far go again.
            failed = i;
            for (int32_t j = i + 1; j < count; ++j)
                AbandonPreparedFile(prepared[j]);
            for (int32_t j = 0; j < i; ++j)
                if (!files[j].mayReplace) WithdrawNewFile(files[j].path, prepared[j]);
            return WriteFailure(r.error);
        }
        if (contexts[i].keep) DisarmKeeping();
    }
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
