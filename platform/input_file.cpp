// Inputs opened without blocking: the open never waits for a FIFO's writer, a FIFO without one is
// refused after a short grace, and every other kind of file than a plain one is read as a stream.
#include "platform/input_file.h"
#include "platform/wait_check.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// How often a FIFO without a writer is looked at again within the grace.
constexpr int LookAgainMs = 20;

InputFile Refused(InputFile in, int error) {
    if (in.fd >= 0 && in.owned) close(in.fd);
    in.fd = -1;
    in.error = error;
    return in;
}

// Reads wait from now on, as for standard input.
void ReadBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// A FIFO opened without waiting: whether something writes to it. A byte that is already there is
// read ahead and held. A writer that has come and gone leaves an empty input; no writer within the
// grace is a refusal, as the read would otherwise wait for ever.
InputFile LookForWriter(InputFile in) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(NothingWritesGraceMs);
    bool hungUp = false;
    for (;;) {
        unsigned char byte = 0;
        const ssize_t n = read(in.fd, &byte, 1);
        if (n == 1) {
            in.held = byte;
            return in;
        }
        if (n < 0 && errno == EAGAIN) return in; // a writer is there, with nothing written yet
        if (n < 0) return Refused(in, errno);
        if (hungUp) return in; // a writer came and went without a byte: the input is empty
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Refused(in, InputNothingWrites);
        if (const WaitCheck check = CurrentWaitCheck()) check();
        pollfd p{in.fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left < LookAgainMs ? left : LookAgainMs));
        hungUp = ready > 0 && (p.revents & POLLHUP) != 0 && (p.revents & POLLIN) == 0;
    }
}

// What kind of input the open descriptor is.
InputFile Classify(InputFile in) {
    struct stat st;
    if (fstat(in.fd, &st) != 0) return Refused(in, errno);
    if (S_ISDIR(st.st_mode)) return Refused(in, InputIsDirectory);
    if (S_ISSOCK(st.st_mode)) return Refused(in, InputIsSocket);
    if (S_ISREG(st.st_mode)) {
        in.size = static_cast<int64_t>(st.st_size);
        return in;
    }
    in.stream = true;
    return in;
}

} // namespace

InputFile OpenInputFile(const char* path) {
    InputFile in{-1, 0, false, -1, -1, true};
    in.fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in.fd < 0) {
        const int error = errno;
        struct stat st;
        // The system refuses to open a socket with ENXIO, which devices without their hardware give too.
        if (error == ENXIO && stat(path, &st) == 0 && S_ISSOCK(st.st_mode)) return Refused(in, InputIsSocket);
        return Refused(in, error);
    }
    in = Classify(in);
    if (in.fd < 0) return in;
    if (in.stream) {
        struct stat st;
        // A device ends where a read gives nothing; only a FIFO may have no writer yet.
        if (fstat(in.fd, &st) == 0 && S_ISFIFO(st.st_mode)) in = LookForWriter(in);
        if (in.fd < 0) return in;
    }
    ReadBlocking(in.fd);
    return in;
}

InputFile InputFromDescriptor(int fd) {
    InputFile in{fd, 0, false, -1, -1, false};
    return Classify(in);
}

namespace {

// Waits until the stream has something to read (or its end); the wait check is called before every
// slice of the wait. False with errno set when the wait fails.
bool WaitForInput(int fd) {
    for (;;) {
        const WaitCheck check = CurrentWaitCheck();
        if (check) check();
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, check ? WaitSliceMs : -1);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

} // namespace

int64_t ReadInput(InputFile& in, void* buffer, size_t size) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    if (in.held >= 0 && size > 0) {
        bytes[got++] = static_cast<unsigned char>(in.held);
        in.held = -1;
    }
    while (got < size) {
        // A plain file is read at once; a stream is waited for in slices, so that a quit request
        // that comes while nothing arrives is not missed.
        if (in.stream && !WaitForInput(in.fd)) return -1;
        const ssize_t n = read(in.fd, bytes + got, size - got);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(got);
}

int64_t SkipInput(InputFile& in, int64_t limit) {
    unsigned char buffer[65536];
    int64_t skipped = 0;
    while (skipped <= limit) {
        const int64_t n = ReadInput(in, buffer, sizeof buffer);
        if (n < 0) return -1;
        skipped += n;
        if (n < static_cast<int64_t>(sizeof buffer)) break;
    }
    return skipped > limit ? limit + 1 : skipped;
}

void CloseInputFile(InputFile& in) {
    if (in.fd >= 0 && in.owned) close(in.fd);
    in.fd = -1;
}

InputStart ReadStartOfOpenInput(InputFile& in, void* buffer, size_t size, int64_t maxStream) {
    InputStart start{0, 0, -1};
    if (in.fd < 0) {
        start.error = in.error;
        return start;
    }
    start.got = ReadInput(in, buffer, size);
    // A stream's length is known once it has been read to its end.
    const int64_t rest =
        start.got == static_cast<int64_t>(size) && in.stream ? SkipInput(in, maxStream - start.got) : 0;
    const int error = errno;
    CloseInputFile(in);
    if (start.got < 0 || rest < 0) {
        start.error = error;
    } else if (start.got + rest > maxStream && in.stream) {
        start.error = EFBIG;
    } else {
        start.length = in.stream ? start.got + rest : in.size;
    }
    return start;
}

const char* InputErrorText(int error) {
    switch (error) {
    case InputIsSocket:
        return "a socket, not a file to read";
    case InputNothingWrites:
        return "nothing writes to it (a FIFO or a device without a writer)";
    default:
        return std::strerror(error);
    }
}
