// kosmiq-map export and import: a planet file and the editor's text table, both ways, with the rules
// and messages of the editor's 'e' and 'i'; and the load and save that every subcommand uses.
#include "batch/convert.h"

#include "batch/commands.h"
#include "batch/game_view.h"
#include "batch/options.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "platform/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>

namespace {

// A write failure as the editor's prompt lines name it: "NOT SAVED: NAME", then the reason.
bool WriteOutcome(const char* command, const char* name, const FileResult& r) {
    switch (r.status) {
    case FileStatus::Ok:
        return true;
    case FileStatus::EmptyName:
        Complain(command, "NO FILE NAME! (file not saved)");
        return false;
    default:
        Complain(command, "NOT SAVED: %s: %s", name, r.reason);
        return false;
    }
}

// A read that failed as the editor names it: a missing file, a file of the other format (the
// message wrongFormat), a text table with a bad line, or a file that cannot be read.
bool ReadOutcome(const char* command, const char* name, const FileResult& r, const char* wrongFormat) {
    switch (r.status) {
    case FileStatus::Ok:
        return true;
    case FileStatus::WrongFormat:
        Complain(command, "%s: %s", name, wrongFormat);
        return false;
    case FileStatus::NotFound:
    case FileStatus::EmptyName:
        Complain(command, "%s: FILE NOT FOUND", name);
        return false;
    case FileStatus::Failed:
        if (r.line > 0)
            Complain(command, "%s: BAD TEXT TABLE! %s", name, r.reason);
        else
            Complain(command, "%s: CANNOT READ FILE! %s", name, r.reason);
        return false;
    }
    return false;
}

// -o FILE and --force, the options of export and import.
struct ConvertOptions {
    const char* input = nullptr;
    const char* output = nullptr;
    bool force = false;
};

// Returns -1 to go on, else the exit status.
int ParseConvert(const char* command, const char* inputWhat, int argc, char** argv, ConvertOptions& o,
                 bool takesForce, void (*help)(std::FILE*)) {
    static const struct option longOptions[] = {
        {"output", required_argument, nullptr, 'o'},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    ResetOptionParsing();
    for (int code;
         (code = getopt_long(argc, argv, takesForce ? ":o:f" : ":o:", longOptions, nullptr)) != -1;) {
        switch (code) {
        case 'o':
            o.output = optarg;
            break;
        case 'f':
            if (!takesForce) return UsageError(command, "unknown option --force");
            o.force = true;
            break;
        case 'h':
            help(stdout);
            return MapExitOk;
        default:
            return OptionError(command, code, argv);
        }
    }
    o.input = OneOperand(command, inputWhat, argc, argv);
    if (o.input == nullptr) return MapExitUsage;
    if (o.output == nullptr) return UsageError(command, "-o FILE names the file to write");
    return -1;
}

} // namespace

bool ResolveName(const char* command, const char* name, char* path, int32_t size) {
    if (ResolveFileName(name, path, size)) return true;
    Complain(command, "%s: %s", name, std::strerror(ENAMETOOLONG));
    return false;
}

bool LoadMapFile(const char* command, const char* name) {
    char wrongFormat[120];
    std::snprintf(wrongFormat, sizeof wrongFormat,
                  "WRONG FORMAT! Use I! (a planet file has %d bytes; text tables go to 'kosmiq-map import')",
                  static_cast<int>(PlanetFileSize));
    return ReadOutcome(command, name, LoadPlanetInput(name), wrongFormat);
}

bool ReadGameMapFile(const char* command, const char* name, const char* path, int64_t& size) {
    const GameFileRead read = ReadGameFile(path);
    size = read.size;
    switch (read.status) {
    case GameFileStatus::Ok:
        return true;
    case GameFileStatus::TextTable:
        Complain(command,
                 "%s: WRONG FORMAT! Use I! (a text table, not a planet file: 'kosmiq-map import' "
                 "makes one of it)",
                 name);
        return false;
    case GameFileStatus::TooShort:
        Complain(command, "%s: %lld bytes; a planet file has %d, and the game refuses a shorter one", name,
                 static_cast<long long>(read.size), static_cast<int>(PlanetFileSize));
        return false;
    case GameFileStatus::Failed:
        Complain(command, "%s: %s", name, InputErrorText(read.error));
        return false;
    }
    return false;
}

bool SaveMapFile(const char* command, const char* name) {
    return WriteOutcome(command, name, SavePlanetFile("norm", name));
}

bool SaveTextTable(const char* command, const char* name) {
    if (name[0] != '\0' && IsDirectory(name)) {
        Complain(command, "%s: THIS IS A DIRECTORY! (file not saved)", name);
        return false;
    }
    return WriteOutcome(command, name, ExportTextTable(name));
}

int RunExport(int argc, char** argv) {
    const char* const command = "export";
    ConvertOptions o;
    const int parsed = ParseConvert(command, "the map FILE", argc, argv, o, true, PrintExportHelp);
    if (parsed >= 0) return parsed;
    if (!LoadMapFile(command, o.input)) return MapExitFinding;
    // The editor asks before it replaces a file; here the answer is --force.
    if (!o.force && o.output[0] != '\0' && FileExists(o.output)) {
        Complain(command, "%s: FILE ALREADY EXISTS! (not replaced; --force replaces it)", o.output);
        return MapExitFinding;
    }
    return SaveTextTable(command, o.output) ? MapExitOk : MapExitFinding;
}

void PrintExportHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map export FILE -o TXT [--force]\n"
               "\n"
               "Writes the planet file FILE as the editor's text table (its key 'e'): the header\n"
               "\"ID   X    Y\", one line per entry 1..500 (number in 3 columns, x and y in 5 each), the\n"
               "closing line \"  0\", every line ending in CR LF. The coordinates are written as the\n"
               "file holds them, parked entries included; a coordinate that fills or overruns its\n"
               "column (below -999 or above 9999) is preceded by one space, so the table reads back.\n"
               "\n"
               "options:\n"
               "  -o, --output TXT   the text table to write (written through a temporary file)\n"
               "  -f, --force        replace TXT when it exists (the editor asks \"replace? [y/n]\")\n"
               "\n"
               "messages (the editor's): FILE NOT FOUND, WRONG FORMAT! Use I! (FILE is not a planet\n"
               "file of 3000 bytes), FILE ALREADY EXISTS!, THIS IS A DIRECTORY!, NOT SAVED: TXT\n"
               "exit status: 0 written; 1 nothing written, the reason on stderr; 2 usage.\n",
               out);
}

