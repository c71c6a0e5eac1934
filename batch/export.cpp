// kosmiq-map export: a planet file written as the editor's text table, with the rules and messages of
// the editor's 'e'.
#include <cstdio>
#include <vector>

#include "batch/commands.h"
#include "batch/map_input.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "files/text_table.h"

namespace {

// Turns the command line into one conversion: options and operand are checked first, then both
// file names are taken, and the map is read and written last. The planet table itself is shared
// state: ReadMapInput fills it and EncodeTextTable reads it without an argument, so that order
// must hold.
const char* const Name = "export";

// The values index OptionValues::of, so a new option needs its row in Options at the same place.
enum Option : int32_t { Output, Force, Help };
constexpr OptionRow Options[] = {
    {Output, "output", 'o', ValueKind::File, 0, 0, "TXT", "the text table to write; '-' is standard output",
     Usage::Required},
    {Force, "force", 'f', ValueKind::None, 0, 0, "",
     "replace TXT when it exists (the editor asks \"replace? [y/n]\"); TXT is never FILE"},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
};
static_assert(RowsInOrder(Options));

int Run(int argc, char** argv) {
    OptionValues o;
    const int read = ReadOptions(ExportCommand, argc, argv, o);
    // Zero or more is an exit status to return at once; a negative value means go on.
    if (read >= 0) return read;
    const char* file = OneOperand(Name, "the map FILE", argc, argv);
    if (file == nullptr) return MapExitUsage;
    if (!o.of[Output].given)
        return UsageError(Name, "-o FILE names the file to write ('-o -' standard output)");
    CommandFiles files{};
    files.force = o.of[Force].given;
    const int taken = TakeInputAndOutput(Name, files, file, o.of[Output].text, OutputKind::TextTable);
    if (taken >= 0) return taken;
    // The sign is the other way round here: negative is the failure.
    if (ReadMapInput(Name, files.inputs[0]) < 0) return MapExitFinding;
    std::vector<char> text(TextTableSize);
    files.outputs[0].data = text.data();
    files.outputs[0].size = EncodeTextTable(text.data());
    // text must still be alive here, as outputs[0] only points into it.
    return WriteOutputs(Name, files) ? MapExitOk : MapExitFinding;
}

void PrintHelp(std::FILE* out) {
    PrintUsage(out, ExportCommand);
    std::fputs("\n"
               "Writes the planet file FILE as the editor's text table (its key 'e'): the\n"
               "header \"ID   X    Y\", one line per entry 1..500 (number in 3 columns, x and y\n"
               "in 5 each), the closing line \"  0\", every line ending in CR LF. The\n"
               "coordinates are written as the file holds them, parked entries included; a\n"
               "coordinate that fills or overruns its column (below -999 or above 9999) is\n"
               "preceded by one space, so the table reads back. FILE '-' is standard input.\n"
               "\n"
               "options:\n",
               out);
    // This list comes from Options; the prose around it must be changed by hand.
    PrintOptionList(out, ExportCommand);
    std::fputs("\n"
               "messages (the editor's): FILE NOT FOUND, WRONG FORMAT! Use I! (FILE is a text\n"
               "table), FILE ALREADY EXISTS!, THIS IS A DIRECTORY!, NOT SAVED: TXT; a FILE\n"
               "of another size than 3000 bytes is \"not a planet file\"\n"
               "exit status: 0 written; 1 nothing written, the reason on stderr; 2 usage.\n",
               out);
}

} // namespace

const Command ExportCommand = {Name, "write a map's text table", "FILE", Options, 21, Run, PrintHelp};
