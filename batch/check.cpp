// kosmiq-map check: what the game's readers will make of a planet file, as a short report, as one
// JSON object, or as a picture of the ship-screen counts over the map.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <string>
#include <vector>

#include "batch/commands.h"
#include "batch/convert.h"
#include "batch/game_view.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "files/planet_file.h"
#include "mapcheck/sweep.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input_file.h"
#include "platform/png.h"

namespace {

const char* const Command = "check";

// The wrap-around rectangle of the game unless the host configures another.
constexpr WrapRectangle DefaultWrap = {1000, 1000, 3000, 3000};

// A game of 11 players needs a homeworld for each.
constexpr int32_t DefaultPlayers = 11;
constexpr int32_t MostPlayers = 11;

// The version of the JSON object's fields, raised when a field changes its meaning or goes.
constexpr int32_t JsonSchema = 1;

struct Dropped {
    int32_t planet;
    bool shown[ReaderCount];
};

struct Duplicate {
    int32_t x, y;
    std::vector<int32_t> planets;
};

// What one reader makes of the file.
struct ReaderFindings {
    int32_t shown;    // the records it shows
    int32_t inUse;    // the planets in use among them
    int32_t notInUse; // the others: parked entries, carriers
    ScreenVerdict screens;
};

// Everything the report says, gathered from the current map's table as read from the file.
struct Findings {
    int64_t size;
    int32_t players;
    bool wrapOn;
    WrapRectangle wrap;
    int32_t inUse;  // planets in use (IsPlanetInUse)
    int32_t shown;  // records some reader shows
    int32_t fewest; // the fewest planets in use a reader shows
    ReaderFindings readers[ReaderCount];
    std::vector<int32_t> parked[2]; // x = 0, x = 4000
    int32_t parkedSeen[2][ReaderCount];
    std::vector<int32_t> hidden; // off the map for every reader but the host kit: the carriers
    std::vector<int32_t> empty;  // at (0, 0), which no reader counts
    int32_t carriersNeeded;      // what 'hide' leaves for the sums; -1 when it cannot hide the map
    std::vector<Dropped> dropped;
    std::vector<Duplicate> duplicates;
    std::vector<int32_t> reloadUnused; // planets a reload would take for unused
    std::vector<int32_t> reloadInUse;  // parked entries the reload's shift moves off their line
    std::vector<int32_t> outsideWrap;
    int32_t sumX, sumY, unsignedSumX, unsignedSumY;
    std::vector<int32_t> owners; // planets with a non-zero third word
    std::vector<std::string> problems, warnings;
};

const WrapRectangle* WrapOf(const Findings& f) {
    return f.wrapOn ? &f.wrap : nullptr;
}

void Gather(Findings& f) {
    MapContext& map = CurrentMap();
    const WrapRectangle* wrap = WrapOf(f);
    for (int32_t r = 0; r < ReaderCount; ++r) {
        f.readers[r] = ReaderFindings{};
        f.parkedSeen[0][r] = f.parkedSeen[1][r] = 0;
    }
    f.inUse = f.shown = 0;
    f.sumX = f.sumY = f.unsignedSumX = f.unsignedSumY = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = map.PlanetTable[k];
        f.sumX += p.x;
        f.sumY += p.y;
        f.unsignedSumX += static_cast<uint16_t>(p.x);
        f.unsignedSumY += static_cast<uint16_t>(p.y);
        if (p.fixed != 0) f.owners.push_back(k);
        const bool inUse = IsPlanetInUse(p);
        if (inUse) ++f.inUse;
        Dropped d{k, {}};
        bool any = false, all = true;
        for (int32_t r = 0; r < ReaderCount; ++r) {
            const Reader reader = static_cast<Reader>(r);
            d.shown[r] = ReaderShowsPlanet(reader, p, wrap);
            any = any || d.shown[r];
            all = all && d.shown[r];
            if (!d.shown[r]) continue;
            ++f.readers[r].shown;
            ++(inUse ? f.readers[r].inUse : f.readers[r].notInUse);
        }
        if (any) ++f.shown;
        if (inUse) {
            if (!all) f.dropped.push_back(d);
            if (wrap != nullptr) {
                // Kept by a reader that wraps without the rectangle, dropped with it: outside.
                bool outside = false;
                for (int32_t r = 0; r < ReaderCount; ++r)
                    outside = outside || (ReaderRules[r].wraps && !d.shown[r] &&
                                          ReaderShowsPlanet(static_cast<Reader>(r), p, nullptr));
                if (outside) f.outsideWrap.push_back(k);
            }
        } else if (p.x == 0 && p.y == 0) {
            f.empty.push_back(k);
        } else if (IsHiddenRecord(p.x, p.y)) {
            // An entry on x = 0 far off the map in y is hidden like any other: what the game makes of
            // it counts, not where the editor parks.
            f.hidden.push_back(k);
        } else {
            const int32_t line = p.x == 0 ? 0 : 1;
            f.parked[line].push_back(k);
            for (int32_t r = 0; r < ReaderCount; ++r)
                if (d.shown[r]) ++f.parkedSeen[line][r];
        }
    }
    ScreenVerdict screens[ReaderCount];
    CheckEveryReader(wrap, screens);
    f.fewest = PlanetCount;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        f.readers[r].screens = screens[r];
        f.fewest = std::min(f.fewest, f.readers[r].inUse);
    }

    // Two records on one position that a reader shows: a reader that picks planets by position finds
    // only one of them. The records no reader shows, (0, 0) among them, are none.
    std::vector<int32_t> order;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        bool shown = false;
        for (int32_t r = 0; r < ReaderCount; ++r)
            shown = shown || ReaderShowsPlanet(static_cast<Reader>(r), map.PlanetTable[k], wrap);
        if (shown) order.push_back(k);
    }
    std::stable_sort(order.begin(), order.end(), [&map](int32_t a, int32_t b) {
        const Planet &p = map.PlanetTable[a], &q = map.PlanetTable[b];
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        const Planet& p = map.PlanetTable[order[i]];
        while (j < order.size() && map.PlanetTable[order[j]].x == p.x && map.PlanetTable[order[j]].y == p.y)
            ++j;
        if (j - i > 1)
            f.duplicates.push_back({p.x, p.y, std::vector<int32_t>(order.begin() + i, order.begin() + j)});
        i = j;
    }
    std::sort(f.duplicates.begin(), f.duplicates.end(),
              [](const Duplicate& a, const Duplicate& b) { return a.planets[0] < b.planets[0]; });

    const HidePlan plan = PlanHiding();
    f.carriersNeeded = plan.ok ? plan.carriers : -1;

    // A reload into the editor: it counts the entries off the lines x = 0 and 4000 as in use, and its
    // start-up normalisation shifts the entries 1..that count; what ends on a line is taken for unused.
    Planet saved[PlanetCount + 1];
    std::copy(map.PlanetTable, map.PlanetTable + PlanetCount + 1, saved);
    const int16_t savedCount = map.StarCount;
    int16_t inUse = 500;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(map.PlanetTable[k])) --inUse;
    map.StarCount = inUse;
    NormaliseChecksum();
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const bool before = IsAbsent(saved[k]), after = IsAbsent(map.PlanetTable[k]);
        if (!before && after) f.reloadUnused.push_back(k);
        if (before && !after) f.reloadInUse.push_back(k);
    }
    std::copy(saved, saved + PlanetCount + 1, map.PlanetTable);
    map.StarCount = savedCount;

    // What makes a map unfit for the game, and what is only worth knowing.
    bool crowded = false;
    for (const ReaderFindings& r : f.readers)
        crowded = crowded || r.screens.crowded;
    const bool parkedShown = !f.parked[0].empty() || !f.parked[1].empty();
    if (crowded) f.problems.push_back("crowded ship screen");
    if (f.fewest < f.players) f.problems.push_back("fewer planets than players");
    // Which way the DOS client reads the words is not known: the sum must hold either way.
    if (f.sumX != TargetSumX) f.problems.push_back("x sum");
    if (f.sumX == TargetSumX && f.unsignedSumX != TargetSumX) f.problems.push_back("x sum read unsigned");
    if (parkedShown) f.problems.push_back("parked entries shown as planets");
    if (!f.dropped.empty()) f.problems.push_back("planets a reader drops");
    if (!f.duplicates.empty()) f.problems.push_back("duplicate positions");
    if (!f.owners.empty()) f.problems.push_back("owner words");
    if (!f.outsideWrap.empty()) f.problems.push_back("planets outside the wrap rectangle");
    if (f.sumY != TargetSumY) f.warnings.push_back("y sum");
    if (f.sumY == TargetSumY && f.unsignedSumY != TargetSumY) f.warnings.push_back("y sum read unsigned");
    if (f.size != 3000) f.warnings.push_back("file longer than 3000 bytes");
    if (!f.reloadUnused.empty() || !f.reloadInUse.empty()) f.warnings.push_back("editor reload");
    if (f.carriersNeeded >= 0 && static_cast<int32_t>(f.hidden.size()) > f.carriersNeeded)
        f.warnings.push_back("more hidden entries than the sums need");
}

