// kosmiq-map export and import: a planet file and the editor's text table, both ways, with the rules
// and messages of the editor's 'e' and 'i'; and the load and save that every subcommand uses.
#include "batch/convert.h"

#include "batch/commands.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "files/file_message.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "rules/readers.h"
#include "planets/map_context.h"
#include "platform/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A read that failed as the editor names it: a missing file, a file of the other format (with our
// word on where it belongs, explainFormat), a text table with a bad line, or a file that cannot be read.
bool ReadOutcome(const char* command, const char* name, const FileResult& r, FileAction action,
                 const char* explainFormat) {
    const FileMessage m = DescribeFileResult(r, action, name);
    if (!m.failed) return true;
    // The wrong format is taken first, so that explainFormat stands in place of the reason the
    // editor gives. Of the other failures, one without a reason ends after its headline, with no
    // blank trailing.
    if (r.status == FileStatus::WrongFormat)
        Complain(command, "%s: %s %s", name, m.headline, explainFormat);
    else if (m.reason[0] == '\0')
        Complain(command, "%s: %s", name, m.headline);
    else
        Complain(command, "%s: %s %s", name, m.headline, m.reason);
    return false;
}

// -o FILE and --force, the options of export and import.
struct ConvertOptions {
    // Both names point into argv and are not copied; null means that the command line has not
    // given them.
    const char* input = nullptr;
    const char* output = nullptr;
    bool force = false;
};

// Returns -1 to go on, else the exit status.
int ParseConvert(const char* command, const char* inputWhat, int argc, char** argv, ConvertOptions& o,
                 void (*help)(std::FILE*)) {
    static const struct option longOptions[] = {
        {"output", required_argument, nullptr, 'o'},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    // getopt keeps its place in global variables, so each parse has to begin from a reset one.
    ResetOptionParsing();
    for (int code; (code = NextOption(command, argc, argv, ":o:fh", longOptions)) != -1;) {
        switch (code) {
        case 'o':
            o.output = optarg;
            break;
        case 'f':
            o.force = true;
            break;
        // Help ends the parse at once: a missing operand or -o is not complained of, and options
        // after it are not looked at. A bad option before it has already ended the run.
        case 'h':
            help(stdout);
            return MapExitOk;
        default:
            return MapExitUsage;
        }
    }
    // The operand is asked for after the loop, when getopt has gone past all the options.
    o.input = OneOperand(command, inputWhat, argc, argv);
    if (o.input == nullptr) return MapExitUsage;
    // -o is required although it is written as an option: the bytes go to standard output only
    // when '-' asks for it.
    if (o.output == nullptr)
        return UsageError(command, "-o FILE names the file to write ('-o -' standard output)");
    return -1;
}

// The input and the output of export and import, held to the rules of outputs: -1 to go on, else the
// exit status.
int TakeConvertFiles(const char* command, const ConvertOptions& o, OutputKind kind, CommandFiles& files) {
    // Set before the calls below, which are handed files and not the options.
    files.force = o.force;
    // The input is added first, and the output only when the input was taken. A null from either
    // means that files.refused holds the exit status.
    if (AddInput(command, files, "FILE", o.input) == nullptr ||
        AddOutput(command, files, "-o", o.output, kind) == nullptr)
        return files.refused;
    // Both commands come here before they read their input, so an output refused here costs no
    // reading.
    return CheckOutputs(command, files);
}

} // namespace

