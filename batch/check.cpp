// kosmiq-map check: what the game's readers will make of a planet file, as a short report, as one
// JSON object, or as a picture of the ship-screen counts over the map. The command line and the help;
// the findings (rules/check_findings.h) and their three forms (check_report.h) are apart.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/check_report.h"
#include "batch/commands.h"
#include "batch/map_input.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "planets/checksum.h"
#include "rules/homeworlds_search.h"

namespace {

// Takes a planet file through one subcommand: parse the options, claim the file names, read the
// map, gather the findings, then print them as text or JSON and draw the picture if asked. Control
// comes in through the CheckCommand table at the end, whose Run does these steps in order and
// stops with an exit status at the first one that fails. GatherFindings gets no planets as an
// argument, so the map has to be read before it is called. Report then turns the findings into
// output and into the final status. The help is generated partly from the option and reader
// tables, so it changes with them.
const char* const Name = "check";

// A game of 11 players needs a homeworld for each.
constexpr int32_t DefaultPlayers = MaxPlayers;

// These values index OptionValues::of, as in o.of[Json], and each row of Options begins with its
// own, so a new option goes in at the same place in both.
enum Option : int32_t { Players, WrapAround, Json, Png, Force, Help };
// The texts repeat figures that the code keeps elsewhere: the default of 11 is DefaultPlayers, and
// -200..4200 at 8 units a pixel is the scale of the picture. A change of either has to be made
// here too.
constexpr OptionRow Options[] = {
    {Players, "players", 0, ValueKind::Number, 1, MaxPlayers, "N",
     "the players of the game, {range} (default 11): each needs a planet in use for its homeworld, with "
     "every "
     "reader"},
    {WrapAround, "wrap", 0, ValueKind::Wrap, 0, 0, "X1,Y1,X2,Y2",
     "a wrap-around game on the rectangle {wrap}"},
    {Json, "json", 0, ValueKind::None, 0, 0, "",
     "the same findings as one JSON object on stdout (its fields are described in kosmiq-map(1); bytes of a "
     "name that are no UTF-8, and control bytes, are \\u00XX, Latin-1)"},
    {Png, "png", 0, ValueKind::File, 0, 0, "PICTURE",
     "a picture of the map (-200..4200, 8 units a pixel): the colour of each point is the most planets one "
     "reader shows in the ship screen centred there, dark violet (0) to yellow (50), red above 50; the "
     "planets "
     "on the picture as white dots; the first crowded screen (or else the fullest) outlined in magenta; a "
     "legend. '-' is standard output, and the report goes to stderr then"},
    {Force, "force", 'f', ValueKind::None, 0, 0, "", "replace PICTURE where it exists", Usage::Within},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
};
static_assert(RowsInOrder(Options));

// The report, the JSON object or the picture of the findings, and the verdict on stderr; the exit status.
int Report(const OptionValues& o, CommandFiles& files, const CheckFindings& f) {
    // Messages, the text report and the picture use this display form; the JSON object gets the
    // name itself and leaves the escaping to its writer.
    const char* shown = ShownName(files.inputs[0]);
    // JSON replaces the text report, while the picture below comes in addition to either.
    if (o.of[Json].given)
        std::fputs(CheckJson(files.inputs[0].name, f).c_str(), stdout);
    else
        PrintCheckReport(shown, f);
    // Pushes the buffered report out before the verdict goes to stderr and before a picture is
    // written, so the parts keep their order where the streams end up in one place.
    std::fflush(stdout);
    int status = MapExitOk;
    std::vector<uint8_t> picture;
    if (o.of[Png].given) {
        CommandFile& out = files.outputs[0];
        if (!DrawCheckPicture(picture, shown, f)) {
            // A failed picture does not return early: the verdict on the map is still given below.
            // Both end in the same status, so only the messages tell them apart.
            Complain(Name, "%s: cannot write the picture: %s", ShownName(out), std::strerror(errno));
            status = MapExitFinding;
        } else {
            // The output entry only points into the vector, which therefore has to stay alive and
            // unchanged until WriteOutputs is done; that is why it is declared outside this
            // branch.
            out.data = picture.data();
            out.size = static_cast<int32_t>(picture.size());
            if (!WriteOutputs(Name, files)) status = MapExitFinding;
        }
    }
    // Problems alone decide the status. A file with warnings but no problem still ends with
    // MapExitOk.
    if (!f.problems.empty()) {
        Complain(Name, "%s: not fit for the game: %s", shown, JoinedWords(f.problems).c_str());
        status = MapExitFinding;
    }
    return status;
}

int Run(int argc, char** argv) {
    OptionValues o;
    const int read = ReadOptions(CheckCommand, argc, argv, o);
    // Zero or more is a finished exit status and a negative value means carry on, so a result of 0
    // ends the run as well. TakeReportFiles below follows the same convention.
    if (read >= 0) return read;
    const char* file = OneOperand(Name, "planet file", argc, argv);
    if (file == nullptr) return MapExitUsage;
    // Names as the editor takes them ('\\' a separator, letter case matched where no exact name is).
    CommandFiles files{};
    // Set before the names are taken, since the same structure carries the flag on to
    // TakeReportFiles and later to WriteOutputs.
    files.force = o.of[Force].given;
    // A null picture name stands for no --png; Report touches outputs[0] only when that option was
    // given.
    const int taken =
        TakeReportFiles(Name, files, file, o.of[Png].given ? o.of[Png].text : nullptr, o.of[Json].given);
    if (taken >= 0) return taken;
    // A longer file is read as the game reads it, and reported as not fit.
    const int64_t size = ReadMapInput(Name, files.inputs[0], LongerFile::ReadAsTheGameReadsIt);
    // Zero is not treated as a failure here, only a negative size; a file that cannot be used ends
    // with the finding status, not the usage one.
    if (size < 0) return MapExitFinding;
    const int32_t players = o.of[Players].given ? o.of[Players].number : DefaultPlayers;
    const Wrap wrap = o.of[WrapAround].given ? o.of[WrapAround].wrap : NoWrap;
    return Report(o, files, GatherFindings(size, players, wrap));
}

// One line per reader, from the table of their rules.
void PrintReaderRules(std::FILE* out) {
    // Looked up by the numeric value of Words, so the order here has to follow that enumeration.
    // The checks for Unstated below keep that value from being printed.
    static const char* const WordsNames[] = {"signed", "unsigned", ""};
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ReaderRule& rule = ReaderRules[r];
        char test[48];
        DescribePlanetTest(static_cast<Reader>(r), test, sizeof test);
        std::string line = std::string("  ") + rule.name;
        // Pads the name to a fixed column: two spaces and a name of 5 letters make 7 characters,
        // so 10 blanks follow. A name of more than 15 letters would lose its end.
        line.resize(17, ' ');
        // The description of NotTheOrigin has to read as a phrase of its own; the others complete
        // "a planet when".
        line += std::string(rule.test == PlanetTest::NotTheOrigin ? "" : "a planet when ") + test;
        if (rule.testWords != Words::Unstated)
            line += std::string("; ") + WordsNames[static_cast<int>(rule.testWords)];
        // The placing is mentioned only where it differs from the test: signed for both gives ";
        // signed", signed then unsigned gives "; signed, placed unsigned".
        if (rule.placeWords != rule.testWords && rule.placeWords != Words::Unstated)
            line += std::string(", placed ") + WordsNames[static_cast<int>(rule.placeWords)];
        if (rule.wraps) line += "; wraps";
        std::fprintf(out, "%s\n", line.c_str());
    }
}

