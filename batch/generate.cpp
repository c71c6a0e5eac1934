// kosmiq-map generate: a map of one shape from the command line, made exactly as the editor makes
// it (its type defaults, generation, parking, normalisation, shuffle and the normalisation of 'x'),
// optionally retried over seeds until the game sees it stable, and with its unused entries hidden.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch/commands.h"
#include "batch/generate_picture.h"
#include "batch/generate_symmetric.h"
#include "batch/map_picture.h"
#include "batch/master_config.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "batch/shape_words.h"
#include "batch/try_progress.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "generators/shapes.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/stable_search.h"

namespace {

const char* const Name = "generate";

constexpr int32_t DefaultTries = 100;
constexpr int32_t MaxTries = 1000000;
constexpr int32_t DefaultStars = 500; // the editor's StarCount after a start without xyplan.dat

// Which shapes take an option.
template <Parameter p> bool TakesParameter(const ShapeRow& shape) {
    return ShapeTakes(shape, p);
}
bool TakesEmptySwitch(const ShapeRow& shape) {
    return shape.takesEmpty;
}
bool IsPicture(const ShapeRow& shape) {
    return shape.source == ShapeSource::Image;
}
bool IsSymmetric(const ShapeRow& shape) {
    return shape.source == ShapeSource::Sectors;
}
bool TakesMinDistance(const ShapeRow& shape) {
    return IsPicture(shape) || IsSymmetric(shape);
}

// The option of a shape parameter: its name and range are the parameter table's.
template <Parameter p> constexpr OptionRow ParameterRow(int32_t id, const char* value, const char* help) {
    const ParameterInfo& info = Parameters[static_cast<int32_t>(p)];
    return {id,
            info.name,
            0,
            ValueKind::Number,
            info.range.low,
            info.range.high,
            value,
            help,
            Usage::Optional,
            nullptr,
            false,
            &TakesParameter<p>};
}

enum Option : int32_t {
    Stars,
    Radius1,
    Radius2,
    Length1,
    Length2,
    Amount,
    Filled,
    Empty,
    Seed,
    Output,
    Text,
    Png,
    Force,
    UntilStable,
    Tries,
    Jobs,
    HideUnused,
    Quiet,
    Verbose,
    Help,
    Image,
    Invert,
    Gamma,
    Rect,
    MinDistance,
    Players,
    DiscRadius,
    HomeDistance,
    Near,
    RaceList,
    MasterProgram,
    Config
};
constexpr OptionRow Options[] = {
    {Stars, "stars", 0, ValueKind::Number, StarCountRange.low, StarCountRange.high, "N",
     "planets in use, {range} (default 500)", Usage::EveryLine},
    ParameterRow<Parameter::Radius1>(Radius1, "R", "radii, {range}"),
    ParameterRow<Parameter::Radius2>(Radius2, "R", nullptr),
    ParameterRow<Parameter::Length1>(Length1, "L", "lengths, {range}"),
    ParameterRow<Parameter::Length2>(Length2, "L", nullptr),
    ParameterRow<Parameter::Amount>(Amount, "A", "rings, arms, clusters, fields: {range}"),
    {Filled, "filled", 0, ValueKind::None, 0, 0, "",
     "the shape's inside filled or left empty (rings, chessboard, clusters in a circle)", Usage::Optional,
     nullptr, false, TakesEmptySwitch},
    {Empty, "empty", 0, ValueKind::None, 0, 0, "", nullptr, Usage::Or, nullptr, false, TakesEmptySwitch},
    {Seed, "seed", 0, ValueKind::Seed, 0, 0, "N",
     "the run's seed, a whole number from 0 up, as the editor's --seed=N; without it a seed is drawn at "
     "random",
     Usage::EveryLine},
    {Output, "output", 'o', ValueKind::File, 0, 0, "FILE", "the planet file to write (default xyplan.dat)"},
    {Text, "text", 0, ValueKind::File, 0, 0, "TXT", "write the editor's text table of the map too"},
    {Png, "png", 0, ValueKind::File, 0, 0, "PNG",
     "write a picture of the map too, as 'kosmiq-map render' draws it: a view that holds every planet in "
     "use"},
    {Force, "force", 'f', ValueKind::None, 0, 0, "", "replace FILE, TXT and PNG where they exist"},
    {UntilStable, "until-stable", 0, ValueKind::None, 0, 0, "",
     "try the seeds N, N+1, ... until the game sees the map stable: no ship screen of 330 x 290 holds more "
     "than 50 of the planets any of the game's readers shows"},
    {Tries, "tries", 0, ValueKind::Number, 1, MaxTries, "K",
     "the number of seeds --until-stable tries, {range} (default 100); seeds past 18446744073709551615, the "
     "largest, are refused",
     Usage::Within},
    {Jobs, "jobs", 0, ValueKind::Number, 1, MaxJobs, "N",
     "the threads that make the maps of --until-stable side by side, {range} (default: one for each "
     "processor "
     "it may run on); the map is always the lowest stable seed's, as --jobs 1 finds it",
     Usage::Within},
    {HideUnused, "hide-unused", 0, ValueKind::None, 0, 0, "",
     "put the unused entries where no reader shows them on the map (as 'kosmiq-map hide': at (0, 0) but the "
     "fewest carriers of the sums, which the host kit alone shows, far off the map), before the stability "
     "test; without it the parked column at x = 4000 of a map under 500 stars is seen by the game and crowds "
     "one ship screen"},
    {Quiet, "quiet", 'q', ValueKind::None, 0, 0, "", "nothing on stderr but errors, not even the seed"},
    {Verbose, "verbose", 'v', ValueKind::None, 0, 0, "",
     "a line on stderr for every seed --until-stable tries", Usage::Or},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
    {Image, "image", 0, ValueKind::Picture, 0, 0, "FILE", "the picture; '-' reads it from standard input",
     Usage::Required, nullptr, false, IsPicture},
    {Invert, "invert", 0, ValueKind::None, 0, 0, "",
     "for a dark drawing on a light ground: density 1~-~brightness", Usage::Optional, nullptr, false,
     IsPicture},
    {Gamma, "gamma", 0, ValueKind::Decimal, 0, 0, "G",
     "density = brightness^G (before transparency), G above 0 (default 1); above 1 crowds the planets into "
     "the "
     "brightest parts",
     Usage::Optional, nullptr, false, IsPicture},
    {Rect, "rect", 0, ValueKind::Rectangle, 1, 3999, "X1,Y1,X2,Y2",
     "fit the picture into this rectangle instead (whole numbers {range}, keeping its aspect ratio, "
     "centred), "
     "before the shift to the sums",
     Usage::Optional, nullptr, false, IsPicture},
    {MinDistance, "min-distance", 0, ValueKind::Number, 0, MaxMinDistance, "D",
     "every two planets at least D ly apart, {range}; 0 or 1: distinct positions (default: picture 0; "
     "symmetric 20, or half the mean spacing of the planets over the disc where less). Planets here; in "
     "'kosmiq-map homeworlds' the same name is for the homeworlds",
     Usage::Optional, nullptr, false, TakesMinDistance},
    {Players, "players", 0, ValueKind::Number, SymmetricLeastPlayers, SymmetricMostPlayers, "N",
     "the players, {range}: one sector and one homeworld each", Usage::Required, nullptr, false, IsSymmetric},
    {DiscRadius, "disc-radius", 0, ValueKind::Number, SymmetricLeastDisc, SymmetricMostDisc, "R",
     "every planet within R ly of the centre (2000, 2000), {range} (default 1000)", Usage::Optional, nullptr,
     false, IsSymmetric},
    {HomeDistance, "home-distance", 0, ValueKind::Number, 1, SymmetricMostDisc, "H",
     "each homeworld H ly from the centre, {range} (default: amid its sector of the disc, 2R sin(a) / 3a for "
     "a = 180/N degrees: 0.42 R for 2 players, 0.60 R for 4, 0.66 R for 11)",
     Usage::Optional, nullptr, false, IsSymmetric},
    {Near, "near", 0, ValueKind::Counts, 0, PlanetCount, "A,B,C",
     "each homeworld gets exactly A other planets within 81 ly, B within 162 and C within 243 (one, two and "
     "three turns at warp 9, the bound included, counted as 'kosmiq-map homeworlds' counts them), none "
     "falling (default 3,10,23: a uniform 500-planet map's averages on the classic 2000 x 2000 field)",
     Usage::Optional, nullptr, false, IsSymmetric},
    {RaceList, "races", 0, ValueKind::PlayerList, 1, Races, "LIST",
     "the races that play, one for each player in player order (default 1..N), as for 'kosmiq-map "
     "homeworlds'",
     Usage::Optional, RaceNumbers, false, IsSymmetric},
    {MasterProgram, "master", 0, ValueKind::Word, 0, 0, "pmaster|amaster",
     "the homeworlds' block for pmaster (% PMASTER, default) or amaster (%AMASTER)", Usage::Optional,
     MasterWords, false, IsSymmetric},
    {Config, "config", 0, ValueKind::File, 0, 0, "CONFIG",
     "put the homeworlds' block into CONFIG as 'kosmiq-map homeworlds --config' does (the master program's "
     "own file or the host's; made when not there), written with the map, all or none; given twice, the "
     "host's file and the master's own: the block goes to the master's, and to the host's only where that "
     "holds the master's section",
     Usage::Optional, nullptr, false, IsSymmetric},
};
static_assert(RowsInOrder(Options));

// Whether the option is a shape's of its own: exactly one shape takes it (the picture's --image).
bool OwnOption(const OptionRow& row) {
    if (row.takenBy == nullptr) return false;
    int32_t takers = 0;
    for (const ShapeRow& shape : AllShapes())
        takers += row.takenBy(shape) ? 1 : 0;
    return takers == 1;
}

// The shape with options of its own that takes the option (nullptr for an option of many shapes).
bool OwnOptionOf(const OptionRow& row, const ShapeRow& shape) {
    return OwnOption(row) && row.takenBy(shape);
}

// "--radius1 1100 --amount 5 --empty", "--image FILE --invert ...": the options the shape takes of those
// that not every shape takes, a parameter with the value the type menu starts it at, and of the empty
// switch the start.
std::string ShapeOptions(const ShapeRow& shape) {
    const ShapeValues start = ShapeStartValues(shape);
    std::string text;
    for (const OptionRow& row : Options) {
        if (row.takenBy == nullptr || !row.takenBy(shape)) continue;
        if ((row.id == Filled && !start.filled) || (row.id == Empty && start.filled)) continue;
        text += text.empty() ? "" : " ";
        if (row.id >= Radius1 && row.id <= Amount)
            text += std::string("--") + row.name + " " +
                    std::to_string(start.*Parameters[row.id - Radius1].value);
        else
            text += OptionHead(row);
    }
    return text;
}

// What the command line asks for, once the shape is known.
struct Request {
    const ShapeRow* shape = nullptr;
    MapRecipe recipe;
    PictureRequest picture;
    const char* output = "xyplan.dat";
    const char* text = nullptr;
    const char* png = nullptr;
    bool haveSeed = false;
    uint64_t seed = 0;
    bool untilStable = false;
    int32_t tries = DefaultTries;
    int32_t jobs = 0; // 0: every processor the process may run on
    bool hide = false;
    bool force = false;
    bool quiet = false;
    bool verbose = false;
    SymmetricAsk symmetric;
};

// The options that the shape refuses or that refuse each other: -1 when there is none, else the usage
// error's status.
int CheckOptions(const OptionValues& o, const ShapeRow& shape) {
    // The first option on the command line that the shape does not take.
    const OptionRow* refused = nullptr;
    for (const OptionRow& row : Options)
        if (o.of[row.id].given && row.takenBy != nullptr && !row.takenBy(shape) &&
            (refused == nullptr || o.of[row.id].first < o.of[refused->id].first))
            refused = &row;
    if (refused != nullptr)
        return UsageError(Name, "%s takes no --%s; it takes: %s", shape.name, refused->name,
                          ShapeOptions(shape).c_str());
    for (const OptionRow& row : Options)
        if (row.usage == Usage::Required && OwnOptionOf(row, shape) && !o.of[row.id].given)
            return UsageError(Name, "%s needs %s", CommandLineWord(shape).c_str(), OptionHead(row).c_str());
    if (o.of[Tries].given && !o.of[UntilStable].given)
        return UsageError(Name, "--tries counts the seeds of --until-stable");
    if (o.of[Jobs].given && !o.of[UntilStable].given)
        return UsageError(Name, "--jobs shares the seeds of --until-stable among threads");
    if (o.of[Quiet].given && o.of[Verbose].given)
        return UsageError(Name, "--quiet and --verbose exclude each other");
    if (o.of[Filled].given && o.of[Empty].given)
        return UsageError(Name, "--filled and --empty exclude each other");
    return -1;
}

// The request of the options for the shape: the editor's way, the type's starting values and then the
// values typed in.
Request RequestOf(const OptionValues& o, const ShapeRow& shape) {
    Request r;
    r.shape = &shape;
    r.recipe.shape = &shape;
    r.recipe.values = ShapeStartValues(shape);
    for (int32_t p = 0; p < ParameterCount; ++p)
        if (o.of[Radius1 + p].given) r.recipe.values.*Parameters[p].value = o.of[Radius1 + p].number;
    if (o.of[Filled].given || o.of[Empty].given) r.recipe.values.filled = o.of[Filled].given;
    r.recipe.stars = o.of[Stars].given ? o.of[Stars].number : DefaultStars;
    if (o.of[Image].given) r.picture.image = o.of[Image].text;
    r.picture.tone.invert = o.of[Invert].given;
    if (o.of[Gamma].given) r.picture.tone.gamma = o.of[Gamma].decimal;
    const int32_t* corners = o.of[Rect].numbers;
    if (o.of[Rect].given) r.picture.rect = PictureRect{corners[0], corners[1], corners[2], corners[3]};
    if (o.of[MinDistance].given) r.picture.minDistance = o.of[MinDistance].number;
    if (o.of[Output].given) r.output = o.of[Output].text;
    if (o.of[Text].given) r.text = o.of[Text].text;
    if (o.of[Png].given) r.png = o.of[Png].text;
    r.haveSeed = o.of[Seed].given;
    r.seed = o.of[Seed].seed;
    r.untilStable = o.of[UntilStable].given;
    if (o.of[Tries].given) r.tries = o.of[Tries].number;
    if (o.of[Jobs].given) r.jobs = o.of[Jobs].number;
    r.hide = o.of[HideUnused].given;
    r.force = o.of[Force].given;
    r.quiet = o.of[Quiet].given;
    r.verbose = o.of[Verbose].given;
    if (IsSymmetric(shape)) {
        SymmetricAsk& a = r.symmetric;
        a.players = o.of[Players].number;
        if (o.of[Stars].given) a.stars = o.of[Stars].number;
        if (o.of[DiscRadius].given) a.discRadius = o.of[DiscRadius].number;
        if (o.of[HomeDistance].given) a.homeDistance = o.of[HomeDistance].number;
        if (o.of[MinDistance].given) a.minDistance = o.of[MinDistance].number;
        a.haveNear = o.of[Near].given;
        std::copy_n(o.of[Near].numbers, NearTurns, a.near);
        a.raceCount = o.of[RaceList].given ? o.of[RaceList].number : 0;
        std::copy_n(o.of[RaceList].numbers, a.raceCount, a.races);
        if (o.of[MasterProgram].given) a.master = static_cast<Master>(o.of[MasterProgram].number);
        a.configCount = std::min(o.of[Config].times, SymmetricConfigs);
        std::copy_n(o.of[Config].texts, a.configCount, a.configs);
        // The map is its hidden map: its carriers make the sums.
        r.hide = true;
    }
    return r;
}

// Every file of the run, looked at before any work is done: -1 to go on, else the exit status.
int TakeFiles(const Request& r, CommandFiles& files, SymmetricRun& symmetric) {
    files.force = r.force;
    if ((IsPicture(*r.shape) && AddInput(Name, files, "--image", r.picture.image) == nullptr) ||
        AddOutput(Name, files, "-o", r.output, OutputKind::PlanetFile) == nullptr ||
        (r.text != nullptr && AddOutput(Name, files, "--text", r.text, OutputKind::TextTable) == nullptr) ||
        (r.png != nullptr && AddOutput(Name, files, "--png", r.png, OutputKind::Picture) == nullptr))
        return files.refused;
    const int taken = TakeSymmetricFiles(Name, r.symmetric, files, symmetric);
    if (taken >= 0) return taken;
    const int checked = CheckOutputs(Name, files);
    if (checked >= 0) return checked;
    // The symmetric map's block is printed: to stderr when an output takes standard output.
    if (IsSymmetric(*r.shape)) SendReportsToStandardError(files);
    return -1;
}

// The seed of the search that came nearest to stable, with the fullest ship screen of its map and the
// reader that shows it, made again to say where it is (each try counts it but leaves out where: finding
// that costs as much again). Nothing when no try made a map to count.
void ComplainNearest(const MapRecipe& recipe, bool hide, const SearchFound& found) {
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
    Complain(Name,
             "the nearest: seed %llu, with %d planets in its fullest ship screen (at %d,%d for the %s; the "
             "game takes 50)",
             static_cast<unsigned long long>(found.nearestSeed), static_cast<int>(found.nearestFullest),
             static_cast<int>(fullest.fullestX), static_cast<int>(fullest.fullestY),
             ReaderRules[reader].name);
}

// The map file, and the text table and the picture when asked for (and a symmetric map's configuration
// files, their bytes ready), written as one (WriteOutputs): when one cannot be written, none is replaced, so
// that no file of this run stands beside files of another. False after naming the failure on stderr.
bool WriteMapOutputs(CommandFiles& files, const SymmetricRun* symmetric) {
    unsigned char map[PlanetFileSize];
    EncodePlanetRecords(map);
    std::vector<char> text(TextTableSize);
    std::vector<uint8_t> png;
    for (int32_t i = 0; i < files.outputCount; ++i) {
        CommandFile& f = files.outputs[i];
        if (f.data != nullptr) continue; // its bytes ready (a configuration file)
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
            if (symmetric != nullptr ? !DrawSymmetricPicture(*symmetric, png)
                                     : !DrawMapPicture(MapPicture{}, png)) {
                Complain(Name, "%s: cannot write the picture: %s", ShownName(f), std::strerror(errno));
                return false;
            }
            f.data = png.data();
            f.size = static_cast<int32_t>(png.size());
            break;
        }
    }
    return WriteOutputs(Name, files);
}

