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
#include "batch/config_files.h"
#include "batch/generate_picture.h"
#include "batch/generate_symmetric.h"
#include "batch/map_picture.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "batch/shape_words.h"
#include "batch/try_progress.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "generators/shapes.h"
#include "generators/torus.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
#include "rules/stable_search.h"
#include "rules/wrap_config.h"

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
bool IsTorus(const ShapeRow& shape) {
    return shape.source == ShapeSource::Torus;
}
bool IsSymmetric(const ShapeRow& shape) {
    return shape.source == ShapeSource::Sectors;
}
bool TakesMinDistance(const ShapeRow& shape) {
    return IsPicture(shape) || IsTorus(shape) || IsSymmetric(shape);
}

const char* const MasterWords[] = {"pmaster", "amaster", nullptr}; // in the order of Master
const char* const RaceNumbers[] = {"race numbers", nullptr};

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
    WrapAround,
    Config,
    MasterProgram,
    DryRun,
    Players,
    DiscRadius,
    HomeDistance,
    Near,
    RaceList
};
constexpr OptionRow Options[] = {
    {Stars, "stars", 0, ValueKind::Number, StarCountRange.low, StarCountRange.high, "N",
     "planets in use, {range} (default 500; symmetric: the most that fit, below)", Usage::EveryLine},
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
     "fewest carriers of the sums, which the host kit alone shows, far off the map, on a flat map only: in a "
     "wrap-around game they lie outside the rectangle), before the stability "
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
     "every two planets at least D apart, {range}: the picture, the torus and symmetric, each as its "
     "section below says. Planets here; in 'kosmiq-map homeworlds' the same name is for the homeworlds",
     Usage::Optional, nullptr, false, TakesMinDistance},
    {WrapAround, "wrap", 0, ValueKind::Wrap, 0, 0, "X1,Y1,X2,Y2",
     "a map for a wrap-around game on the rectangle {wrap}. After the shape's own steps the planets in use "
     "outside it are folded into it and the coordinate sums brought back by a translation within it and "
     "single units (a fold onto another planet is a failed try of --until-stable, else an error); "
     "--until-stable tests the ship screens across its edges for the readers that wrap. The torus takes it "
     "always; the picture is fitted into it unless --rect is given; symmetric takes it for 2 players, or 4 "
     "on a square, on a rectangle centred on the field's centre 2000,2000 (the sectors' turns)"},
    {Config, "config", 0, ValueKind::File, 0, 0, "FILE",
     "put the wrap-around keys into FILE (at most twice: the host's file and a master program's): "
     "AllowWraparoundMap = Yes and WraparoundRectangle = X1,Y1,X2,Y2 (a flat map: AllowWraparoundMap = No, "
     "the rectangle left as it is) into the % PHOST section of the host's configuration file (pconfig.src, "
     "or a file with a % PHOST section: its lines before any header are PHOST's), and into the %AMASTER "
     "section of a file that holds one or with --master amaster; each line of a key in the section takes "
     "the new value, a missing key is added at the section's end, a missing section at the file's end, "
     "every other byte kept; a file not there yet is made; written with the map, all or none. A line of "
     "the section without '=' is refused before any map is made. Symmetric: the homeworlds' block too, as "
     "'kosmiq-map homeworlds --config' puts it, into the master program's own file, and into the host's "
     "unless the master's own file is given too and the host's holds no section of that master",
     Usage::Optional, nullptr, false, nullptr, 2},
    {MasterProgram, "master", 0, ValueKind::Word, 0, 0, "pmaster|amaster",
     "the master program of --config's files: amaster reads the two keys in its %AMASTER section, which is "
     "added where it is missing; pmaster (the default) reads neither. Symmetric: also the master of the "
     "homeworlds' block (% PMASTER or %AMASTER), with or without --config",
     Usage::Within, MasterWords},
    {DryRun, "dry-run", 0, ValueKind::None, 0, 0, "",
     "with --config: make the map and say what would change, write nothing", Usage::Within},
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
};
static_assert(RowsInOrder(Options));

