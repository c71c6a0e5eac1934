// kosmiq-map generate: a map of one shape from the command line, made exactly as the editor makes
// it (its type defaults, generation, parking, normalisation, shuffle and the normalisation of 'x'),
// optionally retried over seeds until the game sees it stable, and with its unused entries hidden.
#include "batch/generate.h"

#include "batch/commands.h"
#include "batch/convert.h"
#include "batch/generate_picture.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "batch/render.h"
#include "batch/try_progress.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/stable_search.h"
#include "generators/generate.h"
#include "generators/shapes.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "screen/editor_state.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t DefaultTries = 100;
constexpr int32_t MaxTries = 1000000;

// Lower case; blanks, '-' and '_' as one blank between words; brackets and points dropped.
std::string Simplified(const char* text) {
    std::string out;
    bool gap = false;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '(' || c == ')' || c == '.') continue;
        if (c == ' ' || c == '-' || c == '_' || c == '\t') {
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back(' ');
        gap = false;
        out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

// The menu name up to its bracket ("square" of "square (standard)"), simplified.
std::string BeforeBracket(const char* name) {
    const char* bracket = std::strchr(name, '(');
    return Simplified(bracket == nullptr ? name : std::string(name, bracket).c_str());
}

// The shapes' words as the command line takes them (CommandLineWord), as a slip is held against them.
std::vector<std::string> NearestShapes(const std::string& wanted) {
    std::vector<std::string> names;
    for (const ShapeRow& shape : AllShapes())
        names.push_back(CommandLineWord(shape));
    std::string typed = wanted;
    std::replace(typed.begin(), typed.end(), ' ', '-');
    return NearestWords(typed, names);
}

// "--radius1 1100 --amount 5" etc.: the options a shape takes, with the values the type menu starts
// them at; the picture's own options.
std::string ShapeOptions(const ShapeRow& shape) {
    if (shape.source == ShapeSource::Image) return PictureOptionList;
    const EditorState s = ShapeAtStart(shape);
    std::string text;
    char piece[48];
    for (int32_t p = 0; p < ParameterCount; ++p) {
        if (!ShapeTakes(shape, static_cast<Parameter>(p))) continue;
        std::snprintf(piece, sizeof piece, "%s--%s %d", text.empty() ? "" : " ", Parameters[p].name,
                      static_cast<int>(ShapeValuesOf(s).*Parameters[p].value));
        text += piece;
    }
    if (shape.takesEmpty) text += s.empty ? " --empty" : " --filled";
    return text;
}

enum GenerateCode : int {
    OptStars = 1000,
    OptRadius1,
    OptRadius2,
    OptLength1,
    OptLength2,
    OptAmount,
    OptFilled,
    OptEmpty,
    OptSeed,
    OptText,
    OptPng,
    OptUntilStable,
    OptTries,
    OptHideUnused,
    OptJobs,
};

struct GenerateOptions {
    const char* output = "xyplan.dat";
    const char* text = nullptr;
    const char* png = nullptr;
    bool haveSeed = false;
    uint64_t seed = 0;
    bool untilStable = false;
    bool haveTries = false;
    int32_t tries = DefaultTries;
    bool haveJobs = false;
    int32_t jobs = 0; // 0: every processor the process may run on
    bool hide = false;
    bool force = false;
    bool quiet = false;
    bool verbose = false;
    // Values as given; applied over the type's defaults once the type is known.
    bool haveStars = false;
    int32_t stars = 0;
    bool haveParameter[ParameterCount] = {};
    int32_t parameter[ParameterCount] = {};
    int emptyGiven = 0; // 0 not given, 1 --empty, -1 --filled
    PictureRequest picture;
};

// The seed of the search that came nearest to stable, with the fullest ship screen of its map and the
// reader that shows it, made again to say where it is (each try counts it but leaves out where: finding
// that costs as much again). Nothing when no try made a map to count.
void ComplainNearest(const char* command, const MapRecipe& recipe, bool hide, const SearchFound& found) {
    if (found.nearestFullest <= 0) return;
    int32_t placed = 0;
    if (!MakeRecipeMap(recipe, found.nearestSeed, placed)) return;
    if (hide) HideUnusedPlanets();
    ScreenVerdict fullest{};
    int32_t reader = 0;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ScreenVerdict v = CheckReaderScreens(static_cast<Reader>(r), NoWrap);
        if (v.fullest > fullest.fullest) fullest = v, reader = r;
    }
    Complain(command,
             "the nearest: seed %llu, with %d planets in its fullest ship screen (at %d,%d for the %s; the "
             "game takes 50)",
             static_cast<unsigned long long>(found.nearestSeed), static_cast<int>(found.nearestFullest),
             static_cast<int>(fullest.fullestX), static_cast<int>(fullest.fullestY),
             ReaderRules[reader].name);
}

