// The commit of several files as one, as careful databases commit: the set listed in a journal in
// every folder it writes, the originals kept under names of ours, the renames, and the removal of the
// set's open mark as the one moment that commits it; rolled back before that moment by a failure, by a
// caught signal, or by the next writer after the writer died; finished after it. Every call goes
// through the table of platform/file_calls.h.
#include "platform/file_calls.h"
#include "platform/write_state.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/file.h>
#include <vector>

// Why the set is all or none. The steps, each synced before the next relies on it:
//   1. every folder gets the journal, which lists the whole set (the folders, and per file its target,
//      its temporary file, the name its original is kept under, and the new file's device and inode);
//   2. the home folder (the first file's) gets the open mark;
//   3. every target that stands is kept under its kept name (a hard link, or a synced copy);
//   4. the temporary files are renamed over the targets;
//   5. the open mark is removed: the commit;
//   6. the kept originals and the journals are removed.
// Before 5 the set is rolled back: a kept original is renamed back over its target (which puts back
// the old file, or does nothing where the target never moved), a target without one that is the new
// file is removed, the temporary files go, then the journals, then the open mark. After 5 (a journal
// without its open mark) the set is finished: the kept originals and the temporary files go, then the
// journals. Both are the same whether this process does them (a failure, a caught signal) or the next
// writer in one of the folders does (a journal whose writer died: found with the folder locked, as
// every writer locks its folders for its commit), and both may be done again after a crash in them:
// a renamed-back original is no kept file any more, the new file once removed is not there, and the
// open mark goes last. A journal cut short (no "end") was being written when its writer died: nothing
// had moved yet, and it goes. A kept original is removed only by the set that names it.