// The help of an option that several shapes beyond the editor's take, in the section of each.
struct ShapeHelp {
    bool (*shape)(const ShapeRow& shape);
    int32_t option;
    const char* help;
};
constexpr ShapeHelp ShapeHelps[] = {
    {IsPicture, MinDistance, "every two planets at least D apart, {range} (default 0: distinct positions)"},
    {IsTorus, MinDistance,
     "every two planets at least D apart measured the way round, across the edges, {range}; default "
     "Round(0.7~*~sqrt(area~/~N)) of the rectangle and the N stars (63 for 500 on 1000,1000,3000,3000, 140 "
     "for 100); a D that cannot be kept is exit status 1 with the count that fits"},
    {IsSymmetric, MinDistance,
     "every two of its planets at least D apart, {range}; default 20, or half the mean spacing of the "
     "planets over the disc where that is less (in 'kosmiq-map homeworlds' the same name is for the "
     "homeworlds)"},
};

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

// Whether a shape of the editor's menu takes the option (as every option does that names no shapes).
bool MenuTakes(const OptionRow& row) {
    if (row.takenBy == nullptr) return true;
    for (const ShapeRow& shape : AllShapes())
        if (shape.menuNumber > 0 && row.takenBy(shape)) return true;
    return false;
}

// Whether the option is one the shape takes beyond those of the editor's shapes (--min-distance of the
// picture, the torus and symmetric).
bool BeyondMenuOf(const OptionRow& row, const ShapeRow& shape) {
    return !MenuTakes(row) && row.takenBy(shape);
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
    const char* configs[MostRepeats] = {}; // --config
    int32_t configCount = 0;
    Master master = Master::PMaster;
    bool dryRun = false;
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
    if (o.of[DryRun].given && !o.of[Config].given)
        return UsageError(Name, "--dry-run shows what --config would change: give --config FILE");
    if (IsSymmetric(shape) && o.of[WrapAround].given) {
        // Only the half turn of any rectangle and the quarter turn of a square map the torus onto itself.
        const Wrap& w = o.of[WrapAround].wrap;
        const int32_t players = o.of[Players].number;
        const bool square = w.x2 - w.x1 == w.y2 - w.y1;
        if (players != 2 && !(players == 4 && square))
            return UsageError(Name, "symmetric with --wrap takes --players 2, or 4 on a square rectangle: a "
                                    "wrap-around game's torus is the same after no other turn");
        if (w.x1 + w.x2 != 2 * SymmetricCentre || w.y1 + w.y2 != 2 * SymmetricCentre)
            return UsageError(
                Name,
                "symmetric with --wrap takes a rectangle centred on %d,%d, which the sectors turn "
                "round (X1 + X2 = Y1 + Y2 = %d)",
                static_cast<int>(SymmetricCentre), static_cast<int>(SymmetricCentre),
                static_cast<int>(2 * SymmetricCentre));
    }
    if (o.of[MasterProgram].given && !o.of[Config].given && !IsSymmetric(shape))
        return UsageError(Name, "--master names the master program of --config's file: give --config FILE");
    for (int32_t i = 0; i < std::min(o.of[Config].count, MostRepeats); ++i) {
        const int named = CheckConfigName(Name, o.of[Config].texts[i]);
        if (named >= 0) return named;
    }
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
    // The wrap-around game: the torus's always, the game's rectangle unless one is given.
    if (o.of[WrapAround].given) r.recipe.wrap = o.of[WrapAround].wrap;
    if (IsTorus(shape) && !r.recipe.wrap.on) r.recipe.wrap = GameWrap;
    const Wrap& wrap = r.recipe.wrap;
    if (wrap.on && !o.of[Rect].given)
        r.picture.rect = PictureRect{wrap.x1, wrap.y1, wrap.x2 - 1, wrap.y2 - 1};
    r.picture.wrap = wrap; // the picture's distance the way round where the rectangle holds it
    r.recipe.minDistance = o.of[MinDistance].given ? o.of[MinDistance].number
                           : IsTorus(shape)        ? DefaultTorusDistance(wrap, r.recipe.stars)
                                                   : 0;
    r.recipe.carriers = o.of[HideUnused].given;
    r.configCount = std::min(o.of[Config].count, MostRepeats);
    std::copy_n(o.of[Config].texts, r.configCount, r.configs);
    if (o.of[MasterProgram].given) r.master = static_cast<Master>(o.of[MasterProgram].number);
    r.dryRun = o.of[DryRun].given;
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
        a.master = r.master;
        // The map is its hidden map: its carriers make the sums.
        r.hide = true;
    }
    return r;
}

