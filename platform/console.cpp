// Console text on standard output and standard input.
#include "platform/console.h"

#include <cstdio>

void ConsoleWriteLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void ConsoleReadLine() {
    int c;
    do {
        c = std::fgetc(stdin);
    } while (c != '\n' && c != EOF);
}
