// kosmiq-map render: a map file drawn as the editor's map view draws it.
#include "batch/commands.h"
#include "batch/options.h"

int RunRender(int, char**) {
    Complain("render", "not built yet");
    return MapExitFinding;
}

void PrintRenderHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map render FILE -o PNG [OPTIONS]\n", out);
}