int RunImport(int argc, char** argv) {
    const char* const command = "import";
    ConvertOptions o;
    const int parsed = ParseConvert(command, "the text table TXT", argc, argv, o, false, PrintImportHelp);
    if (parsed >= 0) return parsed;
    char wrongFormat[80];
    std::snprintf(wrongFormat, sizeof wrongFormat,
                  "WRONG FORMAT! Use F2! (%d bytes is a planet file, not a text table)",
                  static_cast<int>(PlanetFileSize));
    if (!ReadOutcome(command, o.input, ImportTextInput(o.input), wrongFormat)) return MapExitFinding;
    return SaveMapFile(command, o.output) ? MapExitOk : MapExitFinding;
}

void PrintImportHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map import TXT -o FILE\n"
               "\n"
               "Reads the text table TXT as the editor's key 'i' does and writes the map as the planet\n"
               "file FILE (as F3 writes it). The first 15 characters of the first line are the header;\n"
               "then every line is read as three whole numbers ID, X and Y, the rest of the line is\n"
               "skipped. The planets are stored in the order of their lines, whatever their IDs; a line\n"
               "with an ID of 0 or less, the end of the file, a final Ctrl-Z or the 500th planet ends\n"
               "the table. CR, LF and CR LF each end a line. The entries after the last planet are\n"
               "parked at x = 0 and x = 4000 and the map is shifted so that its coordinate sums are the\n"
               "game's (the editor's normalisation). A table with no planet line, a planet line that\n"
               "ends before its X or Y, a control byte other than tab, CR or LF, or a Ctrl-Z with more\n"
               "than Ctrl-Z after it is refused with its line and the reason, and FILE stays as it was.\n"
               "TXT may be a FIFO or a device, read as a stream.\n"
               "\n"
               "options:\n"
               "  -o, --output FILE  the planet file to write (replaced through a temporary file)\n"
               "\n"
               "messages (the editor's): FILE NOT FOUND, WRONG FORMAT! Use F2! (TXT has 3000 bytes: a\n"
               "planet file), BAD TEXT TABLE! (with the line and the reason), NOT SAVED: FILE\n"
               "exit status: 0 written; 1 nothing written, the reason on stderr; 2 usage.\n",
               out);
}
