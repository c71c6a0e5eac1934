// kosmiq-map's command line: the table of its commands, the list of them, help, the version, and the
// words that were meant for a slip.
#include "batch/commands.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "batch/options.h"
#include "batch/outputs.h"

namespace {

const Command* const Commands[] = {&GenerateCommand, &CheckCommand,  &HideCommand,  &HomeworldsCommand,
                                   &RenderCommand,   &ExportCommand, &ImportCommand};

const Command* Find(const char* name) {
    for (const Command* c : Commands)
        if (std::strcmp(c->name, name) == 0) return c;
    return nullptr;
}

void PrintMapUsage(std::FILE* out) {
    std::fputs("usage: kosmiq-map COMMAND [OPTIONS] [FILE]\n"
               "       kosmiq-map help [COMMAND]\n"
               "       kosmiq-map --version\n"
               "\n"
               "Commands:\n",
               out);
    for (const Command* c : Commands)
        std::fprintf(out, "  %-11s %s\n", c->name, c->summary);
    std::fputs("\n"
               "'kosmiq-map help COMMAND' or 'kosmiq-map COMMAND -h' describes a command and\n"
               "its options. A FILE '-' is standard input, an output '-' standard output; a\n"
               "file that exists is replaced only with --force.\n"
               "Exit status: 0 success, 1 a finding or a failure (named on stderr), 2 a usage\n"
               "error.\n",
               out);
}

// The words that were meant, for a command or a top-level option that is not one.
std::string Meant(const char* word) {
    std::vector<std::string> names;
    if (word[0] == '-') {
        names = {"--help", "--version"};
    } else {
        for (const Command* c : Commands)
            names.push_back(c->name);
        names.push_back("help");
    }
    const std::string hint = DidYouMean(NearestWords(word, names));
    return hint.empty() ? "" : "; " + hint;
}

// A word that names no command: what it may have been meant for, and where the commands are listed.
int NoCommand(const char* word) {
    if (word[0] == '-')
        std::fprintf(stderr, "kosmiq-map: unknown option %s%s\n", word, Meant(word).c_str());
    else
        std::fprintf(stderr, "kosmiq-map: no command '%s'%s\n", word, Meant(word).c_str());
    std::fputs("usage: kosmiq-map COMMAND [OPTIONS] [FILE] ('kosmiq-map help' lists the commands)\n", stderr);
    return MapExitUsage;
}

int Help(int argc, char** argv) {
    if (argc <= 1) {
        PrintMapUsage(stdout);
        return MapExitOk;
    }
    const Command* c = Find(argv[1]);
    if (c == nullptr) return NoCommand(argv[1]);
    c->help(stdout);
    return MapExitOk;
}

} // namespace

std::span<const Command* const> AllCommands() {
    return Commands;
}

int RunMapCommandLine(int argc, char** argv) {
    if (argc < 2) {
        PrintMapUsage(stderr);
        return MapExitUsage;
    }
    const char* word = argv[1];
    if (std::strcmp(word, "help") == 0 || std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0)
        return Help(argc - 1, argv + 1);
    if (std::strcmp(word, "--version") == 0) {
        std::puts("kosmiq-map " KOSMIQ_VERSION);
        return MapExitOk;
    }
    const Command* c = Find(word);
    if (c == nullptr) return NoCommand(word);
    int status = MapExitFinding;
    try {
        status = c->run(argc - 1, argv + 1);
    } catch (const std::bad_alloc&) {
        // Nothing has been replaced: a write is made from bytes that are all in memory.
        Complain(c->name, "out of memory");
    }
    RestoreStandardOutput();
    return status;
}

namespace {
// The stop that a quit signal asks of the search that runs (TakeQuitSignal, from the signal's handler).
SearchStop quitStop;
} // namespace

SearchStop& QuitStop() {
    return quitStop;
}

bool TakeQuitSignal(int signal) {
    return AskSearchToStop(quitStop, signal);
}

int HeldQuitSignal() {
    return quitStop.asked.load();
}