// Up to ten planet numbers, then how many there are in all.
std::string NumberList(const std::vector<int32_t>& planets) {
    std::string s;
    const size_t shown = std::min<size_t>(planets.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) s += ", ";
        s += std::to_string(planets[i]);
    }
    if (planets.size() > shown) s += ", ... (" + std::to_string(planets.size()) + " in all)";
    return s;
}

std::string ReaderList(const bool* which) {
    std::string s;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        if (!which[r]) continue;
        if (!s.empty()) s += ", ";
        s += ReaderRules[r].name;
    }
    return s;
}

// "C++ suite 11, host kit 41, ...": one number per reader.
template <typename Number> std::string PerReader(Number number) {
    std::string s;
    for (int32_t r = 0; r < ReaderCount; ++r)
        s += std::string(r > 0 ? ", " : "") + ReaderRules[r].name + " " + std::to_string(number(r));
    return s;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : ", ") + w;
    return s;
}

std::string Entries(size_t n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

void PrintSum(const char* label, int32_t sum, int32_t unsignedSum, int32_t target, const char* verb,
              const char* otherwise) {
    std::printf("%s%d, ", label, sum);
    if (sum != target)
        std::printf("the game %s %d%s\n", verb, target, otherwise);
    else if (unsignedSum != target)
        std::printf("as the game %s, but %d with the words read unsigned%s\n", verb, unsignedSum, otherwise);
    else
        std::printf("as the game %s, the words read signed or unsigned\n", verb);
}

void PrintReport(const char* file, const Findings& f) {
    MapContext& map = CurrentMap();
    constexpr const char* Indent = "                     ";
    std::printf("%s: %lld bytes, 500 records\n", file, static_cast<long long>(f.size));
    std::printf("planets in use:      %d (off x = 0 and 4000, and on the map for some reader)\n", f.inUse);
    std::printf("planets shown:       %s\n",
                PerReader([&](int32_t r) { return f.readers[r].shown; }).c_str());
    std::printf("  not in use:        %s\n",
                PerReader([&](int32_t r) { return f.readers[r].notInUse; }).c_str());
    std::printf("the game shows:      %d records, each where its reader puts it\n", f.shown);
    std::printf("players:             %d: ", f.players);
    if (f.fewest >= f.players)
        std::printf("every reader shows at least %d planets in use\n", f.players);
    else
        std::printf("too few planets in use: %s\n",
                    PerReader([&](int32_t r) { return f.readers[r].inUse; }).c_str());
    for (int32_t line = 0; line < 2; ++line) {
        std::printf("%s", line == 0 ? "parked at x = 0:     " : "parked at x = 4000:  ");
        if (f.parked[line].empty()) {
            std::printf("none\n");
            continue;
        }
        std::printf("%s (%s)\n%sthe game shows as planets: %s\n", Entries(f.parked[line].size()).c_str(),
                    NumberList(f.parked[line]).c_str(), Indent,
                    PerReader([&](int32_t r) { return f.parkedSeen[line][r]; }).c_str());
    }
    if (f.hidden.empty())
        std::printf("hidden entries:      none\n");
    else
        std::printf(
            "hidden entries:      %zu, off the map for every reader; the host kit shows them far off it\n",
            f.hidden.size());
    if (f.carriersNeeded > 0)
        std::printf("%sthe sums need %d such carrier%s ('kosmiq-map hide' leaves no more)\n", Indent,
                    f.carriersNeeded, f.carriersNeeded == 1 ? "" : "s");
    else if (f.carriersNeeded == 0)
        std::printf("%sthe sums need none\n", Indent);
    if (f.empty.empty())
        std::printf("at (0, 0):           none\n");
    else
        std::printf("at (0, 0):           %s, which no reader counts\n", Entries(f.empty.size()).c_str());
    std::printf("dropped by a reader: %s\n", f.dropped.empty() ? "none" : "");
    for (size_t i = 0; i < f.dropped.size() && i < 5; ++i) {
        const Dropped& d = f.dropped[i];
        bool dropping[ReaderCount];
        for (int32_t r = 0; r < ReaderCount; ++r)
            dropping[r] = !d.shown[r];
        std::printf("%splanet %d at (%d, %d): dropped by %s\n", Indent, d.planet, map.PlanetTable[d.planet].x,
                    map.PlanetTable[d.planet].y, ReaderList(dropping).c_str());
    }
    if (f.dropped.size() > 5) std::printf("%s... (%zu in all)\n", Indent, f.dropped.size());
    std::printf("duplicate positions: %s\n", f.duplicates.empty() ? "none" : "");
    for (size_t i = 0; i < f.duplicates.size() && i < 5; ++i)
        std::printf("%s(%d, %d): planets %s\n", Indent, f.duplicates[i].x, f.duplicates[i].y,
                    NumberList(f.duplicates[i].planets).c_str());
    if (f.duplicates.size() > 5) std::printf("%s... (%zu positions in all)\n", Indent, f.duplicates.size());
    std::printf("editor reload:       ");
    if (f.reloadUnused.empty() && f.reloadInUse.empty()) std::printf("no planet taken for unused\n");
    if (!f.reloadUnused.empty())
        std::printf("its shift moves planets %s to x = 0 or 4000: taken for unused\n",
                    NumberList(f.reloadUnused).c_str());
    if (!f.reloadInUse.empty())
        std::printf("%sits shift moves parked entries %s off x = 0 and 4000: taken for planets\n",
                    f.reloadUnused.empty() ? "" : Indent, NumberList(f.reloadInUse).c_str());
    if (f.wrapOn) {
        bool wraps[ReaderCount];
        for (int32_t r = 0; r < ReaderCount; ++r)
            wraps[r] = ReaderRules[r].wraps;
        std::printf("wrap rectangle:      %d <= x < %d, %d <= y < %d: ", f.wrap.x1, f.wrap.x2, f.wrap.y1,
                    f.wrap.y2);
        if (f.outsideWrap.empty())
            std::printf("every planet in use inside\n");
        else
            std::printf("planets %s outside\n", NumberList(f.outsideWrap).c_str());
        std::printf("%sa wrap-around game: the readers that wrap (%s) keep only the planets\n"
                    "%swithin it, and their ship screens reach across its edges\n",
                    Indent, ReaderList(wraps).c_str(), Indent);
    }
    PrintSum("x sum:               ", f.sumX, f.unsignedSumX, TargetSumX, "requires", "");
    PrintSum("y sum:               ", f.sumY, f.unsignedSumY, TargetSumY, "expects",
             " (reported, not enforced)");
    std::printf("owner words:         %s\n",
                f.owners.empty() ? "all 0" : ("not 0 for planets " + NumberList(f.owners)).c_str());
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ScreenVerdict& s = f.readers[r].screens;
        std::printf("%s%s: ", r == 0 ? "ship screens:        " : Indent, ReaderRules[r].name);
        if (s.crowded)
            std::printf("%d planets in the screen centred at (%d, %d): crowded\n", s.count, s.centerX,
                        s.centerY);
        else if (s.count > 0)
            std::printf("stable, tightest %d planets centred at (%d, %d)\n", s.count, s.centerX, s.centerY);
        else
            std::printf("stable, no planet\n");
    }
    if (f.problems.empty())
        std::printf("verdict:             fit for the game%s%s\n",
                    f.warnings.empty() ? "" : "; note: ", Joined(f.warnings).c_str());
    else
        std::printf("verdict:             not fit for the game: %s\n", Joined(f.problems).c_str());
}

