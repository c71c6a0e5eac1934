// kosmiq-map homeworlds: the players' homeworlds placed as fairly as the map allows, or a host's own
// list or the master program's circle measured; as the master program's configuration lines with a
// table of what each player gets, as JSON, and as a picture.
#include "batch/homeworlds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>
#include <vector>

#include "batch/commands.h"
#include "batch/convert.h"
#include "batch/game_view.h"
#include "batch/json.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "files/planet_file.h"
#include "planets/map_context.h"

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
constexpr uint64_t DefaultSeed = 1;
constexpr int32_t GreatestMinDistance = 6000; // beyond the field's diagonal
constexpr int32_t GreatestCircle = 1000;      // the master program's largest radius

enum class Source { Search, Assign, Circle };

// Everything the report says.
struct Findings {
    const char* file;
    int32_t players;
    uint64_t seed;
    Wrap wrap;
    Site sites[MaxSites];
    int32_t count;
    int32_t outsideWrap; // planets on the field that the wrap rectangle leaves out of the game
    Source source;
    // The search: the distance asked for, whether it was kept, else the greatest found.
    double asked;
    bool askedByOption;
    bool kept;
    int64_t greatest2;
    // The circle.
    int32_t radius;
    double startAngle;
    Placement placement;
    FairestCircle fairest;
};

double Root(int64_t squared) {
    return std::sqrt(static_cast<double>(squared));
}

double Degrees(double radians) {
    return radians * 180 / M_PI;
}

const Site& SiteOf(const Findings& f, int32_t player) {
    return f.sites[f.placement.homeworld[player].site];
}

// "Homeworlds=p1, p2, ..." in player order.
std::string HomeworldsLine(const Findings& f) {
    std::string line = "Homeworlds=";
    for (int32_t j = 0; j < f.players; ++j)
        line += (j > 0 ? ", " : "") + std::to_string(SiteOf(f, j).planet);
    return line;
}

// One measure over the players: the nearest homeworld's distance, the reach of each turn, the region.
constexpr int32_t MeasureCount = 2 + ReachTurns;
const char* const MeasureKeys[MeasureCount] = {"nearest", "within_81", "within_162", "within_243", "region"};

double MeasureOf(const HomeworldMeasure& h, int32_t m) {
    if (m == 0) return Root(h.nearest2);
    if (m <= ReachTurns) return h.within[m - 1];
    return h.region;
}

struct Range {
    double least, greatest;
};

Range RangeOf(const Placement& p, int32_t m) {
    Range r{MeasureOf(p.homeworld[0], m), MeasureOf(p.homeworld[0], m)};
    for (int32_t j = 1; j < p.players; ++j) {
        r.least = std::min(r.least, MeasureOf(p.homeworld[j], m));
        r.greatest = std::max(r.greatest, MeasureOf(p.homeworld[j], m));
    }
    return r;
}

// What placement the report is about, in one line.
std::string Heading(const Findings& f) {
    char text[512];
    int32_t n = std::snprintf(text, sizeof text, "%s: %d planets in use; ", f.file, f.count);
    const size_t room = sizeof text;
    switch (f.source) {
    case Source::Search:
        if (f.kept)
            n += std::snprintf(text + n, room - n,
                               "%d homeworlds, every two at least %.1f ly apart (%s); seed %llu", f.players,
                               f.asked, f.askedByOption ? "--min-distance" : "the default",
                               static_cast<unsigned long long>(f.seed));
        else
            n +=
                std::snprintf(text + n, room - n,
                              "%d homeworlds, every two at least %.1f ly apart (the greatest distance found; "
                              "the default %.1f cannot be kept); seed %llu",
                              f.players, Root(f.greatest2), f.asked, static_cast<unsigned long long>(f.seed));
        break;
    case Source::Assign:
        n += std::snprintf(text + n, room - n, "the %d homeworlds given", f.players);
        break;
    case Source::Circle:
        n += std::snprintf(
            text + n, room - n,
            "the master program's circle of radius %d around (%d, %d), the first of %d points at "
            "%.1f degrees (seed %llu)",
            f.radius, CircleCentre, CircleCentre, f.players, Degrees(f.startAngle),
            static_cast<unsigned long long>(f.seed));
        break;
    }
    if (f.wrap.on && n < static_cast<int32_t>(room))
        n += std::snprintf(text + n, room - n, "; distances across the edges of %d,%d,%d,%d", f.wrap.x1,
                           f.wrap.y1, f.wrap.x2, f.wrap.y2);
    if (f.outsideWrap > 0 && n < static_cast<int32_t>(room))
        std::snprintf(text + n, room - n, ", %d planet%s outside them not in the game", f.outsideWrap,
                      f.outsideWrap == 1 ? "" : "s");
    return text;
}

