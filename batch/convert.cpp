// kosmiq-map export and import: a map file and the editor's text table, both ways.
#include "batch/commands.h"
#include "batch/options.h"

int RunExport(int, char**) {
    Complain("export", "not built yet");
    return MapExitFinding;
}

void PrintExportHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map export FILE -o TXT\n", out);
}

int RunImport(int, char**) {
    Complain("import", "not built yet");
    return MapExitFinding;
}

void PrintImportHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map import TXT -o FILE\n", out);
}