// The length of the well-formed UTF-8 sequence at c (1..4), or 0 when it is not one.
int32_t Utf8Length(const unsigned char* c) {
    int32_t n = *c >= 0xF0 && *c <= 0xF4 ? 4 : *c >= 0xE0 ? 3 : *c >= 0xC2 && *c <= 0xDF ? 2 : 0;
    if (n == 0 || (n == 3 && *c > 0xEF)) return 0;
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    if ((*c == 0xE0 && c[1] < 0xA0) || (*c == 0xED && c[1] >= 0xA0) || (*c == 0xF0 && c[1] < 0x90) ||
        (*c == 0xF4 && c[1] >= 0x90))
        return 0;
    for (int32_t i = 1; i < n; ++i)
        if ((c[i] & 0xC0) != 0x80) return 0;
    return n;
}

// The text as a JSON string, quotes included. UTF-8 passes as it is; any other byte beyond ASCII
// becomes the escape of the character with its value, so that a file name of any bytes stays valid JSON.
std::string JsonString(const char* text) {
    std::string s = "\"";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c == '"' || *c == '\\') {
            s += '\\';
            s += static_cast<char>(*c);
        } else if (*c >= 0x80 && Utf8Length(c) > 0) {
            const int32_t n = Utf8Length(c);
            s.append(reinterpret_cast<const char*>(c), static_cast<size_t>(n));
            c += n - 1;
        } else if (*c < 0x20 || *c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", *c);
            s += buf;
        } else {
            s += static_cast<char>(*c);
        }
    }
    return s + "\"";
}

