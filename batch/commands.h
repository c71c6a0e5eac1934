// The subcommands of kosmiq-map. Each Run takes its own argument list (argv[0] is the subcommand's
// name, options follow as getopt_long reads them) and returns the exit status; each Print...Help
// writes the subcommand's description.
#pragma once
#include <cstdio>

int RunGenerate(int argc, char** argv);
void PrintGenerateHelp(std::FILE* out);

int RunRender(int argc, char** argv);
void PrintRenderHelp(std::FILE* out);

int RunExport(int argc, char** argv);
void PrintExportHelp(std::FILE* out);

int RunImport(int argc, char** argv);
void PrintImportHelp(std::FILE* out);

int RunCheck(int argc, char** argv);
void PrintCheckHelp(std::FILE* out);

int RunHide(int argc, char** argv);
void PrintHideHelp(std::FILE* out);

int RunHomeworlds(int argc, char** argv);
void PrintHomeworldsHelp(std::FILE* out);

// A quit signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that comes while generate --until-stable searches stops
// the search at the next try instead of the program, so that the command can say what it found before
// the signal ends the program: the signal's handler asks TakeQuitSignal first, which holds the signal
// (true) while a search runs. HeldQuitSignal is the signal held, which the program's entry ends the
// program by; 0 for none.
bool TakeQuitSignal(int signal);
int HeldQuitSignal();
