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
#include "files/planet_file.h"
#include "mapcheck/sweep.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input_file.h"
#include "platform/png.h"

namespace {

const char* const Command = "check";

// The wrap-around rectangle of the game unless the host configures another.
constexpr int32_t DefaultWrap[4] = {1000, 1000, 3000, 3000};

struct Dropped {
    int32_t planet;
    bool counted[ReaderCount];
};

struct Duplicate {
    int32_t x, y;
    std::vector<int32_t> planets;
};

// Everything the report says, gathered from the global PlanetTable as read from the file.
struct Findings {
    int64_t size;
    int32_t counted[ReaderCount];
    ScreenVerdict screens[ReaderCount];
    std::vector<int32_t> parked[2]; // x = 0, x = 4000
    int32_t parkedSeen[2][ReaderCount];
    std::vector<int32_t> hidden;
    std::vector<Dropped> dropped;
    std::vector<Duplicate> duplicates;
    std::vector<int32_t> reloadUnused; // planets a reload would take for unused
    std::vector<int32_t> reloadInUse;  // parked entries the reload's shift moves off their line
    bool wrapOn;
    int32_t wrap[4];
    std::vector<int32_t> outsideWrap;
    int32_t sumX, sumY;
    std::vector<int32_t> owners; // planets with a non-zero third word
    std::vector<std::string> problems, warnings;
};

void Gather(Findings& f) {
    for (int32_t r = 0; r < ReaderCount; ++r) {
        f.counted[r] = 0;
        f.parkedSeen[0][r] = f.parkedSeen[1][r] = 0;
    }
    f.sumX = f.sumY = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = PlanetTable[k];
        f.sumX += p.x;
        f.sumY += p.y;
        Dropped d{k, {}};
        bool any = false, all = true;
        for (int32_t r = 0; r < ReaderCount; ++r) {
            d.counted[r] = ReaderCounts(static_cast<Reader>(r), p.x, p.y);
            if (d.counted[r]) ++f.counted[r];
            any = any || d.counted[r];
            all = all && d.counted[r];
        }
        if (p.fixed != 0) f.owners.push_back(k);
        // An entry on x = 0 far off the map in y, or at (0, 0), is hidden like any other: what the
        // game makes of it counts, not where the editor parks.
        if (IsHiddenRecord(p.x, p.y)) {
            f.hidden.push_back(k);
        } else if (IsAbsent(p)) {
            const int32_t line = p.x == 0 ? 0 : 1;
            f.parked[line].push_back(k);
            for (int32_t r = 0; r < ReaderCount; ++r)
                if (d.counted[r]) ++f.parkedSeen[line][r];
        } else if (any && !all) {
            f.dropped.push_back(d);
        }
    }
    CheckEveryReader(f.screens);

    // Two records on one position: a reader that picks planets by position finds only one of them.
    std::vector<int32_t> order;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (ReaderCounts(Reader::HostKit, PlanetTable[k].x, PlanetTable[k].y)) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
        const Planet &p = PlanetTable[a], &q = PlanetTable[b];
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        const Planet& p = PlanetTable[order[i]];
        while (j < order.size() && PlanetTable[order[j]].x == p.x && PlanetTable[order[j]].y == p.y)
            ++j;
        if (j - i > 1)
            f.duplicates.push_back({p.x, p.y, std::vector<int32_t>(order.begin() + i, order.begin() + j)});
        i = j;
    }
    std::sort(f.duplicates.begin(), f.duplicates.end(),
              [](const Duplicate& a, const Duplicate& b) { return a.planets[0] < b.planets[0]; });

    if (f.wrapOn) {
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            const Planet& p = PlanetTable[k];
            if (IsAbsent(p) || IsHiddenRecord(p.x, p.y)) continue;
            if (p.x < f.wrap[0] || p.x > f.wrap[2] || p.y < f.wrap[1] || p.y > f.wrap[3])
                f.outsideWrap.push_back(k);
        }
    }

    // A reload into the editor: it counts the entries off the lines x = 0 and 4000 as in use, and its
    // start-up normalisation shifts the entries 1..that count; what ends on a line is taken for unused.
    Planet saved[PlanetCount + 1];
    std::copy(PlanetTable, PlanetTable + PlanetCount + 1, saved);
    const int16_t savedCount = StarCount;
    int16_t inUse = 500;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(PlanetTable[k])) --inUse;
    StarCount = inUse;
    NormaliseChecksum();
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const bool before = IsAbsent(saved[k]), after = IsAbsent(PlanetTable[k]);
        if (!before && after) f.reloadUnused.push_back(k);
        if (before && !after) f.reloadInUse.push_back(k);
    }
    std::copy(saved, saved + PlanetCount + 1, PlanetTable);
    StarCount = savedCount;

    // What makes a map unfit for the game, and what is only worth knowing.
    bool crowded = false;
    for (const ScreenVerdict& s : f.screens)
        crowded = crowded || s.crowded;
    bool parkedShown = false;
    for (int32_t line = 0; line < 2; ++line)
        for (int32_t r = 0; r < ReaderCount; ++r)
            parkedShown = parkedShown || f.parkedSeen[line][r] > 0;
    if (crowded) f.problems.push_back("crowded ship screen");
    if (f.sumX != TargetSumX) f.problems.push_back("x sum");
    if (parkedShown) f.problems.push_back("parked entries shown as planets");
    if (!f.dropped.empty()) f.problems.push_back("planets a reader drops");
    if (!f.duplicates.empty()) f.problems.push_back("duplicate positions");
    if (!f.owners.empty()) f.problems.push_back("owner words");
    if (!f.outsideWrap.empty()) f.problems.push_back("planets outside the wrap rectangle");
    if (f.sumY != TargetSumY) f.warnings.push_back("y sum");
    if (f.size != 3000) f.warnings.push_back("file longer than 3000 bytes");
    if (!f.reloadUnused.empty() || !f.reloadInUse.empty()) f.warnings.push_back("editor reload");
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
        s += ReaderNames[r];
    }
    return s;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : ", ") + w;
    return s;
}

