// The careful way to replace files: a temporary file beside the target, locked from its creation to
// its rename, synced, then renamed over it, so that a failure leaves the old file as it was; several
// files of one run committed as one through a journal, all or none. Every writer of files goes through
// here, and every system call through the table of platform/file_calls.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

// A refusal by the rules of the replacement itself, before anything is written.
enum class SafeRefusal : uint8_t {
    None,
    NotPlainFile,  // a device, a pipe or a socket: a rename would put a plain file in its place
    ReadOnly,      // no write permission bit at all: the file stays as it is, also for root
    FolderRefuses, // the folder takes no temporary file; nothing is written in place either
    ProtectedLink, // another user's link in a shared sticky folder, which the kernel does not follow
};

struct SafeFileResult {
    int error;           // 0, or the errno of the failure (EINVAL, EACCES for the refusals)
    SafeRefusal refusal; // None unless one of the rules above refused the write
};

// Called when the new content is synced and the old file is about to be replaced: target is the file
// that the rename replaces, old its status. A non-zero return (an errno) abandons the write.
using BeforeReplace = int (*)(const char* target, const struct stat& old, void* context);

// Writes size bytes to path through a temporary file beside the file (see IsTemporaryFileName) and a
// rename. A symbolic link is written through where the kernel itself follows it (fs.protected_symlinks):
// not a link in a sticky world-writable folder whose owner is neither the folder's owner nor us.
// Owner, group and mode of a replaced file are kept where the system allows it; a new file gets the
// mode that the umask leaves of 0666. Before it writes, the folder is tidied (TidyFolder); the folder
// is synced after the rename. A path of PATH_MAX bytes or more is refused (ENAMETOOLONG), never cut.
SafeFileResult ReplaceFileSafely(const char* path, const void* data, size_t size,
                                 BeforeReplace beforeReplace = nullptr, void* context = nullptr);

// The same in two steps, for a run that writes several files and must leave all of them as they were
// when one cannot be written: each is prepared (its temporary file written, synced and held locked, the
// callback run), and only when all are prepared are they committed. A prepared file that is not
// committed is abandoned (its temporary file removed). Any number may be prepared at a time.
struct PreparedFile {
    int32_t slot;    // -1 when nothing is prepared
    uint64_t device; // the new file, which its temporary file is until the commit
    uint64_t inode;
};
SafeFileResult PrepareFileSafely(const char* path, const void* data, size_t size, PreparedFile& prepared,
                                 BeforeReplace beforeReplace = nullptr, void* context = nullptr);

// What the commit does with a file that stands at the target by the time of the rename: Replace it, or
// (a writer that checked that nothing was there and must not replace what came since) Refuse: the
// rename then never replaces anything (RENAME_NOREPLACE, or a hard link and the temporary's removal
// where the file system takes no such rename), and a file that is there fails the commit with EEXIST,
// left as it is.
enum class OnExisting : uint8_t { Replace, Refuse };
SafeFileResult CommitPreparedFile(PreparedFile& prepared, OnExisting onExisting = OnExisting::Replace);

// Commits count prepared files as one set, all or none, whatever ends the run. The folders of the set
// are locked for the commit (in the order of their device and inode, so that two runs take them in
// turn), and what dead writers left in them is tidied first. A target that may not be replaced and is
// there fails the set with EEXIST before anything moves. Then, for a set of two files or more, every
// folder gets the set's journal (".kosmiq-set-XXXXXX", the set listed: each target, its temporary
// file, the name its original is kept under, the new file) and the home folder the set's open mark
// (".kosmiq-set-XXXXXX.open"); each file being replaced is kept under ".NAME.kosmiq-kept-XXXXXX" (a
// hard link, or a synced copy) until the last rename; the renames follow; the removal of the open mark
// is the commit. A failure, or a caught signal (AbandonWritesInProgress), before that puts back every
// file the set had replaced and removes those it made; after it, the kept originals and the journals
// go. A set whose writer was killed outright is rolled back or finished by the next writer in one of
// its folders (TidyFolder). Every step is synced before the next relies on it. failed is the file that
// failed (count when the set failed as a whole); every prepared file is released either way.
SafeFileResult CommitPreparedFiles(PreparedFile* prepared, const OnExisting* onExisting, int32_t count,
                                   int32_t& failed);
void AbandonPreparedFile(PreparedFile& prepared);

// The names of ours in a folder: a temporary file ".NAME.kosmiq-tmp-XXXXXX" (NAME the target's name,
// cut where the whole would pass 255 bytes, XXXXXX six random letters and digits), a kept original
// ".NAME.kosmiq-kept-XXXXXX", a set's journal ".kosmiq-set-XXXXXX" and its open mark
// ".kosmiq-set-XXXXXX.open".
bool IsTemporaryFileName(const char* name);
bool IsKeptOriginalName(const char* name);
bool IsWriteSetName(const char* name);

// A temporary file unchanged for this long, and locked by no writer, belongs to no write in progress.
constexpr int32_t StaleTemporarySeconds = 60;

// Removes from dir the temporary files of ours that writes which were killed left behind: by their
// name alone, plain files unchanged for StaleTemporarySeconds that no writer holds locked (opened for
// reading, or for writing where the file may not be read). Never a kept original nor a journal. Returns
// how many were removed.
int32_t RemoveStaleTemporaryFiles(const char* dir);

// What the next writer in a folder does first (every write does it; the editor at start): with the
// folder locked, every set whose writer died there is rolled back (its open mark still there: the
// originals put back, its new files removed) or finished (the kept originals removed), in every
// folder of the set that it can lock at once; then the stale temporary files are removed.
void TidyFolder(const char* dir);

// Takes back the writes under way, if there are any: a set being committed is rolled back (or, past
// its commit, finished), and every temporary file removed. Safe in a signal handler: a program that a
// signal ends calls it before it ends.
void AbandonWritesInProgress();