// A configuration file of --config: the file, whether it is there already, its bytes and what they become.
struct ConfigFile {
    CommandFile* output = nullptr;
    bool exists = false;
    std::string bytes, edited;
    std::vector<std::string> said; // where each key went, said once the run's files are written
};

// Every file of the run, looked at before any work is done: -1 to go on, else the exit status.
int TakeFiles(const Request& r, CommandFiles& files, ConfigFile* configs) {
    files.force = r.force;
    if ((IsPicture(*r.shape) && AddInput(Name, files, "--image", r.picture.image) == nullptr) ||
        AddOutput(Name, files, "-o", r.output, OutputKind::PlanetFile) == nullptr ||
        (r.text != nullptr && AddOutput(Name, files, "--text", r.text, OutputKind::TextTable) == nullptr) ||
        (r.png != nullptr && AddOutput(Name, files, "--png", r.png, OutputKind::Picture) == nullptr))
        return files.refused;
    for (int32_t i = 0; i < r.configCount; ++i) {
        char path[CommandPathSize];
        if (!ResolveName(Name, r.configs[i], path, sizeof path)) return MapExitFinding;
        ConfigFile& c = configs[i];
        c.exists = FileExists(path);
        if (c.exists && AddInput(Name, files, "--config", r.configs[i]) == nullptr) return files.refused;
        // Text, as a text table is: nothing keeps it from a terminal.
        if ((c.output = AddOutput(Name, files, "--config", r.configs[i], OutputKind::TextTable)) == nullptr)
            return files.refused;
        c.output->inPlace = c.exists;
    }
    return CheckOutputs(Name, files);
}

// The wrap-around edits of one configuration file. With --master amaster, the %AMASTER section is added
// to the master's own file, or to the host's file when it is the only one (it may hold the section).
std::vector<ConfigEdit> WrapEditsOf(const Request& r, const ConfigFile& c) {
    const bool host = IsHostFile(c.output->path, c.bytes);
    const bool addAMaster = r.master == Master::AMaster && (!host || r.configCount == 1);
    return WrapConfigEdits(c.output->path, c.bytes, addAMaster, r.recipe.wrap);
}

// Every edit of the i-th configuration file: the wrap-around keys, then a symmetric map's homeworlds'
// block (symmetric not nullptr) where it belongs, the other file considered.
std::vector<ConfigEdit> EditsOf(const Request& r, const ConfigFile* configs, int32_t i,
                                const SymmetricRun* symmetric) {
    const ConfigFile& c = configs[i];
    std::vector<ConfigEdit> edits = WrapEditsOf(r, c);
    if (symmetric == nullptr) return edits;
    bool masterFileToo = false;
    for (int32_t j = 0; j < r.configCount; ++j)
        masterFileToo = masterFileToo || (j != i && !IsHostFile(configs[j].output->path, configs[j].bytes));
    for (const ConfigEdit& e : SymmetricEditsOf(*symmetric, c.output->path, c.bytes, masterFileToo))
        edits.push_back(e);
    return edits;
}

// The wrap-around keys put into each configuration file's bytes, before any map is made (they depend on
// the rectangle alone): false after the message, for a line its reader refuses or a file that no reader
// of the keys reads.
bool EditConfigurations(const Request& r, ConfigFile* configs, const SymmetricRun* symmetric) {
    for (int32_t i = 0; i < r.configCount; ++i)
        if (!ReadConfigurationFile(Name, *configs[i].output, configs[i].exists, configs[i].bytes))
            return false;
    for (int32_t i = 0; i < r.configCount; ++i) {
        ConfigFile& c = configs[i];
        const std::vector<ConfigEdit> edits = EditsOf(r, configs, i, symmetric);
        if (edits.empty()) {
            Complain(
                Name,
                "%s: neither the host's configuration file (pconfig.src, or a file with a %% PHOST section) "
                "nor a file with an %%AMASTER section: no program reads the wrap-around keys there "
                "(--master amaster adds that section); nothing written",
                c.output->name);
            return false;
        }
        if (!ApplyConfigEdits(Name, *c.output, c.exists, c.bytes, edits, false, c.edited, nullptr))
            return false;
    }
    return true;
}

