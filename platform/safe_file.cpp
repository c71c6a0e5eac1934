// Safe replacement of a file: links resolved, targets that are no plain writable file refused, a
// temporary file next to the target written, synced and renamed over it.
#include "platform/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int32_t PathSize = 4096;
constexpr int32_t MaxLinkHops = 40;

SafeFileResult Failure(int error) {
    return SafeFileResult{error, SafeRefusal::None};
}
SafeFileResult Refusal(int error, SafeRefusal refusal) {
    return SafeFileResult{error, refusal};
}

// The directory part of path ("." when there is none).
void DirectoryOf(const char* path, char* dir, size_t size) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::snprintf(dir, size, ".");
    } else if (slash == path) {
        std::snprintf(dir, size, "/");
    } else {
        std::snprintf(dir, size, "%.*s", static_cast<int>(slash - path), path);
    }
}

const char* BaseOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

SafeFileResult Abandon(int fd, const char* temp, int error) {
    if (fd >= 0) close(fd);
    unlink(temp);
    return Failure(error);
}

// Follows the symbolic links of the last component of path: the file that a write to path replaces
// (it need not exist). 0, or the error that stops the walk.
int FollowLinks(const char* path, char* out, size_t size) {
    std::snprintf(out, size, "%s", path);
    for (int32_t hops = 0;; ++hops) {
        struct stat st;
        if (lstat(out, &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (hops == MaxLinkHops) return ELOOP;
        char link[PathSize];
        const ssize_t n = readlink(out, link, sizeof link - 1);
        if (n < 0) return errno;
        link[n] = '\0';
        char next[PathSize];
        int length;
        if (link[0] == '/') {
            length = std::snprintf(next, sizeof next, "%s", link);
        } else {
            char dir[PathSize];
            DirectoryOf(out, dir, sizeof dir);
            length = std::snprintf(next, sizeof next, "%s/%s", dir, link);
        }
        if (length >= static_cast<int>(size) || length >= static_cast<int>(sizeof next)) return ENAMETOOLONG;
        std::snprintf(out, size, "%s", next);
    }
}

} // namespace

SafeFileResult ReplaceFileSafely(const char* path, const void* data, size_t size, BeforeReplace beforeReplace,
                                 void* context) {
    if (path == nullptr || path[0] == '\0') return Failure(ENOENT);
    if (path[std::strlen(path) - 1] == '/') return Failure(EISDIR);
    char target[PathSize];
    if (const int error = FollowLinks(path, target, sizeof target)) return Failure(error);

    struct stat st;
    const bool exists = stat(target, &st) == 0;
    if (!exists && errno != ENOENT) return Failure(errno);
    if (exists) {
        if (S_ISDIR(st.st_mode)) return Failure(EISDIR);
        if (!S_ISREG(st.st_mode)) return Refusal(EINVAL, SafeRefusal::NotPlainFile);
        // No write bit at all is a file marked read-only, which stays as it is whoever asks.
        if ((st.st_mode & 0222) == 0) return Refusal(EACCES, SafeRefusal::ReadOnly);
        if (faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) return Failure(errno);
    }

    char dir[PathSize];
    DirectoryOf(target, dir, sizeof dir);
    char temp[PathSize];
    if (std::snprintf(temp, sizeof temp, "%s/.%s.XXXXXX", dir, BaseOf(target)) >=
        static_cast<int>(sizeof temp))
        return Failure(ENAMETOOLONG);
    const int fd = mkstemp(temp);
    if (fd < 0) {
        // A folder that takes no new file: the file is not written in place either, so that no
        // half-written file can be left behind.
        if (errno == EACCES || errno == EPERM) return Refusal(errno, SafeRefusal::FolderRefuses);
        return Failure(errno);
    }
    // Held until the file is closed: the start-up clean-up leaves a locked temporary file alone.
    flock(fd, LOCK_EX | LOCK_NB);

    // The new file gets the old file's owner, group and permissions, or those of a newly created
    // file. The owner is set first, as a change of owner clears the set-id bits.
    mode_t mode;
    if (exists) {
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed (another owner, or a group we are not in): the file becomes ours.
        }
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return Abandon(fd, temp, errno);

    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Abandon(fd, temp, errno);
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return Abandon(fd, temp, errno);
    if (exists && beforeReplace != nullptr) {
        if (const int error = beforeReplace(target, st, context)) return Abandon(fd, temp, error);
    }
    if (close(fd) != 0) return Abandon(-1, temp, errno);
    if (rename(temp, target) != 0) return Abandon(-1, temp, errno);
    // Make the rename itself durable; a failure here no longer endangers either file.
    const int dirFd = open(dir, O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return Failure(0);
}