// The last line: this placement against the fairest circle.
std::string Comparison(const Findings& f) {
    char text[320];
    const Placement& p = f.placement;
    if (!f.fairest.found) {
        std::snprintf(
            text, sizeof text,
            "compared with the fairest circle: no circle of radius %d..%d keeps every two homeworlds "
            "%.1f ly apart (nine tenths of %.1f)",
            CircleRadiusLeast, CircleRadiusGreatest, 0.9 * Root(p.least2), Root(p.least2));
        return text;
    }
    const Placement& c = f.fairest.placement;
    std::snprintf(
        text, sizeof text,
        "compared with the fairest circle (radius %d, first point at %.1f degrees): region spread %d "
        "against %d, 162 ly spread %d against %d, least distance %.1f against %.1f ly",
        f.fairest.radius, Degrees(f.fairest.startAngle), p.regionSpread, c.regionSpread, p.reachSpread,
        c.reachSpread, Root(p.least2), Root(c.least2));
    return text;
}

void PrintReport(const Findings& f) {
    const Placement& p = f.placement;
    std::printf("%s\nHomeworldsRadius=0\n\n%s\n", HomeworldsLine(f).c_str(), Heading(f).c_str());
    std::printf("player  planet      x      y  nearest  81 ly  162 ly  243 ly  region\n");
    for (int32_t j = 0; j < f.players; ++j) {
        const HomeworldMeasure& h = p.homeworld[j];
        const Site& s = SiteOf(f, j);
        std::printf("%6d  %6d  %5d  %5d  %7.1f  %5d  %6d  %6d  %6d\n", j + 1, s.planet, s.x, s.y,
                    Root(h.nearest2), h.within[0], h.within[1], h.within[2], h.region);
    }
    Range r[MeasureCount];
    for (int32_t m = 0; m < MeasureCount; ++m)
        r[m] = RangeOf(p, m);
    const char* const labels[3] = {"least", "greatest", "spread"};
    for (int32_t row = 0; row < 3; ++row) {
        double v[MeasureCount];
        for (int32_t m = 0; m < MeasureCount; ++m)
            v[m] = row == 0 ? r[m].least : row == 1 ? r[m].greatest : r[m].greatest - r[m].least;
        std::printf("%-28s  %7.1f  %5.0f  %6.0f  %6.0f  %6.0f\n", labels[row], v[0], v[1], v[2], v[3], v[4]);
    }
    if (p.shared > 0)
        std::printf("%d planet%s equally near two or more homeworlds, in no region\n", p.shared,
                    p.shared == 1 ? " stands" : "s stand");
    std::printf("%s\n", Comparison(f).c_str());
}

