// The one way this folder writes a file: a temporary file in the target's directory, synced, then
// renamed over the target, so that a failure leaves the old file as it was.
#pragma once
#include <cstdint>

#include "files/file_result.h"

// Writes size bytes to path (already resolved) through a temporary file beside the file and a rename
// (platform/safe_file.h). A symbolic link is written through where the kernel itself follows it: its
// target is replaced, the link stays; another user's link in a shared sticky folder is refused.
// A file without any write permission bit is refused, also for root; a folder that does not take
// the temporary file refuses the write (nothing is written in place). Owner, group and mode of a
// replaced file are kept where the system allows it. On failure `reason` holds a few words that
// fit the prompt line ("disk full", "file is read-only", ...).
// mayReplace false: a file is written only where none is at the moment of the rename (the caller
// found none there); one that came since fails the write with EEXIST ("file already exists") and
// stays as it is.
FileResult WriteFileSafely(const char* path, const void* data, int32_t size, bool mayReplace = true);

// Several files written as one, for a command with several outputs: each is written to its temporary
// file first, and only when all of them are there are they renamed over their targets, so that when
// one cannot be written none is replaced. On failure, failed is the index of that file.
struct FileToWrite {
    const char* path; // already resolved
    const void* data;
    int32_t size;
    bool mayReplace = true; // false: as WriteFileSafely's, never replace a file that came since
};
// beforeCommit, when given, is the last step before the renames, run when every temporary file is
// ready: an errno from it (not 0) abandons them all, with failed = count. The renames are one set, all
// or none (platform/safe_file.h, CommitPreparedFiles): when one fails, or a signal ends the run, every
// file the set replaced is put back and every file it made is removed.
FileResult WriteFilesSafely(const FileToWrite* files, int32_t count, int32_t& failed,
                            int (*beforeCommit)(void* context) = nullptr, void* context = nullptr);

// The file now at path is kept when a write first replaces it: beforehand it gets a second name,
// the written path with ".bak" appended (a hard link, or a copy where links are not possible). An
// existing ".bak" is never replaced: that write is refused instead. One file at a time.
void KeepBeforeFirstReplace(const char* path);