void PrintReport(const char* file, const Findings& f) {
    constexpr const char* Indent = "                     ";
    std::printf("%s: %lld bytes, 500 records\n", file, static_cast<long long>(f.size));
    std::printf("planets counted:     ");
    for (int32_t r = 0; r < ReaderCount; ++r)
        std::printf("%s%s %d", r > 0 ? ", " : "", ReaderNames[r], f.counted[r]);
    std::printf("\n");
    // Every record some reader counts is one the game shows; the host kit counts them all.
    std::printf("the game shows:      %d records, each where its reader puts it\n",
                f.counted[static_cast<int32_t>(Reader::HostKit)]);
    for (int32_t line = 0; line < 2; ++line) {
        std::printf("%s", line == 0 ? "parked at x = 0:     " : "parked at x = 4000:  ");
        if (f.parked[line].empty()) {
            std::printf("none\n");
            continue;
        }
        std::printf("%zu entr%s (%s)\n%sthe game shows as planets: ", f.parked[line].size(),
                    f.parked[line].size() == 1 ? "y" : "ies", NumberList(f.parked[line]).c_str(), Indent);
        for (int32_t r = 0; r < ReaderCount; ++r)
            std::printf("%s%s %d", r > 0 ? ", " : "", ReaderNames[r], f.parkedSeen[line][r]);
        std::printf("\n");
    }
    std::printf("hidden entries:      %zu, off the map for every reader\n", f.hidden.size());
    std::printf("dropped by a reader: %s\n", f.dropped.empty() ? "none" : "");
    for (size_t i = 0; i < f.dropped.size() && i < 5; ++i) {
        const Dropped& d = f.dropped[i];
        bool dropping[ReaderCount];
        for (int32_t r = 0; r < ReaderCount; ++r)
            dropping[r] = !d.counted[r];
        std::printf("%splanet %d at (%d, %d): dropped by %s\n", Indent, d.planet, PlanetTable[d.planet].x,
                    PlanetTable[d.planet].y, ReaderList(dropping).c_str());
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
        std::printf("wrap rectangle:      %d,%d to %d,%d: ", f.wrap[0], f.wrap[1], f.wrap[2], f.wrap[3]);
        if (f.outsideWrap.empty())
            std::printf("every planet in use inside\n");
        else
            std::printf("planets %s outside\n", NumberList(f.outsideWrap).c_str());
    }
    std::printf("x sum:               %d, %s\n", f.sumX,
                f.sumX == TargetSumX ? "as the game requires" : "the game requires 998681");
    std::printf("y sum:               %d, %s\n", f.sumY,
                f.sumY == TargetSumY ? "as the game expects"
                                     : "the game expects 1002633 (reported, not enforced)");
    std::printf("owner words:         %s\n",
                f.owners.empty() ? "all 0" : ("not 0 for planets " + NumberList(f.owners)).c_str());
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ScreenVerdict& s = f.screens[r];
        std::printf("%s%s: ", r == 0 ? "ship screens:        " : Indent, ReaderNames[r]);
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

void PrintJson(const char* file, const Findings& f) {
    std::string j = "{";
    j += "\"file\":" + JsonString(file) + ",\"bytes\":" + std::to_string(f.size);
    j += ",\"fit\":" + std::string(f.problems.empty() ? "true" : "false");
    j += ",\"problems\":" + JsonWords(f.problems) + ",\"warnings\":" + JsonWords(f.warnings);
    j += ",\"shown\":" + std::to_string(f.counted[static_cast<int32_t>(Reader::HostKit)]);
    j += ",\"readers\":{";
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ScreenVerdict& s = f.screens[r];
        j += std::string(r > 0 ? "," : "") + "\"" + ReaderKeys[r] +
             "\":{\"planets\":" + std::to_string(f.counted[r]) +
             ",\"crowded\":" + (s.crowded ? "true" : "false") + ",\"count\":" + std::to_string(s.count) +
             ",\"center\":[" + std::to_string(s.centerX) + "," + std::to_string(s.centerY) + "]}";
    }
    j += "},\"parked\":{";
    for (int32_t line = 0; line < 2; ++line) {
        j += std::string(line > 0 ? "," : "") + (line == 0 ? "\"x0\"" : "\"x4000\"") +
             ":{\"planets\":" + JsonNumbers(f.parked[line]) + ",\"shown_by\":{";
        for (int32_t r = 0; r < ReaderCount; ++r)
            j += std::string(r > 0 ? "," : "") + "\"" + ReaderKeys[r] +
                 "\":" + std::to_string(f.parkedSeen[line][r]);
        j += "}}";
    }
    j += "},\"hidden\":" + JsonNumbers(f.hidden) + ",\"dropped\":[";
    for (size_t i = 0; i < f.dropped.size(); ++i) {
        const Dropped& d = f.dropped[i];
        std::vector<std::string> by;
        for (int32_t r = 0; r < ReaderCount; ++r)
            if (!d.counted[r]) by.push_back(ReaderKeys[r]);
        j += std::string(i > 0 ? "," : "") + "{\"planet\":" + std::to_string(d.planet) +
             ",\"x\":" + std::to_string(PlanetTable[d.planet].x) +
             ",\"y\":" + std::to_string(PlanetTable[d.planet].y) + ",\"dropped_by\":" + JsonWords(by) + "}";
    }
    j += "],\"duplicates\":[";
    for (size_t i = 0; i < f.duplicates.size(); ++i)
        j += std::string(i > 0 ? "," : "") + "{\"x\":" + std::to_string(f.duplicates[i].x) +
             ",\"y\":" + std::to_string(f.duplicates[i].y) +
             ",\"planets\":" + JsonNumbers(f.duplicates[i].planets) + "}";
    j += "],\"editor_reload\":{\"taken_for_unused\":" + JsonNumbers(f.reloadUnused) +
         ",\"taken_for_planets\":" + JsonNumbers(f.reloadInUse) + "}";
    if (f.wrapOn)
        j += ",\"wrap\":{\"rectangle\":[" + std::to_string(f.wrap[0]) + "," + std::to_string(f.wrap[1]) +
             "," + std::to_string(f.wrap[2]) + "," + std::to_string(f.wrap[3]) +
             "],\"outside\":" + JsonNumbers(f.outsideWrap) + "}";
    else
        j += ",\"wrap\":null";
    j += ",\"sums\":{\"x\":" + std::to_string(f.sumX) + ",\"x_target\":" + std::to_string(TargetSumX) +
         ",\"y\":" + std::to_string(f.sumY) + ",\"y_target\":" + std::to_string(TargetSumY) + "}";
    j += ",\"owner_words\":[";
    for (size_t i = 0; i < f.owners.size(); ++i)
        j += std::string(i > 0 ? "," : "") + "{\"planet\":" + std::to_string(f.owners[i]) +
             ",\"value\":" + std::to_string(PlanetTable[f.owners[i]].fixed) + "}";
    bool stable = true;
    for (const ScreenVerdict& s : f.screens)
        stable = stable && !s.crowded;
    j += "],\"stable\":" + std::string(stable ? "true" : "false") + "}\n";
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
    ClearDevice();
    SetColor(15);
    OutTextXY(0, 0, text);
    const int32_t w = std::min(TextWidth(text), GetMaxX() + 1), h = TextHeight(text);
    const uint8_t* frame = FrameBuffer();
    for (int32_t r = 0; r < h; ++r)
        for (int32_t q = 0; q < w; ++q)
            if (frame[r * (GetMaxX() + 1) + q] != 0) image.Set(x + q, y + r, c);
}

} // namespace picture