std::string JsonNumbers(const std::vector<int32_t>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i)
        s += (i > 0 ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

std::string JsonWords(const std::vector<std::string>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i)
        s += (i > 0 ? "," : "") + JsonString(v[i].c_str());
    return s + "]";
}

std::string JsonBool(bool b) {
    return b ? "true" : "false";
}

// The fields are described one by one in the manual page, kosmiq-map(1); JsonSchema numbers them.
void PrintJson(const char* file, const Findings& f) {
    MapContext& map = CurrentMap();
    std::string j = "{\"schema\":" + std::to_string(JsonSchema);
    j += ",\"file\":" + JsonString(file) + ",\"bytes\":" + std::to_string(f.size);
    j += ",\"fit\":" + JsonBool(f.problems.empty());
    j += ",\"problems\":" + JsonWords(f.problems) + ",\"warnings\":" + JsonWords(f.warnings);
    j += ",\"players\":" + std::to_string(f.players) + ",\"planets_in_use\":" + std::to_string(f.inUse);
    j += ",\"shown\":" + std::to_string(f.shown);
    j += ",\"readers\":{";
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ReaderFindings& rf = f.readers[r];
        const ScreenVerdict& s = rf.screens;
        j += std::string(r > 0 ? "," : "") + "\"" + ReaderRules[r].key +
             "\":{\"planets\":" + std::to_string(rf.shown) + ",\"in_use\":" + std::to_string(rf.inUse) +
             ",\"not_in_use\":" + std::to_string(rf.notInUse) + ",\"crowded\":" + JsonBool(s.crowded) +
             ",\"count\":" + std::to_string(s.count) + ",\"center\":[" + std::to_string(s.centerX) + "," +
             std::to_string(s.centerY) + "]}";
    }
    j += "},\"parked\":{";
    for (int32_t line = 0; line < 2; ++line) {
        j += std::string(line > 0 ? "," : "") + (line == 0 ? "\"x0\"" : "\"x4000\"") +
             ":{\"planets\":" + JsonNumbers(f.parked[line]) + ",\"shown_by\":{";
        for (int32_t r = 0; r < ReaderCount; ++r)
            j += std::string(r > 0 ? "," : "") + "\"" + ReaderRules[r].key +
                 "\":" + std::to_string(f.parkedSeen[line][r]);
        j += "}}";
    }
    j += "},\"hidden\":" + JsonNumbers(f.hidden);
    j += ",\"carriers_needed\":" + (f.carriersNeeded >= 0 ? std::to_string(f.carriersNeeded) : "null");
    j += ",\"empty\":" + JsonNumbers(f.empty) + ",\"dropped\":[";
    for (size_t i = 0; i < f.dropped.size(); ++i) {
        const Dropped& d = f.dropped[i];
        std::vector<std::string> by;
        for (int32_t r = 0; r < ReaderCount; ++r)
            if (!d.shown[r]) by.push_back(ReaderRules[r].key);
        j += std::string(i > 0 ? "," : "") + "{\"planet\":" + std::to_string(d.planet) +
             ",\"x\":" + std::to_string(map.PlanetTable[d.planet].x) +
             ",\"y\":" + std::to_string(map.PlanetTable[d.planet].y) + ",\"dropped_by\":" + JsonWords(by) +
             "}";
    }
    j += "],\"duplicates\":[";
    for (size_t i = 0; i < f.duplicates.size(); ++i)
        j += std::string(i > 0 ? "," : "") + "{\"x\":" + std::to_string(f.duplicates[i].x) +
             ",\"y\":" + std::to_string(f.duplicates[i].y) +
             ",\"planets\":" + JsonNumbers(f.duplicates[i].planets) + "}";
    j += "],\"editor_reload\":{\"taken_for_unused\":" + JsonNumbers(f.reloadUnused) +
         ",\"taken_for_planets\":" + JsonNumbers(f.reloadInUse) + "}";
    if (f.wrapOn)
        j += ",\"wrap\":{\"rectangle\":[" + std::to_string(f.wrap.x1) + "," + std::to_string(f.wrap.y1) +
             "," + std::to_string(f.wrap.x2) + "," + std::to_string(f.wrap.y2) +
             "],\"outside\":" + JsonNumbers(f.outsideWrap) + "}";
    else
        j += ",\"wrap\":null";
    j += ",\"sums\":{\"x\":" + std::to_string(f.sumX) + ",\"x_unsigned\":" + std::to_string(f.unsignedSumX) +
         ",\"x_target\":" + std::to_string(TargetSumX) + ",\"y\":" + std::to_string(f.sumY) +
         ",\"y_unsigned\":" + std::to_string(f.unsignedSumY) + ",\"y_target\":" + std::to_string(TargetSumY) +
         "}";
    j += ",\"owner_words\":[";
    for (size_t i = 0; i < f.owners.size(); ++i)
        j += std::string(i > 0 ? "," : "") + "{\"planet\":" + std::to_string(f.owners[i]) +
             ",\"value\":" + std::to_string(map.PlanetTable[f.owners[i]].fixed) + "}";
    bool stable = true;
    for (const ReaderFindings& r : f.readers)
        stable = stable && !r.screens.crowded;
    j += "],\"stable\":" + JsonBool(stable) + "}\n";
    std::fputs(j.c_str(), stdout);
}

