// The commands of kosmiq-map, one subcommand per task in the manner of git. Each command's record (its
// name, summary, table of options, entry and help; batch/option_table.h) is in the command's own file;
// the entry takes the command's own argument list (argv[0] its name) and returns the exit status.
#pragma once
#include <span>

#include "batch/option_table.h"
#include "rules/stable_search.h"

extern const Command GenerateCommand;
extern const Command CheckCommand;
extern const Command HideCommand;
extern const Command HomeworldsCommand;
extern const Command RenderCommand;
extern const Command ExportCommand;
extern const Command ImportCommand;

// Every command, in the order of kosmiq-map's list of them.
std::span<const Command* const> AllCommands();

// kosmiq-map's whole command line (argv[0] the program): the command it names run, or the help, the
// version or the usage error; the exit status.
int RunMapCommandLine(int argc, char** argv);

// A quit signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that comes while generate --until-stable or homeworlds
// searches stops the search instead of the program, so that the command can say what it found before
// the signal ends the program: the signal's handler asks TakeQuitSignal first, which holds the signal
// (true) while a search runs, that is while QuitStop is open. HeldQuitSignal is the signal held, which
// the program's entry ends the program by; 0 for none.
bool TakeQuitSignal(int signal);
int HeldQuitSignal();
SearchStop& QuitStop();
