// Safe replacement of a file: links followed where the kernel would follow them, targets that are no
// plain writable file refused, a temporary file next to the target written, synced, held locked and
// renamed over it. The sets of several files are committed in write_set.cpp.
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

#include "platform/file_calls.h"
#include "platform/write_state.h"

namespace {

constexpr int32_t MaxLinkHops = 40;
constexpr char TemporaryMark[] = ".kosmiq-tmp-";
constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int32_t CreateAttempts = 100;

// The temporary files being written, for AbandonWritesInProgress (which a signal handler may call): an
// array that grows as more files are prepared at once, replaced whole with every signal held.
WriteSlot* slots = nullptr;
int32_t slotCount = 0;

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

// A free slot, the array grown by one where none is free; -1 when memory runs out.
int32_t FreeSlot() {
    for (int32_t i = 0; i < slotCount; ++i)
        if (!slots[i].used) return i;
    WriteSlot* grown = new (std::nothrow) WriteSlot[slotCount + 1];
    if (grown == nullptr) return -1;
    for (int32_t i = 0; i < slotCount; ++i)
        grown[i] = slots[i];
    grown[slotCount] = WriteSlot{};
    grown[slotCount].folder = grown[slotCount].fd = -1;
    sigset_t old;
    HoldSignals(old);
    WriteSlot* before = slots;
    slots = grown;
    ++slotCount;
    ReleaseSignals(old);
    delete[] before;
    return slotCount - 1;
}

// Makes the temporary file in the folder and locks it at once, then notes it in the slot for
// AbandonWritesInProgress. The descriptor, or -1 with errno set.
int CreateTemporaryFile(WriteSlot& slot, const char* base) {
    const FileCalls& call = Calls();
    char name[NameSize + 1];
    const int32_t stem = MarkedStem(base, TemporaryMark, name);
    for (int32_t attempt = 0; attempt < CreateAttempts; ++attempt) {
        RandomName(name + stem);
        name[stem + RandomLetters] = '\0';
        sigset_t old;
        HoldSignals(old);
        const int fd =
            call.openat(slot.folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int error = errno;
        if (fd >= 0) {
            // Held until the file is renamed or removed: the clean-up leaves a locked temporary alone.
            call.flock(fd, LOCK_EX | LOCK_NB);
            std::memcpy(slot.name, name, sizeof name);
            slot.fd = fd;
            slot.active = 1;
        }
        ReleaseSignals(old);
        if (fd >= 0) return fd;
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

SafeFileResult Abandon(WriteSlot& slot, int error) {
    ReleaseSlot(slot, true);
    return Failure(error);
}

// Whether the open temporary file may be taken for stale: a plain file, unchanged long enough, and not
// locked by a writer (the lock is taken here, and dropped with the descriptor).
bool Stale(int fd, time_t now) {
    const FileCalls& call = Calls();
    struct stat st;
    return call.fstatat(fd, "", &st, AT_EMPTY_PATH) == 0 && S_ISREG(st.st_mode) &&
           now - st.st_mtime >= StaleTemporarySeconds && call.flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// The stale temporary files of ours in the folder (an open descriptor of it, kept open).
int32_t RemoveStaleIn(int folder) {
    const FileCalls& call = Calls();
    const int listing = call.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (listing < 0) return 0;
    DIR* d = fdopendir(listing);
    if (d == nullptr) {
        call.close(listing);
        return 0;
    }
    const time_t now = std::time(nullptr);
    int32_t removed = 0;
    while (struct dirent* e = readdir(d)) {
        if (!IsTemporaryFileName(e->d_name)) continue;
        // A temporary file of a write-only target cannot be read, but may be opened to be locked.
        int fd = call.openat(listing, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0 && errno == EACCES)
            fd = call.openat(listing, e->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
        if (fd < 0) continue;
        struct stat st;
        struct stat named;
        // A writer holds its lock from the creation to the rename; the age covers the moment between
        // the creation and the lock, and writers on other machines of a shared folder. The name must
        // still be the file that was looked at.
        if (Stale(fd, now) && call.fstatat(fd, "", &st, AT_EMPTY_PATH) == 0 &&
            call.fstatat(listing, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino && call.unlinkat(listing, e->d_name, 0) == 0) {
            ++removed;
        }
        call.close(fd);
    }
    closedir(d);
    return removed;
}

// The folder's tidying before a write: dead sets under the folder's lock, then the stale temporaries.
void Tidy(int folder) {
    const int lockable = Calls().openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (lockable >= 0) {
        const bool locked = LockFolder(lockable);
        // Unlocked, a live writer's set could be taken for a dead one: only a lock tells them apart.
        if (locked) RecoverDeadSets(lockable);
        UnlockFolder(lockable);
        Calls().close(lockable);
    }
    RemoveStaleIn(folder);
}

} // namespace

void HoldSignals(sigset_t& old) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
}

void ReleaseSignals(const sigset_t& old) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Random letters for a name; the clock and the process stand in where the system has no random source
// to give.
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

int32_t MarkedStem(const char* base, const char* mark, char* name) {
    size_t length = std::strlen(base);
    const size_t room = NameSize - 1 - std::strlen(mark) - RandomLetters;
    if (length > room) {
        length = room;
        while (length > 0 && (static_cast<unsigned char>(base[length]) & 0xC0) == 0x80)
            --length;
    }
    return std::snprintf(name, NameSize + 1, ".%.*s%s", static_cast<int>(length), base, mark);
}

bool HasMark(const char* name, const char* mark) {
    const size_t length = std::strlen(name);
    const size_t markLength = std::strlen(mark);
    const size_t tail = markLength + RandomLetters;
    if (name[0] != '.' || length < 2 + tail) return false;
    if (std::memcmp(name + length - tail, mark, markLength) != 0) return false;
    for (size_t i = length - RandomLetters; i < length; ++i)
        if (std::strchr(Letters, name[i]) == nullptr) return false;
    return true;
}

bool LockFolder(int folder) {
    // A commit takes no long: the next writer waits for it. A signal in the wait ends the program.
    for (;;) {
        if (Calls().flock(folder, LOCK_EX) == 0) return true;
        if (errno != EINTR) return false;
    }
}

void UnlockFolder(int folder) {
    Calls().flock(folder, LOCK_UN);
}

void SyncFolder(int folder) {
    const FileCalls& call = Calls();
    const int fd = call.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    call.fsync(fd);
    call.close(fd);
}

WriteSlot* PreparedSlot(const PreparedFile& prepared) {
    if (prepared.slot < 0 || prepared.slot >= slotCount || !slots[prepared.slot].used) return nullptr;
    return &slots[prepared.slot];
}

void ReleaseSlot(WriteSlot& slot, bool removeTemporary) {
    const FileCalls& call = Calls();
    sigset_t old;
    HoldSignals(old);
    if (removeTemporary && slot.active) call.unlinkat(slot.folder, slot.name, 0);
    slot.active = 0;
    ReleaseSignals(old);
    if (slot.fd >= 0) call.close(slot.fd);
    if (slot.folder >= 0) call.close(slot.folder);
    slot.fd = slot.folder = -1;
    slot.used = false;
}

bool IsTemporaryFileName(const char* name) {
    return HasMark(name, TemporaryMark);
}

int32_t RemoveStaleTemporaryFiles(const char* dir) {
    const int folder = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    const int32_t removed = RemoveStaleIn(folder);
    close(folder);
    return removed;
}

void TidyFolder(const char* dir) {
    const int folder = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    Tidy(folder);
    close(folder);
}

void AbandonWritesInProgress() {
    AbandonSetInProgress();
    for (int32_t i = 0; i < slotCount; ++i)
        if (slots[i].active) Calls().unlinkat(slots[i].folder, slots[i].name, 0);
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
    const FileCalls& call = Calls();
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

    // The folder is held open and every name is taken relative to it: the temporary name need not fit
    // beside a long path, only within a name's 255 bytes.
    char dir[PathSize];
    DirectoryOf(target, dir, sizeof dir);
    const int folder = open(dir, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        if (errno == EACCES || errno == EPERM) return Refusal(errno, SafeRefusal::FolderRefuses);
        return Failure(errno);
    }
    const int32_t free = FreeSlot();
    if (free < 0) {
        close(folder);
        return Failure(ENOMEM);
    }
    WriteSlot& slot = slots[free];
    slot.used = true;
    slot.folder = folder;
    slot.fd = -1;
    std::memcpy(slot.target, BaseOf(target), std::strlen(BaseOf(target)) + 1);
    // The folder as the system names it, for a journal that another process reads.
    if (realpath(dir, slot.folderPath) == nullptr)
        std::snprintf(slot.folderPath, sizeof slot.folderPath, "%s", dir);
    Tidy(folder);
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
        if (call.fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not allowed (another owner, or a group we are not in): the file becomes ours.
        }
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (call.fchmod(fd, mode) != 0) return Abandon(slot, errno);
    struct stat made;
    if (call.fstatat(fd, "", &made, AT_EMPTY_PATH) != 0) return Abandon(slot, errno);
    slot.device = static_cast<uint64_t>(made.st_dev);
    slot.inode = static_cast<uint64_t>(made.st_ino);

    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        const ssize_t n = call.write(fd, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Abandon(slot, errno);
        }
        written += static_cast<size_t>(n);
    }
    if (call.fsync(fd) != 0) return Abandon(slot, errno);
    if (exists && beforeReplace != nullptr) {
        if (const int error = beforeReplace(target, st, context)) return Abandon(slot, error);
    }
    prepared = PreparedFile{free, slot.device, slot.inode};
    return Failure(0);
}

SafeFileResult CommitPreparedFile(PreparedFile& prepared, OnExisting onExisting) {
    int32_t failed = 0;
    return CommitPreparedFiles(&prepared, &onExisting, 1, failed);
}

SafeFileResult CommitPreparedFiles(PreparedFile* prepared, const OnExisting* onExisting, int32_t count,
                                   int32_t& failed) {
    failed = count;
    WriteSlot** set = new (std::nothrow) WriteSlot*[count > 0 ? count : 1];
    bool ok = set != nullptr && count > 0;
    for (int32_t i = 0; ok && i < count; ++i) {
        set[i] = PreparedSlot(prepared[i]);
        ok = set[i] != nullptr;
    }
    if (!ok) {
        for (int32_t i = 0; i < count; ++i)
            AbandonPreparedFile(prepared[i]);
        delete[] set;
        return Failure(set == nullptr ? ENOMEM : EINVAL);
    }
    const SafeFileResult r = CommitSet(set, onExisting, count, failed);
    delete[] set;
    for (int32_t i = 0; i < count; ++i)
        prepared[i].slot = -1;
    return r;
}

void AbandonPreparedFile(PreparedFile& prepared) {
    if (WriteSlot* slot = PreparedSlot(prepared)) ReleaseSlot(*slot, true);
    prepared.slot = -1;
}