// Gives the input's length, or -1 after the message. The records are decoded into the current map
// only below all the refusals, so a refused input does not reach the decoding.
int64_t ReadMapInput(const char* command, const CommandFile& input, LongerFile longer) {
    InputFile in = input.standard ? InputFromDescriptor(STDIN_FILENO) : OpenInputFile(input.path);
    const PlanetFileRead file = ReadPlanetFileInput(in);
    const char* name = ShownName(input);
    // Has to come before the general test below, which would catch a missing file as well and give
    // it the other wording.
    if (file.error == ENOENT) {
        Complain(command, "%s: FILE NOT FOUND", name);
        return -1;
    }
    if (file.error != 0) {
        Complain(command, "%s: CANNOT READ FILE! %s", name, InputErrorText(file.error));
        return -1;
    }
    // Holds only when the caller asks for it, a planet file's full 3000 bytes were got and more
    // follow. With 3200 bytes it is true; with 2900 it is false, as the records would be
    // incomplete. A negative size stands for an input longer than LongestPlanetInput, whose length
    // was not counted to its end.
    const bool readAsTheGame = longer == LongerFile::ReadAsTheGameReadsIt && file.got == PlanetFileSize &&
                               (file.size > PlanetFileSize || file.size < 0);
    switch (file.kind) {
    case PlanetFileKind::Map:
        break;
    // Refused even when the caller takes longer files, since readAsTheGame is asked only in the
    // case below.
    case PlanetFileKind::TextTable:
        Complain(command,
                 "%s: WRONG FORMAT! Use I! (a text table, not a planet file: 'kosmiq-map import' "
                 "makes one of it)",
                 name);
        return -1;
    case PlanetFileKind::NotAPlanetFile:
        // Goes on to the decoding with the first 3000 bytes; what follows them is ignored.
        if (readAsTheGame) break;
        // Without a counted length the message can give only the bound that was passed.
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
    // Counted down from the full table, whose entries start at 1: with 500 entries of which 20 are
    // absent, 480 is left.
    map.StarCount = PlanetCount;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(map.PlanetTable[k])) --map.StarCount;
    // A length that was not counted is given as one more than the bound, because callers take a
    // negative result for a failure.
    return file.size < 0 ? LongestPlanetInput + 1 : file.size;
}

// Each step that returns a status of 0 or more ends the run with it, and -1 goes on. The whole
// table is in memory before WriteOutputs is called, so a map that cannot be read ends the run with
// nothing written.
int RunExport(int argc, char** argv) {
    const char* const command = "export";
    ConvertOptions o;
    const int parsed = ParseConvert(command, "the map FILE", argc, argv, o, PrintExportHelp);
    if (parsed >= 0) return parsed;
    CommandFiles files{};
    const int checked = TakeConvertFiles(command, o, OutputKind::TextTable, files);
    if (checked >= 0) return checked;
    if (ReadMapInput(command, files.inputs[0]) < 0) return MapExitFinding;
    // The buffer has room for TextTableSize bytes, while the length written is the one
    // EncodeTextTable returns. The output only points at the buffer, which therefore has to live
    // until WriteOutputs is done.
    std::vector<char> text(TextTableSize);
    files.outputs[0].data = text.data();
    files.outputs[0].size = EncodeTextTable(text.data());
    return WriteOutputs(command, files) ? MapExitOk : MapExitFinding;
}

// The numbers here (500 entries, 3000 bytes, the column widths) and the messages are plain text,
// not taken from the constants, so a change to the format or to a message has to be made here too.
void PrintExportHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map export FILE -o TXT [--force]\n"
               "\n"
               "Writes the planet file FILE as the editor's text table (its key 'e'): the\n"
               "header \"ID   X    Y\", one line per entry 1..500 (number in 3 columns, x and y\n"
               "in 5 each), the closing line \"  0\", every line ending in CR LF. The\n"
               "coordinates are written as the file holds them, parked entries included; a\n"
               "coordinate that fills or overruns its column (below -999 or above 9999) is\n"
               "preceded by one space, so the table reads back. FILE '-' is standard input.\n"
               "\n"
               "options:\n"
               "  -o, --output TXT   the text table to write; '-' is standard output\n"
               "  -f, --force        replace TXT when it exists (the editor asks \"replace?\n"
               "                     [y/n]\"); TXT is never FILE\n"
               "  -h, --help         this help\n"
               "\n"
               "messages (the editor's): FILE NOT FOUND, WRONG FORMAT! Use I! (FILE is a text\n"
               "table), FILE ALREADY EXISTS!, THIS IS A DIRECTORY!, NOT SAVED: TXT; a FILE\n"
               "of another size than 3000 bytes is \"not a planet file\"\n"
               "exit status: 0 written; 1 nothing written, the reason on stderr; 2 usage.\n",
               out);
}