namespace {

constexpr char SetMark[] = ".kosmiq-set-";
constexpr char OpenSuffix[] = ".open";
constexpr char KeptMark[] = ".kosmiq-kept-";
constexpr int32_t KeepAttempts = 100; // kept names tried before a set gives up
constexpr size_t LongestJournal = size_t{1} << 20;

// A folder of the set being committed.
struct SetFolder {
    int dir;     // the folder (the O_PATH descriptor of its first file's slot): names are taken in it
    int lock;    // the folder opened for reading, locked for the commit; -1 where it cannot be opened
    bool locked; // the lock is held
    uint64_t device, inode;
    const char* path;
    volatile std::sig_atomic_t journalMade;
};

// A file of the set being committed.
struct SetEntry {
    WriteSlot* slot;
    int32_t folder;
    char kept[NameSize + 1];
    volatile std::sig_atomic_t keptMade; // its original stands under kept
    volatile std::sig_atomic_t renamed;  // the new file stands at the target
};

enum SetPhase : std::sig_atomic_t {
    NoSet,     // nothing of a set, or only its journals (garbage until the open mark stands)
    Journaled, // the open mark stands: a failure or a signal rolls the set back
    Committed, // the open mark is gone: what is left is finished
};

// The set being committed, for AbandonSetInProgress (which a signal handler may call); its arrays are
// set before its phase, with every signal held.
struct SetInProgress {
    volatile std::sig_atomic_t phase;
    SetEntry* entries;
    int32_t count;
    SetFolder* folders;
    int32_t folderCount;
    char journal[32]; // ".kosmiq-set-XXXXXX", in every folder
    char mark[40];    // its open mark, in folders[0]
    volatile std::sig_atomic_t markMade;
};
SetInProgress current;

SafeFileResult Failure(int error) {
    return SafeFileResult{error, SafeRefusal::None};
}

bool SameFile(const struct stat& st, uint64_t device, uint64_t inode) {
    return static_cast<uint64_t>(st.st_dev) == device && static_cast<uint64_t>(st.st_ino) == inode;
}

// The rename of a temporary file over its target. Refuse: one that never replaces a file (EEXIST when
// one is there); a file system that takes no such rename (EINVAL), or a system without it (ENOSYS),
// gets a hard link, which never replaces either, and the temporary name's removal.
int RenameIntoPlace(const WriteSlot& s, OnExisting onExisting) {
    const FileCalls& call = Calls();
    if (onExisting == OnExisting::Replace) return call.renameat2(s.folder, s.name, s.folder, s.target, 0);
    if (call.renameat2(s.folder, s.name, s.folder, s.target, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (call.linkat(s.folder, s.name, s.folder, s.target, 0) != 0) return -1;
    // The new file has both names now; the temporary one goes, and with it what a signal would remove.
    call.unlinkat(s.folder, s.name, 0);
    return 0;
}

// The rollback of the set in progress (with every signal held, or in a handler): see the top of the
// file. An original that cannot be put back keeps its kept name, and the journals and the open mark
// stay, so that the next writer tries again.
void RollBack(SetInProgress& c) {
    const FileCalls& call = Calls();
    bool whole = true;
    for (int32_t i = c.count - 1; i >= 0; --i) {
        SetEntry& e = c.entries[i];
        const int dir = c.folders[e.folder].dir;
        if (e.renamed && e.keptMade) {
            if (call.renameat2(dir, e.kept, dir, e.slot->target, 0) == 0) {
                e.keptMade = 0;
                e.renamed = 0;
            } else {
                whole = false;
            }
        } else if (e.renamed) {
            struct stat st;
            if (call.fstatat(dir, e.slot->target, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                SameFile(st, e.slot->device, e.slot->inode))
                call.unlinkat(dir, e.slot->target, 0);
            e.renamed = 0;
        } else if (e.keptMade) {
            // The target never moved: the kept name is a second name of the original, or a copy of it.
            call.unlinkat(dir, e.kept, 0);
            e.keptMade = 0;
        }
        if (e.slot->active) call.unlinkat(e.slot->folder, e.slot->name, 0);
        e.slot->active = 0;
    }
    for (int32_t f = 0; f < c.folderCount; ++f)
        SyncFolder(c.folders[f].dir);
    if (!whole) return;
    for (int32_t f = 0; f < c.folderCount; ++f) {
        if (c.folders[f].journalMade) call.unlinkat(c.folders[f].dir, c.journal, 0);
        c.folders[f].journalMade = 0;
    }
    if (c.markMade) {
        SyncFolder(c.folders[0].dir);
        call.unlinkat(c.folders[0].dir, c.mark, 0);
        c.markMade = 0;
    }
    c.phase = NoSet;
}

// What is left of a committed set: the kept originals, then the journals. A kept original that cannot
// be removed keeps the journals, which name it for the next writer.
void Finish(SetInProgress& c) {
    const FileCalls& call = Calls();
    bool whole = true;
    for (int32_t i = 0; i < c.count; ++i) {
        SetEntry& e = c.entries[i];
        if (e.keptMade && call.unlinkat(c.folders[e.folder].dir, e.kept, 0) != 0 && errno != ENOENT)
            whole = false;
        else
            e.keptMade = 0;
    }
    if (!whole) return;
    for (int32_t f = 0; f < c.folderCount; ++f) {
        if (c.folders[f].journalMade) call.unlinkat(c.folders[f].dir, c.journal, 0);
        c.folders[f].journalMade = 0;
    }
    c.phase = NoSet;
}

// The journal's text: see the top of the file. Names are written as their length and their bytes, so
// that any name a folder holds reads back.
void PutName(std::string& text, const char* name) {
    text += std::to_string(std::strlen(name)) + ":" + name;
}

std::string JournalText(const SetInProgress& c) {
    std::string text = "kosmiq-set 1\nmark ";
    PutName(text, c.mark);
    text += "\n";
    for (int32_t f = 0; f < c.folderCount; ++f) {
        text +=
            "folder " + std::to_string(c.folders[f].device) + " " + std::to_string(c.folders[f].inode) + " ";
        PutName(text, c.folders[f].path);
        text += "\n";
    }
    for (int32_t i = 0; i < c.count; ++i) {
        const SetEntry& e = c.entries[i];
        text += "file " + std::to_string(e.folder) + " " + std::to_string(e.slot->device) + " " +
                std::to_string(e.slot->inode) + " ";
        PutName(text, e.slot->target);
        text += " ";
        PutName(text, e.slot->name);
        text += " ";
        PutName(text, e.kept);
        text += "\n";
    }
    return text + "end\n";
}

// Writes all of the bytes to fd; false with errno set.
bool WriteAll(int fd, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = Calls().write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the journal into every folder, each synced, then the folders.
int WriteJournals(SetInProgress& c) {
    const FileCalls& call = Calls();
    const std::string text = JournalText(c);
    for (int32_t f = 0; f < c.folderCount; ++f) {
        sigset_t old;
        HoldSignals(old);
        const int fd =
            call.openat(c.folders[f].dir, c.journal, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int error = errno;
        if (fd >= 0) c.folders[f].journalMade = 1;
        ReleaseSignals(old);
        if (fd < 0) return error;
        const bool written = WriteAll(fd, text.data(), text.size()) && call.fsync(fd) == 0;
        const int writeError = errno;
        if (call.close(fd) != 0 && written) return errno;
        if (!written) return writeError;
    }
    // The home folder is synced with the open mark: a mark that stands without its journal is none.
    for (int32_t f = 1; f < c.folderCount; ++f)
        SyncFolder(c.folders[f].dir);
    return 0;
}

// The open mark in the home folder, synced with the journal there: from here a failure rolls back.
int MarkOpen(SetInProgress& c) {
    const FileCalls& call = Calls();
    sigset_t old;
    HoldSignals(old);
    const int fd = call.openat(c.folders[0].dir, c.mark, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const int error = errno;
    if (fd >= 0) {
        c.markMade = 1;
        c.phase = Journaled;
    }
    ReleaseSignals(old);
    if (fd < 0) return error;
    call.close(fd);
    SyncFolder(c.folders[0].dir);
    return 0;
}

// A copy of the file at target as the new file kept (which the caller noted as made), synced.
int CopyToKept(int dir, const char* target, int out) {
    const FileCalls& call = Calls();
    const int in = call.openat(dir, target, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (in < 0) return errno;
    struct stat st;
    if (call.fstatat(in, "", &st, AT_EMPTY_PATH) == 0) call.fchmod(out, st.st_mode & 07777);
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = call.read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
            error = errno;
            break;
        }
    }
    call.close(in);
    if (error == 0 && call.fsync(out) != 0) error = errno;
    return error;
}

// Keeps the file at the entry's target, if one stands there, under the entry's kept name: a hard link
// (the same file, with nothing to sync but the folder), or a copy where the file system or the rules of
// links refuse one.
int KeepOriginal(SetInProgress& c, SetEntry& e) {
    const FileCalls& call = Calls();
    const int dir = c.folders[e.folder].dir;
    sigset_t old;
    HoldSignals(old);
    const int linked = call.linkat(dir, e.slot->target, dir, e.kept, 0);
    const int error = errno;
    if (linked == 0) e.keptMade = 1;
    ReleaseSignals(old);
    if (linked == 0 || error == ENOENT) return 0; // kept, or nothing there to keep
    if (error != EPERM && error != EMLINK && error != ENOTSUP && error != EOPNOTSUPP) return error;
    HoldSignals(old);
    const int out = call.openat(dir, e.kept, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int openError = errno;
    if (out >= 0) e.keptMade = 1;
    ReleaseSignals(old);
    if (out < 0) return openError;
    const int copied = CopyToKept(dir, e.slot->target, out);
    call.close(out);
    return copied == ENOENT ? 0 : copied;
}

// A kept name for the entry's target that nothing has in its folder, named in the journal before it is
// taken (the folder is locked: none of ours comes in between).
bool ChooseKeptName(const SetFolder& folder, SetEntry& e) {
    for (int32_t attempt = 0; attempt < KeepAttempts; ++attempt) {
        const int32_t stem = MarkedStem(e.slot->target, KeptMark, e.kept);
        RandomName(e.kept + stem);
        e.kept[stem + RandomLetters] = '\0';
        struct stat st;
        if (Calls().fstatat(folder.dir, e.kept, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            return true;
    }
    return false;
}

// Publishes c as the set in progress (or none, with nullptr arrays), every signal held.
void Publish(const SetInProgress& c) {
    sigset_t old;
    HoldSignals(old);
    current.entries = c.entries;
    current.count = c.count;
    current.folders = c.folders;
    current.folderCount = c.folderCount;
    std::memcpy(current.journal, c.journal, sizeof current.journal);
    std::memcpy(current.mark, c.mark, sizeof current.mark);
    current.markMade = 0;
    current.phase = NoSet;
    ReleaseSignals(old);
}

// The steps 1 to 6 of the set published as current; 0, or the errno of the failure (the set rolled
// back, failed the file that failed).
int CommitJournaled(const OnExisting* onExisting, int32_t& failed) {
    SetInProgress& c = current;
    const int journaled = WriteJournals(c);
    int error = journaled != 0 ? journaled : MarkOpen(c);
    for (int32_t i = 0; error == 0 && i < c.count; ++i) {
        error = KeepOriginal(c, c.entries[i]);
        if (error != 0) failed = i;
    }
    if (error == 0) {
        for (int32_t f = 0; f < c.folderCount; ++f)
            SyncFolder(c.folders[f].dir);
    }
    for (int32_t i = 0; error == 0 && i < c.count; ++i) {
        SetEntry& e = c.entries[i];
        sigset_t old;
        HoldSignals(old);
        const int renamed = RenameIntoPlace(*e.slot, onExisting[i]);
        if (renamed == 0) {
            e.renamed = 1;
            e.slot->active = 0;
        } else {
            error = errno;
            failed = i;
        }
        ReleaseSignals(old);
    }
    sigset_t old;
    if (error != 0) {
        HoldSignals(old);
        RollBack(c);
        ReleaseSignals(old);
        return error;
    }
    for (int32_t f = 0; f < c.folderCount; ++f)
        SyncFolder(c.folders[f].dir);
    // The commit: the open mark goes. Where it cannot, the set is not committed, and goes back.
    HoldSignals(old);
    const int unmarked = Calls().unlinkat(c.folders[0].dir, c.mark, 0);
    error = unmarked == 0 ? 0 : errno;
    if (unmarked == 0) {
        c.markMade = 0;
        c.phase = Committed;
    } else {
        RollBack(c);
    }
    ReleaseSignals(old);
    if (error != 0) return error;
    SyncFolder(c.folders[0].dir);
    HoldSignals(old);
    Finish(c);
    ReleaseSignals(old);
    return 0;
}

} // namespace

SafeFileResult CommitSet(WriteSlot** slot, const OnExisting* onExisting, int32_t count, int32_t& failed) {
    const FileCalls& call = Calls();
    failed = count;
    SetEntry* entries = new (std::nothrow) SetEntry[count];
    SetFolder* folders = new (std::nothrow) SetFolder[count];
    if (entries == nullptr || folders == nullptr) {
        delete[] entries;
        delete[] folders;
        for (int32_t i = 0; i < count; ++i)
            ReleaseSlot(*slot[i], true);
        return Failure(ENOMEM);
    }
    // The folders of the set, each once.
    int32_t folderCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        struct stat st {};
        call.fstatat(slot[i]->folder, "", &st, AT_EMPTY_PATH);
        int32_t f = 0;
        while (f < folderCount && !SameFile(st, folders[f].device, folders[f].inode))
            ++f;
        if (f == folderCount) {
            folders[f] = SetFolder{slot[i]->folder,
                                   -1,
                                   false,
                                   static_cast<uint64_t>(st.st_dev),
                                   static_cast<uint64_t>(st.st_ino),
                                   slot[i]->folderPath,
                                   0};
            folders[f].lock = call.openat(slot[i]->folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
            ++folderCount;
        }
        entries[i] = SetEntry{slot[i], f, "", 0, 0};
    }
    // Their locks in the order of device and inode, so that two runs that share folders take them in
    // turn and never each wait for the other; then what dead writers left in them.
    std::vector<int32_t> order(static_cast<size_t>(folderCount));
    for (int32_t f = 0; f < folderCount; ++f)
        order[static_cast<size_t>(f)] = f;
    std::sort(order.begin(), order.end(), [folders](int32_t a, int32_t b) {
        return folders[a].device != folders[b].device ? folders[a].device < folders[b].device
                                                      : folders[a].inode < folders[b].inode;
    });
    for (const int32_t f : order)
        folders[f].locked = folders[f].lock >= 0 && LockFolder(folders[f].lock);
    std::vector<HeldFolder> held;
    for (int32_t f = 0; f < folderCount; ++f)
        if (folders[f].locked) held.push_back({folders[f].device, folders[f].inode, folders[f].lock});
    for (const HeldFolder& h : held)
        RecoverDeadSets(h.fd, held.data(), static_cast<int32_t>(held.size()));

    int error = 0;
    // A file that came where none may be replaced fails the set before anything moves.
    for (int32_t i = 0; error == 0 && i < count; ++i) {
        struct stat st;
        if (onExisting[i] == OnExisting::Refuse &&
            call.fstatat(slot[i]->folder, slot[i]->target, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            error = EEXIST;
            failed = i;
        }
    }
    if (error == 0 && count == 1) {
        // One rename is all or none by itself.
        sigset_t old;
        HoldSignals(old);
        const int renamed = RenameIntoPlace(*slot[0], onExisting[0]);
        if (renamed == 0)
            slot[0]->active = 0;
        else
            error = errno, failed = 0;
        ReleaseSignals(old);
        // Make the rename itself durable; a failure here no longer endangers either file.
        if (renamed == 0) SyncFolder(folders[0].dir);
    }
    for (int32_t i = 0; error == 0 && count > 1 && i < count; ++i) {
        if (!ChooseKeptName(folders[entries[i].folder], entries[i])) error = EEXIST, failed = i;
    }
    if (error == 0 && count > 1) {
        SetInProgress c{};
        c.entries = entries;
        c.count = count;
        c.folders = folders;
        c.folderCount = folderCount;
        char letters[RandomLetters + 1] = {};
        RandomName(letters);
        std::snprintf(c.journal, sizeof c.journal, "%s%s", SetMark, letters);
        std::snprintf(c.mark, sizeof c.mark, "%s%s", c.journal, OpenSuffix);
        Publish(c);
        error = CommitJournaled(onExisting, failed);
        Publish(SetInProgress{});
    }
    for (int32_t i = 0; i < count; ++i)
        ReleaseSlot(*slot[i], true);
    for (int32_t f = 0; f < folderCount; ++f) {
        if (folders[f].locked) UnlockFolder(folders[f].lock);
        if (folders[f].lock >= 0) call.close(folders[f].lock);
    }
    delete[] entries;
    delete[] folders;
    return Failure(error);
}

void AbandonSetInProgress() {
    SetInProgress& c = current;
    if (c.entries == nullptr) return;
    if (c.phase == Journaled) {
        RollBack(c);
    } else {
        // Committed: finished; no set yet: its journals are all there is of it.
        Finish(c);
    }
}

bool IsKeptOriginalName(const char* name) {
    return HasMark(name, KeptMark);
}

namespace {

// ".kosmiq-set-XXXXXX" with openSuffix false, ".kosmiq-set-XXXXXX.open" with it.
bool IsSetName(const char* name, bool openSuffix) {
    const size_t markLength = std::strlen(SetMark), suffix = openSuffix ? std::strlen(OpenSuffix) : 0;
    const size_t length = std::strlen(name);
    if (length != markLength + RandomLetters + suffix || std::strncmp(name, SetMark, markLength) != 0)
        return false;
    if (openSuffix && std::strcmp(name + markLength + RandomLetters, OpenSuffix) != 0) return false;
    for (size_t i = markLength; i < markLength + RandomLetters; ++i) {
        const char ch = name[i];
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return false;
    }
    return true;
}

// A journal read back.
struct Journal {
    std::string mark;
    struct Folder {
        uint64_t device, inode;
        std::string path;
        int dir = -1;     // opened here (or the caller's folder)
        bool own = false; // the descriptor is the caller's
    };
    std::vector<Folder> folders;
    struct File {
        size_t folder;
        uint64_t device, inode;
        std::string target, temporary, kept;
    };
    std::vector<File> files;
};

// A reader of the journal's text.
struct Reader {
    const std::string& text;
    size_t at = 0;
    bool Word(const char* word) {
        const size_t n = std::strlen(word);
        if (text.compare(at, n, word) != 0) return false;
        at += n;
        return true;
    }
    bool Number(uint64_t& v) {
        const size_t start = at;
        v = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            v = v * 10 + static_cast<uint64_t>(text[at++] - '0');
        return at > start;
    }
    bool Name(std::string& name) {
        uint64_t n = 0;
        if (!Number(n) || !Word(":") || n > text.size() - at || n > PathSize) return false;
        name = text.substr(at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        return name.find('\0') == std::string::npos;
    }
};

// The journal's text in parts; false for one cut short or not ours.
bool ParseJournal(const std::string& text, Journal& j) {
    Reader r{text};
    if (!r.Word("kosmiq-set 1\nmark ") || !r.Name(j.mark) || !r.Word("\n") ||
        !IsSetName(j.mark.c_str(), true))
        return false;
    while (r.Word("folder ")) {
        Journal::Folder f;
        if (!r.Number(f.device) || !r.Word(" ") || !r.Number(f.inode) || !r.Word(" ") || !r.Name(f.path) ||
            !r.Word("\n"))
            return false;
        j.folders.push_back(f);
    }
    while (r.Word("file ")) {
        Journal::File f;
        uint64_t folder = 0;
        if (!r.Number(folder) || !r.Word(" ") || !r.Number(f.device) || !r.Word(" ") || !r.Number(f.inode) ||
            !r.Word(" ") || !r.Name(f.target) || !r.Word(" ") || !r.Name(f.temporary) || !r.Word(" ") ||
            !r.Name(f.kept) || !r.Word("\n") || folder >= j.folders.size())
            return false;
        // Names within their folder, and ours where they must be.
        for (const std::string* name : {&f.target, &f.temporary, &f.kept})
            if (name->empty() || name->find('/') != std::string::npos) return false;
        if (!IsTemporaryFileName(f.temporary.c_str()) || !IsKeptOriginalName(f.kept.c_str())) return false;
        f.folder = static_cast<size_t>(folder);
        j.files.push_back(f);
    }
    return !j.folders.empty() && r.Word("end\n") && r.at == text.size();
}

// Whether text is the start of a journal whose writing stopped: its first line and the mark's word, or
// a part of them (none at all for a writer that died at once), then anything.
bool CutShort(const std::string& text) {
    const std::string start = "kosmiq-set 1\nmark ";
    return text.compare(0, std::min(text.size(), start.size()), start, 0,
                        std::min(text.size(), start.size())) == 0;
}

// The journal's bytes; false when it cannot be read.
bool ReadJournal(int folder, const char* name, std::string& text) {
    const FileCalls& call = Calls();
    const int fd = call.openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = call.read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > LongestJournal) {
            ok = false;
            break;
        }
    }
    call.close(fd);
    return ok;
}

// Opens and locks every folder of the set but those the caller holds locked. False when one cannot be locked
// now (its writer may be alive: the set waits for a later writer); a folder that is gone takes no part.
bool TakeFolders(Journal& j, const HeldFolder* held, int32_t heldCount) {
    const FileCalls& call = Calls();
    for (Journal::Folder& f : j.folders) {
        const HeldFolder* h = held;
        while (h < held + heldCount && !(h->device == f.device && h->inode == f.inode))
            ++h;
        if (h < held + heldCount) {
            f.dir = h->fd;
            f.own = true;
            continue;
        }
        const int dir = call.openat(AT_FDCWD, f.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        struct stat st;
        if (dir < 0 || call.fstatat(dir, "", &st, AT_EMPTY_PATH) != 0 || !SameFile(st, f.device, f.inode)) {
            if (dir >= 0) call.close(dir);
            if (errno == EACCES || errno == EPERM) return false;
            continue; // gone, or another folder under its name now
        }
        if (call.flock(dir, LOCK_EX | LOCK_NB) != 0) {
            call.close(dir);
            return false;
        }
        f.dir = dir;
    }
    return true;
}

void ReleaseFolders(Journal& j) {
    for (Journal::Folder& f : j.folders) {
        if (f.dir >= 0 && !f.own) {
            Calls().flock(f.dir, LOCK_UN);
            Calls().close(f.dir);
        }
        f.dir = -1;
    }
}

// The set of the journal, whose writer died: rolled back while its open mark stands, else finished.
void RecoverSet(int folder, const HeldFolder* held, int32_t heldCount, const char* name) {
    const FileCalls& call = Calls();
    std::string text;
    if (!ReadJournal(folder, name, text)) return;
    Journal j;
    if (!ParseJournal(text, j)) {
        // Cut short: its writer died writing it, before anything of the set moved. A file of that name
        // that is no journal of ours is somebody's, and stays.
        if (CutShort(text)) call.unlinkat(folder, name, 0);
        return;
    }
    if (!TakeFolders(j, held, heldCount)) {
        ReleaseFolders(j);
        return;
    }
    const int home = j.folders[0].dir;
    struct stat st;
    const bool open = home >= 0 && call.fstatat(home, j.mark.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    for (auto f = j.files.rbegin(); f != j.files.rend(); ++f) {
        const int dir = j.folders[f->folder].dir;
        if (dir < 0) continue;
        struct stat kept, target;
        const bool hasKept =
            call.fstatat(dir, f->kept.c_str(), &kept, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(kept.st_mode);
        const bool hasTarget = call.fstatat(dir, f->target.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
        // The set's own file at the target, or none: what stands there else came after the set (a
        // later write that won), and is left.
        // (Where the target never moved, it is the original itself, which stays.)
        const bool ours = !hasTarget || SameFile(target, f->device, f->inode);
        if (open && ours && hasKept)
            call.renameat2(dir, f->kept.c_str(), dir, f->target.c_str(), 0); // the original back
        else if (open && ours && hasTarget)
            call.unlinkat(dir, f->target.c_str(), 0); // a new file where none was
        // What is left of the kept name (a second name of the original, or a set finished) goes.
        call.unlinkat(dir, f->kept.c_str(), 0);
        call.unlinkat(dir, f->temporary.c_str(), 0);
    }
    for (const Journal::Folder& f : j.folders)
        if (f.dir >= 0) SyncFolder(f.dir);
    for (const Journal::Folder& f : j.folders)
        if (f.dir >= 0) call.unlinkat(f.dir, name, 0);
    if (open) {
        for (const Journal::Folder& f : j.folders)
            if (f.dir >= 0) SyncFolder(f.dir);
        call.unlinkat(home, j.mark.c_str(), 0);
    }
    ReleaseFolders(j);
}

} // namespace

bool IsWriteSetName(const char* name) {
    return IsSetName(name, false) || IsSetName(name, true);
}

void RecoverDeadSets(int folder, const HeldFolder* held, int32_t heldCount) {
    const FileCalls& call = Calls();
    struct stat own;
    if (call.fstatat(folder, "", &own, AT_EMPTY_PATH) != 0) return;
    const HeldFolder self{static_cast<uint64_t>(own.st_dev), static_cast<uint64_t>(own.st_ino), folder};
    if (held == nullptr) {
        held = &self;
        heldCount = 1;
    }
    const int listing = call.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (listing < 0) return;
    DIR* d = fdopendir(listing);
    if (d == nullptr) {
        call.close(listing);
        return;
    }
    std::vector<std::string> journals, marks;
    while (const struct dirent* e = readdir(d)) {
        if (IsSetName(e->d_name, false)) journals.push_back(e->d_name);
        if (IsSetName(e->d_name, true)) marks.push_back(e->d_name);
    }
    closedir(d);
    for (const std::string& name : journals)
        RecoverSet(folder, held, heldCount, name.c_str());
    // An open mark without its journal beside it: a rollback that died after it had removed the
    // journals. Ours are empty files; anything else of the name is somebody's.
    for (const std::string& mark : marks) {
        struct stat st, own;
        const std::string journal = mark.substr(0, mark.size() - std::strlen(OpenSuffix));
        if (call.fstatat(folder, journal.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
            call.fstatat(folder, mark.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(own.st_mode) &&
            own.st_size == 0)
            call.unlinkat(folder, mark.c_str(), 0);
    }
}
