// Safe replacement of a file: links followed where the kernel would follow them, targets that are no
// plain writable file refused, a temporary file next to the target written, synced and renamed over it.
#include "platform/safe_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

constexpr int32_t PathSize = 4096; // PATH_MAX: a path of this length or longer is refused by the system
constexpr int32_t NameSize = 255;  // NAME_MAX: the longest name of a file
constexpr int32_t MaxLinkHops = 40;
constexpr char TemporaryMark[] = ".kosmiq-tmp-";
constexpr int32_t MarkLength = sizeof TemporaryMark - 1;
constexpr int32_t RandomLetters = 6;
constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int32_t CreateAttempts = 100;

// The temporary files being written, for RemoveTemporaryFilesInProgress (which a signal handler may
// call). A slot's folder and name are set before its flag, and its flag is cleared before they change,
// each with every signal held.
struct InProgress {
    volatile std::sig_atomic_t active;
    int folder;                // the target's folder, held open (O_PATH)
    char name[NameSize + 1];   // the temporary file in it
    char target[NameSize + 1]; // the name its rename replaces
    bool used;                 // the slot belongs to a prepared file
};
InProgress inProgress[MaxPreparedFiles];

SafeFileResult Failure(int error) {
    return SafeFileResult{error, SafeRefusal::None};
}
SafeFileResult Refusal(int error, SafeRefusal refusal) {
    return SafeFileResult{error, refusal};
}

// Every signal waits while the temporary file is made or goes away, so that a handler never sees a
// file that is there but not yet noted, or noted but already renamed.
void HoldSignals(sigset_t& old) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
}
void ReleaseSignals(const sigset_t& old) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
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

// The kernel's rule for following a link (fs.protected_symlinks): a link is followed when it is ours,
// when its folder is not both sticky and world-writable, or when it belongs to the folder's owner.
// Otherwise another user could make us write where they cannot, through a link in /tmp.
bool MayFollowLink(const char* link, const struct stat& st) {
    if (st.st_uid == geteuid()) return true;
    char dir[PathSize];
    DirectoryOf(link, dir, sizeof dir);
    struct stat folder;
    if (stat(dir, &folder) != 0) return false;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return folder.st_uid == st.st_uid;
}

// Follows the symbolic links of the last component of path: the file that a write to path replaces
// (it need not exist). The folders on the way are the kernel's to follow.
SafeFileResult FollowLinks(const char* path, char* out, size_t size) {
    std::snprintf(out, size, "%s", path);
    for (int32_t hops = 0;; ++hops) {
        struct stat st;
        if (lstat(out, &st) != 0) return Failure(errno == ENOENT ? 0 : errno);
        if (!S_ISLNK(st.st_mode)) return Failure(0);
        if (!MayFollowLink(out, st)) return Refusal(EACCES, SafeRefusal::ProtectedLink);
        if (hops == MaxLinkHops) return Failure(ELOOP);
        char link[PathSize];
        const ssize_t n = readlink(out, link, sizeof link - 1);
        if (n < 0) return Failure(errno);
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
        if (length >= static_cast<int>(size) || length >= static_cast<int>(sizeof next))
            return Failure(ENAMETOOLONG);
        std::snprintf(out, size, "%s", next);
    }
}

// Random letters for a temporary name; the clock and the process stand in where the system has no
// random source to give.
void RandomName(char* letters) {
    unsigned char bytes[RandomLetters];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        static std::atomic<uint32_t> counter{0};
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        uint64_t mix =
            static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 20) ^ ++counter;
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    for (int32_t i = 0; i < RandomLetters; ++i)
        letters[i] = Letters[bytes[i] % (sizeof Letters - 1)];
}

// ".NAME.kosmiq-tmp-" for the target's name, without the random letters: NAME is cut where the whole
// name would pass NameSize, at the start of a character (never inside a UTF-8 sequence).
int32_t TemporaryStem(const char* base, char* name) {
    size_t length = std::strlen(base);
    const size_t room = NameSize - 1 - MarkLength - RandomLetters;
    if (length > room) {
        length = room;
        while (length > 0 && (static_cast<unsigned char>(base[length]) & 0xC0) == 0x80)
            --length;
    }
    return std::snprintf(name, NameSize + 1, ".%.*s%s", static_cast<int>(length), base, TemporaryMark);
}