// The configuration files' edited bytes, and where each key goes, once the map is made (a symmetric
// map's block then has its values).
void FillConfigurations(const Request& r, ConfigFile* configs, const SymmetricRun* symmetric) {
    for (int32_t i = 0; i < r.configCount; ++i) {
        ConfigFile& c = configs[i];
        ApplyConfigEdits(Name, *c.output, c.exists, c.bytes, EditsOf(r, configs, i, symmetric), r.dryRun,
                         c.edited, r.quiet ? nullptr : &c.said);
    }
}

// Why a map of the seed could not be made for the wrap-around game, said.
void ComplainNoFit(uint64_t seed, const WrapFit& fit, const Wrap& wrap, bool carriers) {
    if (fit.outcome == WrapFitOutcome::Doubled) {
        const Planet& p = CurrentMap().PlanetTable[fit.first];
        Complain(Name,
                 "seed %llu: the fold into the wrap rectangle puts planets %d and %d on one position "
                 "(%d,%d); nothing written: another --seed, or --until-stable, which counts it a failed try",
                 static_cast<unsigned long long>(seed), static_cast<int>(fit.first),
                 static_cast<int>(fit.second), static_cast<int>(FoldX(wrap, p.x)),
                 static_cast<int>(FoldY(wrap, p.y)));
        return;
    }
    if (fit.outcome == WrapFitOutcome::OutOfReach && carriers) {
        // Each carrier adds to both sums: one number of carriers has to make up what the planets miss
        // of the x sum and of the y sum.
        Complain(
            Name,
            "seed %llu: no translation within the wrap rectangle leaves the coordinate sums where the "
            "carriers can make them up (each carrier adds %d..%d to both sums at once, so what the planets "
            "miss of the x sum and of the y sum may differ by a factor of about 3.6); nothing written: a "
            "rectangle centred nearer x 1997, y 2005, or other --stars",
            static_cast<unsigned long long>(seed), static_cast<int>(CarrierLow),
            static_cast<int>(CarrierHigh));
        return;
    }
    Complain(
        Name, "seed %llu: %s; nothing written%s", static_cast<unsigned long long>(seed),
        DescribeWrapFit(fit.outcome),
        fit.outcome == WrapFitOutcome::OutOfReach
            ? ": the game's sums put the mean of 500 planets at x 1997.36, y 2005.27, so a rectangle round "
              "that point holds them; with fewer --stars and --hide-unused the carriers make the sums"
        : fit.outcome == WrapFitOutcome::TooNear
            // The planets beyond an edge come back at the other: a map wider than the rectangle overlaps
            // itself there.
            ? ": another --seed, a smaller --min-distance, or a map that fits the rectangle (for symmetric, "
              "a smaller --disc-radius)"
            : "");
}

// A torus without room for its stars at the distance.
void ComplainTorusNoRoom(const MapRecipe& recipe, int32_t placed, uint64_t seed) {
    Complain(
        Name,
        "room for only %d of the %d planets at --min-distance %d (the way round) with seed %llu; nothing "
        "written: another seed (--until-stable tries many), fewer --stars or a smaller --min-distance",
        static_cast<int>(placed), static_cast<int>(recipe.stars), static_cast<int>(recipe.minDistance),
        static_cast<unsigned long long>(seed));
}

