// The planet file's side of a safe replacement (platform/safe_file.h does the replacing): short words
// for the prompt line, the ".bak" kept before a first replacement, the clean-up of the temporary files
// that a killed save left behind.
#include "files/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/planet_file.h"
#include "platform/safe_file.h"

namespace {

constexpr int32_t PathSize = 4096;
// A temporary file unchanged for this long belongs to no save in progress (a writer also holds a lock).
constexpr time_t StaleSeconds = 10;
// Larger than any text table or planet file this folder writes.
constexpr off_t LargestWritten = 64 * 1024;
constexpr char TextTableHeader[] = "ID   X    Y\r\n";

// The file to keep before its first replacement (see KeepBeforeFirstReplace).
struct KeptFile {
    bool armed;
    bool kept; // the ".bak" is made; a retried write does not make it again
    dev_t device;
    ino_t inode;
};
KeptFile keptFile{};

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

// ".NAME.XXXXXX", as mkstemp makes them from the pattern of WriteFileSafely.
bool IsTemporaryName(const char* name) {
    const size_t length = std::strlen(name);
    if (length < 9 || name[0] != '.' || name[length - 7] != '.') return false;
    for (size_t i = length - 6; i < length; ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The start of a text table as the export writes it, or of a planet file as a save writes it (every
// third word 0).
bool LooksWrittenByUs(int fd, off_t size) {
    if (size > LargestWritten) return false;
    static unsigned char bytes[LargestWritten];
    off_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, bytes + got, static_cast<size_t>(size - got), got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += n;
    }
    const size_t header = std::strlen(TextTableHeader);
    const size_t compared = static_cast<size_t>(size) < header ? static_cast<size_t>(size) : header;
    if (std::memcmp(bytes, TextTableHeader, compared) == 0) return true;
    if (size > PlanetFileSize) return false;
    for (off_t at = 4; at < size; at += 6) {
        if (bytes[at] != 0 || (at + 1 < size && bytes[at + 1] != 0)) return false;
    }
    return true;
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
    c.keep = keptFile.armed && old.st_dev == keptFile.device && old.st_ino == keptFile.inode;
    if (!c.keep || keptFile.kept) return 0;
    c.result = KeepAside(target, c.path);
    if (c.result.status != FileStatus::Ok) return c.result.error != 0 ? c.result.error : EIO;
    keptFile.kept = true;
    return 0;
}

} // namespace

FileResult WriteFileSafely(const char* path, const void* data, int32_t size) {
    if (path[0] == '\0') return StatusResult(FileStatus::EmptyName);
    KeepContext context{path, false, OkResult()};
    const SafeFileResult r = ReplaceFileSafely(path, data, static_cast<size_t>(size), KeepIfArmed, &context);
    if (context.result.status != FileStatus::Ok) return context.result;
    switch (r.refusal) {
    case SafeRefusal::NotPlainFile:
        return FailedResultWith(r.error, "not a plain file");
    case SafeRefusal::ReadOnly:
        return FailedResultWith(r.error, "file is read-only");
    case SafeRefusal::FolderRefuses:
        return FailedResultWith(r.error, "folder not writable");
    case SafeRefusal::None:
        break;
    }
    if (r.error != 0) return WriteFailure(r.error);
    if (context.keep) keptFile = KeptFile{};
    return OkResult();
}

void KeepBeforeFirstReplace(const char* path) {
    struct stat st;
    keptFile = KeptFile{};
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return;
    keptFile.armed = true;
    keptFile.device = st.st_dev;
    keptFile.inode = st.st_ino;
}

int32_t RemoveStaleTemporaryFiles(const char* dir) {
    DIR* d = opendir(dir);
    if (d == nullptr) return 0;
    const int dirFd = dirfd(d);
    const time_t now = std::time(nullptr);
    int32_t removed = 0;
    while (struct dirent* e = readdir(d)) {
        if (!IsTemporaryName(e->d_name)) continue;
        const int fd = openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        struct stat named;
        // A writer holds its lock from the creation to the rename; the age covers the moment
        // between mkstemp and the lock.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= StaleSeconds &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && LooksWrittenByUs(fd, st.st_size) &&
            fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino && unlinkat(dirFd, e->d_name, 0) == 0) {
            ++removed;
        }
        close(fd);
    }
    closedir(d);
    return removed;
}
