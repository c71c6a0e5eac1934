// kosmiq-map homeworlds: the players' homeworlds placed as fairly as the map allows, or a host's own
// list or the master program's circle measured; as the master program's block of configuration (put
// into the host's file with --config) with a table of what each player gets, as JSON, and as a picture.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch/commands.h"
#include "batch/config_files.h"
#include "batch/homeworlds_report.h"
#include "batch/map_input.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "batch/try_progress.h"
#include "files/planet_file.h"
#include "planets/map_context.h"
#include "platform/input_file.h"
#include "rules/homeworlds.h"
#include "rules/readers.h"
#include "rules/stable_search.h"

namespace {

const char* const Name = "homeworlds";

// Used by StartFindings when none of --assign, --races and --players says how many play.
constexpr int32_t DefaultPlayers = MaxPlayers;
constexpr int32_t GreatestMinDistance = 6000; // beyond the field's diagonal
constexpr int32_t GreatestCircle = 1000;      // the master program's largest radius

// RequestOf casts the option's number straight to Master, so changing the order here without
// changing the enum would choose the wrong master program. The null ends the list.
const char* const MasterWords[] = {"pmaster", "amaster", nullptr}; // in the order of Master
const char* const RaceNumbers[] = {"race numbers", nullptr};
const char* const PlanetNumbers[] = {"planet numbers", nullptr};

// The values index OptionValues::of in RequestOf, so their order is tied to the rows of Options
// below.
enum Option : int32_t {
    Players,
    RaceList,
    Seed,
    WrapAround,
    MasterProgram,
    MinDistance,
    Effort,
    Jobs,
    Assign,
    Circle,
    Config,
    DryRun,
    Json,
    Png,
    Force,
    Help
};
constexpr OptionRow Options[] = {
    {Players, "players", 0, ValueKind::Number, MinPlayers, MaxPlayers, "N",
     "the number of homeworlds, {range} (default 11): races 1..N"},
    {RaceList, "races", 0, ValueKind::PlayerList, 1, Races, "LIST",
     "the races that play, {range} (e.g. 1,2,8,9,10,11); the players are given to them in this order",
     Usage::Or, RaceNumbers},
    {Seed, "seed", 0, ValueKind::Seed, 0, 0, "S",
     "the seed of the search's pick, and of the circle's starting angle (default: drawn at random)"},
    {WrapAround, "wrap", 0, ValueKind::Wrap, 0, 0, "X1,Y1,X2,Y2",
     "a wrap-around game: distances across the edges of the rectangle ({wrap}); planets outside it are not "
     "in the game"},
    {MasterProgram, "master", 0, ValueKind::Word, 0, 0, "pmaster|amaster",
     "the block for pmaster (% PMASTER, default) or amaster (%AMASTER)", Usage::Optional, MasterWords},
    {MinDistance, "min-distance", 0, ValueKind::Number, 1, GreatestMinDistance, "D",
     "every two homeworlds at least D ly apart ({range}); exit status 1, with the greatest distance found, "
     "when that cannot be kept"},
    {Effort, "effort", 0, ValueKind::Number, 1, MaxEffort, "E",
     "the search's rounds, {range} (default 40: 1200 starts)"},
    {Jobs, "jobs", 0, ValueKind::Number, 1, MaxJobs, "N",
     "the threads of the search, {range} (default one per processor it may run on); the answer is the same"},
    {Assign, "assign", 0, ValueKind::PlayerList, 1, PlanetCount, "P1,P2,...",
     "measure these planets as the homeworlds of the races, in their order", Usage::Optional, PlanetNumbers},
    {Circle, "circle", 0, ValueKind::Number, 1, GreatestCircle, "R",
     "measure the master program's circle of radius R ({range}), its first point at the angle the seed gives",
     Usage::Or},
    {Config, "config", 0, ValueKind::File, 0, 0, "FILE",
     "put the block into FILE, the master program's own configuration or the host's (pconfig.src, or a file "
     "with a % PHOST section: its lines before any header are PHOST's); each line of a key in the section "
     "takes the new value, a missing key is added at the section's end, a missing section at the file's end, "
     "every other byte kept; a file not there yet is made. A line of the section without '=' is refused, the "
     "file left as it was"},
    {DryRun, "dry-run", 0, ValueKind::None, 0, 0, "", "with --config: say what would change, write nothing",
     Usage::Within},
    {Json, "json", 0, ValueKind::None, 0, 0, "", "the same findings as one JSON object on stdout"},
    {Png, "png", 0, ValueKind::File, 0, 0, "PICTURE",
     "a picture: the regions tinted, the homeworlds with their race numbers, circles of 81, 162 and 243 ly "
     "around them, a legend; '-' is standard output (the report then goes to stderr)"},
    {Force, "force", 'f', ValueKind::None, 0, 0, "",
     "replace PICTURE where it exists (--config's FILE is edited in place without it)", Usage::Within},
    {Help, "help", 'h', ValueKind::Help, 0, 0, "", "this help", Usage::Hidden},
};
// Stops the build when the rows and the enum fall out of step; otherwise RequestOf could read one
// option's value as another's.
static_assert(RowsInOrder(Options));

// What the command line asks for.
struct Request {
    int32_t players = 0; // 0: not given
    // Only the first raceCount entries are ever set; the others are uninitialised and must not be
    // read.
    int32_t races[MaxPlayers];
    int32_t raceCount = 0;
    // A flag of its own marks the seed as given, so no seed value has to be set aside to mean
    // "none".
    bool haveSeed = false;
    uint64_t seed = 0;
    Wrap wrap{};
    int32_t minDistance = 0;
    // As with races, only the first assignedCount entries hold anything.
    int32_t assigned[MaxPlayers];
    int32_t assignedCount = 0;
    // 0 means that --circle was not given, which is unambiguous because the option's range starts
    // at 1.
    int32_t radius = 0;
    Source source = Source::Search;
    bool json = false;
    const char* png = nullptr;
    Master master = Master::PMaster;
    const char* config = nullptr;
    bool dryRun = false;
    int32_t effort = 0; // 0: the default
    int32_t jobs = 0;   // 0: every processor the process may run on
    bool force = false;
};

// Turns the raw option values into a Request, leaving the member defaults in place for whatever
// was not given. The lists are copied, but config and png stay pointers to the option's text.
// Conflicts are not looked at here: CheckCombination does that next.
Request RequestOf(const OptionValues& v) {
    Request o;
    const OptionValue* of = v.of;
    if (of[Players].given) o.players = of[Players].number;
    // The comma joins both assignments under the one if. For a list, number is the count of its
    // entries: --races 1,2,8 gives a raceCount of 3 and copies three numbers.
    if (of[RaceList].given)
        o.raceCount = of[RaceList].number, std::copy_n(of[RaceList].numbers, o.raceCount, o.races);
    if (of[Seed].given) o.haveSeed = true, o.seed = of[Seed].seed;
    if (of[WrapAround].given) o.wrap = of[WrapAround].wrap;
    if (of[MinDistance].given) o.minDistance = of[MinDistance].number;
    if (of[Assign].given) {
        o.assignedCount = of[Assign].number, std::copy_n(of[Assign].numbers, o.assignedCount, o.assigned);
        o.source = Source::Assign;
    }
    // Given together with --assign, this overwrites the source set above. Both assignedCount and
    // radius stay set, though, and CheckCombination refuses the pair by them.
    if (of[Circle].given) o.radius = of[Circle].number, o.source = Source::Circle;
    if (of[MasterProgram].given) o.master = static_cast<Master>(of[MasterProgram].number);
    if (of[Config].given) o.config = of[Config].text;
    o.dryRun = of[DryRun].given;
    if (of[Effort].given) o.effort = of[Effort].number;
    if (of[Jobs].given) o.jobs = of[Jobs].number;
    o.json = of[Json].given;
    if (of[Png].given) o.png = of[Png].text;
    o.force = of[Force].given;
    return o;
}

// What the options ask for together: -1 when it can be done, else the usage error's status.
int CheckCombination(const Request& o) {
    // Tested by the count and the radius and not by source, which can hold only one of the two. It
    // comes first so that the checks below can take source as the one placement asked for.
    if (o.assignedCount > 0 && o.radius > 0)
        return UsageError(Name, "--assign and --circle each give the placement: one of them");
    // A placement that is only measured has no use for the search's settings, so they are refused
    // with a message instead of being silently ignored.
    if (o.source != Source::Search) {
        const char* given = o.source == Source::Assign ? "assign" : "circle";
        if (o.minDistance > 0)
            return UsageError(Name, "--min-distance is for the search; --%s measures the placement as it is",
                              given);
        // One message covers both options; when both are given it names --effort.
        if (o.effort > 0 || o.jobs > 0)
            return UsageError(Name, "--%s is for the search; --%s measures the placement as it is",
                              o.effort > 0 ? "effort" : "jobs", given);
    }
    // Saying the number twice is allowed as long as it agrees: --races 1,2,8 goes with --players 3
    // and is refused with --players 4.
    if (o.raceCount > 0 && o.players > 0 && o.players != o.raceCount)
        return UsageError(Name, "--races names %d %s for --players %d", o.raceCount,
                          Plural(o.raceCount, "race", "races"), o.players);
    // The number of players known apart from --assign, or 0 when neither option gives one; then
    // the length of the --assign list decides alone. StartFindings relies on these checks when it
    // takes the first count it finds.
    const int32_t players = o.raceCount > 0 ? o.raceCount : o.players;
    if (o.assignedCount > 0 && players > 0 && players != o.assignedCount)
        return UsageError(Name, "--assign names %d %s for %d %s", o.assignedCount,
                          Plural(o.assignedCount, "planet", "planets"), players,
                          o.raceCount > 0 ? "races (--races)" : "players (--players)");
    if (o.dryRun && o.config == nullptr)
        return UsageError(Name, "--dry-run shows what --config would change: give --config FILE");
    return o.config != nullptr ? CheckConfigName(Name, o.config) : -1;
}

// The block put into the configuration file's bytes: the edited bytes for the output, and with said the
// lines saying where each key went. False after the message (the file left as it was).
bool EditConfigurationFile(const HomeworldsFindings& f, const CommandFile& file, bool exists,
                           const std::string& bytes, bool dryRun, std::string& edited,
                           std::vector<std::string>* said) {
    // Whether the file counts as a host's is decided from its path and its present bytes, so both
    // have to be those of the file being edited. This function runs twice: once before the search,
    // only to find a refusal, and once in Output with the final values.
    const std::vector<ConfigEdit> edits{EditOf(BlockOf(f), IsHostFile(file.path, bytes))};
    return ApplyConfigEdits(Name, file, exists, bytes, edits, dryRun, edited, said);
}

// The placement, with the search's line on a terminal (none in a script); a quit signal stops the search,
// and the program's entry then ends by the signal.
PlacementOutcome PlaceShowingProgress(const Request& o, HomeworldsFindings& f, int32_t& missing) {
    // The callback below captures nothing and reaches this display through the context pointer, so
    // the display has to outlive the PlaceHomeworlds call.
    CountDisplay display;
    StartCountDisplay(display, TryDisplayStyleFor(stderr, false, false), stderr, "kosmiq-map homeworlds",
                      "starts");
    const SearchProgress progress{[](void* context, int32_t done, int32_t of) {
                                      ShowCount(*static_cast<CountDisplay*>(context), done, of);
                                      // True asks the search to stop. The signal is noticed only
                                      // when the search calls back, which is why it is looked at
                                      // once more after the search.
                                      return QuitStop().asked.load() != 0;
                                  },
                                  &display};
    const bool search = f.source == Source::Search;
    // The stop is open only while a search runs and is closed again straight after it. For
    // --assign and --circle it stays closed throughout.
    QuitStop().open.store(search);
    // The settings are given by position: least distance, effort, jobs, assigned planets,
    // progress. Zeros among the first three mean that the option was not given. missing is filled
    // in for the outcome NotInUse.
    PlacementOutcome outcome =
        PlaceHomeworlds({o.minDistance, o.effort, o.jobs, o.assigned, &progress}, f, missing);
    QuitStop().open.store(false);
    EndCountDisplay(display);
    // A signal held after the search's last look at it stops the run all the same: nothing written.
    return search && HeldQuitSignal() != 0 ? PlacementOutcome::Stopped : outcome;
}

// The placement: the search's, the host's own list, or the master program's circle, with what the host is
// told of it; -1 to go on, else the exit status.
int Place(const Request& o, HomeworldsFindings& f) {
    // Has a meaning only in the NotInUse case, where it is the number of the offending planet.
    int32_t missing = 0;
    switch (PlaceShowingProgress(o, f, missing)) {
    case PlacementOutcome::Stopped:
        // Stopped has two causes, and the held signal tells them apart: without one, the search
        // ended by itself with no placement. sigabbrev_np gives the name without its prefix, such
        // as INT, hence the "SIG" in the message.
        if (HeldQuitSignal() != 0)
            Complain(Name, "stopped by SIG%s; nothing written", sigabbrev_np(HeldQuitSignal()));
        else
            Complain(Name, "%s: the search found no placement; nothing written", f.file);
        return MapExitFinding;
    // Distances are kept squared in the findings, so the root is taken only for printing: a
    // greatest2 of 90000 is shown as 300.0 ly.
    case PlacementOutcome::DistanceNotKept:
        Complain(
            Name,
            "%s: %d homeworlds cannot stand every two %d ly apart; the greatest distance found is %.1f ly",
            f.file, f.players, o.minDistance, std::sqrt(static_cast<double>(f.greatest2)));
        return MapExitFinding;
    case PlacementOutcome::NotInUse:
        Complain(Name, "%s: planet %d is not a planet in use%s", f.file, missing,
                 f.wrap.on ? " inside the wrap rectangle" : "");
        return MapExitFinding;
    case PlacementOutcome::Placed:
        break;
    }
    // Only the default distance can get here unkept, because a failed --min-distance has already
    // returned above as DistanceNotKept. A default that cannot be kept is therefore a note, and
    // the run goes on with the greatest distance found.
    if (f.source == Source::Search && !f.kept)
        Complain(
            Name,
            "%s: note: the default distance %.1f ly cannot be kept; the homeworlds stand at least %.1f ly "
            "apart, the greatest distance found",
            f.file, f.asked, std::sqrt(static_cast<double>(f.greatest2)));
    // Planets may share a position, so a least distance of 0 is possible. The host is told, but
    // the placement stands and the run goes on.
    if (f.placement.samePosition > 0)
        Complain(Name,
                 "%s: note: %d homeworlds stand on a position another homeworld shares (least distance 0): "
                 "their players start on one spot",
                 f.file, f.placement.samePosition);
    return -1;
}

// The files of the run, every one looked at before the work: the map, the picture, the configuration file
// in place.
struct RunFiles {
    CommandFiles files{};
    // Null when no picture is asked for. This pointer and the next come from AddOutput, and
    // WriteOutputs writes what is set through them, so RunFiles is handed on by reference and not
    // copied.
    CommandFile* picture = nullptr;
    CommandFile* config = nullptr;
    // Found out once in TakeFiles and used from then on, so that reading, editing and writing all
    // agree on whether the file is new.
    bool configExists = false;
};

// -1 to go on, else the exit status.
int TakeFiles(const Request& o, const char* file, RunFiles& run) {
    CommandFiles& files = run.files;
    files.force = o.force;
    if (o.json && IsStandardStream(o.png))
        return UsageError(Name, "--json and --png - both write to standard output");
    // The map has to be the first input added, because ReadSites takes it as inputs[0].
    if (AddInput(Name, files, "FILE", file) == nullptr) return files.refused;
    if (o.config != nullptr) {
        // The resolved path serves only to see whether the file is there. AddInput and AddOutput
        // are given the name as the host typed it.
        char path[CommandPathSize];
        if (!ResolveName(Name, o.config, path, sizeof path)) return MapExitFinding;
        run.configExists = FileExists(path);
        // An existing configuration file is both an input and an output of the run. One that does
        // not exist yet is an output only, since there is nothing to read.
        if (run.configExists && AddInput(Name, files, "--config", o.config) == nullptr) return files.refused;
    }
    if (o.png != nullptr &&
        (run.picture = AddOutput(Name, files, "--png", o.png, OutputKind::Picture)) == nullptr)
        return files.refused;
    if (o.config != nullptr) {
        // Text, as a text table is: nothing keeps it from a terminal.
        if ((run.config = AddOutput(Name, files, "--config", o.config, OutputKind::TextTable)) == nullptr)
            return files.refused;
        // Set before CheckOutputs looks at the files: an existing configuration is meant to be
        // edited where it is, so it does not need --force as an existing picture does.
        run.config->inPlace = run.configExists;
    }
    const int checked = CheckOutputs(Name, files);
    if (checked >= 0) return checked;
    // Comes after the checks and before the first report, so that a picture on standard output is
    // not mixed with text.
    SendReportsToStandardError(files);
    return -1;
}

// The findings' players, their races and what the placement is to be, from the request.
void StartFindings(const Request& o, HomeworldsFindings& f) {
    f.source = o.source;
    f.wrap = o.wrap;
    f.radius = o.radius;
    f.master = o.master;
    // The first count given wins, in the order --assign, --races, --players, then the default.
    // CheckCombination has already made sure that those given agree, so the order never hides a
    // conflict.
    f.players = o.assignedCount > 0 ? o.assignedCount
                : o.raceCount > 0   ? o.raceCount
                : o.players > 0     ? o.players
                                    : DefaultPlayers;
    // Without --races the players are races 1 to N: --players 4 gives 1, 2, 3, 4. With --races
    // 1,2,8 the third player is race 8.
    for (int32_t j = 0; j < f.players; ++j)
        f.races[j] = o.raceCount > 0 ? o.races[j] : j + 1;
}

// The map read and its planets in use taken as the sites, enough for the players: -1 to go on, else the
// exit status.
int ReadSites(const RunFiles& run, HomeworldsFindings& f) {
    // Loads the shared map that PlanetsInUse reads afterwards, so it has to come first.
    if (ReadMapInput(Name, run.files.inputs[0]) < 0) return MapExitFinding;
    // Replaces the bare operand, which Run put there, by the name fit for messages.
    f.file = ShownName(run.files.inputs[0]);
    f.count = PlanetsInUse(f.wrap, f.sites);
    // The planets are counted a second time without the rectangle, into an array that is then
    // thrown away, only to tell the host how many fall outside. With 480 in use and 450 of them
    // inside, outsideWrap is 30. In a game without wrap it keeps the 0 it started with.
    if (f.wrap.on) {
        Site onField[MaxSites];
        f.outsideWrap = PlanetsInUse(NoWrap, onField) - f.count;
    }
    // As many planets as players is enough: 11 planets in use serve 11 players, though they leave
    // the search no choice of planets.
    if (f.count >= f.players) return -1;
    Complain(Name, "%s: %d planet%s in use%s, fewer than the %d homeworlds of %d players", f.file, f.count,
             f.count == 1 ? "" : "s", f.wrap.on ? " inside the wrap rectangle" : "", f.players, f.players);
    return MapExitFinding;
}

// The configuration file read, and its section looked at, before the search (the block's values are not
// known yet; its section and keys are all that a refusal depends on). False after the message.
bool ReadConfigurationFirst(const RunFiles& run, const HomeworldsFindings& f, std::string& bytes) {
    // Without --config the bytes stay empty, and Output does not look at them.
    if (run.config == nullptr) return true;
    if (!ReadConfigurationFile(Name, *run.config, run.configExists, bytes)) return false;
    // A trial edit whose result is dropped. The placement in f is still empty here, so only the
    // success or failure counts; the null asks for no lines about the keys. A file that would be
    // refused is thus found before a long search and not after it.
    std::string edited;
    return EditConfigurationFile(f, *run.config, run.configExists, bytes, false, edited, nullptr);
}

// The report or the JSON object, then the picture and the configuration file written as one.
int Output(const Request& o, RunFiles& run, const HomeworldsFindings& f, const std::string& configBytes) {
    // The configuration output will point into this string, so it is declared at the top of the
    // function to live past WriteOutputs.
    std::string edited;
    std::vector<std::string> said; // where each key went, said once the file is written
    // Edited before the report is printed, so that a refusal here does not leave a report on
    // standard output for a run that failed.
    if (run.config != nullptr &&
        !EditConfigurationFile(f, *run.config, run.configExists, configBytes, o.dryRun, edited, &said))
        return MapExitFinding;
    if (o.json)
        PrintHomeworldsJson(f);
    else
        PrintHomeworldsReport(f);
    // Sends the buffered report on its way before the messages and files that follow, so that they
    // do not overtake it.
    std::fflush(stdout);
    // Leaves before the picture is drawn and before WriteOutputs, so a dry run writes no picture
    // either, even with --png. The report has been printed by then.
    if (o.dryRun) {
        SayConfigEdits(Name, said);
        return MapExitOk;
    }
    // Declared outside the if because the picture output keeps a pointer to its bytes until
    // WriteOutputs has run.
    std::vector<uint8_t> png;
    if (run.picture != nullptr) {
        if (!DrawHomeworldsPicture(png, f)) {
            Complain(Name, "%s: cannot write the picture: %s", ShownName(*run.picture), std::strerror(errno));
            return MapExitFinding;
        }
        // Taken only once the drawing is complete, since a vector that still grows may move its
        // bytes and leave the pointer dangling.
        run.picture->data = png.data();
        run.picture->size = static_cast<int32_t>(png.size());
    }
    if (run.config != nullptr) {
        run.config->data = edited.data();
        run.config->size = static_cast<int32_t>(edited.size());
    }
    // Picture and configuration go out in this one call, after both have been made ready, so a
    // picture that cannot be drawn leaves the configuration file untouched. The report is already
    // out when a write fails; the exit status tells the difference.
    if (!WriteOutputs(Name, run.files)) return MapExitFinding;
    // Held back until the files are written, so that it never names changes that did not happen.
    // Without --config the list is empty.
    SayConfigEdits(Name, said);
    return MapExitOk;
}

// Goes from cheap to costly: command line, file names, map, configuration file, and only then the
// search. Each step answers with -1 to go on or with the exit status, so every call is followed by
// the same test, and a new check belongs before Place.
int Run(int argc, char** argv) {
    OptionValues values;
    const int read = ReadOptions(HomeworldsCommand, argc, argv, values);
    if (read >= 0) return read;
    const Request o = RequestOf(values);
    const int combined = CheckCombination(o);
    if (combined >= 0) return combined;
    HomeworldsFindings f{};
    // Sets the players and the wrap rectangle that ReadSites needs to count the planets and to
    // judge whether there are enough.
    StartFindings(o, f);
    f.file = OneOperand(Name, "planet file", argc, argv);
    if (f.file == nullptr) return MapExitUsage;
    RunFiles run;
    const int taken = TakeFiles(o, f.file, run);
    if (taken >= 0) return taken;
    const int sites = ReadSites(run, f);
    if (sites >= 0) return sites;
    std::string configBytes;
    if (!ReadConfigurationFirst(run, f, configBytes)) return MapExitFinding;
    // The seed the host keeps: drawn at random unless given, and said, so that the run can be repeated.
    f.seed = o.haveSeed ? o.seed : DrawSeed();
    const int placed = Place(o, f);
    if (placed >= 0) return placed;
    // A list given with --assign does not depend on the seed, so none is named. It goes to
    // standard error, apart from the report, because whoever has the map and the seed can repeat
    // the search. It is printed only after Place has succeeded.
    if (!o.haveSeed && f.source != Source::Assign)
        std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(f.seed));
    // Has to follow Place, because the circles are held to the least distance of the placement
    // just found. By the rule in the help, homeworlds at least 300 ly apart are compared with
    // circles that keep 270 ly.
    f.fairest = FindFairestCircle(f.sites, f.count, f.players, f.wrap, f.placement.least2);
    return Output(o, run, f, configBytes);
}

