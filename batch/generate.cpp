// kosmiq-map generate: a map of one shape from the command line.
#include "batch/commands.h"
#include "batch/options.h"

int RunGenerate(int, char**) {
    Complain("generate", "not built yet");
    return MapExitFinding;
}

void PrintGenerateHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map generate TYPE [OPTIONS]\n", out);
}
