// Console text on standard output and standard input.
#include "platform/console.h"
#include "platform/wait_check.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

void ConsoleWriteLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Byte by byte from the descriptor, without stdio's buffer, so that nothing after the line is taken
// from later readers; the wait calls `each` often, so a signal just before it is not missed.
void ConsoleWaitForLine(void (*each)(), int everyMs) {
    for (;;) {
        if (each) each();
        pollfd in{0, POLLIN, 0};
        const int ready = poll(&in, 1, each ? everyMs : -1);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        char c = 0;
        const ssize_t n = read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') return;
    }
}

void ConsoleReadLine() {
    ConsoleWaitForLine(CurrentWaitCheck(), 100);
}