bool WritePicture(const char* path, const char* file, const Findings& f) {
    using namespace picture;
    Image image{std::vector<uint8_t>(static_cast<size_t>(Width) * Height, Back), 0, MapPixels};
    // The planets the game shows, where the host kit and the clients reading words unsigned put them.
    std::vector<MapPoint> shown;
    int32_t offPicture = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = PlanetTable[k];
        if (!ReaderCounts(Reader::HostKit, p.x, p.y)) continue;
        const int32_t x = static_cast<uint16_t>(p.x), y = static_cast<uint16_t>(p.y);
        if (x >= MapLow - ScreenWidth && x < MapHigh + ScreenWidth && y >= MapLow - ScreenHeight &&
            y < MapHigh + ScreenHeight)
            shown.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        if (x < MapLow || x >= MapHigh || y < MapLow || y >= MapHigh) ++offPicture;
    }
    // Each pixel shows the count of the ship screen centred at its middle.
    std::vector<MapPoint> row;
    for (int32_t py = 0; py < MapPixels; ++py) {
        const int32_t cy = MapHigh - py * Unit - Unit / 2;
        const int32_t y0 = cy - ScreenHeight / 2;
        row.clear();
        for (const MapPoint& p : shown)
            if (p.y >= y0 && p.y < y0 + ScreenHeight) row.push_back(p);
        for (int32_t px = 0; px < MapPixels; ++px) {
            const int32_t cx = MapLow + px * Unit + Unit / 2;
            int32_t count = 0;
            if (!row.empty())
                CountEveryWindow(row.data(), static_cast<int32_t>(row.size()), cx - ScreenWidth / 2, y0, 1, 1,
                                 &count);
            image.Set(px, py, count > MaxPerScreen ? Warning : count);
        }
    }
    // The field's edges, the wrap rectangle, the planets, and the window the report names.
    image.Box(PixelX(0), PixelY(4000), PixelX(4000), PixelY(0), Edge, 3);
    if (f.wrapOn)
        image.Box(PixelX(f.wrap[0]), PixelY(f.wrap[3]), PixelX(f.wrap[2]), PixelY(f.wrap[1]), WrapLine, 5);
    // Two by two pixels, so that a lone planet shows.
    for (const MapPoint& p : shown)
        image.Fill(PixelX(p.x), PixelY(p.y), PixelX(p.x) + 1, PixelY(p.y) + 1, Dot);
    int32_t named = -1;
    for (int32_t r = 0; r < ReaderCount && named < 0; ++r)
        if (f.screens[r].crowded) named = r;
    if (named < 0) {
        named = 0;
        for (int32_t r = 1; r < ReaderCount; ++r)
            if (f.screens[r].count > f.screens[named].count) named = r;
    }
    const ScreenVerdict& w = f.screens[named];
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
    y += 30;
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
    std::snprintf(line, sizeof line, "%s", ReaderNames[named]);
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
    std::snprintf(line, sizeof line, "%d entries off the map", offPicture);
    Write(image, lx, y, line, Text);
    y += 20;
    Write(image, lx, y, f.problems.empty() ? "Fit for the game" : "NOT fit for the game",
          f.problems.empty() ? Text : Warning);
    CloseGraph();

    uint8_t palette[3 * Colours];
    FillPalette(palette);
    return WriteIndexedPng(path, Width, Height, image.pixels.data(), palette, Colours);
}