void ComplainCannotHide(uint64_t seed, const HidePlan& h) {
    Complain(Name,
             "seed %llu: the unused entries cannot be hidden with the sums exact: %d unused %s, and %s; "
             "nothing written",
             static_cast<unsigned long long>(seed), static_cast<int>(h.unused),
             Plural(h.unused, "entry", "entries"), DescribeHideRefusal(h.why));
}
// What a search that found no stable map says: what stopped it, or the seeds it tried, and what failed
// the last try or how near the nearest came. The exit status.
int ComplainUnstable(const Request& r, const PicturePlan& plan, uint64_t first, uint64_t seed,
                     const SearchFound& found, HidePlan hidden) {
    if (found.stoppedBy != 0) {
        // Stopped by a quit signal, which ends the program once this is said (batch/main.cpp).
        Complain(Name, "stopped by SIG%s after %d of %d tries; nothing written",
                 sigabbrev_np(found.stoppedBy), static_cast<int>(found.tried), static_cast<int>(r.tries));
        ComplainNearest(r.recipe, r.hide, found);
        return MapExitFinding;
    }
    if (r.tries == 1)
        Complain(Name, "no stable map in 1 try (seed %llu); nothing written",
                 static_cast<unsigned long long>(first));
    else
        Complain(Name, "no stable map in %d tries (seeds %llu to %llu); nothing written",
                 static_cast<int>(r.tries), static_cast<unsigned long long>(first),
                 static_cast<unsigned long long>(seed));
    // The last try made again to say what failed it: no room, or the crowding of its map.
    const bool isPicture = IsPicture(*r.shape);
    int32_t placed = 0;
    if (IsSymmetric(*r.shape) && !MakeRecipeMap(r.recipe, seed, placed)) {
        ComplainSymmetric(Name, *r.recipe.symmetric, seed);
        return MapExitFinding;
    }
    if (isPicture && !MakeRecipeMap(r.recipe, seed, placed)) {
        ComplainNoRoom(Name, plan, r.recipe.stars, placed, seed);
        return MapExitFinding;
    }
    // A try whose hiding failed says so, not the crowding of the map it could not hide.
    if (isPicture && r.hide) hidden = HideUnusedPlanets();
    if (r.hide && !hidden.ok) {
        ComplainCannotHide(seed, hidden);
        return MapExitFinding;
    }
    ComplainNearest(r.recipe, r.hide, found);
    if (!r.hide && r.recipe.stars < PlanetCount)
        Complain(
            Name,
            "the %d unused entries stand at x = 0 and x = 4000, where the game shows them; --hide-unused "
            "moves them out of its sight",
            static_cast<int>(PlanetCount - r.recipe.stars));
    return MapExitFinding;
}

