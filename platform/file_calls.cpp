// The system's calls behind the safe writes' table: each one the system call itself.
#include "platform/file_calls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int OpenAt(int dir, const char* name, int flags, mode_t mode) {
    return ::openat(dir, name, flags, mode);
}
int RenameAt2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    return ::renameat2(fromDir, from, toDir, to, flags);
}

const FileCalls System = {
    OpenAt,   ::read,     ::write,   ::fsync, ::close,  RenameAt2,
    ::linkat, ::unlinkat, ::fstatat, ::flock, ::fchmod, ::fchown,
};

// The table in use: a test's, or the system's.
const FileCalls* inUse = &System;

} // namespace

const FileCalls& SystemFileCalls() {
    return System;
}

const FileCalls& Calls() {
    return *inUse;
}

void UseFileCalls(const FileCalls* calls) {
    inUse = calls != nullptr ? calls : &System;
}