// The map file, and the text table and the picture when asked for, written as one (WriteOutputs):
// when one cannot be written, none is replaced, so that no file of this run stands beside files of
// another. False after naming the failure on stderr.
bool WriteMapOutputs(const char* command, CommandFiles& files) {
    unsigned char map[PlanetFileSize];
    EncodePlanetRecords(map);
    std::vector<char> text(TextTableSize);
    std::vector<uint8_t> png;
    for (int32_t i = 0; i < files.outputCount; ++i) {
        CommandFile& f = files.outputs[i];
        switch (f.kind) {
        case OutputKind::PlanetFile:
            f.data = map;
            f.size = PlanetFileSize;
            break;
        case OutputKind::TextTable:
            f.data = text.data();
            f.size = EncodeTextTable(text.data());
            break;
        case OutputKind::Picture:
            if (!DrawMapPicture(MapPicture{}, png)) {
                Complain(command, "%s: cannot write the picture: %s", ShownName(f), std::strerror(errno));
                return false;
            }
            f.data = png.data();
            f.size = static_cast<int32_t>(png.size());
            break;
        }
    }
    return WriteOutputs(command, files);
}

// The stop that a quit signal asks of the search (TakeQuitSignal, from the signal's handler).
SearchStop quitStop;

uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 16 ^ device()) & 0xFFFFFFFFFFull;
}

} // namespace

bool TakeQuitSignal(int signal) {
    return AskSearchToStop(quitStop, signal);
}

int HeldQuitSignal() {
    return quitStop.asked.load();
}

std::string CommandLineWord(const ShapeRow& shape) {
    // The name before its bracket where no other shape shares it, else the whole name.
    const std::string before = BeforeBracket(shape.name);
    int32_t sharing = 0;
    for (const ShapeRow& other : AllShapes())
        if (BeforeBracket(other.name) == before) ++sharing;
    std::string word = sharing == 1 ? before : Simplified(shape.name);
    std::replace(word.begin(), word.end(), ' ', '-');
    return word;
}

const ShapeRow* ShapeFromWord(const char* word, char* why, size_t size) {
    const int32_t menu = MenuShapeCount();
    if (word[0] >= '0' && word[0] <= '9') {
        char* end = nullptr;
        const long n = std::strtol(word, &end, 10);
        if (*end == '\0' && n >= 1 && n <= menu) return ShapeOfType(static_cast<int32_t>(n));
        std::snprintf(why, size, "TYPE takes a number (1..%d) or a shape's name", static_cast<int>(menu));
        return nullptr;
    }
    const std::string wanted = Simplified(word);
    for (const ShapeRow& shape : AllShapes())
        if (!wanted.empty() && Simplified(shape.name) == wanted) return &shape;
    const ShapeRow* found = nullptr;
    int32_t count = 0;
    std::string candidates;
    for (const ShapeRow& shape : AllShapes()) {
        if (wanted.empty() || BeforeBracket(shape.name) != wanted) continue;
        found = &shape;
        ++count;
        char piece[48];
        std::snprintf(piece, sizeof piece, "%s%d \"%s\"", candidates.empty() ? "" : " or ",
                      static_cast<int>(shape.menuNumber), shape.name);
        candidates += piece;
    }
    if (count == 1) return found;
    if (count > 1) {
        std::snprintf(why, size, "'%s' could be %s", word, candidates.c_str());
        return nullptr;
    }
    // The nearest names where some are near; without one the hint is left out.
    const std::string hint = wanted.empty() ? "" : DidYouMean(NearestShapes(wanted));
    std::snprintf(why, size, "no shape is called '%s'%s%s (kosmiq-map help generate lists them)", word,
                  hint.empty() ? "" : "; ", hint.c_str());
    return nullptr;
}

namespace {

void ComplainCannotHide(const char* command, uint64_t seed, const HidePlan& h) {
    Complain(command,
             "seed %llu: the unused entries cannot be hidden with the sums exact: %d unused %s, and %s; "
             "nothing written",
             static_cast<unsigned long long>(seed), static_cast<int>(h.unused),
             Plural(h.unused, "entry", "entries"), DescribeHideRefusal(h.why));
}

} // namespace