// The picture: the field and a margin, 8 map units a pixel, with the legend on the right.
namespace picture {

constexpr int32_t MapLow = -200, MapHigh = 4200, Unit = 8;
constexpr int32_t MapPixels = (MapHigh - MapLow) / Unit; // 550
constexpr int32_t LegendWidth = 230;
constexpr int32_t Width = MapPixels + LegendWidth, Height = MapPixels;

// Palette: the counts 0..50 on a perceptual ramp from dark violet through blue and green to yellow,
// then the warning colour for more than 50, and the drawing colours.
constexpr int32_t Warning = 51, Dot = 52, Outline = 53, Back = 54, Text = 55, Edge = 56, WrapLine = 57;
constexpr int32_t Colours = 58;

void FillPalette(uint8_t* rgb) {
    // Stops of the ramp at 0, 1/8, ..., 1; linear between them.
    static const uint8_t Stops[9][3] = {{68, 1, 84},    {71, 44, 122},  {59, 82, 139},
                                        {44, 113, 142}, {33, 145, 140}, {39, 173, 129},
                                        {94, 201, 98},  {170, 220, 50}, {253, 231, 37}};
    for (int32_t c = 0; c <= 50; ++c) {
        const double t = c / 50.0 * 8.0;
        const int32_t i = std::min(static_cast<int32_t>(t), 7);
        const double u = t - i;
        for (int32_t k = 0; k < 3; ++k)
            rgb[3 * c + k] = static_cast<uint8_t>(Stops[i][k] + (Stops[i + 1][k] - Stops[i][k]) * u + 0.5);
    }
    const uint8_t fixed[][3] = {{230, 0, 40},    {255, 255, 255}, {255, 0, 255}, {24, 24, 28},
                                {230, 230, 230}, {150, 150, 150}, {0, 200, 255}};
    for (int32_t c = 0; c < 7; ++c)
        for (int32_t k = 0; k < 3; ++k)
            rgb[3 * (Warning + c) + k] = fixed[c][k];
}

int32_t PixelX(int32_t mapX) {
    return (mapX - MapLow) / Unit;
}
int32_t PixelY(int32_t mapY) {
    return (MapHigh - 1 - mapY) / Unit;
}

struct Image {
    std::vector<uint8_t> pixels;
    int32_t clipLeft, clipRight; // the columns drawn into: the map's, then the legend's
    void Set(int32_t x, int32_t y, int32_t c) {
        if (x >= clipLeft && y >= 0 && x < clipRight && y < Height)
            pixels[y * Width + x] = static_cast<uint8_t>(c);
    }
    void Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c, int32_t dash = 0) {
        for (int32_t x = x1; x <= x2; ++x)
            if (dash == 0 || (x / dash) % 2 == 0) Set(x, y1, c), Set(x, y2, c);
        for (int32_t y = y1; y <= y2; ++y)
            if (dash == 0 || (y / dash) % 2 == 0) Set(x1, y, c), Set(x2, y, c);
    }
    void Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) {
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x)
                Set(x, y, c);
    }
};

// Text in the editor's own 8 by 8 font, drawn on the headless graphics device and copied over.
bool StartText() {
    SetDisplayKind(DisplayKind::Headless);
    int driver = VGA, mode = 2;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return false;
    SetTextStyle(DefaultFont, 0, 1);
    return true;
}

void Write(Image& image, int32_t x, int32_t y, const char* text, int32_t c) {
    // Only the band the text takes is cleared: the whole screen would cost more than the counts.
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), TextHeight(text) - 1);
    SetColor(15);
    OutTextXY(0, 0, text);
    const int32_t w = std::min(TextWidth(text), GetMaxX() + 1), h = TextHeight(text);
    const uint8_t* frame = FrameBuffer();
    for (int32_t r = 0; r < h; ++r)
        for (int32_t q = 0; q < w; ++q)
            if (frame[r * (GetMaxX() + 1) + q] != 0) image.Set(x + q, y + r, c);
}

} // namespace picture

// The reader whose window the picture outlines: the first that is crowded, else the one with the
// fullest screen.
int32_t NamedReader(const Findings& f) {
    for (int32_t r = 0; r < ReaderCount; ++r)
        if (f.readers[r].screens.crowded) return r;
    int32_t named = 0;
    for (int32_t r = 1; r < ReaderCount; ++r)
        if (f.readers[r].screens.count > f.readers[named].screens.count) named = r;
    return named;
}

