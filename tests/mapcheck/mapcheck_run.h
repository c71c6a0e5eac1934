// The built mapcheck run as a program, for the tests of its whole output: standard output and the
// exit code.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

struct RunResult {
    std::string out;
    int code;
};

// args follow the program's name as they stand, each with a blank before it ("" for none); with a
// directory, the program runs in it.
inline RunResult RunMapcheck(const std::string& args, const std::string& directory = "") {
    std::vector<std::string> words;
    std::istringstream split(args);
    for (std::string word; split >> word;)
        words.push_back(word);
    ProgramSetup setup;
    setup.dir = directory;
    const ProgramRun run = RunProgram(MAPCHECK_BIN, words, setup);
    return {run.out, run.status};
}
