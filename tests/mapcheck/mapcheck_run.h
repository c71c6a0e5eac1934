// The built mapcheck run as a program, for the tests of its whole output: standard output and the
// exit code.
#pragma once
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct RunResult {
    std::string out;
    int code;
};

// args follow the program's name as they stand, each with a blank before it ("" for none); with a
// directory, the program runs in it.
inline RunResult RunMapcheck(const std::string& args, const std::string& directory = "") {
    std::string command = std::string(MAPCHECK_BIN) + args;
    if (!directory.empty()) command = "cd '" + directory + "' && " + command;
    std::FILE* pipe = popen(command.c_str(), "r");
    RunResult r{"", -1};
    if (pipe == nullptr) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
