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