void PrintJson(const Findings& f) {
    const Placement& p = f.placement;
    JsonText j;
    JsonOpenObject(j);
    JsonKey(j, "schema");
    JsonInteger(j, 1);
    JsonKey(j, "file");
    JsonString(j, f.file);
    JsonKey(j, "planets_in_use");
    JsonInteger(j, f.count);
    JsonKey(j, "players");
    JsonInteger(j, f.players);
    JsonKey(j, "placement");
    JsonString(j, f.source == Source::Search ? "search" : f.source == Source::Assign ? "assign" : "circle");
    JsonKey(j, "seed");
    JsonUnsigned(j, f.seed);
    JsonKey(j, "wrap");
    if (f.wrap.on) {
        JsonOpenArray(j);
        for (int32_t v : {f.wrap.x1, f.wrap.y1, f.wrap.x2, f.wrap.y2})
            JsonInteger(j, v);
        JsonCloseArray(j);
    } else {
        JsonNull(j);
    }
    JsonKey(j, "outside_wrap");
    JsonInteger(j, f.outsideWrap);
    JsonKey(j, "min_distance");
    if (f.source == Source::Search) {
        JsonOpenObject(j);
        JsonKey(j, "asked");
        JsonDecimal(j, f.asked, 1);
        JsonKey(j, "from");
        JsonString(j, f.askedByOption ? "option" : "default");
        JsonKey(j, "kept");
        JsonBool(j, f.kept);
        JsonKey(j, "greatest_found");
        if (f.kept)
            JsonNull(j);
        else
            JsonDecimal(j, Root(f.greatest2), 1);
        JsonCloseObject(j);
    } else {
        JsonNull(j);
    }
    JsonKey(j, "circle");
    if (f.source == Source::Circle) {
        JsonOpenObject(j);
        JsonKey(j, "radius");
        JsonInteger(j, f.radius);
        JsonKey(j, "start_degrees");
        JsonDecimal(j, Degrees(f.startAngle), 1);
        JsonCloseObject(j);
    } else {
        JsonNull(j);
    }
    JsonKey(j, "configuration");
    JsonOpenArray(j);
    JsonString(j, HomeworldsLine(f).c_str());
    JsonString(j, "HomeworldsRadius=0");
    JsonCloseArray(j);
    JsonKey(j, "homeworlds");
    JsonOpenArray(j);
    for (int32_t k = 0; k < f.players; ++k) {
        const HomeworldMeasure& h = p.homeworld[k];
        const Site& s = SiteOf(f, k);
        JsonOpenObject(j);
        JsonKey(j, "player");
        JsonInteger(j, k + 1);
        JsonKey(j, "planet");
        JsonInteger(j, s.planet);
        JsonKey(j, "x");
        JsonInteger(j, s.x);
        JsonKey(j, "y");
        JsonInteger(j, s.y);
        for (int32_t m = 0; m < MeasureCount; ++m) {
            JsonKey(j, MeasureKeys[m]);
            if (m == 0)
                JsonDecimal(j, MeasureOf(h, m), 1);
            else
                JsonInteger(j, static_cast<int64_t>(MeasureOf(h, m)));
        }
        JsonCloseObject(j);
    }
    JsonCloseArray(j);
    JsonKey(j, "shared");
    JsonInteger(j, p.shared);
    JsonKey(j, "measures");
    JsonOpenObject(j);
    for (int32_t m = 0; m < MeasureCount; ++m) {
        const Range r = RangeOf(p, m);
        JsonKey(j, MeasureKeys[m]);
        JsonOpenObject(j);
        const double values[3] = {r.least, r.greatest, r.greatest - r.least};
        const char* const keys[3] = {"least", "greatest", "spread"};
        for (int32_t v = 0; v < 3; ++v) {
            JsonKey(j, keys[v]);
            JsonDecimal(j, values[v], m == 0 ? 1 : 0);
        }
        JsonCloseObject(j);
    }
    JsonCloseObject(j);
    JsonKey(j, "fairest_circle");
    if (f.fairest.found) {
        const Placement& c = f.fairest.placement;
        JsonOpenObject(j);
        JsonKey(j, "radius");
        JsonInteger(j, f.fairest.radius);
        JsonKey(j, "start_degrees");
        JsonDecimal(j, Degrees(f.fairest.startAngle), 1);
        JsonKey(j, "least_distance");
        JsonDecimal(j, Root(c.least2), 1);
        JsonKey(j, "region_spread");
        JsonInteger(j, c.regionSpread);
        JsonKey(j, "within_162_spread");
        JsonInteger(j, c.reachSpread);
        JsonKey(j, "planets");
        JsonOpenArray(j);
        for (int32_t k = 0; k < c.players; ++k)
            JsonInteger(j, f.sites[c.homeworld[k].site].planet);
        JsonCloseArray(j);
        JsonCloseObject(j);
    } else {
        JsonNull(j);
    }
    JsonCloseObject(j);
    std::printf("%s\n", j.text.c_str());
}

// "P1,P2,...": planet numbers 1..500, blanks around them allowed, two to eleven of them, none twice.
bool ParseAssignment(const char* text, int32_t* planets, int32_t& count) {
    count = 0;
    const char* s = text;
    for (;;) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(s, &end, 10);
        while (end != s && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == s || errno != 0 || v < 1 || v > PlanetCount || (*end != ',' && *end != '\0')) {
            UsageError(Command, "--assign takes planet numbers 1..500 separated by commas");
            return false;
        }
        if (count == MaxPlayers) {
            UsageError(Command, "--assign takes at most %d planet numbers, one for each player", MaxPlayers);
            return false;
        }
        for (int32_t k = 0; k < count; ++k) {
            if (planets[k] == v) {
                UsageError(Command, "--assign names planet %ld twice", v);
                return false;
            }
        }
        planets[count++] = static_cast<int32_t>(v);
        if (*end == '\0') break;
        s = end + 1;
    }
    if (count < MinPlayers) {
        UsageError(Command, "--assign takes at least %d planet numbers, one for each player", MinPlayers);
        return false;
    }
    return true;
}

} // namespace