void PrintHelp(std::FILE* out) {
    PrintUsage(out, HomeworldsCommand);
    // Printed with fputs, so the percent signs of the section headers can stand as they are; as a
    // format string they would be taken for conversions. The numbers in the text are written out
    // by hand and have to follow the constants they describe. An example of the default distance:
    // a hull of 2000000 square ly and 11 players give 0.6 * 426.4, about 256 ly, while 4000000
    // would give 362 and is held to 300.
    std::fputs("\n"
               "Chooses a homeworld for each of N players (default 11, 2..11) among the planets\n"
               "in use of the planet file FILE (the records off the lines x = 0 and x = 4000\n"
               "that every reader of the game shows as planets; with --wrap, inside the wrap\n"
               "rectangle) and prints the master program's block, ready to paste, with its\n"
               "section header; every list has 11 values, one slot per race (a race that does\n"
               "not play gets a planet in use that is no homeworld):\n"
               "  % PMASTER                  (--master pmaster, the default)\n"
               "  RaceIsPlaying=Yes, No, ... which races play\n"
               "  Homeworlds=p1, p2, ...     the homeworld of race 1, 2, ...\n"
               "  HomeworldsRadius=0         take the list, not the circle\n"
               "  %AMASTER                   (--master amaster)\n"
               "  RaceIsPlaying = ...\n"
               "  CreateMap = No             keep this map\n"
               "  FixMapChecksums = No       keep its sums\n"
               "  ProvideHomeworlds = Yes    take the list\n"
               "  Homeworlds = ...\n"
               "  HomeworldsRadius = D       the least distance between the homeworlds\n"
               "then a table: for each race the planet, its position, the distance to the\n"
               "nearest other homeworld, the other planets within 81, 162 and 243 ly (one, two\n"
               "and three turns at warp 9, the bound included), and its region (the planets\n"
               "nearer to it than to any other homeworld, itself included; planets equally\n"
               "near two are in none); for each measure the least, the greatest and the\n"
               "spread; the least region spread the shared planets allow; how many equally\n"
               "fair placements the search found; and a last line against the fairest circle\n"
               "of the master program.\n"
               "\n"
               "Fair, in this order: every two homeworlds at least D ly apart, a hard bound\n"
               "(default the smaller of 300 and 0.6 * sqrt(A / N), A the area of the convex\n"
               "hull of the planets in use; where that cannot be kept, the greatest distance\n"
               "found, with a note); then the least region spread; then the least spread of\n"
               "the planets within 162 ly. The search: E rounds of 30 starts on every core,\n"
               "each round planned from what the ones before found: random placements that\n"
               "keep D, their regions balanced (simulated annealing over exchanges of one\n"
               "homeworld for another planet); walks from the fairest placements found that\n"
               "balance the 162 ly counts, or move the homeworlds into counts one narrower;\n"
               "random placements within counts one narrower than the best, balanced too;\n"
               "and every exchange of one or two homeworlds around them. Effort E runs the\n"
               "rounds that begin effort E + 1, so more effort is never less fair. Then the\n"
               "equally fair placements one or two exchanges from those found, up to 1000;\n"
               "the seed picks one of them and which race gets which. On a terminal a line\n"
               "shows how far it has come; a quit signal (Ctrl-C) ends it, writing nothing.\n"
               "Without --seed the seed is drawn at random and written to stderr as \"seed\n"
               "S\": the map goes to every player, who can run this search too; the seed and\n"
               "the lists are the host's secret. Where few placements are equally fair, the\n"
               "report says the homeworlds can be guessed from the map. A search, not a\n"
               "proof: the fairest placement may be fairer still.\n"
               "\n"
               "The fairest circle: the master program's placement (N points evenly on a\n"
               "circle around (2000, 2000), each given the nearest free planet) with the least\n"
               "region spread, then 162 ly spread, over the radii 100, 110, ..., 1000 and 64\n"
               "starting angles per N-th of a turn, among the circles that keep every two\n"
               "homeworlds nine tenths as far apart as the placement shown.\n"
               "\n"
               "Options:\n",
               out);
    // The option list comes from the same table that the command line is read with, so only the
    // text around it has to be kept up to date by hand.
    PrintOptionList(out, HomeworldsCommand);
    std::fputs("FILE '-' is standard input.\n"
               "\n"
               "Exit status: 0 the report written; 1 fewer planets in use than players, a\n"
               "distance asked for that cannot be kept, a planet of --assign not in use, a\n"
               "line of --config's section that the master refuses, or a file that cannot be\n"
               "read or written; 2 usage.\n",
               out);
}

} // namespace

// ReadOptions and PrintUsage are handed this object by the functions above it, which works through
// its declaration in a header. The rows in Options and the two functions stay private to this file
// and are reached only through here.
const Command HomeworldsCommand = {
    Name, "the players' homeworlds, placed as fairly as the map allows", "FILE", Options, 23, Run, PrintHelp};