// Makes the temporary file in the folder, locked, and notes it in the slot for
// RemoveTemporaryFilesInProgress. The descriptor, or -1 with errno set.
int CreateTemporaryFile(InProgress& slot, const char* base) {
    char name[NameSize + 1];
    const int32_t stem = TemporaryStem(base, name);
    for (int32_t attempt = 0; attempt < CreateAttempts; ++attempt) {
        RandomName(name + stem);
        name[stem + RandomLetters] = '\0';
        sigset_t old;
        HoldSignals(old);
        const int fd = openat(slot.folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int error = errno;
        if (fd >= 0) {
            std::memcpy(slot.name, name, sizeof name);
            slot.active = 1;
        }
        ReleaseSignals(old);
        if (fd >= 0) {
            // Held until the file is closed: the clean-up leaves a locked temporary file alone.
            flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// Gives the slot back: its temporary file is removed unless it was renamed, its folder closed.
void ReleaseSlot(InProgress& slot, bool removeTemporary) {
    sigset_t old;
    HoldSignals(old);
    if (removeTemporary && slot.active) unlinkat(slot.folder, slot.name, 0);
    slot.active = 0;
    ReleaseSignals(old);
    if (slot.folder >= 0) close(slot.folder);
    slot.folder = -1;
    slot.used = false;
}

SafeFileResult Abandon(int fd, InProgress& slot, int error) {
    if (fd >= 0) close(fd);
    ReleaseSlot(slot, true);
    return Failure(error);
}

// The stale temporary files of ours in the folder (an open descriptor of it, kept open).
int32_t RemoveStaleIn(int folder) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return 0;
    DIR* d = fdopendir(listing);
    if (d == nullptr) {
        close(listing);
        return 0;
    }
    const time_t now = std::time(nullptr);
    int32_t removed = 0;
    while (struct dirent* e = readdir(d)) {
        if (!IsTemporaryFileName(e->d_name)) continue;
        const int fd = openat(listing, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        struct stat named;
        // A writer holds its lock from the creation to the rename; the age covers the moment between
        // the creation and the lock, and writers on other machines of a shared folder.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= StaleTemporarySeconds &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(listing, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino && unlinkat(listing, e->d_name, 0) == 0) {
            ++removed;
        }
        close(fd);
    }
    closedir(d);
    return removed;
}

} // namespace

bool IsTemporaryFileName(const char* name) {
    const size_t length = std::strlen(name);
    const size_t tail = MarkLength + RandomLetters;
    if (name[0] != '.' || length < 2 + tail) return false;
    if (std::memcmp(name + length - tail, TemporaryMark, MarkLength) != 0) return false;
    for (size_t i = length - RandomLetters; i < length; ++i)
        if (std::strchr(Letters, name[i]) == nullptr) return false;
    return true;
}

int32_t RemoveStaleTemporaryFiles(const char* dir) {
    const int folder = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    const int32_t removed = RemoveStaleIn(folder);
    close(folder);
    return removed;
}

void RemoveTemporaryFilesInProgress() {
    for (InProgress& slot : inProgress)
        if (slot.active) unlinkat(slot.folder, slot.name, 0);
}

SafeFileResult ReplaceFileSafely(const char* path, const void* data, size_t size, BeforeReplace beforeReplace,
                                 void* context) {
    PreparedFile prepared{-1, 0, 0};
    const SafeFileResult r = PrepareFileSafely(path, data, size, prepared, beforeReplace, context);
    if (r.error != 0) return r;
    return CommitPreparedFile(prepared);
}

SafeFileResult PrepareFileSafely(const char* path, const void* data, size_t size, PreparedFile& prepared,
                                 BeforeReplace beforeReplace, void* context) {
    prepared = PreparedFile{-1, 0, 0};
    if (path == nullptr || path[0] == '\0') return Failure(ENOENT);
    const size_t pathLength = std::strlen(path);
    if (pathLength >= static_cast<size_t>(PathSize)) return Failure(ENAMETOOLONG);
    if (path[pathLength - 1] == '/') return Failure(EISDIR);
    char target[PathSize];
    const SafeFileResult followed = FollowLinks(path, target, sizeof target);
    if (followed.error != 0) return followed;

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

    // A name longer than the system takes is refused as the system would refuse it, never cut.
    if (std::strlen(BaseOf(target)) > static_cast<size_t>(NameSize)) return Failure(ENAMETOOLONG);

    int32_t free = 0;
    while (free < MaxPreparedFiles && inProgress[free].used)
        ++free;
    if (free == MaxPreparedFiles) return Failure(EMFILE);
    InProgress& slot = inProgress[free];

    // The folder is held open and every name is taken relative to it: the temporary name need not fit
    // beside a long path, only within a name's 255 bytes.
    char dir[PathSize];
    DirectoryOf(target, dir, sizeof dir);
    const int folder = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno == EACCES || errno == EPERM) return Refusal(errno, SafeRefusal::FolderRefuses);
        return Failure(errno);
    }
    slot.used = true;
    slot.folder = folder;
    std::memcpy(slot.target, BaseOf(target), std::strlen(BaseOf(target)) + 1);
    RemoveStaleIn(folder);
    const int fd = CreateTemporaryFile(slot, BaseOf(target));
    if (fd < 0) {
        const int error = errno;
        ReleaseSlot(slot, false);
        // A folder that takes no new file: the file is not written in place either, so that no
        // half-written file can be left behind.
        if (error == EACCES || error == EPERM) return Refusal(error, SafeRefusal::FolderRefuses);
        return Failure(error);
    }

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
    if (fchmod(fd, mode) != 0) return Abandon(fd, slot, errno);
    struct stat made;
    if (fstat(fd, &made) != 0) return Abandon(fd, slot, errno);

    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Abandon(fd, slot, errno);
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0) return Abandon(fd, slot, errno);
    if (exists && beforeReplace != nullptr) {
        if (const int error = beforeReplace(target, st, context)) return Abandon(fd, slot, error);
    }
    if (close(fd) != 0) return Abandon(-1, slot, errno);
    prepared = PreparedFile{free, static_cast<uint64_t>(made.st_dev), static_cast<uint64_t>(made.st_ino)};
    return Failure(0);
}

