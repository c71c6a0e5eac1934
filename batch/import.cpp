// kosmiq-map import: a planet file made from the editor's text table, with the rules and messages of the
// editor's 'i'.
#include <cstdio>
#include <unistd.h>

#include "batch/commands.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "files/file_message.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "platform/input_file.h"

namespace {

// Used both as the command's name in ImportCommand and as the first argument of each complaint, so
// the two cannot drift apart.
const char* const Name = "import";

// These values index o.of in Run, so each must equal the position of its row in Options.
enum Option : int32_t { Output, Force, Help };
constexpr OptionRow Options[] = {
    {Output, "output", 'o', ValueKind::File, 0, 0, "FILE", "the planet file to write; '-' is standard output",
     Usage::Required},
    {Force, "force", 'f', ValueKind::None, 0, 0, "", "replace FILE when it exists; FILE is never TXT"},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
};
// Stops the build when the rows fall out of order, since o.of[Force] would otherwise read another
// option's value.
static_assert(RowsInOrder(Options));

// A read that failed as the editor names it: a missing file, a file of the other format (with our
// word on where it belongs, explainFormat), a text table with a bad line, or a file that cannot be read.
bool ReadOutcome(const char* name, const FileResult& r, const char* explainFormat) {
    // The editor's own description decides whether the read failed and supplies the headline; only
    // the words after it are chosen here.
    const FileMessage m = DescribeFileResult(r, FileAction::Import, name);
    if (!m.failed) return true;
    // Tested before the reason, because a file of the wrong format gets the caller's explanation
    // in its place.
    if (r.status == FileStatus::WrongFormat)
        Complain(Name, "%s: %s %s", name, m.headline, explainFormat);
    else if (m.reason[0] == '\0')
        Complain(Name, "%s: %s", name, m.headline);
    else
        Complain(Name, "%s: %s %s", name, m.headline, m.reason);
    return false;
}

int Run(int argc, char** argv) {
    OptionValues o;
    const int read = ReadOptions(ImportCommand, argc, argv, o);
    // A result of 0 or more is an exit status to hand back at once; a negative one means carry on.
    // TakeInputAndOutput below follows the same convention.
    if (read >= 0) return read;
    const char* file = OneOperand(Name, "the text table TXT", argc, argv);
    if (file == nullptr) return MapExitUsage;
    if (!o.of[Output].given)
        return UsageError(Name, "-o FILE names the file to write ('-o -' standard output)");
    CommandFiles files{};
    // Has to be set before TakeInputAndOutput, which is handed files and so sees whether an
    // existing FILE may be replaced.
    files.force = o.of[Force].given;
    const int taken = TakeInputAndOutput(Name, files, file, o.of[Output].text, OutputKind::PlanetFile);
    if (taken >= 0) return taken;
    char explain[80];
    std::snprintf(explain, sizeof explain, "(%d bytes is a planet file, not a text table)",
                  static_cast<int>(PlanetFileSize));
    FileResult table;
    // Standard input has no name to open, so it is read through its descriptor; both ways fill the
    // same table result.
    if (files.inputs[0].standard) {
        InputFile in = InputFromDescriptor(STDIN_FILENO);
        table = ImportTextFromInput(in);
    } else {
        table = ImportTextInput(file);
    }
    // Returning here skips WriteOutputs, so a table that was refused never reaches FILE.
    if (!ReadOutcome(ShownName(files.inputs[0]), table, explain)) return MapExitFinding;
    // The planet file as the editor's F3 writes it: the fixed marks are 0 after the import's normalisation.
    unsigned char map[PlanetFileSize];
    // Takes nothing but the buffer: the planets come from the shared state that the import filled,
    // so this must follow a successful read.
    EncodePlanetRecords(map);
    // The output only points at the local array, so WriteOutputs has to run before Run returns.
    files.outputs[0].data = map;
    files.outputs[0].size = PlanetFileSize;
    return WriteOutputs(Name, files) ? MapExitOk : MapExitFinding;
}

// The option list comes from ImportCommand, so a new row in Options needs no text here, while the
// rules in prose must be kept in step by hand.
void PrintHelp(std::FILE* out) {
    PrintUsage(out, ImportCommand);
    std::fputs("\n"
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
               "options:\n",
               out);
    PrintOptionList(out, ImportCommand);
    // The 3000 bytes are spelled out here, whereas Run's message takes the number from
    // PlanetFileSize; a change of that size has to be made here too.
    std::fputs("\n"
               "messages (the editor's): FILE NOT FOUND, WRONG FORMAT! Use F2! (TXT has 3000\n"
               "bytes: a planet file), BAD TEXT TABLE! (with the line and the reason),\n"
               "FILE ALREADY EXISTS!, NOT SAVED: FILE\n"
               "exit status: 0 written; 1 nothing written, the reason on stderr; 2 usage.\n",
               out);
}

} // namespace

// Run and PrintHelp name this object above its definition, which works through its declaration in
// an included header.
const Command ImportCommand = {Name, "make a map from a text table", "TXT", Options, 21, Run, PrintHelp};
