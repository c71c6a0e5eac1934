// kosmiq-map homeworlds: the players' homeworlds placed as fairly as the map allows, or a host's own
// list or the master program's circle measured; as the master program's block of configuration (put
// into the host's file with --config) with a table of what each player gets, as JSON, and as a picture.
#include "batch/homeworlds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>
#include <strings.h>
#include <vector>

#include "batch/commands.h"
#include "batch/config_file.h"
#include "batch/convert.h"
#include "batch/game_view.h"
#include "batch/homeworlds_report.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "batch/stable_search.h"
#include "batch/try_progress.h"
#include "files/planet_file.h"
#include "planets/map_context.h"
#include "platform/input_file.h"

// The one place that says which records are the planets in use for the homeworlds.
int32_t PlanetsInUse(const Wrap& wrap, Site* sites) {
    MapContext& map = CurrentMap();
    const WrapRectangle rectangle = {wrap.x1, wrap.y1, wrap.x2, wrap.y2};
    int32_t n = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = map.PlanetTable[k];
        if (!IsPlanetInUse(p)) continue;
        // A homeworld must be a planet to every reader, in the game's wrap mode where it has one.
        bool everyReader = true;
        for (int32_t r = 0; r < ReaderCount; ++r)
            everyReader =
                everyReader && ReaderShowsPlanet(static_cast<Reader>(r), p, wrap.on ? &rectangle : nullptr);
        if (everyReader) sites[n++] = {k, p.x, p.y};
    }
    return n;
}