// The map of the run in the current table, from the seed or the first stable one after it: -1 to go on
// (seed the one that made it, hidden its hiding), else the exit status after the message.
int MakeTheMap(const Request& r, const PicturePlan& plan, uint64_t& seed, HidePlan& hidden) {
    const uint64_t first = seed;
    TryDisplay display;
    const TryReporter reporter =
        StartTryDisplay(display, TryDisplayStyleFor(stderr, r.verbose, r.quiet), stderr, r.tries);
    if (!r.untilStable) {
        int32_t placed = 0;
        if (!MakeRecipeMap(r.recipe, seed, placed)) {
            if (r.recipe.symmetric != nullptr)
                ComplainSymmetric(Name, *r.recipe.symmetric, seed);
            else
                ComplainNoRoom(Name, plan, r.recipe.stars, placed, seed);
            return MapExitFinding;
        }
        if (r.hide) hidden = HideUnusedPlanets();
        if (hidden.ok) return -1;
        ComplainCannotHide(seed, hidden);
        return MapExitFinding;
    }
    SearchFound found;
    const int32_t jobs = r.jobs > 0 ? r.jobs : ProcessorsToRunOn();
    const bool stable =
        MakeStableMap(r.recipe, r.hide, first, r.tries, jobs, &reporter, seed, &hidden, &found, &QuitStop());
    EndTryDisplay(display);
    return stable ? -1 : ComplainUnstable(r, plan, first, seed, found, hidden);
}

