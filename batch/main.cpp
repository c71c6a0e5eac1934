// kosmiq-map: makes, checks, hides, renders and converts star maps from the command line, one
// subcommand per task in the manner of git.
#include "batch/commands.h"
#include "batch/outputs.h"
#include "planets/map_context.h"
#include "platform/safe_file.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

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
    const int status = RunMapCommandLine(argc, argv);
    DestroyMapContext(map);
    EndByHeldSignal();
    return status;
}
