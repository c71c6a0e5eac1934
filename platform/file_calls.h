// The system calls of the safe writes, as a table of function pointers, as careful databases keep one:
// the system's own, unless a test puts in a table of its own to fail a call or to record their order.
// Every call of a safe write, of its journal and of the clean-ups goes through the table in use; each
// entry does what the system call of its name does, errno included, and is as safe in a signal
// handler as that call is.
#pragma once
#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

struct FileCalls {
    int (*openat)(int dir, const char* name, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat2)(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
    int (*linkat)(int fromDir, const char* from, int toDir, const char* to, int flags);
    int (*unlinkat)(int dir, const char* name, int flags);
    int (*fstatat)(int dir, const char* name, struct stat* st, int flags); // AT_EMPTY_PATH: fstat
    int (*flock)(int fd, int operation);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
};

// The system's calls.
const FileCalls& SystemFileCalls();

// The table in use; UseFileCalls(nullptr) goes back to the system's.
const FileCalls& Calls();
void UseFileCalls(const FileCalls* calls);