namespace {

const char* const Command = "homeworlds";

constexpr int32_t DefaultPlayers = MaxPlayers;
constexpr int32_t GreatestMinDistance = 6000; // beyond the field's diagonal
constexpr int32_t GreatestCircle = 1000;      // the master program's largest radius
// A configuration file larger than this is no configuration file.
constexpr int64_t GreatestConfiguration = 4 << 20;

struct Options {
    int32_t players = 0;
    int32_t races[MaxPlayers];
    int32_t raceCount = 0;
    bool haveSeed = false;
    uint64_t seed = 0;
    Wrap wrap{};
    int32_t minDistance = 0;
    int32_t assigned[MaxPlayers];
    int32_t assignedCount = 0;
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

// "N1,N2,...": whole numbers low..high, blanks around them allowed, at least least and at most
// MaxPlayers of them, none twice. what names them in the messages ("planet numbers", "race numbers").
bool ParseList(const char* option, const char* what, const char* text, int32_t low, int32_t high,
               int32_t least, int32_t* values, int32_t& count) {
    count = 0;
    const char* s = text;
    for (;;) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(s, &end, 10);
        while (end != s && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == s || errno != 0 || v < low || v > high || (*end != ',' && *end != '\0')) {
            UsageError(Command, "%s takes %s %d..%d separated by commas", option, what, low, high);
            return false;
        }
        if (count == MaxPlayers) {
            UsageError(Command, "%s takes at most %d %s, one for each player", option, MaxPlayers, what);
            return false;
        }
        for (int32_t k = 0; k < count; ++k) {
            if (values[k] == v) {
                UsageError(Command, "%s names %ld twice", option, v);
                return false;
            }
        }
        values[count++] = static_cast<int32_t>(v);
        if (*end == '\0') break;
        s = end + 1;
    }
    if (count < least) {
        UsageError(Command, "%s takes at least %d %s, one for each player", option, least, what);
        return false;
    }
    return true;
}

// What the options ask for together: -1 when it can be done, else the usage error's status.
int CheckCombination(const Options& o) {
    if (o.assignedCount > 0 && o.radius > 0)
        return UsageError(Command, "--assign and --circle each give the placement: one of them");
    if (o.source != Source::Search) {
        const char* given = o.source == Source::Assign ? "assign" : "circle";
        if (o.minDistance > 0)
            return UsageError(
                Command, "--min-distance is for the search; --%s measures the placement as it is", given);
        if (o.effort > 0 || o.jobs > 0)
            return UsageError(Command, "--%s is for the search; --%s measures the placement as it is",
                              o.effort > 0 ? "effort" : "jobs", given);
    }
    if (o.raceCount > 0 && o.players > 0 && o.players != o.raceCount)
        return UsageError(Command, "--races names %d %s for --players %d", o.raceCount,
                          Plural(o.raceCount, "race", "races"), o.players);
    const int32_t players = o.raceCount > 0 ? o.raceCount : o.players;
    if (o.assignedCount > 0 && players > 0 && players != o.assignedCount)
        return UsageError(Command, "--assign names %d %s for %d %s", o.assignedCount,
                          Plural(o.assignedCount, "planet", "planets"), players,
                          o.raceCount > 0 ? "races (--races)" : "players (--players)");
    if (o.dryRun && o.config == nullptr)
        return UsageError(Command, "--dry-run shows what --config would change: give --config FILE");
    if (o.config != nullptr && IsStandardStream(o.config))
        return UsageError(Command, "--config edits a file in place: name the file, not '-'");
    if (o.config != nullptr && o.config[0] == '\0') return UsageError(Command, "--config needs a file name");
    return -1;
}

// The options; -1 to go on, else the exit status.
int ParseHomeworlds(int argc, char** argv, Options& o) {
    enum Code : int {
        OptPlayers = 1200,
        OptRaces,
        OptSeed,
        OptWrap,
        OptMinDistance,
        OptAssign,
        OptCircle,
        OptMaster,
        OptConfig,
        OptDryRun,
        OptEffort,
        OptJobs,
        OptJson,
        OptPng
    };
    static const option Options[] = {
        {"players", required_argument, nullptr, OptPlayers},
        {"races", required_argument, nullptr, OptRaces},
        {"seed", required_argument, nullptr, OptSeed},
        {"wrap", optional_argument, nullptr, OptWrap},
        {"min-distance", required_argument, nullptr, OptMinDistance},
        {"assign", required_argument, nullptr, OptAssign},
        {"circle", required_argument, nullptr, OptCircle},
        {"master", required_argument, nullptr, OptMaster},
        {"config", required_argument, nullptr, OptConfig},
        {"dry-run", no_argument, nullptr, OptDryRun},
        {"effort", required_argument, nullptr, OptEffort},
        {"jobs", required_argument, nullptr, OptJobs},
        {"json", no_argument, nullptr, OptJson},
        {"png", required_argument, nullptr, OptPng},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    ResetOptionParsing();
    for (int c; (c = NextOption(Command, argc, argv, ":fh", Options)) != -1;) {
        switch (c) {
        case OptPlayers:
            if (!ParseNumber(Command, "--players", optarg, MinPlayers, MaxPlayers, o.players))
                return MapExitUsage;
            break;
        case OptRaces:
            if (!ParseList("--races", "race numbers", optarg, 1, Races, MinPlayers, o.races, o.raceCount))
                return MapExitUsage;
            break;
        case OptSeed:
            if (!ParseSeed(Command, "--seed", optarg, o.seed)) return MapExitUsage;
            o.haveSeed = true;
            break;
        case OptWrap: {
            WrapRectangle w = GameWrap;
            if (optarg != nullptr && !ParseWrap(Command, optarg, w)) return MapExitUsage;
            o.wrap = {true, w.x1, w.y1, w.x2, w.y2};
            break;
        }
        case OptMinDistance:
            if (!ParseNumber(Command, "--min-distance", optarg, 1, GreatestMinDistance, o.minDistance))
                return MapExitUsage;
            break;
        case OptAssign:
            if (!ParseList("--assign", "planet numbers", optarg, 1, PlanetCount, MinPlayers, o.assigned,
                           o.assignedCount))
                return MapExitUsage;
            o.source = Source::Assign;
            break;
        case OptCircle:
            if (!ParseNumber(Command, "--circle", optarg, 1, GreatestCircle, o.radius)) return MapExitUsage;
            o.source = Source::Circle;
            break;
        case OptMaster:
            if (std::strcmp(optarg, "pmaster") == 0)
                o.master = Master::PMaster;
            else if (std::strcmp(optarg, "amaster") == 0)
                o.master = Master::AMaster;
            else
                return UsageError(Command, "--master takes pmaster or amaster%s%s",
                                  NearestWords(optarg, {"pmaster", "amaster"}).empty() ? "" : "; ",
                                  DidYouMean(NearestWords(optarg, {"pmaster", "amaster"})).c_str());
            break;
        case OptConfig:
            o.config = optarg;
            break;
        case OptDryRun:
            o.dryRun = true;
            break;
        case OptEffort:
            if (!ParseNumber(Command, "--effort", optarg, 1, MaxEffort, o.effort)) return MapExitUsage;
            break;
        case OptJobs:
            if (!ParseNumber(Command, "--jobs", optarg, 1, MaxJobs, o.jobs)) return MapExitUsage;
            break;
        case OptJson:
            o.json = true;
            break;
        case OptPng:
            o.png = optarg;
            break;
        case 'f':
            o.force = true;
            break;
        case 'h':
            PrintHomeworldsHelp(stdout);
            return MapExitOk;
        default:
            return MapExitUsage;
        }
    }
    return CheckCombination(o);
}

// The configuration file's bytes, "" for one that does not exist yet (exists false). False after the
// message.
bool ReadConfiguration(const CommandFile& file, std::string& bytes) {
    InputFile in = OpenInputFile(file.path);
    if (in.fd < 0) {
        Complain(Command, "%s: %s", file.name, InputErrorText(in.error));
        return false;
    }
    char buffer[65536];
    for (;;) {
        const int64_t n = ReadInput(in, buffer, sizeof buffer);
        if (n < 0) {
            const int error = errno;
            CloseInputFile(in);
            Complain(Command, "%s: %s", file.name, std::strerror(error));
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (static_cast<int64_t>(bytes.size()) > GreatestConfiguration) {
            CloseInputFile(in);
            Complain(Command, "%s: larger than %lld bytes: not a configuration file", file.name,
                     static_cast<long long>(GreatestConfiguration));
            return false;
        }
    }
    CloseInputFile(in);
    return true;
}

// Whether the file is the host's configuration file (its lines before any header are PHOST's), else a
// master program's own file: by its name, pconfig.src in any letter case, or a "% PHOST" header in it.
bool IsHostFile(const CommandFile& file, const std::string& bytes) {
    const char* slash = std::strrchr(file.path, '/');
    return strcasecmp(slash == nullptr ? file.path : slash + 1, "pconfig.src") == 0 ||
           HoldsSection(bytes, "PHOST");
}

// The edit of the configuration file that puts the block into its section.
ConfigEdit EditOf(const MasterBlock& block, bool host) {
    return {block.section, host ? "PHOST" : block.section, block.header, block.equals, block.settings};
}

// A line of the section that the master program refuses, named; false then.
bool Accepted(const CommandFile& file, const ConfigEditResult& r, const MasterBlock& block) {
    if (r.ok) return true;
    Complain(Command,
             "%s: line %d, in its %s section, has no '=': the master program refuses such a line; the "
             "file is left as it was",
             file.name, r.refusedLine, block.header);
    return false;
}

// The block put into the configuration file's bytes: the edited bytes for the output, and a line on
// stderr saying where each key went. False after the message (the file left as it was).
bool EditConfigurationFile(const Findings& f, const CommandFile& file, bool exists, const std::string& bytes,
                           bool dryRun, std::string& edited) {
    const bool host = IsHostFile(file, bytes);
    const MasterBlock block = BlockOf(f);
    const ConfigEdit edit = EditOf(block, host);
    const ConfigEditResult r = EditConfiguration(bytes, edit);
    if (!Accepted(file, r, block)) return false;
    std::string where;
    for (const ConfigChange& c : r.changes)
        where += std::string(where.empty() ? "" : ", ") + edit.settings[static_cast<size_t>(c.setting)].key +
                 (c.added ? " added at line " : " set at line ") + std::to_string(c.line);
    Complain(Command, "%s (%s): %s%s: %s%s", file.name,
             !exists ? "a new file"
             : host  ? "the host's configuration file"
                     : "the master program's own file",
             block.header, r.sectionAdded && exists ? " added at the end" : "", where.c_str(),
             dryRun ? "; nothing written (--dry-run)" : "");
    edited = r.bytes;
    return true;
}

// The search, with its line on a terminal (none in a script). A quit signal stops it (stoppedBy the
// signal), and the program's entry then ends by the signal.
SearchResult RunSearch(SearchRequest request, int& stoppedBy) {
    CountDisplay display;
    StartCountDisplay(display, TryDisplayStyleFor(stderr, false, false), stderr, "kosmiq-map homeworlds",
                      "starts");
    const SearchProgress progress{[](void* context, int32_t done, int32_t of) {
                                      ShowCount(*static_cast<CountDisplay*>(context), done, of);
                                      return HeldQuitSignal() != 0;
                                  },
                                  &display};
    request.progress = &progress;
    struct Holding {
        Holding() { HoldQuitSignals(true); }
        ~Holding() { HoldQuitSignals(false); }
    };
    SearchResult result;
    {
        const Holding holding;
        result = SearchHomeworlds(request);
    }
    EndCountDisplay(display);
    stoppedBy = result.placement.players == 0 ? HeldQuitSignal() : 0;
    return result;
}

// The placement: the search's, the host's own list, or the master program's circle; -1 to go on, else
// the exit status.
int Place(const Options& o, Findings& f) {
    int32_t chosen[MaxPlayers];
    switch (f.source) {
    case Source::Search: {
        f.askedByOption = o.minDistance > 0;
        f.asked = f.askedByOption ? o.minDistance : DefaultMinDistance(f.sites, f.count, f.players);
        f.effort = o.effort > 0 ? o.effort : DefaultEffort;
        SearchRequest request{f.sites, f.count, f.players, SquaredThreshold(f.asked), f.wrap, f.seed};
        request.effort = f.effort;
        request.jobs = o.jobs > 0 ? o.jobs : ProcessorsToRunOn();
        int stoppedBy = 0;
        const SearchResult result = RunSearch(request, stoppedBy);
        if (stoppedBy != 0) {
            Complain(Command, "stopped by SIG%s; nothing written", sigabbrev_np(stoppedBy));
            return MapExitFinding;
        }
        f.kept = result.kept;
        f.greatest2 = result.greatest2;
        f.starts = result.starts;
        f.equallyFair = result.equallyFair;
        if (!f.kept && f.askedByOption) {
            Complain(Command,
                     "%s: %d homeworlds cannot stand every two %d ly apart; the greatest distance found is "
                     "%.1f ly",
                     f.file, f.players, o.minDistance, std::sqrt(static_cast<double>(f.greatest2)));
            return MapExitFinding;
        }
        if (!f.kept)
            Complain(Command,
                     "%s: note: the default distance %.1f ly cannot be kept; the homeworlds stand at least "
                     "%.1f ly apart, the greatest distance found",
                     f.file, f.asked, std::sqrt(static_cast<double>(f.greatest2)));
        f.placement = result.placement;
        break;
    }
    case Source::Assign:
        for (int32_t k = 0; k < f.players; ++k) {
            chosen[k] = -1;
            for (int32_t s = 0; s < f.count; ++s)
                if (f.sites[s].planet == o.assigned[k]) chosen[k] = s;
            if (chosen[k] < 0) {
                Complain(Command, "%s: planet %d is not a planet in use%s", f.file, o.assigned[k],
                         f.wrap.on ? " inside the wrap rectangle" : "");
                return MapExitFinding;
            }
        }
        f.placement = MeasurePlacement(f.sites, f.count, f.wrap, chosen, f.players);
        break;
    case Source::Circle:
        f.startAngle = CircleStartAngle(f.seed);
        PlaceOnCircle(f.sites, f.count, f.players, f.radius, f.startAngle, chosen);
        f.placement = MeasurePlacement(f.sites, f.count, f.wrap, chosen, f.players);
        break;
    }
    if (f.placement.samePosition > 0)
        Complain(Command,
                 "%s: note: %d homeworlds stand on a position another homeworld shares (least distance 0): "
                 "their players start on one spot",
                 f.file, f.placement.samePosition);
    return -1;
}

} // namespace

int RunHomeworlds(int argc, char** argv) {
    Options o;
    const int parsed = ParseHomeworlds(argc, argv, o);
    if (parsed >= 0) return parsed;
    Findings f{};
    f.source = o.source;
    f.wrap = o.wrap;
    f.radius = o.radius;
    f.master = o.master;
    f.players = o.assignedCount > 0 ? o.assignedCount
                : o.raceCount > 0   ? o.raceCount
                : o.players > 0     ? o.players
                                    : DefaultPlayers;
    for (int32_t j = 0; j < f.players; ++j)
        f.races[j] = o.raceCount > 0 ? o.races[j] : j + 1;
    f.file = OneOperand(Command, "planet file", argc, argv);
    if (f.file == nullptr) return MapExitUsage;

    // Every file looked at before the work: the map, the picture, the configuration file in place.
    CommandFiles files{};
    files.force = o.force;
    if (o.json && IsStandardStream(o.png))
        return UsageError(Command, "--json and --png - both write to standard output");
    CommandFile* picture = nullptr;
    CommandFile* config = nullptr;
    bool configExists = false;
    if (AddInput(Command, files, "FILE", f.file) == nullptr) return files.refused;
    if (o.config != nullptr) {
        char path[CommandPathSize];
        if (!ResolveName(Command, o.config, path, sizeof path)) return MapExitFinding;
        configExists = FileExists(path);
        if (configExists && AddInput(Command, files, "--config", o.config) == nullptr) return files.refused;
    }
    if (o.png != nullptr &&
        (picture = AddOutput(Command, files, "--png", o.png, OutputKind::Picture)) == nullptr)
        return files.refused;
    if (o.config != nullptr) {
        // Text, as a text table is: nothing keeps it from a terminal.
        if ((config = AddOutput(Command, files, "--config", o.config, OutputKind::TextTable)) == nullptr)
            return files.refused;
        config->inPlace = configExists;
    }
    const int checked = CheckOutputs(Command, files);
    if (checked >= 0) return checked;
    SendReportsToStandardError(files);

    if (ReadMapInput(Command, files.inputs[0]) < 0) return MapExitFinding;
    f.file = ShownName(files.inputs[0]);
    f.count = PlanetsInUse(f.wrap, f.sites);
    if (f.wrap.on) {
        Site onField[MaxSites];
        f.outsideWrap = PlanetsInUse(Wrap{}, onField) - f.count;
    }
    if (f.count < f.players) {
        Complain(Command, "%s: %d planet%s in use%s, fewer than the %d homeworlds of %d players", f.file,
                 f.count, f.count == 1 ? "" : "s", f.wrap.on ? " inside the wrap rectangle" : "", f.players,
                 f.players);
        return MapExitFinding;
    }
    // The configuration file read, and its section looked at, before the search (the block's values are
    // not known yet; its section and keys are all that a refusal depends on).
    std::string configBytes;
    if (config != nullptr && configExists) {
        if (!ReadConfiguration(*config, configBytes)) return MapExitFinding;
        const MasterBlock block = BlockOf(f);
        if (!Accepted(*config,
                      EditConfiguration(configBytes, EditOf(block, IsHostFile(*config, configBytes))), block))
            return MapExitFinding;
    }
    // The seed the host keeps: drawn at random unless given, and said, so that the run can be repeated.
    f.seed = o.haveSeed ? o.seed : DrawSeed();
    const int placed = Place(o, f);
    if (placed >= 0) return placed;
    if (!o.haveSeed && f.source != Source::Assign)
        std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(f.seed));
    f.fairest = FindFairestCircle(f.sites, f.count, f.players, f.wrap, f.placement.least2);

    std::string edited;
    if (config != nullptr && !EditConfigurationFile(f, *config, configExists, configBytes, o.dryRun, edited))
        return MapExitFinding;
    if (o.json)
        PrintJson(f);
    else
        PrintReport(f);
    std::fflush(stdout);
    if (o.dryRun) return MapExitOk;
    std::vector<uint8_t> png;
    if (picture != nullptr) {
        if (!DrawHomeworldsPicture(png, f.file, f.sites, f.count, f.wrap, f.placement, f.races)) {
            Complain(Command, "%s: cannot write the picture: %s", ShownName(*picture), std::strerror(errno));
            return MapExitFinding;
        }
        picture->data = png.data();
        picture->size = static_cast<int32_t>(png.size());
    }
    if (config != nullptr) {
        config->data = edited.data();
        config->size = static_cast<int32_t>(edited.size());
    }
    return WriteOutputs(Command, files) ? MapExitOk : MapExitFinding;
}

void PrintHomeworldsHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map homeworlds FILE [--players N | --races LIST] [--seed S]\n"
               "           [--wrap[=X1,Y1,X2,Y2]] [--master pmaster|amaster]\n"
               "           [--min-distance D] [--effort E] [--jobs N]\n"
               "           [--assign P1,P2,... | --circle R]\n"
               "           [--config FILE [--dry-run]] [--json] [--png PICTURE [--force]]\n"
               "\n"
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
               "Options:\n"
               "  --players N          the number of homeworlds, 2..11 (default 11): races\n"
               "                       1..N\n"
               "  --races LIST         the races that play, 1..11 (e.g. 1,2,8,9,10,11); the\n"
               "                       players are given to them in this order\n"
               "  --seed S             the seed of the search's pick, and of the circle's\n"
               "                       starting angle (default: drawn at random)\n"
               "  --wrap[=X1,Y1,X2,Y2] a wrap-around game: distances across the edges of the\n"
               "                       rectangle (default 1000,1000,3000,3000; at least a\n"
               "                       ship screen, 330 by 290, as for check); planets\n"
               "                       outside it are not in the game\n"
               "  --master M           the block for pmaster (% PMASTER, default) or amaster\n"
               "                       (%AMASTER)\n"
               "  --min-distance D     every two homeworlds at least D ly apart (1..6000);\n"
               "                       exit status 1, with the greatest distance found, when\n"
               "                       that cannot be kept\n"
               "  --effort E           the search's rounds, 1..100 (default 40: 1200 starts)\n"
               "  --jobs N             the threads of the search, 1..1024 (default one per\n"
               "                       processor it may run on); the answer is the same\n"
               "  --assign P1,P2,...   measure these planets as the homeworlds of the races,\n"
               "                       in their order\n"
               "  --circle R           measure the master program's circle of radius R\n"
               "                       (1..1000), its first point at the angle the seed gives\n"
               "  --config FILE        put the block into FILE, the master program's own\n"
               "                       configuration or the host's (pconfig.src, or a file\n"
               "                       with a % PHOST section: its lines before any header are\n"
               "                       PHOST's); each line of a key in the section takes the\n"
               "                       new value, a missing key is added at the section's end,\n"
               "                       a missing section at the file's end, every other byte\n"
               "                       kept; a file not there yet is made. A line of the\n"
               "                       section without '=' is refused, the file left as it was\n"
               "  --dry-run            with --config: say what would change, write nothing\n"
               "  --json               the same findings as one JSON object on stdout\n"
               "  --png PICTURE        a picture: the regions tinted, the homeworlds with their\n"
               "                       race numbers, circles of 81, 162 and 243 ly around\n"
               "                       them, a legend; '-' is standard output (the report then\n"
               "                       goes to stderr)\n"
               "  -f, --force          replace PICTURE where it exists (--config's FILE is\n"
               "                       edited in place without it)\n"
               "  -h, --help           this help\n"
               "FILE '-' is standard input.\n"
               "\n"
               "Exit status: 0 the report written; 1 fewer planets in use than players, a\n"
               "distance asked for that cannot be kept, a planet of --assign not in use, a\n"
               "line of --config's section that the master refuses, or a file that cannot be\n"
               "read or written; 2 usage.\n",
               out);
}
