// kosmiq-map hide: the unused entries of a planet file go where none of the game's readers shows
// them on the map, all at (0, 0) but the fewest carriers of the sums; the planets in use stay.
#include <cstdio>
#include <string>

#include "batch/commands.h"
#include "batch/map_input.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "files/planet_file.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/readers.h"

namespace {

const char* const Name = "hide";

// Each value indexes OptionValues::of in Run, and the rows of Options have to stand in the same
// order. A new option therefore goes into both lists at the same place.
enum Option : int32_t { Output, Force, Help };
constexpr OptionRow Options[] = {
    {Output, "output", 'o', ValueKind::File, 0, 0, "OUT",
     "write the result to OUT instead of rewriting FILE; OUT '-' is standard output (the summary then "
     "goes to stderr); OUT is never FILE"},
    {Force, "force", 'f', ValueKind::None, 0, 0, "", "replace OUT where it exists", Usage::Within},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
};
static_assert(RowsInOrder(Options));

// Everything that can be refused from the command line and the file names alone is settled before
// the map is read, and nothing is written before the plan has succeeded. The helpers called first
// answer with an exit status of 0 or more to end the run, or a negative number to go on.
int Run(int argc, char** argv) {
    // The map is shared state: ReadMapInput fills it, HideUnusedPlanets plans on it and
    // EncodePlanetRecords encodes from it, none of them taking it as an argument. The three calls
    // have to keep that order.
    MapContext& map = CurrentMap();
    OptionValues o;
    const int read = ReadOptions(HideCommand, argc, argv, o);
    if (read >= 0) return read;
    // Null stands for "no -o given" as far as the AddOutput call; further down the same variable
    // is given another use.
    const char* out = o.of[Output].given ? o.of[Output].text : nullptr;
    CommandFiles files{};
    files.force = o.of[Force].given;
    const char* file = OneOperand(Name, "planet file", argc, argv);
    if (file == nullptr) return MapExitUsage;
    // Without -o the file is rewritten, which is what hide is for; standard input goes to standard output.
    files.rewritesInput = out == nullptr && !IsStandardStream(file);
    const CommandFile* in = AddInput(Name, files, "FILE", file);
    // A refused input skips AddOutput, so one null test below covers both failures, and
    // files.refused holds the exit status of whichever it was. Without -o the operand is also the
    // output name, so FILE "-" gives standard output here.
    CommandFile* written =
        in == nullptr ? nullptr
                      : AddOutput(Name, files, "-o", out == nullptr ? file : out, OutputKind::PlanetFile);
    if (written == nullptr) return files.refused;
    // Looked at before the map is read, so that an output that cannot be used ends the run before
    // any work.
    const int checked = CheckOutputs(Name, files);
    if (checked >= 0) return checked;
    // The map on standard output: the summary goes to standard error.
    SendReportsToStandardError(files);
    // The summary on stdout names the file with its control bytes escaped, as the messages do.
    const std::string shown = Printable(ShownName(*written));
    // From here on out is the name to print and no longer the option's text. It points into shown,
    // which therefore has to live until the last message.
    out = shown.c_str();

    // The records exactly as stored: no shift of the sums, which would move the planets in use.
    if (ReadMapInput(Name, *in) < 0) return MapExitFinding;
    // Counted before the plan and the encoding, since the result has owner words of 0 and the
    // number could not be had from it any more.
    int32_t owners = 0;
    // The records are numbered from 1, so the loop includes PlanetCount and leaves out index 0.
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (map.PlanetTable[k].fixed != 0) ++owners;
    const HidePlan h = HideUnusedPlanets();
    // A refusal leaves before WriteOutputs, so the file on disk keeps its old bytes whatever the
    // plan has done to the map in memory.
    if (!h.ok) {
        Complain(Name, "%s: the sums cannot be carried: %d unused %s, and %s", ShownName(*in),
                 static_cast<int>(h.unused), Plural(h.unused, "entry", "entries"),
                 DescribeHideRefusal(h.why));
        return MapExitFinding;
    }
    // The output only points at this array, so it has to stay in scope until WriteOutputs has
    // returned.
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    written->data = bytes;
    written->size = PlanetFileSize;
    // The summary lines all come after this call, so none of them reports a result that was not
    // written.
    if (!WriteOutputs(Name, files)) return MapExitFinding;
    // A shift of the planets in use is worth a message of its own, but it is no failure: the run
    // goes on to the summary and ends with MapExitOk.
    if (h.moved > 0)
        Complain(Name,
                 "%s: the planets in use shifted by %+d in x and %+d in y in all, as the checksum "
                 "normalisation shifts them (%d of them moved), as the unused entries alone cannot make "
                 "the sums",
                 out, static_cast<int>(h.shiftX), static_cast<int>(h.shiftY), static_cast<int>(h.moved));
    // The unused entries are split into carriers and the rest. With 11 planets in use of 500
    // records, 489 are unused; if 30 of them carry the sums, the line says 459 at (0, 0) and 30
    // carriers. The word is put together from "carr" and the ending that Plural picks.
    std::printf("%s: %d unused %s: %d at (0, 0), %d carr%s of the sums; the planets in use %s; x sum %d, "
                "y sum %d\n",
                out, static_cast<int>(h.unused), Plural(h.unused, "entry", "entries"),
                static_cast<int>(h.unused - h.carriers), static_cast<int>(h.carriers),
                Plural(h.carriers, "ier", "iers"), h.moved > 0 ? "shifted" : "unmoved",
                static_cast<int>(TargetSumX), static_cast<int>(TargetSumY));
    if (owners > 0) std::printf("%s: %d owner word%s set to 0\n", out, owners, Plural(owners, "", "s"));
    // Asked of the map as it now stands, after the plan. Hiding entries does not thin out planets
    // in use that crowd each other, so this is only a hint and leaves the exit status at
    // MapExitOk.
    if (!GameSeesStableMap())
        std::printf("%s: the planets in use still crowd a ship screen ('kosmiq-map check' shows where)\n",
                    out);
    return MapExitOk;
}

void PrintHelp(std::FILE* out) {
    PrintUsage(out, HideCommand);
    // The text is a format string, so a percent sign meant literally would have to be doubled. Its
    // two "%d..%d" pairs take the four arguments at the end, low before high each time. As an
    // example of the carrier formula, a rest of 100000 on one axis needs 4 carriers, since three
    // can hold only 98301.
    std::fprintf(out,
                 "\n"
                 "Puts the unused entries of the planet file FILE where no reader of the game\n"
                 "shows them on the map, with the sums the game requires. The unused entries are\n"
                 "the records that are no planets in use (as 'kosmiq-map check' tells them): those\n"
                 "at x = 0 or x = 4000, where the editor parks them and where readers still count\n"
                 "them as planets, and those off the map for every reader. The file's 500 records\n"
                 "are read as stored:\n"
                 "  - every unused entry goes to (0, 0), which no reader counts, except\n"
                 "  - the fewest carriers that the two sums need (ceil(rest / 32767) on each axis,\n"
                 "    rest being what the sum of the planets in use misses; x and y share them,\n"
                 "    so an 11-star map has 30 or 31, never more than 50): both coordinates in\n"
                 "    %d..%d, off the map for every reader, the same numbers whether a\n"
                 "    program reads the words signed or unsigned, each on a position of its own.\n"
                 "    The host kit, which counts every record but (0, 0), shows them far off the\n"
                 "    map of a flat game (in a wrap-around game they lie outside the rectangle,\n"
                 "    where no planet exists for it); no other reader counts them.\n"
                 "The planets in use keep their records, unless no number of carriers can make\n"
                 "the sums (as for most maps of 495..499 stars): then they are first shifted as a\n"
                 "whole by the fewest units, spread over them as the checksum normalisation\n"
                 "spreads its shift (some by one unit more). A planet that moves keeps each\n"
                 "coordinate within the readers' bounds that hold it (1..8999 on the map), so\n"
                 "every reader counts it and places it as before, and never lands on x = 4000\n"
                 "or another planet; the shift is the smallest there is, named on stderr.\n"
                 "Owner words (the third word) become 0. A text table is refused (\"WRONG\n"
                 "FORMAT! Use I!\"), as the editor's F2 refuses it, and a file of any other size\n"
                 "than 3000 bytes as \"not a planet file\".\n"
                 "\n"
                 "The editor loads the result like any other map: the entries at (0, 0) are on\n"
                 "its line x = 0, so it counts the planets in use and the carriers as its stars\n"
                 "(an 11-star map round the centre loads as 41); as the sums are exact its\n"
                 "start-up normalisation moves nothing, and leaving it with 'x' writes the same\n"
                 "bytes. Its map view has the entries at (0, 0) on the field's corner. After a\n"
                 "change that alters the sums, 'v' and 'x' give the shift to the carriers as far\n"
                 "as they can take it within %d..%d, the rest to the planets: the planets\n"
                 "stay where the host put them, and the unused entries never move.\n"
                 "\n"
                 "File names are taken as the editor takes them ('\\' is a directory separator;\n"
                 "letter case is matched where no file has the exact name). The file is written\n"
                 "through a temporary file and a rename, so a failure leaves the old one as it\n"
                 "was. FILE '-' is standard input, and without -o the map goes to standard\n"
                 "output then. Exit status 1, and nothing written, when the file cannot be\n"
                 "read or written, when OUT exists (without --force), or when the sums cannot\n"
                 "be carried (too few unused entries, and no shift of the planets in use\n"
                 "keeps them as the readers see them; the message says what stands in the way).\n"
                 "\n"
                 "Options:\n",
                 static_cast<int>(CarrierLow), static_cast<int>(CarrierHigh), static_cast<int>(CarrierLow),
                 static_cast<int>(CarrierHigh));
    PrintOptionList(out, HideCommand);
}

} // namespace

// Run and PrintHelp name HideCommand above this point, so they rely on its declaration in a
// header. That declaration also gives the constant external linkage, which a const at namespace
// scope would not have by itself.
const Command HideCommand = {
    Name,     "move the unused entries where no reader of the game sees them", "FILE", Options, 21, Run,
    PrintHelp};