int Run(int argc, char** argv) {
    OptionValues o;
    const int read = ReadOptions(GenerateCommand, argc, argv, o);
    if (read >= 0) return read;
    const char* word = OneOperand(Name, "TYPE", argc, argv);
    if (word == nullptr) return MapExitUsage;
    char why[200];
    const ShapeRow* shape = ShapeFromWord(word, why, sizeof why);
    if (shape == nullptr) return UsageError(Name, "%s", why);
    const int checked = CheckOptions(o, *shape);
    if (checked >= 0) return checked;
    Request r = RequestOf(o, *shape);
    if (IsSymmetric(*shape)) {
        const int asked = CheckSymmetricAsk(Name, r.symmetric, o.of[Config].times);
        if (asked >= 0) return asked;
    }
    CommandFiles files{};
    const auto symmetric = std::make_unique<SymmetricRun>();
    const int taken = TakeFiles(r, files, *symmetric);
    if (taken >= 0) return taken;
    PicturePlan plan;
    if (IsPicture(*shape)) {
        if (!PreparePicture(Name, r.picture, plan)) return MapExitFinding;
        r.recipe.picture = &plan;
    }
    uint64_t seed = r.haveSeed ? r.seed : DrawSeed();
    // The seeds tried are first .. first + tries - 1: none may wrap round to 0.
    const uint64_t lastTry = static_cast<uint64_t>(r.tries - 1);
    if (r.untilStable && seed > UINT64_MAX - lastTry)
        return UsageError(
            Name,
            "--seed %llu with %d tries would go past %llu, the largest seed; from this seed at most "
            "%llu %s",
            static_cast<unsigned long long>(seed), static_cast<int>(r.tries),
            static_cast<unsigned long long>(UINT64_MAX),
            static_cast<unsigned long long>(UINT64_MAX - seed) + 1,
            Plural(static_cast<int64_t>(UINT64_MAX - seed) + 1, "try", "tries"));
    if (IsSymmetric(*shape)) {
        if (!PrepareSymmetric(Name, r.symmetric, seed, r.untilStable, r.quiet, *symmetric))
            return MapExitFinding;
        r.recipe.symmetric = &symmetric->request;
        r.recipe.stars = symmetric->request.stars;
    }
    HidePlan hidden{true, 0, 0, 0, 0, 0, HideRefusal::None};
    const int made = MakeTheMap(r, plan, seed, hidden);
    if (made >= 0) return made;
    // The seed that made the map, so that it can be made again, before anything can fail.
    if (!r.quiet) std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(seed));
    if (hidden.moved > 0 && !r.quiet)
        Complain(
            Name,
            "the planets in use shifted by %+d in x and %+d in y in all (%d of them moved), as the hidden "
            "entries alone cannot make the sums",
            static_cast<int>(hidden.shiftX), static_cast<int>(hidden.shiftY), static_cast<int>(hidden.moved));
    if (!IsSymmetric(*shape)) return WriteMapOutputs(files, nullptr) ? MapExitOk : MapExitFinding;
    if (!FinishSymmetric(Name, seed, ShownName(files.outputs[0]), r.quiet, *symmetric) ||
        !WriteMapOutputs(files, symmetric.get()))
        return MapExitFinding;
    PrintSymmetricBlock(Name, symmetric->findings, r.quiet);
    return MapExitOk;
}