bool OnPicture(const Spot& s, int32_t marginX, int32_t marginY) {
    using namespace picture;
    return s.x >= MapLow - marginX && s.x < MapHigh + marginX && s.y >= MapLow - marginY &&
           s.y < MapHigh + marginY;
}

bool SamePoints(const std::vector<MapPoint>& a, const std::vector<MapPoint>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

bool DrawPicture(std::vector<uint8_t>& png, const char* file, const Findings& f) {
    MapContext& map = CurrentMap();
    using namespace picture;
    Image image{std::vector<uint8_t>(static_cast<size_t>(Width) * Height, Back), 0, MapPixels};
    // Each reader's planets near the picture, where it puts them; in a wrap-around game also their
    // copies across each edge of the rectangle, so that a count beside an edge takes in what lies
    // across it. Readers that see the same there are counted once.
    const WrapRectangle* wrap = WrapOf(f);
    std::vector<std::vector<MapPoint>> views;
    std::vector<MapPoint> dots;
    int32_t offPicture = 0;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const Reader reader = static_cast<Reader>(r);
        const int32_t copies = wrap != nullptr && ReaderRules[r].wraps ? 1 : 0;
        std::vector<MapPoint> view;
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            const Planet& p = map.PlanetTable[k];
            if (!ReaderShowsPlanet(reader, p, wrap)) continue;
            const Spot s = ReaderPosition(reader, p);
            for (int32_t i = -copies; i <= copies; ++i) {
                for (int32_t j = -copies; j <= copies; ++j) {
                    const Spot c{s.x + (copies != 0 ? i * (wrap->x2 - wrap->x1) : 0),
                                 s.y + (copies != 0 ? j * (wrap->y2 - wrap->y1) : 0)};
                    if (OnPicture(c, ScreenWidth, ScreenHeight))
                        view.push_back({static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)});
                }
            }
            if (OnPicture(s, 0, 0))
                dots.push_back({static_cast<int16_t>(s.x), static_cast<int16_t>(s.y)});
            else if (r == static_cast<int32_t>(Reader::HostKit))
                ++offPicture; // the host kit shows every record but (0, 0)
        }
        bool seen = false;
        for (const std::vector<MapPoint>& v : views)
            seen = seen || SamePoints(v, view);
        if (!seen) views.push_back(view);
    }
    // Each pixel shows the most planets a reader shows in the ship screen centred at its middle. The
    // windows of one pixel row are counted at once, for every origin from the first pixel's to the
    // last one's; a pixel takes the count of its own.
    std::vector<MapPoint> row;
    const int32_t firstX = MapLow + Unit / 2 - ScreenWidth / 2, origins = (MapPixels - 1) * Unit + 1;
    std::vector<int32_t> counts(static_cast<size_t>(origins));
    for (int32_t py = 0; py < MapPixels; ++py) {
        const int32_t cy = MapHigh - py * Unit - Unit / 2;
        const int32_t y0 = cy - ScreenHeight / 2;
        for (int32_t px = 0; px < MapPixels; ++px)
            image.Set(px, py, 0);
        for (const std::vector<MapPoint>& view : views) {
            row.clear();
            for (const MapPoint& p : view)
                if (p.y >= y0 && p.y < y0 + ScreenHeight) row.push_back(p);
            if (row.empty()) continue;
            CountEveryWindow(row.data(), static_cast<int32_t>(row.size()), firstX, y0, origins, 1,
                             counts.data());
            for (int32_t px = 0; px < MapPixels; ++px) {
                const int32_t count = counts[static_cast<size_t>(px * Unit)];
                const int32_t colour = count > MaxPerScreen ? Warning : count;
                if (colour > image.pixels[static_cast<size_t>(py) * Width + px]) image.Set(px, py, colour);
            }
        }
    }
    const int32_t named = NamedReader(f);
    // The field's edges, the wrap rectangle, the planets, and the window the report names.
    image.Box(PixelX(0), PixelY(4000), PixelX(4000), PixelY(0), Edge, 3);
    if (f.wrapOn)
        image.Box(PixelX(f.wrap.x1), PixelY(f.wrap.y2 - 1), PixelX(f.wrap.x2 - 1), PixelY(f.wrap.y1),
                  WrapLine, 5);
    // Two by two pixels, so that a lone planet shows; only the planets on the picture.
    for (const MapPoint& p : dots)
        image.Fill(PixelX(p.x), PixelY(p.y), PixelX(p.x) + 1, PixelY(p.y) + 1, Dot);
    const ScreenVerdict& w = f.readers[named].screens;
    if (w.count > 0) {
        const int32_t x0 = w.centerX - ScreenWidth / 2, y0 = w.centerY - ScreenHeight / 2;
        image.Box(PixelX(x0) - 1, PixelY(y0 + ScreenHeight - 1) - 1, PixelX(x0 + ScreenWidth - 1) + 1,
                  PixelY(y0) + 1, Outline);
        image.Box(PixelX(x0) - 2, PixelY(y0 + ScreenHeight - 1) - 2, PixelX(x0 + ScreenWidth - 1) + 2,
                  PixelY(y0) + 2, Outline);
    }

    // The legend.
    image.clipLeft = MapPixels;
    image.clipRight = Width;
    if (!StartText()) {
        errno = ENODEV;
        return false;
    }
    const int32_t lx = MapPixels + 14;
    int32_t y = 12;
    char line[96];
    std::snprintf(line, sizeof line, "%.26s", file);
    Write(image, lx, y, line, Text);
    y += 16;
    Write(image, lx, y, "Planets in the ship", Text);
    Write(image, lx, y + 10, "screen centred here", Text);
    Write(image, lx, y + 20, "(the most one reader", Text);
    Write(image, lx, y + 30, "shows)", Text);
    y += 50;
    const int32_t barTop = y, barHeight = 204; // 4 pixels per count
    for (int32_t c = 0; c <= 50; ++c)
        image.Fill(lx, barTop + barHeight - 4 * (c + 1), lx + 20, barTop + barHeight - 4 * c - 1, c);
    for (int32_t c = 0; c <= 50; c += 10) {
        std::snprintf(line, sizeof line, "%d", c);
        const int32_t ty = barTop + barHeight - 4 * c - 4;
        image.Fill(lx + 21, ty + 1, lx + 25, ty + 1, Text);
        Write(image, lx + 30, ty - 2, line, Text);
    }
    y = barTop + barHeight + 10;
    image.Fill(lx, y, lx + 20, y + 10, Warning);
    Write(image, lx + 30, y + 2, "more than 50", Text);
    y += 20;
    image.Fill(lx, y, lx + 20, y + 10, 0);
    image.Fill(lx + 10, y + 5, lx + 11, y + 6, Dot);
    Write(image, lx + 30, y + 2, "a planet", Text);
    y += 20;
    image.Box(lx, y, lx + 20, y + 10, Outline);
    image.Box(lx + 1, y + 1, lx + 19, y + 9, Outline);
    Write(image, lx + 30, y + 2, w.crowded ? "first crowded" : "fullest screen", Text);
    y += 12;
    std::snprintf(line, sizeof line, "%s", ReaderRules[named].name);
    Write(image, lx + 30, y + 2, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "%d at %d,%d", w.count, w.centerX, w.centerY);
    Write(image, lx + 30, y + 2, line, Text);
    y += 20;
    image.Box(lx, y, lx + 20, y + 10, Edge, 3);
    Write(image, lx + 30, y + 2, "field 0..4000", Text);
    if (f.wrapOn) {
        y += 20;
        image.Box(lx, y, lx + 20, y + 10, WrapLine, 5);
        Write(image, lx + 30, y + 2, "wrap rectangle", Text);
    }
    y += 24;
    std::snprintf(line, sizeof line, "%d units a pixel", Unit);
    Write(image, lx, y, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "%d records off the map", offPicture);
    Write(image, lx, y, line, Text);
    y += 20;
    Write(image, lx, y, f.problems.empty() ? "Fit for the game" : "NOT fit for the game",
          f.problems.empty() ? Text : Warning);
    CloseGraph();

    uint8_t palette[3 * Colours];
    FillPalette(palette);
    return EncodeIndexedPng(png, Width, Height, image.pixels.data(), palette, Colours);
}

