// The one way this folder writes a file: a temporary file in the target's directory, synced, then
// renamed over the target, so that a failure leaves the old file as it was.
#pragma once
#include <cstdint>

#include "files/file_result.h"

// Writes size bytes to path (already resolved) through a temporary file and a rename.
FileResult WriteFileSafely(const char* path, const void* data, int32_t size);