int RunGenerate(int argc, char** argv) {
    const char* const command = "generate";
    static const struct option longOptions[] = {
        {"stars", required_argument, nullptr, OptStars},
        {"radius1", required_argument, nullptr, OptRadius1},
        {"radius2", required_argument, nullptr, OptRadius2},
        {"length1", required_argument, nullptr, OptLength1},
        {"length2", required_argument, nullptr, OptLength2},
        {"amount", required_argument, nullptr, OptAmount},
        {"filled", no_argument, nullptr, OptFilled},
        {"empty", no_argument, nullptr, OptEmpty},
        {"seed", required_argument, nullptr, OptSeed},
        {"output", required_argument, nullptr, 'o'},
        {"text", required_argument, nullptr, OptText},
        {"png", required_argument, nullptr, OptPng},
        {"until-stable", no_argument, nullptr, OptUntilStable},
        {"tries", required_argument, nullptr, OptTries},
        {"hide-unused", no_argument, nullptr, OptHideUnused},
        {"jobs", required_argument, nullptr, OptJobs},
        {"image", required_argument, nullptr, OptPictureImage},
        {"invert", no_argument, nullptr, OptPictureInvert},
        {"gamma", required_argument, nullptr, OptPictureGamma},
        {"rect", required_argument, nullptr, OptPictureRect},
        {"min-distance", required_argument, nullptr, OptPictureMinDistance},
        {"force", no_argument, nullptr, 'f'},
        {"quiet", no_argument, nullptr, 'q'},
        {"verbose", no_argument, nullptr, 'v'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    GenerateOptions o;
    ResetOptionParsing();
    for (int code; (code = NextOption(command, argc, argv, ":o:fqvh", longOptions)) != -1;) {
        switch (code) {
        case OptionRefused:
            return MapExitUsage;
        case OptStars:
            if (!ParseNumber(command, "--stars", optarg, StarCountRange.low, StarCountRange.high, o.stars))
                return MapExitUsage;
            o.haveStars = true;
            break;
        case OptRadius1:
        case OptRadius2:
        case OptLength1:
        case OptLength2:
        case OptAmount: {
            const int i = code - OptRadius1;
            const ParameterInfo& p = Parameters[i];
            char name[16];
            std::snprintf(name, sizeof name, "--%s", p.name);
            if (!ParseNumber(command, name, optarg, p.range.low, p.range.high, o.parameter[i]))
                return MapExitUsage;
            o.haveParameter[i] = true;
            break;
        }
        case OptFilled:
        case OptEmpty:
            if (o.emptyGiven != 0 && o.emptyGiven != (code == OptEmpty ? 1 : -1))
                return UsageError(command, "--filled and --empty exclude each other");
            o.emptyGiven = code == OptEmpty ? 1 : -1;
            break;
        case OptSeed:
            if (!ParseSeed(command, "--seed", optarg, o.seed)) return MapExitUsage;
            o.haveSeed = true;
            break;
        case 'o':
            o.output = optarg;
            break;
        case OptText:
            o.text = optarg;
            break;
        case OptPng:
            o.png = optarg;
            break;
        case OptUntilStable:
            o.untilStable = true;
            break;
        case OptTries:
            if (!ParseNumber(command, "--tries", optarg, 1, MaxTries, o.tries)) return MapExitUsage;
            o.haveTries = true;
            break;
        case OptHideUnused:
            o.hide = true;
            break;
        case OptJobs:
            if (!ParseNumber(command, "--jobs", optarg, 1, MaxJobs, o.jobs)) return MapExitUsage;
            o.haveJobs = true;
            break;
        case 'f':
            o.force = true;
            break;
        case 'q':
            o.quiet = true;
            break;
        case 'v':
            o.verbose = true;
            break;
        case 'h':
            PrintGenerateHelp(stdout);
            return MapExitOk;
        default: {
            bool usage = false;
            if (!TakePictureOption(command, code, optarg, o.picture, usage)) return MapExitUsage;
            break;
        }
        }
    }
    const char* word = OneOperand(command, "TYPE", argc, argv);
    if (word == nullptr) return MapExitUsage;
    char why[200];
    const ShapeRow* shape = ShapeFromWord(word, why, sizeof why);
    if (shape == nullptr) return UsageError(command, "%s", why);
    // The picture is no type of the editor's menu, and takes none of the shapes' parameters.
    const bool isPicture = shape->source == ShapeSource::Image;
    const std::string takes = ShapeOptions(*shape);
    if (!isPicture && o.picture.given != nullptr)
        return UsageError(command, "%s takes no %s; it takes: %s", shape->name, o.picture.given,
                          takes.c_str());
    if (isPicture && o.picture.image == nullptr) return UsageError(command, "picture needs --image FILE");
    if (o.haveTries && !o.untilStable)
        return UsageError(command, "--tries counts the seeds of --until-stable");
    if (o.haveJobs && !o.untilStable)
        return UsageError(command, "--jobs shares the seeds of --until-stable among threads");
    if (o.quiet && o.verbose) return UsageError(command, "--quiet and --verbose exclude each other");

    // The editor's way: the type's defaults over the current values, then the values typed in; a type
    // takes exactly the values its generator uses.
    EditorState state = ShapeAtStart(*shape);
    for (int32_t i = 0; i < ParameterCount; ++i) {
        if (!o.haveParameter[i]) continue;
        if (!ShapeTakes(*shape, static_cast<Parameter>(i)))
            return UsageError(command, "%s takes no --%s; it takes: %s", shape->name, Parameters[i].name,
                              takes.c_str());
        ParameterOf(state, static_cast<Parameter>(i)) = o.parameter[i];
    }
    if (o.emptyGiven != 0) {
        if (!shape->takesEmpty)
            return UsageError(command, "%s takes no --%s; it takes: %s", shape->name,
                              o.emptyGiven > 0 ? "empty" : "filled", takes.c_str());
        state.empty = o.emptyGiven > 0;
    }
    MapRecipe recipe;
    recipe.shape = shape;
    recipe.values = ShapeValuesOf(state);
    recipe.stars = o.haveStars ? o.stars : 500; // the editor's StarCount after a start without xyplan.dat

    // Every file of the run is looked at before any work is done.
    CommandFiles files{};
    files.force = o.force;
    if ((isPicture && AddInput(command, files, "--image", o.picture.image) == nullptr) ||
        AddOutput(command, files, "-o", o.output, OutputKind::PlanetFile) == nullptr ||
        (o.text != nullptr &&
         AddOutput(command, files, "--text", o.text, OutputKind::TextTable) == nullptr) ||
        (o.png != nullptr && AddOutput(command, files, "--png", o.png, OutputKind::Picture) == nullptr))
        return files.refused;
    const int checked = CheckOutputs(command, files);
    if (checked >= 0) return checked;

    PicturePlan plan;
    if (isPicture) {
        if (!PreparePicture(command, o.picture, plan)) return MapExitFinding;
        recipe.picture = &plan;
    }

    const uint64_t first = o.haveSeed ? o.seed : FreshSeed();
    // The seeds tried are first .. first + tries - 1: none may wrap round to 0.
    const uint64_t lastTry = static_cast<uint64_t>(o.tries - 1);
    if (o.untilStable && first > UINT64_MAX - lastTry)
        return UsageError(command,
                          "--seed %llu with %d tries would go past %llu, the largest seed; from this seed at "
                          "most %llu %s",
                          static_cast<unsigned long long>(first), static_cast<int>(o.tries),
                          static_cast<unsigned long long>(UINT64_MAX),
                          static_cast<unsigned long long>(UINT64_MAX - first) + 1,
                          Plural(static_cast<int64_t>(UINT64_MAX - first) + 1, "try", "tries"));
    uint64_t seed = first;
    HidePlan hidden{true, 0, 0, 0, 0, 0, HideRefusal::None};
    int32_t placed = 0;
    SearchFound found;
    TryDisplay display;
    const TryReporter reporter =
        StartTryDisplay(display, TryDisplayStyleFor(stderr, o.verbose, o.quiet), stderr, o.tries);
    if (!o.untilStable) {
        if (!MakeRecipeMap(recipe, seed, placed)) {
            ComplainNoRoom(command, plan, recipe.stars, placed, seed);
            return MapExitFinding;
        }
        if (o.hide) hidden = HideUnusedPlanets();
        if (!hidden.ok) {
            ComplainCannotHide(command, seed, hidden);
            return MapExitFinding;
        }
    } else if (!MakeStableMap(recipe, o.hide, first, o.tries, o.haveJobs ? o.jobs : ProcessorsToRunOn(),
                              &reporter, seed, &hidden, &found, &quitStop)) {
        EndTryDisplay(display);
        if (found.stoppedBy != 0) {
            // Stopped by a quit signal, which ends the program once this is said (batch/main.cpp).
            Complain(command, "stopped by SIG%s after %d of %d tries; nothing written",
                     sigabbrev_np(found.stoppedBy), static_cast<int>(found.tried), static_cast<int>(o.tries));
            ComplainNearest(command, recipe, o.hide, found);
            return MapExitFinding;
        }
        if (o.tries == 1)
            Complain(command, "no stable map in 1 try (seed %llu); nothing written",
                     static_cast<unsigned long long>(first));
        else
            Complain(command, "no stable map in %d tries (seeds %llu to %llu); nothing written",
                     static_cast<int>(o.tries), static_cast<unsigned long long>(first),
                     static_cast<unsigned long long>(seed));
        // The last try made again to say what failed it: no room, or the crowding of its map.
        if (isPicture && !MakeRecipeMap(recipe, seed, placed)) {
            ComplainNoRoom(command, plan, recipe.stars, placed, seed);
            return MapExitFinding;
        }
        // A try whose hiding failed says so, not the crowding of the map it could not hide.
        if (isPicture && o.hide) hidden = HideUnusedPlanets();
        if (o.hide && !hidden.ok) {
            ComplainCannotHide(command, seed, hidden);
            return MapExitFinding;
        }
        ComplainNearest(command, recipe, o.hide, found);
        if (!o.hide && recipe.stars < 500)
            Complain(command,
                     "the %d unused entries stand at x = 0 and x = 4000, where the game shows them; "
                     "--hide-unused moves them out of its sight",
                     static_cast<int>(500 - recipe.stars));
        return MapExitFinding;
    }
    EndTryDisplay(display);
    // The seed that made the map, so that it can be made again, before anything can fail.
    if (!o.quiet) std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(seed));
    if (hidden.moved > 0 && !o.quiet)
        Complain(command,
                 "the planets in use shifted by %+d in x and %+d in y in all (%d of them moved), as the "
                 "hidden entries alone cannot make the sums",
                 static_cast<int>(hidden.shiftX), static_cast<int>(hidden.shiftY),
                 static_cast<int>(hidden.moved));
    return WriteMapOutputs(command, files) ? MapExitOk : MapExitFinding;
}

void PrintGenerateHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map generate TYPE [--stars N] [--radius1 R] [--radius2 R]\n"
               "           [--length1 L] [--length2 L] [--amount A] [--filled | --empty]\n"
               "           [--seed N] [-o FILE] [--text TXT] [--png PNG] [--force]\n"
               "           [--until-stable [--tries K] [--jobs N]] [--hide-unused]\n"
               "           [--quiet | --verbose]\n"
               "       kosmiq-map generate picture --image FILE [--invert] [--gamma G]\n"
               "           [--rect X1,Y1,X2,Y2] [--min-distance D] [--stars N] [--seed N] ...\n"
               "\n"
               "Makes a map of the shape TYPE exactly as the editor does: the type's starting\n"
               "parameters, the values given here in place of the editor's prompts, the\n"
               "generation, the parking of the entries above N at x = 0 and x = 4000, the\n"
               "shift to the game's coordinate sums, the shuffle of the planet numbers, and\n"
               "the second shift of the exit key 'x'. With the same seed the file is byte for\n"
               "byte the xyplan.dat that 'kosmiq --seed=N' writes after t, the parameter\n"
               "keys, n and x. No display is needed. The seed that made the map is written to\n"
               "stderr as \"seed S\": --seed S (or 'kosmiq --seed=S') makes the map again.\n"
               "\n",
               out);
    std::fprintf(out,
                 "TYPE is a number 1..%d or the shape's name as the type menu spells it, in any\n"
                 "letter case; blanks, '-' and '_' are alike and brackets and points may be\n"
                 "left out, so \"rings (equal dist.)\", rings-equal-dist and RINGS_EQUAL_DIST are\n"
                 "one shape; the name before its bracket is enough where no other shape shares\n"
                 "it (square; not rings).\n"
                 "\n",
                 static_cast<int>(MenuShapeCount()));
    std::fputs("options:\n"
               "  --stars N          planets in use, 11..500 (default 500)\n"
               "  --radius1 R, --radius2 R\n"
               "                     radii, 51..2000\n"
               "  --length1 L, --length2 L\n"
               "                     lengths, 100..3999\n"
               "  --amount A         rings, arms, clusters, fields: 2..50\n"
               "  --filled, --empty  the shape's inside filled or left empty (rings,\n"
               "                     chessboard, clusters in a circle)\n"
               "  --seed N           the run's seed, a whole number from 0 up, as the\n"
               "                     editor's --seed=N; without it a seed is drawn at random\n"
               "  -o, --output FILE  the planet file to write (default xyplan.dat)\n"
               "  --text TXT         write the editor's text table of the map too\n"
               "  --png PNG          write a picture of the map too, as 'kosmiq-map render'\n"
               "                     draws it: a view that holds every planet in use\n"
               "  -f, --force        replace FILE, TXT and PNG where they exist\n"
               "  --until-stable     try the seeds N, N+1, ... until the game sees the map\n"
               "                     stable: no ship screen of 330 x 290 holds more than 50\n"
               "                     of the planets any of the game's readers shows\n"
               "  --tries K          the number of seeds --until-stable tries, 1..1000000\n"
               "                     (default 100); seeds past 18446744073709551615, the\n"
               "                     largest, are refused\n"
               "  --jobs N           the threads that make the maps of --until-stable side by\n"
               "                     side, 1..1024 (default: one for each processor it may run\n"
               "                     on); the map is always the lowest stable seed's, as\n"
               "                     --jobs 1 finds it\n"
               "  --hide-unused      put the unused entries where no reader shows them on the\n"
               "                     map (as 'kosmiq-map hide': at (0, 0) but the fewest\n"
               "                     carriers of the sums, which the host kit alone shows, far\n"
               "                     off the map), before the stability test; without it the\n"
               "                     parked column at x = 4000 of a map under 500 stars is\n"
               "                     seen by the game and crowds one ship screen\n"
               "  -q, --quiet        nothing on stderr but errors, not even the seed\n"
               "  -v, --verbose      a line on stderr for every seed --until-stable tries\n"
               "  -h, --help         this help\n"
               "\n"
               "While --until-stable tries, a terminal shows one line that rewrites itself:\n"
               "the try and the seed, the fewest planets in one ship screen of the maps so far\n"
               "(the fullest screen of the best map) with its seed, the maps a second, and the\n"
               "most time the tries left take; what the terminal is too narrow for is left\n"
               "out, a part at a time, never cut. Off a terminal nothing is written per try;\n"
               "--verbose writes a line for each in the order of the seeds, up to the stable\n"
               "one. Without a stable seed, the message names the seed that came nearest (the\n"
               "fewest planets in its fullest ship screen) and that number; SIGINT (Ctrl-C),\n"
               "SIGTERM, SIGHUP or SIGQUIT stops the search, says the same, and then ends the\n"
               "program by the signal.\n"
               "\n"
               "A file that exists is replaced only with --force (also one whose name differs\n"
               "only in letter case: XYPLAN.DAT for xyplan.dat); no two outputs may be one\n"
               "file, nor the picture that generate picture reads. '-' for FILE, TXT or PNG\n"
               "is standard output (for one of them); a pipe or a device is written only as\n"
               "standard output, never through its name. The files are written all or none.\n"
               "\n"
               "A type takes exactly the values its shape is made from; any other is refused.\n"
               "The types, each with its options at the values the type menu starts them at,\n"
               "and what each value is for that shape:\n",
               out);
    for (const ShapeRow& shape : AllShapes()) {
        if (shape.source == ShapeSource::Image) continue; // the picture, below
        const EditorState start = ShapeAtStart(shape);
        const ShapeValues values = ShapeValuesOf(start);
        if (shape.menuNumber > 0)
            std::fprintf(out, "  %2d %s\n", static_cast<int>(shape.menuNumber), shape.name);
        else
            std::fprintf(out, "     %s (no type of the editor's menu)\n", shape.name);
        char option[32];
        for (int32_t p = 0; p < ParameterCount; ++p) {
            if (!ShapeTakes(shape, static_cast<Parameter>(p))) continue;
            std::snprintf(option, sizeof option, "--%s %d", Parameters[p].name,
                          static_cast<int>(values.*Parameters[p].value));
            std::fprintf(out, "        %-16s %s\n", option, shape.meaning[p]);
        }
        if (shape.takesEmpty)
            std::fprintf(out, "        %-16s %s\n", start.empty ? "--empty" : "--filled", shape.emptyMeaning);
    }
    PrintPictureHelp(out);
    std::fputs("\n"
               "exit status: 0 written; 1 no stable map in K tries, a picture refused, a file\n"
               "that exists, or a file not written (the reason on stderr); 2 usage.\n",
               out);
}