bool ParseWrap(const char* text, WrapRectangle& wrap) {
    long long v[4];
    const char* s = text;
    for (int32_t i = 0; i < 4; ++i) {
        char* end = nullptr;
        errno = 0;
        v[i] = std::strtoll(s, &end, 10);
        if (end == s || errno != 0 || v[i] < -32768 || v[i] > 65535) return false;
        if (i < 3 && *end != ',') return false;
        if (i == 3 && *end != '\0') return false;
        s = end + 1;
    }
    // A rectangle smaller than a ship screen would show a planet more than once in one screen.
    if (v[2] - v[0] < ScreenWidth || v[3] - v[1] < ScreenHeight) return false;
    wrap = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
            static_cast<int32_t>(v[3])};
    return true;
}

} // namespace

int RunCheck(int argc, char** argv) {
    static const option Options[] = {
        {"json", no_argument, nullptr, 'j'},
        {"png", required_argument, nullptr, 'p'},
        {"wrap", optional_argument, nullptr, 'w'},
        {"players", required_argument, nullptr, 'n'},
        {"force", no_argument, nullptr, 'f'},
        {"help", no_argument, nullptr, 'h'},
        {nullptr, 0, nullptr, 0},
    };
    bool json = false;
    const char* png = nullptr;
    CommandFiles files{};
    Findings f{};
    f.players = DefaultPlayers;
    ResetOptionParsing();
    for (int c; (c = NextOption(Command, argc, argv, ":fh", Options)) != -1;) {
        switch (c) {
        case 'j':
            json = true;
            break;
        case 'p':
            png = optarg;
            break;
        case 'w':
            f.wrapOn = true;
            f.wrap = DefaultWrap;
            if (optarg != nullptr && !ParseWrap(optarg, f.wrap))
                return UsageError(Command, "--wrap takes X1,Y1,X2,Y2 (whole numbers, a rectangle at least "
                                           "330 by 290: X2 - X1 >= 330, Y2 - Y1 >= 290)");
            break;
        case 'n':
            if (!ParseNumber(Command, "--players", optarg, 1, MostPlayers, f.players)) return MapExitUsage;
            break;
        case 'f':
            files.force = true;
            break;
        case 'h':
            PrintCheckHelp(stdout);
            return MapExitOk;
        default:
            return MapExitUsage;
        }
    }
    const char* file = OneOperand(Command, "planet file", argc, argv);
    if (file == nullptr) return MapExitUsage;
    // Names as the editor takes them ('\\' a separator, letter case matched where no exact name is).
    const int taken = TakeReportFiles(Command, files, file, png, json);
    if (taken >= 0) return taken;
    if (!ReadGameMapFile(Command, file, files.inputs[0].path, f.size)) return MapExitFinding;
    const char* shown = ShownName(files.inputs[0]);
    Gather(f);
    if (json)
        PrintJson(file, f);
    else
        PrintReport(shown, f);
    std::fflush(stdout);
    int status = MapExitOk;
    std::vector<uint8_t> picture;
    if (png != nullptr) {
        CommandFile& out = files.outputs[0];
        if (!DrawPicture(picture, shown, f)) {
            Complain(Command, "%s: cannot write the picture: %s", ShownName(out), std::strerror(errno));
            status = MapExitFinding;
        } else {
            out.data = picture.data();
            out.size = static_cast<int32_t>(picture.size());
            if (!WriteOutputs(Command, files)) status = MapExitFinding;
        }
    }
    if (!f.problems.empty()) {
        Complain(Command, "%s: not fit for the game: %s", shown, Joined(f.problems).c_str());
        status = MapExitFinding;
    }
    return status;
}

