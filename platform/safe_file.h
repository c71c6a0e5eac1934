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
};

struct SafeFileResult {
    int error;           // 0, or the errno of the failure (EINVAL, EACCES for the refusals)
    SafeRefusal refusal; // None unless one of the rules above refused the write
};

// Called when the new content is synced and the old file is about to be replaced: target is the file
// that the rename replaces, old its status. A non-zero return (an errno) abandons the write.
using BeforeReplace = int (*)(const char* target, const struct stat& old, void* context);

// Writes size bytes to path through a temporary file ".NAME.XXXXXX" beside the file (flocked until it
// is closed) and a rename. A symbolic link is written through: its target is replaced, the link stays.
// Owner, group and mode of a replaced file are kept where the system allows it; a new file gets the
// mode that the umask leaves of 0666. The folder is synced after the rename.
SafeFileResult ReplaceFileSafely(const char* path, const void* data, size_t size,
                                 BeforeReplace beforeReplace = nullptr, void* context = nullptr);
