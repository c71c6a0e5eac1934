// The planet file that a kosmiq-map command reads: the one rule of every command, with the editor's
// messages.
#include "batch/map_input.h"

#include <cerrno>
#include <unistd.h>

#include "batch/options.h"
#include "batch/outputs.h"
#include "files/planet_file.h"
#include "planets/map_context.h"
#include "platform/input_file.h"

// Each refusal returns before the table is touched, so a refused file leaves the current map
// whole; only the last lines write to it.
int64_t ReadMapInput(const char* command, const CommandFile& input, LongerFile longer) {
    InputFile in = input.standard ? InputFromDescriptor(STDIN_FILENO) : OpenInputFile(input.path);
    const PlanetFileRead file = ReadPlanetFileInput(in);
    const char* name = ShownName(input);
    if (file.error == ENOENT) {
        Complain(command, "%s: FILE NOT FOUND", name);
        return -1;
    }
    if (file.error != 0) {
        Complain(command, "%s: CANNOT READ FILE! %s", name, InputErrorText(file.error));
        return -1;
    }
    // A negative size stands for an input that went past LongestPlanetInput, so its true length is
    // unknown. Only a file whose first 3000 bytes were all got passes here: one of 2,999 bytes is
    // refused even for check. A text table is refused whatever the caller asked for, as its case
    // never looks at this flag.
    const bool readAsTheGame = longer == LongerFile::ReadAsTheGameReadsIt && file.got == PlanetFileSize &&
                               (file.size > PlanetFileSize || file.size < 0);
    switch (file.kind) {
    case PlanetFileKind::Map:
        break;
    case PlanetFileKind::TextTable:
        Complain(command,
                 "%s: WRONG FORMAT! Use I! (a text table, not a planet file: 'kosmiq-map import' "
                 "makes one of it)",
                 name);
        return -1;
    case PlanetFileKind::NotAPlanetFile:
        if (readAsTheGame) break;
        if (file.size < 0)
            Complain(command, "%s: not a planet file (more than %s bytes; a planet file has %d)", name,
                     Grouped(LongestPlanetInput).c_str(), static_cast<int>(PlanetFileSize));
        else
            Complain(command, "%s: not a planet file (%s bytes; a planet file has %d)", name,
                     Grouped(file.size).c_str(), static_cast<int>(PlanetFileSize));
        return -1;
    }
    // The records as the game reads them; the editor's count of its stars, as a load would make it.
    DecodePlanetRecords(file.bytes);
    MapContext& map = CurrentMap();
    // The count starts full and loses one for each absent record, so it must come after the
    // decoding that fills the table.
    map.StarCount = PlanetCount;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(map.PlanetTable[k])) --map.StarCount;
    // An unknown length is given as one above the limit, since -1 already means a refusal to the
    // caller.
    return file.size < 0 ? LongestPlanetInput + 1 : file.size;
}