bool ParseWrap(const char* text, int32_t* wrap) {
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
    if (v[0] > v[2] || v[1] > v[3]) return false;
    for (int32_t i = 0; i < 4; ++i)
        wrap[i] = static_cast<int32_t>(v[i]);
    return true;
}

} // namespace

int RunCheck(int argc, char** argv) {
    static const option Options[] = {
        {"json", no_argument, nullptr, 'j'},
        {"png", required_argument, nullptr, 'p'},
        {"wrap", optional_argument, nullptr, 'w'},
        {nullptr, 0, nullptr, 0},
    };
    bool json = false;
    const char* png = nullptr;
    Findings f{};
    ResetOptionParsing();
    for (int c; (c = getopt_long(argc, argv, ":", Options, nullptr)) != -1;) {
        switch (c) {
        case 'j':
            json = true;
            break;
        case 'p':
            png = optarg;
            break;
        case 'w':
            f.wrapOn = true;
            std::copy(DefaultWrap, DefaultWrap + 4, f.wrap);
            if (optarg != nullptr && !ParseWrap(optarg, f.wrap))
                return UsageError(Command, "--wrap takes X1,Y1,X2,Y2 (whole numbers, X1 <= X2, Y1 <= Y2)");
            break;
        default:
            return OptionError(Command, c, argv);
        }
    }
    const char* file = OneOperand(Command, "planet file", argc, argv);
    if (file == nullptr) return MapExitUsage;

    // Names as the editor takes them ('\\' a separator, letter case matched where no exact name is).
    char inPath[4096], pngPath[4096];
    if (!ResolveName(Command, file, inPath, sizeof inPath) ||
        (png != nullptr && !ResolveName(Command, png, pngPath, sizeof pngPath)))
        return MapExitFinding;
    const GameFileRead read = ReadGameFile(inPath);
    if (!read.ok) {
        if (read.error == EINVAL && read.size >= 0)
            Complain(Command, "%s: %lld bytes; a planet file has 3000, and the game refuses a shorter one",
                     file, static_cast<long long>(read.size));
        else
            Complain(Command, "%s: %s", file, InputErrorText(read.error));
        return MapExitFinding;
    }
    f.size = read.size;
    Gather(f);
    if (json)
        PrintJson(file, f);
    else
        PrintReport(file, f);
    std::fflush(stdout);
    int status = MapExitOk;
    if (png != nullptr && !WritePicture(pngPath, file, f)) {
        Complain(Command, "%s: %s", png, std::strerror(errno));
        status = MapExitFinding;
    }
    if (!f.problems.empty()) {
        Complain(Command, "%s: not fit for the game: %s", file, Joined(f.problems).c_str());
        status = MapExitFinding;
    }
    return status;
}