// What stops the map of one seed, said: -1 when it was made.
int ComplainNotMade(const Request& r, const PicturePlan& plan, const MadeMap& made, uint64_t seed) {
    switch (made.outcome) {
    case RecipeOutcome::Made:
        return -1;
    case RecipeOutcome::NoRoom:
        if (r.recipe.symmetric != nullptr)
            ComplainSymmetric(Name, *r.recipe.symmetric, seed);
        else if (IsTorus(*r.shape))
            ComplainTorusNoRoom(r.recipe, made.placed, seed);
        else
            ComplainNoRoom(Name, plan, r.recipe.stars, made.placed, seed);
        return MapExitFinding;
    case RecipeOutcome::NoFit:
        ComplainNoFit(seed, made.fit, RecipeWrap(r.recipe), r.recipe.carriers);
        return MapExitFinding;
    }
    return MapExitFinding;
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
        const ScreenVerdict v = CheckReaderScreens(static_cast<Reader>(r), RecipeWrap(recipe));
        if (v.fullest > fullest.fullest) fullest = v, reader = r;
    }
    Complain(Name,
             "the nearest: seed %llu, with %d planets in its fullest ship screen (at %d,%d for the %s; the "
             "game takes 50)",
             static_cast<unsigned long long>(found.nearestSeed), static_cast<int>(found.nearestFullest),
             static_cast<int>(fullest.fullestX), static_cast<int>(fullest.fullestY),
             ReaderRules[reader].name);
}

