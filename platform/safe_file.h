// The careful way to replace a file: a temporary file beside the target, locked, synced, then renamed
// over it, so that a failure leaves the old file as it was. Every writer of files goes through here.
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

// Writes size bytes to path through a temporary file beside the file (see IsTemporaryFileName; flocked
// until it is closed) and a rename. A symbolic link is written through where the kernel itself follows
// it (fs.protected_symlinks): not a link in a sticky world-writable folder whose owner is neither the
// folder's owner nor us. Owner, group and mode of a replaced file are kept where the system allows it;
// a new file gets the mode that the umask leaves of 0666. Before it writes, the stale temporary files
// of that folder are removed (RemoveStaleTemporaryFiles); the folder is synced after the rename. A path
// of PATH_MAX bytes or more is refused (ENAMETOOLONG), never cut.
SafeFileResult ReplaceFileSafely(const char* path, const void* data, size_t size,
                                 BeforeReplace beforeReplace = nullptr, void* context = nullptr);

// The same in two steps, for a command that writes several files and must leave every one as it was
// when one of them cannot be written: each is prepared (its temporary file written and synced, the
// callback run), and only when all are prepared are they committed (renamed over their targets).
// A prepared file that is not committed is abandoned (its temporary file removed). At most
// MaxPreparedFiles at a time.
constexpr int32_t MaxPreparedFiles = 4;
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
void AbandonPreparedFile(PreparedFile& prepared);

// Takes back a file that a Refuse commit of prepared made new at path, when a later file of the same
// write could not be committed: removed if it is still that file (not one put in its place since).
void WithdrawNewFile(const char* path, const PreparedFile& prepared);

// A temporary file of ours: ".NAME.kosmiq-tmp-XXXXXX", NAME the target's name (cut where the whole would
// pass 255 bytes), XXXXXX six random letters and digits.
bool IsTemporaryFileName(const char* name);

// A temporary file unchanged for this long, and locked by no writer, belongs to no write in progress.
constexpr int32_t StaleTemporarySeconds = 60;

// Removes from dir the temporary files of ours that writes which were killed left behind: by their
// name alone, plain files unchanged for StaleTemporarySeconds that no writer holds locked. Returns how
// many were removed.
int32_t RemoveStaleTemporaryFiles(const char* dir);

// Removes the temporary files of the writes under way, if there are any. Safe in a signal handler: a
// program that a signal ends calls it before it ends.
void RemoveTemporaryFilesInProgress();