namespace {

// The rename of the slot's temporary file to its target that never replaces a file: EEXIST when one
// is there. A file system that takes no such rename (EINVAL), or a system without it (ENOSYS), gets a
// hard link, which never replaces either, and the temporary name's removal.
int RenameWithoutReplacing(const InProgress& slot) {
    if (renameat2(slot.folder, slot.name, slot.folder, slot.target, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (linkat(slot.folder, slot.name, slot.folder, slot.target, 0) != 0) return -1;
    // The new file has both names now; the temporary one goes, and with it what a signal would remove.
    unlinkat(slot.folder, slot.name, 0);
    return 0;
}

} // namespace

SafeFileResult CommitPreparedFile(PreparedFile& prepared, OnExisting onExisting) {
    if (prepared.slot < 0 || prepared.slot >= MaxPreparedFiles) return Failure(EINVAL);
    InProgress& slot = inProgress[prepared.slot];
    prepared.slot = -1;
    sigset_t old;
    HoldSignals(old);
    const int renamed = onExisting == OnExisting::Refuse
                            ? RenameWithoutReplacing(slot)
                            : renameat(slot.folder, slot.name, slot.folder, slot.target);
    const int error = errno;
    if (renamed == 0) slot.active = 0;
    ReleaseSignals(old);
    if (renamed != 0) return Abandon(-1, slot, error);
    // Make the rename itself durable; a failure here no longer endangers either file.
    const int dirFd = openat(slot.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    ReleaseSlot(slot, false);
    return Failure(0);
}

void AbandonPreparedFile(PreparedFile& prepared) {
    if (prepared.slot < 0 || prepared.slot >= MaxPreparedFiles) return;
    ReleaseSlot(inProgress[prepared.slot], true);
    prepared.slot = -1;
}

void WithdrawNewFile(const char* path, const PreparedFile& prepared) {
    char target[PathSize];
    if (path == nullptr || FollowLinks(path, target, sizeof target).error != 0) return;
    struct stat st;
    if (lstat(target, &st) != 0 || static_cast<uint64_t>(st.st_dev) != prepared.device ||
        static_cast<uint64_t>(st.st_ino) != prepared.inode)
        return;
    unlink(target);
}