int RunHomeworlds(int argc, char** argv) {
    enum Code : int {
        OptPlayers = 1200,
        OptSeed,
        OptWrap,
        OptMinDistance,
        OptAssign,
        OptCircle,
        OptJson,
        OptPng
    };
    static const option Options[] = {
        {"players", required_argument, nullptr, OptPlayers},
        {"seed", required_argument, nullptr, OptSeed},
        {"wrap", optional_argument, nullptr, OptWrap},
        {"min-distance", required_argument, nullptr, OptMinDistance},
        {"assign", required_argument, nullptr, OptAssign},
        {"circle", required_argument, nullptr, OptCircle},
        {"json", no_argument, nullptr, OptJson},
        {"png", required_argument, nullptr, OptPng},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    CommandFiles files{};
    Findings f{};
    f.seed = DefaultSeed;
    f.source = Source::Search;
    int32_t players = 0, minDistance = 0, assigned[MaxPlayers], assignedCount = 0;
    bool json = false;
    const char* png = nullptr;
    ResetOptionParsing();
    for (int c; (c = NextOption(Command, argc, argv, ":fh", Options)) != -1;) {
        switch (c) {
        case OptPlayers:
            if (!ParseNumber(Command, "--players", optarg, MinPlayers, MaxPlayers, players))
                return MapExitUsage;
            break;
        case OptSeed:
            if (!ParseSeed(Command, "--seed", optarg, f.seed)) return MapExitUsage;
            break;
        case OptWrap: {
            WrapRectangle w = GameWrap;
            if (optarg != nullptr && !ParseWrap(Command, optarg, w)) return MapExitUsage;
            f.wrap = {true, w.x1, w.y1, w.x2, w.y2};
            break;
        }
        case OptMinDistance:
            if (!ParseNumber(Command, "--min-distance", optarg, 1, GreatestMinDistance, minDistance))
                return MapExitUsage;
            break;
        case OptAssign:
            if (!ParseAssignment(optarg, assigned, assignedCount)) return MapExitUsage;
            f.source = Source::Assign;
            break;
        case OptCircle:
            if (!ParseNumber(Command, "--circle", optarg, 1, GreatestCircle, f.radius)) return MapExitUsage;
            f.source = Source::Circle;
            break;
        case OptJson:
            json = true;
            break;
        case OptPng:
            png = optarg;
            break;
        case 'f':
            files.force = true;
            break;
        case 'h':
            PrintHomeworldsHelp(stdout);
            return MapExitOk;
        default:
            return MapExitUsage;
        }
    }
    if (assignedCount > 0 && f.radius > 0)
        return UsageError(Command, "--assign and --circle each give the placement: one of them");
    if (minDistance > 0 && f.source != Source::Search)
        return UsageError(Command, "--min-distance is for the search; --%s measures the placement as it is",
                          f.source == Source::Assign ? "assign" : "circle");
    if (assignedCount > 0 && players > 0 && players != assignedCount)
        return UsageError(Command, "--assign names %d %s for --players %d", assignedCount,
                          Plural(assignedCount, "planet", "planets"), players);
    f.players = assignedCount > 0 ? assignedCount : players > 0 ? players : DefaultPlayers;
    f.file = OneOperand(Command, "planet file", argc, argv);
    if (f.file == nullptr) return MapExitUsage;

    // Names as the editor takes them ('\\' a separator, letter case matched where no exact name is).
    const int taken = TakeReportFiles(Command, files, f.file, png, json);
    if (taken >= 0) return taken;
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

    int32_t chosen[MaxPlayers];
    switch (f.source) {
    case Source::Search: {
        f.askedByOption = minDistance > 0;
        f.asked = f.askedByOption ? minDistance : DefaultMinDistance(f.sites, f.count, f.players);
        const SearchResult result =
            SearchHomeworlds({f.sites, f.count, f.players, SquaredThreshold(f.asked), f.wrap, f.seed});
        f.kept = result.kept;
        f.greatest2 = result.greatest2;
        if (!f.kept && f.askedByOption) {
            Complain(Command,
                     "%s: %d homeworlds cannot stand every two %d ly apart; the greatest distance found is "
                     "%.1f ly",
                     f.file, f.players, minDistance, Root(f.greatest2));
            return MapExitFinding;
        }
        if (!f.kept)
            Complain(Command,
                     "%s: note: the default distance %.1f ly cannot be kept; the homeworlds stand at least "
                     "%.1f ly apart, the greatest distance found",
                     f.file, f.asked, Root(f.greatest2));
        f.placement = result.placement;
        break;
    }
    case Source::Assign:
        for (int32_t k = 0; k < f.players; ++k) {
            chosen[k] = -1;
            for (int32_t s = 0; s < f.count; ++s)
                if (f.sites[s].planet == assigned[k]) chosen[k] = s;
            if (chosen[k] < 0) {
                Complain(Command, "%s: planet %d is not a planet in use%s", f.file, assigned[k],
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
    f.fairest = FindFairestCircle(f.sites, f.count, f.players, f.wrap, f.placement.least2);

    if (json)
        PrintJson(f);
    else
        PrintReport(f);
    std::fflush(stdout);
    if (png == nullptr) return MapExitOk;
    std::vector<uint8_t> picture;
    if (!DrawHomeworldsPicture(picture, f.file, f.sites, f.count, f.wrap, f.placement)) {
        Complain(Command, "%s: cannot write the picture: %s", ShownName(files.outputs[0]),
                 std::strerror(errno));
        return MapExitFinding;
    }
    files.outputs[0].data = picture.data();
    files.outputs[0].size = static_cast<int32_t>(picture.size());
    return WriteOutputs(Command, files) ? MapExitOk : MapExitFinding;
}

void PrintHomeworldsHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map homeworlds FILE [--players N] [--seed S]\n"
               "           [--wrap[=X1,Y1,X2,Y2]]\n"
               "           [--min-distance D | --assign P1,P2,... | --circle R]\n"
               "           [--json] [--png PICTURE [--force]]\n"
               "\n"
               "Chooses a homeworld for each of N players (default 11, 2..11) among the planets\n"
               "in use of the planet file FILE (the records off the lines x = 0 and x = 4000\n"
               "that every reader of the game shows as planets; with --wrap, inside the wrap\n"
               "rectangle) and prints the master program's configuration lines, ready to\n"
               "paste:\n"
               "  Homeworlds=p1, p2, ...     the planet numbers, in race order\n"
               "  HomeworldsRadius=0         take the list, not the circle\n"
               "then a table: for each player the planet, its position, the distance to the\n"
               "nearest other homeworld, the other planets within 81, 162 and 243 ly (one, two\n"
               "and three turns at warp 9), and its region (the planets nearer to it than to\n"
               "any other homeworld, itself included; planets equally near two are in none);\n"
               "for each measure the least, the greatest and the spread; and a last line\n"
               "against the fairest circle of the master program.\n"
               "\n"
               "Fair: every two homeworlds at least D ly apart (default the smaller of 300 and\n"
               "0.6 * sqrt(A / N), A the area of the convex hull of the planets in use; where\n"
               "that cannot be kept, the greatest distance found, with a note), and within\n"
               "that the least spread of the regions, then of the planets within 162 ly; ties\n"
               "by the seed. The search: random starts that keep D, then simulated annealing\n"
               "over exchanges of one homeworld for another planet, first for the regions,\n"
               "then for the 162 ly counts without widening the region spread; a fixed amount\n"
               "of work, so the same map and seed give the same answer.\n"
               "\n"
               "The fairest circle: the master program's placement (N points evenly on a\n"
               "circle around (2000, 2000), each given the nearest free planet) with the least\n"
               "region spread, then 162 ly spread, over the radii 100, 110, ..., 1000 and 64\n"
               "starting angles per N-th of a turn, among the circles that keep every two\n"
               "homeworlds nine tenths as far apart as the placement shown.\n"
               "\n"
               "Options:\n"
               "  --players N          the number of homeworlds, 2..11 (default 11)\n"
               "  --seed S             the search's seed, and the circle's starting angle\n"
               "                       (default 1)\n"
               "  --wrap[=X1,Y1,X2,Y2] a wrap-around game: distances across the edges of the\n"
               "                       rectangle (default 1000,1000,3000,3000; at least a\n"
               "                       ship screen, 330 by 290, as for check); planets\n"
               "                       outside it are not in the game\n"
               "  --min-distance D     every two homeworlds at least D ly apart (1..6000);\n"
               "                       exit status 1, with the greatest distance found, when\n"
               "                       that cannot be kept\n"
               "  --assign P1,P2,...   measure these planets as the homeworlds of players 1,\n"
               "                       2, ...\n"
               "  --circle R           measure the master program's circle of radius R\n"
               "                       (1..1000), its first point at the angle the seed gives\n"
               "  --json               the same findings as one JSON object on stdout\n"
               "  --png PICTURE        a picture: the regions tinted, the homeworlds with their\n"
               "                       player numbers, circles of 81, 162 and 243 ly around\n"
               "                       them, a legend; '-' is standard output (the report then\n"
               "                       goes to stderr)\n"
               "  -f, --force          replace PICTURE where it exists\n"
               "  -h, --help           this help\n"
               "FILE '-' is standard input.\n"
               "\n"
               "Exit status: 0 the report written; 1 fewer planets in use than players, a\n"
               "distance asked for that cannot be kept, a planet of --assign not in use, or a\n"
               "file that cannot be read or written; 2 usage.\n",
               out);
}