// The map file, and the text table, the picture and the configuration files when asked for, written as
// one (WriteOutputs): when one cannot be written, none is replaced, so that no file of this run stands
// beside files of another. False after naming the failure on stderr.
bool WriteMapOutputs(const Request& r, CommandFiles& files, const ConfigFile* configs,
                     const SymmetricRun* symmetric) {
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
        case OutputKind::Picture: {
            MapPicture view;
            view.wrap = RecipeWrap(r.recipe);
            if (symmetric != nullptr ? !DrawSymmetricPicture(*symmetric, png) : !DrawMapPicture(view, png)) {
                Complain(Name, "%s: cannot write the picture: %s", ShownName(f), std::strerror(errno));
                return false;
            }
            f.data = png.data();
            f.size = static_cast<int32_t>(png.size());
            break;
        }
        }
    }
    for (int32_t i = 0; i < r.configCount; ++i) {
        configs[i].output->data = configs[i].edited.data();
        configs[i].output->size = static_cast<int32_t>(configs[i].edited.size());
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
    // The last try made again to say what failed it: no room, no fit, or the crowding of its map.
    const bool mayFail = IsPicture(*r.shape) || IsSymmetric(*r.shape) || RecipeWrap(r.recipe).on;
    if (mayFail && ComplainNotMade(r, plan, MakeRecipeMap(r.recipe, seed), seed) >= 0) return MapExitFinding;
    // A try whose hiding failed says so, not the crowding of the map it could not hide.
    if (mayFail && r.hide) hidden = HideUnusedPlanets();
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
        const int notMade = ComplainNotMade(r, plan, MakeRecipeMap(r.recipe, seed), seed);
        if (notMade >= 0) return notMade;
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
    // A symmetric map's run: its request and homeworlds (nullptr for every other shape).
    const std::unique_ptr<SymmetricRun> symmetric =
        IsSymmetric(*shape) ? std::make_unique<SymmetricRun>() : nullptr;
    if (symmetric != nullptr) {
        const int asked = CheckSymmetricAsk(Name, r.symmetric);
        if (asked >= 0) return asked;
        StartSymmetric(r.symmetric, *symmetric);
        symmetric->findings.wrap = r.recipe.wrap; // measured across the seam of a wrap-around game
    }
    CommandFiles files{};
    ConfigFile configs[MostRepeats];
    const int taken = TakeFiles(r, files, configs);
    if (taken >= 0) return taken;
    // The symmetric map's block is printed: to stderr when an output takes standard output.
    if (symmetric != nullptr) SendReportsToStandardError(files);
    if (!EditConfigurations(r, configs, symmetric.get())) return MapExitFinding;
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
    if (symmetric != nullptr) {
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
    if (symmetric != nullptr && !FinishSymmetric(Name, seed, ShownName(files.outputs[0]), *symmetric))
        return MapExitFinding;
    FillConfigurations(r, configs, symmetric.get());
    if (!r.dryRun && !WriteMapOutputs(r, files, configs, symmetric.get())) return MapExitFinding;
    for (int32_t i = 0; i < r.configCount; ++i)
        SayConfigEdits(Name, configs[i].said);
    if (symmetric != nullptr) PrintSymmetricBlock(Name, symmetric->findings, r.quiet);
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

// The usage lines: one for the shapes of the type menu with the options they take, and one for each
// other shape with those it takes beyond them, what it needs first.
void PrintUsageLines(std::FILE* out) {
    PrintUsageItems(out, "usage: kosmiq-map generate TYPE", UsageItems(GenerateCommand, MenuTakes));
    for (const ShapeRow& shape : AllShapes()) {
        if (shape.menuNumber > 0) continue;
        std::vector<std::string> items = UsageItems(GenerateCommand, [&](const OptionRow& row) {
            return BeyondMenuOf(row, shape) && row.usage == Usage::Required;
        });
        for (const std::string& item : UsageItems(GenerateCommand, [&](const OptionRow& row) {
                 return BeyondMenuOf(row, shape) && row.usage != Usage::Required;
             }))
            items.push_back(item);
        for (const std::string& item :
             UsageItems(GenerateCommand, [](const OptionRow& row) { return row.usage == Usage::EveryLine; }))
            items.push_back(item);
        items.push_back("...");
        PrintUsageItems(out, "       kosmiq-map generate " + CommandLineWord(shape), items);
    }
}

// The options a shape takes beyond the editor's shapes, for its section of the help: an option of several
// such shapes with its help for this one.
void PrintShapeOptions(std::FILE* out, bool (*is)(const ShapeRow& shape)) {
    const ShapeRow* shape = nullptr;
    for (const ShapeRow& row : AllShapes())
        if (shape == nullptr && is(row)) shape = &row;
    if (shape == nullptr) return;
    for (const OptionRow& row : Options) {
        if (row.help == nullptr || !BeyondMenuOf(row, *shape)) continue;
        OptionRow own = row;
        for (const ShapeHelp& h : ShapeHelps)
            if (h.shape == is && h.option == row.id) own.help = h.help;
        // Its own row stays in the table, with the rows that share its line.
        Command command = GenerateCommand;
        if (own.help != row.help) command.options = std::span<const OptionRow>(&own, 1);
        PrintOptionList(out, command, [&](const OptionRow& r) { return r.id == row.id; });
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
                 "it (square; not rings). kosmiq-map's own shapes, picture, torus and\n"
                 "symmetric, go by their names alone (below).\n"
                 "\n",
                 static_cast<int>(MenuShapeCount()));
    std::fputs("options:\n", out);
    PrintOptionList(out, GenerateCommand, MenuTakes);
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
    PrintShapeOptions(out, IsPicture);
    std::fputs(PictureRefusals, out);
    std::fputs("\n", out);
    std::fputs(SymmetricAbout, out);
    PrintShapeOptions(out, IsSymmetric);
    std::fputs("\n"
               "generate torus spreads the planets in use evenly over a wrap-around game's\n"
               "rectangle (--wrap, the game's 1000,1000,3000,3000 unless one is given), every\n"
               "two at least --min-distance apart the way round, so that the bands along the\n"
               "seam are as full as the middle; then the unused entries are parked, the sums\n"
               "brought back inside the rectangle and the numbers shuffled. With 500 stars the\n"
               "game's sums need a rectangle round x 1997, y 2005; with fewer, --hide-unused\n"
               "lets the carriers make them (each adds to both sums, so the rectangle's centre\n"
               "stays near the diagonal through 2000,2000).\n",
               out);
    PrintShapeOptions(out, IsTorus);
    std::fputs("\n"
               "exit status: 0 written; 1 no stable map in K tries, a picture refused, no room\n"
               "or no fit in the wrap rectangle, a symmetric map that cannot be made as asked,\n"
               "a configuration line refused, a file that exists, or a file not written (the\n"
               "reason on stderr); 2 usage.\n",
               out);
}

} // namespace

const Command GenerateCommand = {
    Name, "make a map of one shape, as the editor makes it", "TYPE", Options, 21, Run, PrintHelp};
