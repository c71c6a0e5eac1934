// Safe replacement of a file: write a temporary file next to it, sync, rename over it.
#include "files/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int32_t PathSize = 4096;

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

FileResult Abandon(int fd, const char* temp, int error) {
    if (fd >= 0) close(fd);
    unlink(temp);
    return FailedResult(error);
}

} // namespace

FileResult WriteFileSafely(const char* path, const void* data, int32_t size) {
    if (path[0] == '\0') return StatusResult(FileStatus::EmptyName);
    struct stat st;
    bool exists = stat(path, &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return FailedResult(EISDIR);
    if (path[std::strlen(path) - 1] == '/') return FailedResult(EISDIR);

    char dir[PathSize];
    DirectoryOf(path, dir, sizeof dir);
    const char* base = std::strrchr(path, '/');
    base = base == nullptr ? path : base + 1;
    char temp[PathSize];
    if (std::snprintf(temp, sizeof temp, "%s/.%s.XXXXXX", dir, base) >= static_cast<int>(sizeof temp)) {
        return FailedResult(ENAMETOOLONG);
    }
    int fd = mkstemp(temp);
    if (fd < 0) return FailedResult(errno);

    // The new file gets the old file's permissions, or those of a newly created file.
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) return Abandon(fd, temp, errno);

    const char* bytes = static_cast<const char*>(data);
    int32_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, bytes + written, static_cast<size_t>(size - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Abandon(fd, temp, errno);
        }
        written += static_cast<int32_t>(n);
    }
    if (fsync(fd) != 0) return Abandon(fd, temp, errno);
    if (close(fd) != 0) return Abandon(-1, temp, errno);
    if (rename(temp, path) != 0) return Abandon(-1, temp, errno);
    // Make the rename itself durable; a failure here no longer endangers either file.
    int dirFd = open(dir, O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return OkResult();
}
