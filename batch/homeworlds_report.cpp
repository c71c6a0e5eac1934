// kosmiq-map homeworlds' words: the master program's block in race slots, the report of what each
// player gets, and the same findings as JSON.
#include "batch/homeworlds_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "batch/json.h"

namespace {

// Distances stay squared as whole numbers (nearest2, least2, greatest2) and are rooted only here,
// on their way into text: 40000 comes out as 200.0 ly.
double Root(int64_t squared) {
    return std::sqrt(static_cast<double>(squared));
}

// The start angles are held in radians, and the texts and the JSON give degrees: an angle of pi /
// 2 is reported as 90.0.
double Degrees(double radians) {
    return radians * 180 / M_PI;
}

// A homeworld's site is an index into f.sites, not a planet number; the number that users see is
// the planet field of the Site returned. The player counts from 0 here.
const Site& SiteOf(const HomeworldsFindings& f, int32_t player) {
    return f.sites[f.placement.homeworld[player].site];
}

// One measure over the players: the nearest homeworld's distance, the reach of each turn, the region.
constexpr int32_t MeasureCount = 2 + ReachTurns;
// Entry m names the measure that MeasureOf returns for m, so the two must keep one order. The five
// names also tie this list to a ReachTurns of 3: with more turns the last entries would be null
// pointers, with fewer the list would not compile.
const char* const MeasureKeys[MeasureCount] = {"nearest", "within_81", "within_162", "within_243", "region"};

// Numbers the measures so that one loop can run over them all: 0 is the distance to the nearest
// homeworld, 1 to ReachTurns are the planets within that many turns, and the next is the region.
// For m = 2 it returns within[1], the count for 162 ly. The counts become doubles only to share a
// type with the distance.
double MeasureOf(const HomeworldMeasure& h, int32_t m) {
    if (m == 0) return Root(h.nearest2);
    if (m <= ReachTurns) return h.within[m - 1];
    return h.region;
}

// Both ends of one measure; the spread is not stored, the callers take greatest - least.
struct Range {
    double least, greatest;
};

// Starts from player 0, so the placement needs at least one player. Regions of 40, 44 and 37
// planets give least 37 and greatest 44, which the callers turn into a spread of 7.
Range RangeOf(const Placement& p, int32_t m) {
    Range r{MeasureOf(p.homeworld[0], m), MeasureOf(p.homeworld[0], m)};
    for (int32_t j = 1; j < p.players; ++j) {
        r.least = std::min(r.least, MeasureOf(p.homeworld[j], m));
        r.greatest = std::max(r.greatest, MeasureOf(p.homeworld[j], m));
    }
    return r;
}

// What placement the report is about, in one line.
std::string Heading(const HomeworldsFindings& f) {
    char text[512];
    int32_t n = std::snprintf(text, sizeof text, "%s: %d planets in use; ", f.file, f.count);
    const size_t room = sizeof text;
    switch (f.source) {
    case Source::Search:
        // When the distance asked for was kept, it is the one stated; otherwise the line gives the
        // greatest distance found, rooted from its square, and names the asked one as not
        // attainable.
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
    // snprintf returns the length the whole text would have had, so n can pass the end of the
    // buffer when the text is cut. As room is a size_t, room - n would then wrap to a huge number,
    // hence the test before appending.
    if (f.wrap.on && n < static_cast<int32_t>(room))
        n += std::snprintf(text + n, room - n, "; distances across the edges of %d,%d,%d,%d", f.wrap.x1,
                           f.wrap.y1, f.wrap.x2, f.wrap.y2);
    // The words "outside them" point back to the edges named by the clause before, so this one has
    // to follow it. It is the last clause, which is why n is no longer advanced.
    if (f.outsideWrap > 0 && n < static_cast<int32_t>(room))
        std::snprintf(text + n, room - n, ", %d planet%s outside them not in the game", f.outsideWrap,
                      f.outsideWrap == 1 ? "" : "s");
    return text;
}

// The region spread beside the least the shared planets allow it.
std::string RegionBound(const Placement& p) {
    char text[200];
    // Adds up the regions alone, so planets equally near two homeworlds are left out. The sum only
    // explains the bound, which comes ready in leastRegionSpread: 400 planets among 8 players can
    // be 50 each, a spread of 0, while 401 must leave somebody one ahead.
    int32_t inRegions = 0;
    for (int32_t j = 0; j < p.players; ++j)
        inRegions += p.homeworld[j].region;
    std::snprintf(text, sizeof text,
                  "region spread %d; the least it could be is %d (the %d planets in regions %s among %d "
                  "players)",
                  p.regionSpread, p.leastRegionSpread, inRegions,
                  p.leastRegionSpread == 0 ? "divide evenly" : "do not divide evenly", p.players);
    return text;
}

// How many placements the search found as fair, and whether that is few enough to guess.
std::string Choice(const HomeworldsFindings& f) {
    char text[320];
    int32_t n = 0;
    if (f.equallyFair == 1)
        n = std::snprintf(text, sizeof text, "the only placement found this fair");
    else
        n = std::snprintf(text, sizeof text, "one of %d equally fair placements found%s", f.equallyFair,
                          f.equallyFair >= MaxKeptPlacements ? ", the most that are kept" : "");
    n += std::snprintf(text + n, sizeof text - n, " (effort %d: %d starts)", f.effort, f.starts);
    // The same test sets "guessable" in JsonSearch; change both together, or the report and the
    // JSON will disagree.
    if (f.equallyFair < GuessableBelow)
        std::snprintf(text + n, sizeof text - n,
                      "; so few that a player who runs the search on the map can guess the homeworlds");
    return text;
}

// The last line: this placement against the fairest circle.
std::string Comparison(const HomeworldsFindings& f) {
    char text[320];
    const Placement& p = f.placement;
    // Whether a circle was found is decided before this point; the 0.9 here only fills in the
    // message. With a least distance of 200.0 ly it speaks of circles that keep 180.0 ly.
    if (!f.fairest.found) {
        std::snprintf(
            text, sizeof text,
            "compared with the fairest circle: no circle of radius %d..%d keeps every two homeworlds "
            "%.1f ly apart (nine tenths of %.1f)",
            CircleRadiusLeast, CircleRadiusGreatest, 0.9 * Root(p.least2), Root(p.least2));
        return text;
    }
    const Placement& c = f.fairest.placement;
    // Each pair gives this placement first and the circle second.
    std::snprintf(
        text, sizeof text,
        "compared with the fairest circle (radius %d, first point at %.1f degrees): region spread %d "
        "against %d, 162 ly spread %d against %d, least distance %.1f against %.1f ly",
        f.fairest.radius, Degrees(f.fairest.startAngle), p.regionSpread, c.regionSpread, p.reachSpread,
        c.reachSpread, Root(p.least2), Root(c.least2));
    return text;
}

// Indexed by the numeric value of Source, so the words must stand in the order of that enum and a
// new source needs a word here.
const char* const SourceWords[] = {"search", "assign", "circle"};

} // namespace

void PrintHomeworldsReport(const HomeworldsFindings& f) {
    const Placement& p = f.placement;
    // The JSON's "configuration" takes its lines from the same two calls, so both outputs carry
    // the same block.
    for (const std::string& line : BlockLines(BlockOf(f)))
        std::printf("%s\n", line.c_str());
    std::printf("\n%s\n", Heading(f).c_str());
    std::printf("  race  planet      x      y  nearest  81 ly  162 ly  243 ly  region\n");
    for (int32_t j = 0; j < f.players; ++j) {
        const HomeworldMeasure& h = p.homeworld[j];
        const Site& s = SiteOf(f, j);
        // The three turns are written out one by one, so the heading, this row and the summary
        // rows below must change together if ReachTurns does.
        std::printf("%6d  %6d  %5d  %5d  %7.1f  %5d  %6d  %6d  %6d\n", f.races[j], s.planet, s.x, s.y,
                    Root(h.nearest2), h.within[0], h.within[1], h.within[2], h.region);
    }
    // The summary prints one row per kind of value across all measures, so every range is worked
    // out before the first row.
    Range r[MeasureCount];
    for (int32_t m = 0; m < MeasureCount; ++m)
        r[m] = RangeOf(p, m);
    const char* const labels[3] = {"least", "greatest", "spread"};
    for (int32_t row = 0; row < 3; ++row) {
        double v[MeasureCount];
        for (int32_t m = 0; m < MeasureCount; ++m)
            v[m] = row == 0 ? r[m].least : row == 1 ? r[m].greatest : r[m].greatest - r[m].least;
        // The label fills the 28 characters that race, planet, x and y take above (6 + 2 + 6 + 2 +
        // 5 + 2 + 5), which puts each value under its own column.
        std::printf("%-28s  %7.1f  %5.0f  %6.0f  %6.0f  %6.0f\n", labels[row], v[0], v[1], v[2], v[3], v[4]);
    }
    // The suffix carries the ending of both noun and verb: "1 planet stands", "3 planets stand".
    if (p.shared > 0)
        std::printf("%d planet%s equally near two or more homeworlds, in no region\n", p.shared,
                    p.shared == 1 ? " stands" : "s stand");
    std::printf("%s\n", RegionBound(p).c_str());
    if (f.source == Source::Search) std::printf("%s\n", Choice(f).c_str());
    std::printf("%s\n", Comparison(f).c_str());
}

namespace {

// The search's part: the distance asked for and kept, and its work and choice (null for the others).
void JsonSearch(JsonText& j, const HomeworldsFindings& f) {
    // All three keys, min_distance, search and circle, are written whatever the source, with null
    // where a part does not apply, so a reader of the JSON finds the same fields each time.
    JsonKey(j, "min_distance");
    if (f.source == Source::Search) {
        JsonOpenObject(j);
        JsonKey(j, "asked");
        JsonDecimal(j, f.asked, 1);
        JsonKey(j, "from");
        JsonString(j, f.askedByOption ? "option" : "default");
        JsonKey(j, "kept");
        JsonBool(j, f.kept);
        // Null while the asked distance is kept; otherwise the greatest one found, so a greatest2
        // of 78400 is written as 280.0.
        JsonKey(j, "greatest_found");
        if (f.kept)
            JsonNull(j);
        else
            JsonDecimal(j, Root(f.greatest2), 1);
        JsonCloseObject(j);
    } else {
        JsonNull(j);
    }
    JsonKey(j, "search");
    if (f.source == Source::Search) {
        JsonOpenObject(j);
        JsonKey(j, "effort");
        JsonInteger(j, f.effort);
        JsonKey(j, "starts");
        JsonInteger(j, f.starts);
        JsonKey(j, "equally_fair");
        JsonInteger(j, f.equallyFair);
        JsonKey(j, "guessable");
        JsonBool(j, f.equallyFair < GuessableBelow);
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
}

// Each homeworld with its measures, then the least, greatest and spread of each measure.
void JsonHomeworlds(JsonText& j, const HomeworldsFindings& f) {
    const Placement& p = f.placement;
    JsonKey(j, "homeworlds");
    JsonOpenArray(j);
    for (int32_t k = 0; k < f.players; ++k) {
        const HomeworldMeasure& h = p.homeworld[k];
        const Site& s = SiteOf(f, k);
        JsonOpenObject(j);
        JsonKey(j, "player");
        // Players count from 1 in the JSON and from 0 in the arrays.
        JsonInteger(j, k + 1);
        JsonKey(j, "race");
        JsonInteger(j, f.races[k]);
        JsonKey(j, "planet");
        JsonInteger(j, s.planet);
        JsonKey(j, "x");
        JsonInteger(j, s.x);
        JsonKey(j, "y");
        JsonInteger(j, s.y);
        // Walks the numbering of MeasureOf, so the keys here match those under "measures" below.
        // Only measure 0 is a distance with a fraction; the others are counts, and the cast gives
        // the whole number back unchanged.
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
    // Given in the JSON alone; the printed report has no line for it.
    JsonKey(j, "same_position");
    JsonInteger(j, p.samePosition);
    JsonKey(j, "least_region_spread");
    JsonInteger(j, p.leastRegionSpread);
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
}

// Holds what Comparison puts in words, and is null when no circle was found. The circle's site
// indexes refer to the same f.sites as the placement's, and its planets are listed in player
// order.
void JsonFairestCircle(JsonText& j, const HomeworldsFindings& f) {
    JsonKey(j, "fairest_circle");
    if (!f.fairest.found) {
        JsonNull(j);
        return;
    }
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
}

} // namespace

// Builds the whole object in j and prints it once at the end. Each key must be followed by exactly
// one value, and the helpers called on the way write their own keys into the object still open
// here.
void PrintHomeworldsJson(const HomeworldsFindings& f) {
    JsonText j;
    JsonOpenObject(j);
    JsonKey(j, "schema");
    JsonInteger(j, 2);
    JsonKey(j, "file");
    JsonString(j, f.file);
    JsonKey(j, "planets_in_use");
    JsonInteger(j, f.count);
    JsonKey(j, "players");
    JsonInteger(j, f.players);
    JsonKey(j, "races");
    JsonOpenArray(j);
    for (int32_t k = 0; k < f.players; ++k)
        JsonInteger(j, f.races[k]);
    JsonCloseArray(j);
    JsonKey(j, "master");
    JsonString(j, f.master == Master::PMaster ? "pmaster" : "amaster");
    JsonKey(j, "placement");
    JsonString(j, SourceWords[static_cast<int>(f.source)]);
    JsonKey(j, "seed");
    JsonUnsigned(j, f.seed);
    JsonKey(j, "wrap");
    if (f.wrap.on) {
        JsonOpenArray(j);
        // The order x1, y1, x2, y2 is the one the report's heading uses.
        for (int32_t v : {f.wrap.x1, f.wrap.y1, f.wrap.x2, f.wrap.y2})
            JsonInteger(j, v);
        JsonCloseArray(j);
    } else {
        JsonNull(j);
    }
    JsonKey(j, "outside_wrap");
    JsonInteger(j, f.outsideWrap);
    JsonSearch(j, f);
    JsonKey(j, "configuration");
    JsonOpenArray(j);
    for (const std::string& line : BlockLines(BlockOf(f)))
        JsonString(j, line.c_str());
    JsonCloseArray(j);
    JsonHomeworlds(j, f);
    JsonFairestCircle(j, f);
    JsonCloseObject(j);
    std::printf("%s\n", j.text.c_str());
}
