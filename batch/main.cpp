// kosmiq-map: makes, checks, hides, renders and converts star maps from the command line, one
// subcommand per task in the manner of git.
#include "batch/commands.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "batch/stable_search.h"
#include "planets/map_context.h"
#include "platform/safe_file.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    void (*help)(std::FILE* out);
    const char* summary;
};

const Subcommand Subcommands[] = {
    {"generate", RunGenerate, PrintGenerateHelp, "make a map of one shape, as the editor makes it"},
    // The game's eye: what the readers make of a map, and the parking that they never see.
    {"check", RunCheck, PrintCheckHelp, "what the game's readers make of a map, and whether it is fit"},
    {"hide", RunHide, PrintHideHelp, "move the unused entries where no reader of the game sees them"},
    {"homeworlds", RunHomeworlds, PrintHomeworldsHelp,
     "the players' homeworlds, placed as fairly as the map allows"},
    {"render", RunRender, PrintRenderHelp, "draw a map as the editor's map view shows it, as a PNG"},
    {"export", RunExport, PrintExportHelp, "write a map's text table"},
    {"import", RunImport, PrintImportHelp, "make a map from a text table"},
};

const Subcommand* Find(const char* name) {
    for (const Subcommand& c : Subcommands)
        if (std::strcmp(c.name, name) == 0) return &c;
    return nullptr;
}

void PrintUsage(std::FILE* out) {
    std::fputs("usage: kosmiq-map COMMAND [OPTIONS] [FILE]\n"
               "       kosmiq-map help [COMMAND]\n"
               "       kosmiq-map --version\n"
               "\n"
               "Commands:\n",
               out);
    for (const Subcommand& c : Subcommands)
        std::fprintf(out, "  %-11s %s\n", c.name, c.summary);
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
        for (const Subcommand& c : Subcommands)
            names.push_back(c.name);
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
        PrintUsage(stdout);
        return MapExitOk;
    }
    const Subcommand* c = Find(argv[1]);
    if (c == nullptr) return NoCommand(argv[1]);
    c->help(stdout);
    return MapExitOk;
}

// A signal that ends the program: a write under way is taken back first (its set put back, its
// temporary files removed), then the signal ends the program as it would have (its status is the
// signal's), the handler being reset on entry. A quit signal while generate --until-stable or
// homeworlds searches stops the search instead, which says what it found before the entry ends the
// program by the signal.
void EndOnSignal(int signal) {
    const bool quit = signal == SIGINT || signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT;
    if (quit && TakeQuitSignal(signal)) return;
    AbandonWritesInProgress();
    raise(signal);
}

// Every signal whose default ends the program, the faults of the program itself too. A signal that
// was ignored when the program started (nohup), or that another part has taken (a sanitizer's fault
// report), is left as it is.
void RemoveTemporaryFilesOnEndingSignals() {
    struct sigaction sa {};
    sa.sa_handler = EndOnSignal;
    sigfillset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    for (int s : {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                  SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS}) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(s, &sa, nullptr);
    }
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) sigaction(s, &sa, nullptr);
    }
}

int RunCommand(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return MapExitUsage;
    }
    const char* word = argv[1];
    if (std::strcmp(word, "help") == 0 || std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0)
        return Help(argc - 1, argv + 1);
    if (std::strcmp(word, "--version") == 0) {
        std::puts("kosmiq-map " KOSMIQ_VERSION);
        return MapExitOk;
    }
    const Subcommand* c = Find(word);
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

// A quit signal that a search held: it ends the program now, with its status, as it would have.
void EndByHeldSignal() {
    const int held = HeldQuitSignal();
    if (held == 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(held, SIG_DFL);
    raise(held);
}

} // namespace

int main(int argc, char** argv) {
    RemoveTemporaryFilesOnEndingSignals();
    // Over a file-size limit a write fails with EFBIG, which every write reports as a failed write
    // (old file kept, temporary file removed), instead of ending the program midway, as the editor does.
    std::signal(SIGXFSZ, SIG_IGN);
    // The map the subcommands work on; a command that makes maps side by side makes more.
    MapContext* map = CreateMapContext();
    SetCurrentMap(map);
    const int status = RunCommand(argc, argv);
    DestroyMapContext(map);
    EndByHeldSignal();
    return status;
}
