// The one way this folder writes a file: a temporary file in the target's directory, synced, then
// renamed over the target, so that a failure leaves the old file as it was.
#pragma once
#include <cstdint>

#include "files/file_result.h"

// Writes size bytes to path (already resolved) through a temporary file ".NAME.XXXXXX" beside the
// file and a rename. A symbolic link is written through: its target is replaced, the link stays.
// A file without any write permission bit is refused, also for root; a folder that does not take
// the temporary file refuses the write (nothing is written in place). Owner, group and mode of a
// replaced file are kept where the system allows it. On failure `reason` holds a few words that
// fit the prompt line ("disk full", "file is read-only", ...).
FileResult WriteFileSafely(const char* path, const void* data, int32_t size);

// The file now at path is kept when a write first replaces it: beforehand it gets a second name,
// the written path with ".bak" appended (a hard link, or a copy where links are not possible). An
// existing ".bak" is never replaced: that write is refused instead. One file at a time.
void KeepBeforeFirstReplace(const char* path);

// Removes from dir the temporary files of saves that were killed: names ".NAME.XXXXXX" of plain
// files that no writer holds locked, unchanged for some seconds, and holding the start of what this
// folder writes (a planet file or a text table). Returns how many were removed.
int32_t RemoveStaleTemporaryFiles(const char* dir);