// The text is in two parts so that the generated reader table follows directly on the sentence
// that explains its words.
void PrintHelp(std::FILE* out) {
    PrintUsage(out, CheckCommand);
    std::fputs("\n"
               "Reports what the game will make of the planet file FILE. The game's readers\n"
               "differ (signed, unsigned: how they read the two 16-bit words of a record;\n"
               "placed: where they put a planet and measure distances; wraps: in a\n"
               "wrap-around game it keeps a planet only when X1 <= x < X2 and Y1 <= y < Y2):\n",
               out);
    PrintReaderRules(out);
    // This part is a format string, unlike the first: its four %d take the x target, the y target,
    // then both again, in that order, and a percent sign in the text would have to be doubled.
    std::fprintf(out,
                 "Read signed, the word 65531 is -5, 5 units left of 0; unsigned, far right.\n"
                 "A record that no reader shows, (0, 0), is no planet, no duplicate and in no ship\n"
                 "screen. The planets in use are the records off the editor's lines x = 0 and\n"
                 "x = 4000 that a reader testing their coordinates shows (any reader but the host\n"
                 "kit); every other record is an unused entry. A planet file has exactly 3000\n"
                 "bytes that are not text. A text table (text, not records, of any length) is\n"
                 "refused with the editor's \"WRONG FORMAT! Use I!\": 'kosmiq-map import' makes a\n"
                 "planet file of it. A longer file is read to 3000 bytes as the game reads it,\n"
                 "and is not fit; a shorter one is refused. File names are taken as the\n"
                 "editor takes them ('\\' is a directory separator; letter case is matched where\n"
                 "no file has the exact name); FILE '-' is standard input.\n"
                 "\n"
                 "The report gives the planets in use; the records each reader shows, and how many\n"
                 "of them are no planets in use; the entries parked at x = 0 and x = 4000 and how\n"
                 "many of them each reader shows as planets; the hidden entries (records no reader\n"
                 "testing coordinates takes, not (0, 0): off the map for every reader, though the\n"
                 "host kit counts them, far off the map) with the fewest such carriers that the\n"
                 "two sums need; the entries at (0, 0); planets in use that some reader drops;\n"
                 "duplicate positions among what the readers show; planets that a reload\n"
                 "into the editor would take for unused (x = 0 or 4000 after its start-up shift\n"
                 "of the sums, which never moves a parked entry); with --wrap, planets\n"
                 "in use outside the rectangle; the x and y sums against %d and %d, the\n"
                 "words read signed and unsigned; owner words (the third word) that are not 0;\n"
                 "and for each reader its fullest ship screen (330 by 290), and the first one with\n"
                 "more than 50 of its planets where that is another. With --wrap every count, drop\n"
                 "and ship screen is that of a wrap-around game: the readers that wrap keep only\n"
                 "the planets within the rectangle, and their ship screens reach across its edges.\n"
                 "\n"
                 "Not fit for the game (exit status 1, the reasons on stderr): a crowded ship\n"
                 "screen for any reader; a reader that shows fewer planets in use than there are\n"
                 "players; an x sum other than %d, read signed or unsigned (the DOS client\n"
                 "refuses another, and which way it reads the words is not known); parked entries\n"
                 "that a reader shows as planets; planets in use that some reader drops; duplicate\n"
                 "positions; owner words not 0; and with --wrap planets in use outside the\n"
                 "rectangle; a file longer than 3000 bytes. Only noted: a y sum other than\n"
                 "%d, what an editor reload would change, and more hidden entries than the\n"
                 "sums need. Fit: exit status 0. 'kosmiq-map hide' puts every unused entry at\n"
                 "(0, 0) but the fewest carriers of the sums, which only the host kit shows.\n"
                 "\n"
                 "Options:\n",
                 static_cast<int>(TargetSumX), static_cast<int>(TargetSumY), static_cast<int>(TargetSumX),
                 static_cast<int>(TargetSumY));
    PrintOptionList(out, CheckCommand);
}

} // namespace

// Run and PrintHelp use this object above its definition, through the extern declaration in the
// headers, which also makes the const object visible to other sources. The initialisers go by
// position, so their order is that of Command's members.
const Command CheckCommand = {
    Name,     "what the game's readers make of a map, and whether it is fit", "FILE", Options, 21, Run,
    PrintHelp};