namespace {

// One line per reader, from the table of their rules.
void PrintReaderRules(std::FILE* out) {
    static const char* const WordsNames[] = {"signed", "unsigned", ""};
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ReaderRule& rule = ReaderRules[r];
        char test[48];
        DescribePlanetTest(static_cast<Reader>(r), test, sizeof test);
        std::string line = std::string("  ") + rule.name;
        line.resize(17, ' ');
        line += std::string(rule.test == PlanetTest::NotTheOrigin ? "" : "a planet when ") + test;
        if (rule.testWords != Words::Unstated)
            line += std::string("; ") + WordsNames[static_cast<int>(rule.testWords)];
        if (rule.placeWords != rule.testWords && rule.placeWords != Words::Unstated)
            line += std::string(", placed ") + WordsNames[static_cast<int>(rule.placeWords)];
        if (rule.wraps) line += "; wraps";
        std::fprintf(out, "%s\n", line.c_str());
    }
}

} // namespace

void PrintCheckHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map check FILE [--players N] [--wrap[=X1,Y1,X2,Y2]] [--json]\n"
               "                             [--png PICTURE [--force]]\n"
               "\n"
               "Reports what the game will make of the planet file FILE. The game's readers\n"
               "differ (signed, unsigned: how they read the two 16-bit words of a record;\n"
               "placed: where they put a planet and measure distances; wraps: in a\n"
               "wrap-around game it keeps a planet only when X1 <= x < X2 and Y1 <= y < Y2):\n",
               out);
    PrintReaderRules(out);
    std::fputs("Read signed, the word 65531 is -5, 5 units left of 0; unsigned, far right.\n"
               "A record that no reader shows, (0, 0), is no planet, no duplicate and in no ship\n"
               "screen. The planets in use are the records off the editor's lines x = 0 and\n"
               "x = 4000 that a reader testing their coordinates shows (any reader but the host\n"
               "kit); every other record is an unused entry. A file shorter than 3000 bytes is\n"
               "refused, a longer one is read to 3000 bytes as the game reads it, and a text\n"
               "table (text, not records) is refused with the editor's \"WRONG FORMAT! Use I!\":\n"
               "'kosmiq-map import' makes a planet file of it. File names are taken as the\n"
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
               "of the sums) and parked entries it would take for planets; with --wrap, planets\n"
               "in use outside the rectangle; the x and y sums against 998681 and 1002633, the\n"
               "words read signed and unsigned; owner words (the third word) that are not 0;\n"
               "and for each reader the first ship screen (330 by 290) with more than 50 of its\n"
               "planets, or the tightest one. With --wrap every count, drop and ship screen is\n"
               "that of a wrap-around game: the readers that wrap keep only the planets within\n"
               "the rectangle, and their ship screens reach across its edges.\n"
               "\n"
               "Not fit for the game (exit status 1, the reasons on stderr): a crowded ship\n"
               "screen for any reader; a reader that shows fewer planets in use than there are\n"
               "players; an x sum other than 998681, read signed or unsigned (the DOS client\n"
               "refuses another, and which way it reads the words is not known); parked entries\n"
               "that a reader shows as planets; planets in use that some reader drops; duplicate\n"
               "positions; owner words not 0; and with --wrap planets in use outside the\n"
               "rectangle. Only noted: a y sum other than 1002633, a file longer than 3000\n"
               "bytes, what an editor reload would change, and more hidden entries than the\n"
               "sums need. Fit: exit status 0. 'kosmiq-map hide' puts every unused entry at\n"
               "(0, 0) but the fewest carriers of the sums, which only the host kit shows.\n"
               "\n"
               "Options:\n"
               "  --players N        the players of the game, 1..11 (default 11): each needs a\n"
               "                     planet in use for its homeworld, with every reader\n"
               "  --json             the same findings as one JSON object on stdout (its fields\n"
               "                     are described in kosmiq-map(1))\n"
               "  --png PICTURE      a picture of the map (-200..4200, 8 units a pixel): the\n"
               "                     colour of each point is the most planets one reader shows\n"
               "                     in the ship screen centred there, dark violet (0) to\n"
               "                     yellow (50), red above 50; the planets on the picture as\n"
               "                     white dots; the first crowded screen (or else the\n"
               "                     fullest) outlined in magenta; a legend. '-' is\n"
               "                     standard output, and the report goes to stderr then\n"
               "  -f, --force        replace PICTURE where it exists\n"
               "  --wrap[=X1,Y1,X2,Y2]\n"
               "                     a wrap-around game whose rectangle is X1 <= x < X2 and\n"
               "                     Y1 <= y < Y2, at least 330 by 290; without a value\n"
               "                     1000,1000,3000,3000\n"
               "  -h, --help         this help\n",
               out);
}