// The types with their options at the values the type menu starts them at, and what each value is for
// the shape; a shape with options of its own by its word and those it needs.
void PrintShapes(std::FILE* out) {
    for (const ShapeRow& shape : AllShapes()) {
        std::string own;
        for (const OptionRow& row : Options)
            if (row.usage == Usage::Required && OwnOptionOf(row, shape))
                own += (own.empty() ? "" : " ") + OptionHead(row);
        if (!own.empty()) {
            std::fprintf(out, "     %-22s%s (no type of the editor's menu)\n", CommandLineWord(shape).c_str(),
                         own.c_str());
            continue;
        }
        const ShapeValues values = ShapeStartValues(shape);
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
            std::fprintf(out, "        %-16s %s\n", values.filled ? "--filled" : "--empty",
                         shape.emptyMeaning);
    }
}

// The usage lines: one for the shapes of the type menu, one for each shape with options of its own.
void PrintUsageLines(std::FILE* out) {
    PrintUsageItems(out, "usage: kosmiq-map generate TYPE",
                    UsageItems(GenerateCommand, [](const OptionRow& row) { return !OwnOption(row); }));
    for (const ShapeRow& shape : AllShapes()) {
        std::vector<std::string> items =
            UsageItems(GenerateCommand, [&](const OptionRow& row) { return OwnOptionOf(row, shape); });
        if (items.empty()) continue;
        for (const std::string& item :
             UsageItems(GenerateCommand, [](const OptionRow& row) { return row.usage == Usage::EveryLine; }))
            items.push_back(item);
        items.push_back("...");
        PrintUsageItems(out, "       kosmiq-map generate " + CommandLineWord(shape), items);
    }
}

void PrintHelp(std::FILE* out) {
    PrintUsageLines(out);
    std::fputs("\n"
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
    std::fputs("options:\n", out);
    PrintOptionList(out, GenerateCommand, [](const OptionRow& row) { return !OwnOption(row); });
    std::fputs("\n"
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
    PrintShapes(out);
    std::fputs("\n", out);
    std::fputs(PictureAbout, out);
    PrintOptionList(out, GenerateCommand,
                    [](const OptionRow& row) { return OwnOption(row) && row.takenBy == IsPicture; });
    std::fputs(PictureRefusals, out);
    std::fputs("\n", out);
    std::fputs(SymmetricAbout, out);
    PrintOptionList(out, GenerateCommand,
                    [](const OptionRow& row) { return OwnOption(row) && row.takenBy == IsSymmetric; });
    std::fputs("\n"
               "exit status: 0 written; 1 no stable map in K tries, a picture refused, a\n"
               "symmetric map that cannot be made as asked, a file that exists, or a file not\n"
               "written (the reason on stderr); 2 usage.\n",
               out);
}

} // namespace

const Command GenerateCommand = {
    Name, "make a map of one shape, as the editor makes it", "TYPE", Options, 21, Run, PrintHelp};