void PrintCheckHelp(std::FILE* out) {
    std::fputs(
        "usage: kosmiq-map check FILE [--json] [--png PICTURE] [--wrap[=X1,Y1,X2,Y2]]\n"
        "\n"
        "Reports what the game will make of the planet file FILE. The game's readers differ:\n"
        "  C++ suite      a planet when 0 < x <= 9000 and 0 < y <= 9000 (words read signed)\n"
        "  host kit       every record except (0, 0) (words read unsigned)\n"
        "  Python client  a planet when 0 < x <= 9000 (words read unsigned)\n"
        "  format notes   a coordinate outside 1..8999 makes a planet non-existent\n"
        "The planets the game shows are every record some reader counts, each where that reader\n"
        "puts it; that is every record except (0, 0). A file shorter than 3000 bytes is refused, a\n"
        "longer one is read to 3000 bytes as the game reads it. File names are taken as the editor\n"
        "takes them ('\\' is a directory separator; letter case is matched where no file has the\n"
        "exact name).\n"
        "\n"
        "The report gives the records each reader counts; the entries parked at x = 0 and x = 4000\n"
        "and how many of them each reader shows as planets; the hidden entries (both coordinates\n"
        "outside 1..9000, signed and unsigned: off the map for every reader; (0, 0) and entries on\n"
        "x = 0 far off in y count here, not as parked); planets some reader drops; duplicate\n"
        "positions with their planet numbers; planets that a reload into the editor would take for\n"
        "unused (x = 0 or 4000 after its start-up shift of the sums) and parked entries it would take\n"
        "for planets; with --wrap, planets outside the wrap rectangle; the x and y sums against\n"
        "998681 and 1002633; owner words (the third word) that are not 0; and for each reader the\n"
        "first ship screen (330 by 290) with more than 50 planets, or the tightest one.\n"
        "\n"
        "Not fit for the game (exit status 1, the reasons on stderr): a crowded ship screen for any\n"
        "reader, an x sum other than 998681 (the DOS client refuses it), parked entries that a reader\n"
        "shows as planets, planets some reader drops, duplicate positions, owner words not 0, and\n"
        "with --wrap planets outside the rectangle. Only noted: a y sum other than 1002633, a file\n"
        "longer than 3000 bytes, and what an editor reload would change. Fit: exit status 0.\n"
        "'kosmiq-map hide' moves the parked entries where no reader shows them.\n"
        "\n"
        "Options:\n"
        "  --json             the same findings as one JSON object on stdout\n"
        "  --png PICTURE      a picture of the map (-200..4200, 8 units a pixel): the colour of each\n"
        "                     point is the planet count of the ship screen centred there, dark violet\n"
        "                     (0) to yellow (50), red above 50; planets as white dots; the first\n"
        "                     crowded screen (or else the fullest) outlined in magenta; a legend\n"
        "  --wrap[=X1,Y1,X2,Y2]\n"
        "                     check that the planets in use lie within the wrap-around rectangle\n"
        "                     (bounds included); without a value 1000,1000,3000,3000\n",
        out);
}
