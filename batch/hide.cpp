// kosmiq-map hide: the unused entries of a planet file move where none of the game's readers shows or
// reaches them, the planets in use stay where they are, and the sums come out exact.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>

#include "batch/commands.h"
#include "batch/convert.h"
#include "batch/game_view.h"
#include "batch/options.h"
#include "files/planet_file.h"
#include "files/safe_write.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "platform/input_file.h"

namespace {

const char* const Command = "hide";

} // namespace

int RunHide(int argc, char** argv) {
    static const option Options[] = {
        {"output", required_argument, nullptr, 'o'},
        {nullptr, 0, nullptr, 0},
    };
    const char* out = nullptr;
    ResetOptionParsing();
    for (int c; (c = getopt_long(argc, argv, ":o:", Options, nullptr)) != -1;) {
        if (c == 'o')
            out = optarg;
        else
            return OptionError(Command, c, argv);
    }
    const char* file = OneOperand(Command, "planet file", argc, argv);
    if (file == nullptr) return MapExitUsage;
    if (out == nullptr) out = file;
    if (out[0] == '\0') return UsageError(Command, "-o needs a file name");

    // Names as the editor takes them ('\\' a separator, letter case matched where no exact name is).
    char inPath[4096], outPath[4096];
    if (!ResolveName(Command, file, inPath, sizeof inPath) ||
        !ResolveName(Command, out, outPath, sizeof outPath))
        return MapExitFinding;
    // The records exactly as stored: no shift of the sums, which would move the planets in use.
    const GameFileRead read = ReadGameFile(inPath);
    if (!read.ok) {
        if (read.error == EINVAL && read.size >= 0)
            Complain(Command, "%s: %lld bytes; a planet file has 3000", file,
                     static_cast<long long>(read.size));
        else
            Complain(Command, "%s: %s", file, InputErrorText(read.error));
        return MapExitFinding;
    }
    int32_t unused = 0, owners = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        if (IsAbsent(PlanetTable[k])) ++unused;
        if (PlanetTable[k].fixed != 0) ++owners;
    }
    const int32_t missingX = -SumDeviationX(), missingY = -SumDeviationY();
    if (!HideUnusedPlanets()) {
        if (unused == 0)
            Complain(Command,
                     "%s: no unused entry (x = 0 or 4000) to carry the sums, which miss by %d (x) and %d (y)",
                     file, missingX, missingY);
        else
            Complain(Command,
                     "%s: %d unused entr%s cannot stand off the map and still bring the sums to 998681 and "
                     "1002633",
                     file, unused, unused == 1 ? "y" : "ies");
        return MapExitFinding;
    }
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    const FileResult written = WriteFileSafely(outPath, bytes, static_cast<int32_t>(sizeof bytes));
    if (written.status != FileStatus::Ok) {
        Complain(Command, "%s: %s", out, written.reason);
        return MapExitFinding;
    }
    std::printf("%s: %d unused entr%s hidden, the planets in use unmoved, x sum 998681, y sum 1002633\n", out,
                unused, unused == 1 ? "y" : "ies");
    if (owners > 0) std::printf("%s: %d owner word%s set to 0\n", out, owners, owners == 1 ? "" : "s");
    if (!GameSeesStableMap())
        std::printf("%s: the planets in use still crowd a ship screen ('kosmiq-map check' shows where)\n",
                    out);
    return MapExitOk;
}

void PrintHideHelp(std::FILE* out) {
    std::fputs(
        "usage: kosmiq-map hide FILE [-o OUT]\n"
        "\n"
        "Moves the unused entries of the planet file FILE (those at x = 0 or x = 4000, where the\n"
        "editor parks them and where the game's readers still count them as planets) to places no\n"
        "reader shows or reaches. The file's 500 records are read as stored; the planets in use keep\n"
        "exactly their positions. The hidden entries:\n"
        "  - have both coordinates outside 1..9000, whether a reader takes the words as signed or as\n"
        "    unsigned numbers (so the C++ suite, the Python client and the format notes drop them;\n"
        "    the host kit, which lists every record but (0, 0), finds them far off the map);\n"
        "  - stand at least 6000 map units beyond the field (0..4000) on both axes, every\n"
        "    coordinate -6001 or less or 10000 or more: never on x = 0 or x = 4000, and outside\n"
        "    the editor's widest view of the field;\n"
        "  - stand on a lattice of 1000 map units, never two in one ship screen, in both readings;\n"
        "  - are at least 5000 map units from every planet in use, in both readings;\n"
        "  - stand in pairs on opposite sides of the field, so not all in one sector;\n"
        "  - bring the sums over all 500 records to exactly 998681 (x) and 1002633 (y), with the\n"
        "    words read signed as the editor sums them.\n"
        "Owner words (the third word) become 0; a file longer than 3000 bytes is read, as the game\n"
        "reads it, to 3000 and written as 3000. The editor loads the result like any other map: no\n"
        "entry is on x = 0 or 4000, so it counts all 500 as in use (its panel shows 500 stars), and as\n"
        "the sums are exact its start-up normalisation moves nothing; leaving it with 'x' writes the\n"
        "same bytes, and its map view shows the planets in use as before, no hidden entry in sight.\n"
        "\n"
        "File names are taken as the editor takes them ('\\' is a directory separator; letter case\n"
        "is matched where no file has the exact name). The file is written through a temporary\n"
        "file and a rename, so a failure leaves the old one as it was. Exit status 1, and nothing\n"
        "written, when the file cannot be read or written, or when the sums cannot be reached\n"
        "without moving a planet in use (no unused entry, or a single one, which would have to\n"
        "stand at the mean of what the sums miss, inside the field).\n"
        "\n"
        "Options:\n"
        "  -o, --output OUT   write the result to OUT instead of replacing FILE\n",
        out);
}
