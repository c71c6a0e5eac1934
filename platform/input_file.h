// Files named as inputs, opened without ever blocking: a plain file as it is; a FIFO or a device read
// as a stream, as standard input is, when something writes to it, and refused with a reason when
// nothing does; a socket or a directory refused.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>

// The errors of the refusals, besides the system's own (ENOENT, EACCES, ...).
constexpr int InputIsSocket = ESOCKTNOSUPPORT; // a socket: no file to read
constexpr int InputNothingWrites = ENODATA;    // a FIFO or a device that nothing writes to
constexpr int InputIsDirectory = EISDIR;
constexpr int NothingWritesGraceMs = 500; // how long a FIFO without a writer is given to get one

struct InputFile {
    int fd;       // -1 when the input could not be opened
    int error;    // 0, or the errno of the failure
    bool stream;  // a FIFO, a device or a pipe: its length is known only once read to its end
    int64_t size; // a plain file's size in bytes; -1 for a stream
    int32_t held; // a byte read ahead while looking for a writer (-1 when none)
    bool owned;   // the descriptor was opened here and is closed by CloseInputFile
};

// Opens path for reading. A FIFO or a device is opened without waiting for a writer; when nothing
// writes to it (no writer within NothingWritesGraceMs), it is refused with InputNothingWrites.
InputFile OpenInputFile(const char* path);

// An input that is already open, standard input for one: a stream unless it is a plain file. Its
// descriptor stays open after CloseInputFile.
InputFile InputFromDescriptor(int fd);

// Reads up to size bytes, fewer only at the end of the input. The count, or -1 with errno set.
int64_t ReadInput(InputFile& in, void* buffer, size_t size);

// While a stream is waited for, the wait check (platform/wait_check.h) is called at most every
// WaitSliceMs, and when a signal wakes the wait.
constexpr int WaitSliceMs = 100;

// Reads on to the end of the input without keeping what comes, at most limit bytes: their count,
// limit + 1 when there was more, or -1 with errno set.
int64_t SkipInput(InputFile& in, int64_t limit);

void CloseInputFile(InputFile& in);

// The start of an open input (a file opened by OpenInputFile, standard input), for a reader that wants
// its first bytes and its length: up to size bytes into buffer (fewer only at its end), and its length
// in bytes, a stream's read to its end, at most maxStream bytes (a longer stream is refused with
// EFBIG). The input is closed as CloseInputFile closes it.
struct InputStart {
    int error;      // 0, or the errno of the failure (the refusals of OpenInputFile among them)
    int64_t got;    // the bytes in the buffer
    int64_t length; // the input's length in bytes
};
InputStart ReadStartOfOpenInput(InputFile& in, void* buffer, size_t size, int64_t maxStream);

// The words for an error of an input: ours for the refusals above, else the system's text.
const char* InputErrorText(int error);