// Takes the same path as RunExport, but the text reader reports through a FileResult, which
// ReadOutcome turns into the message. The planet file is then encoded from the current map that
// the import filled.
int RunImport(int argc, char** argv) {
    const char* const command = "import";
    ConvertOptions o;
    const int parsed = ParseConvert(command, "the text table TXT", argc, argv, o, PrintImportHelp);
    if (parsed >= 0) return parsed;
    CommandFiles files{};
    const int checked = TakeConvertFiles(command, o, OutputKind::PlanetFile, files);
    if (checked >= 0) return checked;
    // Built from PlanetFileSize so that the message follows the constant; ReadOutcome adds it only
    // for a file of the wrong format.
    char explain[80];
    std::snprintf(explain, sizeof explain, "(%d bytes is a planet file, not a text table)",
                  static_cast<int>(PlanetFileSize));
    FileResult read;
    // Standard input has no path to open, so it is read from its descriptor; a named file is read
    // by its name.
    if (files.inputs[0].standard) {
        InputFile in = InputFromDescriptor(STDIN_FILENO);
        read = ImportTextFromInput(in);
    } else {
        read = ImportTextInput(o.input);
    }
    // Has to pass before the encoding below: after a failed import the current map is not the
    // table's, and the output must stay as it was.
    if (!ReadOutcome(command, ShownName(files.inputs[0]), read, FileAction::Import, explain))
        return MapExitFinding;
    // The planet file as the editor's F3 writes it: the fixed marks are 0 after the import's normalisation.
    unsigned char map[PlanetFileSize];
    EncodePlanetRecords(map);
    // The output points at the local array, so WriteOutputs has to be called before this function
    // returns.
    files.outputs[0].data = map;
    files.outputs[0].size = PlanetFileSize;
    return WriteOutputs(command, files) ? MapExitOk : MapExitFinding;
}

// The rules of reading told here are kept by the import functions that RunImport calls, not by
// this command, so a change there has to be repeated in this text.
void PrintImportHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map import TXT -o FILE [--force]\n"
               "\n"
               "Reads the text table TXT as the editor's key 'i' does and writes the map as\n"
               "the planet file FILE (as F3 writes it). Every line is read as three whole\n"
               "numbers ID, X and Y, the rest of the line is skipped; the first line is a\n"
               "header, passed over whole, unless it begins with three whole numbers. Each\n"
               "planet is the one its ID names: the IDs count 1, 2, 3, ..., and a line whose\n"
               "ID is not the next number is refused (\"line 7: ID 5 where 4 was expected\").\n"
               "Reading stops at the first ID of 0 or less, the 500th planet, the end of the\n"
               "file or a final Ctrl-Z; nothing after it is read. CR, LF and CR LF each end\n"
               "a line. The entries after the last planet are parked at x = 0 and x = 4000\n"
               "and the map is shifted so that its coordinate sums are the game's (the\n"
               "editor's normalisation, which moves no parked entry). A table with no planet\n"
               "line, a planet line that ends before its X or Y, a control byte other than\n"
               "tab, CR or LF, or a Ctrl-Z with more than Ctrl-Z after it is refused with its\n"
               "line and the reason, and FILE stays as it was. TXT may be a FIFO or a device,\n"
               "read as a stream; TXT '-' is standard input.\n"
               "\n"
               "options:\n"
               "  -o, --output FILE  the planet file to write; '-' is standard output\n"
               "  -f, --force        replace FILE when it exists; FILE is never TXT\n"
               "  -h, --help         this help\n"
               "\n"
               "messages (the editor's): FILE NOT FOUND, WRONG FORMAT! Use F2! (TXT has 3000\n"
               "bytes: a planet file), BAD TEXT TABLE! (with the line and the reason),\n"
               "FILE ALREADY EXISTS!, NOT SAVED: FILE\n"
               "exit status: 0 written; 1 nothing written, the reason on stderr; 2 usage.\n",
               out);
}
