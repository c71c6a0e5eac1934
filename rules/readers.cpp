// The game's eye on the planet table: the readers' rules and the ship-screen check of the planets
// each of them shows.
#include "rules/readers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mapcheck/sweep.h"
#include "planets/map_context.h"
#include "rules/ship_screens.h"

// The rules, as the readers' code has them. The format notes say nothing of the sign of a word: it
// makes no difference to a range of positive numbers.
const ReaderRule ReaderRules[ReaderCount] = {
    {"C++ suite", "cpp_suite", "the C++ client and host suite", Words::Signed, PlanetTest::BothAxes, 1,
     ReadersBound, Words::Signed, true},
    {"host kit", "host_kit", "the C host kit, which the host's master program is built on", Words::Unsigned,
     PlanetTest::NotTheOrigin, 0, 0, Words::Signed, true},
    {"Python client", "python_client", "the Python client", Words::Unsigned, PlanetTest::EitherAxis, 1,
     ReadersBound, Words::Unsigned, false},
    {"format notes", "format_notes", "the notes on the file format", Words::Unstated, PlanetTest::BothAxes, 1,
     8999, Words::Unstated, false},
};

namespace {

const ReaderRule& RuleOf(Reader reader) {
    return ReaderRules[static_cast<int32_t>(reader)];
}

int32_t Unsigned(int16_t word) {
    return static_cast<int32_t>(static_cast<uint16_t>(word));
}

int32_t Read(Words words, int16_t word) {
    return words == Words::Unsigned ? Unsigned(word) : static_cast<int32_t>(word);
}

bool Within(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

} // namespace

bool ReaderCounts(Reader reader, int16_t x, int16_t y) {
    const ReaderRule& r = RuleOf(reader);
    const bool inX = Within(Read(r.testWords, x), r.low, r.high);
    const bool inY = Within(Read(r.testWords, y), r.low, r.high);
    switch (r.test) {
    case PlanetTest::BothAxes:
        return inX && inY;
    case PlanetTest::EitherAxis:
        return inX || inY;
    case PlanetTest::NotTheOrigin:
        return x != 0 || y != 0;
    }
    return false;
}

Spot ReaderPosition(Reader reader, const Planet& p) {
    const Words w = RuleOf(reader).placeWords;
    return {Read(w, p.x), Read(w, p.y)};
}

bool ReaderShowsPlanet(Reader reader, const Planet& p, const Wrap& wrap) {
    if (!ReaderCounts(reader, p.x, p.y)) return false;
    if (!wrap.on || !RuleOf(reader).wraps) return true;
    const Spot s = ReaderPosition(reader, p);
    return InsideWrap(wrap, s.x, s.y);
}

WrapFault CheckWrapRectangle(const Wrap& wrap) {
    const int32_t v[4] = {wrap.x1, wrap.y1, wrap.x2, wrap.y2};
    for (int32_t value : v)
        if (value < WrapValueLow || value > WrapValueHigh) return WrapFault::Value;
    if (wrap.x2 - wrap.x1 < WrapLeastSide || wrap.y2 - wrap.y1 < WrapLeastSide) return WrapFault::Side;
    for (int32_t twice : {wrap.x1 + wrap.x2, wrap.y1 + wrap.y2})
        if (twice < 2 * WrapCentreLow || twice > 2 * WrapCentreHigh) return WrapFault::Centre;
    return WrapFault::None;
}

void DescribePlanetTest(Reader reader, char* out, int32_t size) {
    const ReaderRule& r = RuleOf(reader);
    char x[24], y[24];
    if (r.low == 1) {
        std::snprintf(x, sizeof x, "0 < x <= %d", static_cast<int>(r.high));
        std::snprintf(y, sizeof y, "0 < y <= %d", static_cast<int>(r.high));
    } else {
        std::snprintf(x, sizeof x, "%d <= x <= %d", static_cast<int>(r.low), static_cast<int>(r.high));
        std::snprintf(y, sizeof y, "%d <= y <= %d", static_cast<int>(r.low), static_cast<int>(r.high));
    }
    const size_t n = static_cast<size_t>(size);
    switch (r.test) {
    case PlanetTest::BothAxes:
        std::snprintf(out, n, "%s and %s", x, y);
        return;
    case PlanetTest::EitherAxis:
        std::snprintf(out, n, "%s, or else %s", x, y);
        return;
    case PlanetTest::NotTheOrigin:
        std::snprintf(out, n, "every record except (0, 0)");
        return;
    }
}

bool IsHiddenRecord(int16_t x, int16_t y) {
    for (int32_t r = 0; r < ReaderCount; ++r)
        if (ReaderRules[r].test != PlanetTest::NotTheOrigin && ReaderCounts(static_cast<Reader>(r), x, y))
            return false;
    return true;
}

bool IsPlanetInUse(const Planet& p) {
    return !IsAbsent(p) && !IsHiddenRecord(p.x, p.y);
}

namespace {

bool Wraps(Reader reader, const Wrap& wrap) {
    return wrap.on && RuleOf(reader).wraps;
}

bool SameSpots(const std::vector<Spot>& a, const std::vector<Spot>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// A window's centre on the rectangle, for one found across an edge.
void CentreOnRectangle(Reader reader, const Wrap& wrap, ScreenVerdict& v) {
    if (!Wraps(reader, wrap) || (v.count == 0 && !v.crowded)) return;
    v.centerX = FoldX(wrap, v.centerX);
    v.centerY = FoldY(wrap, v.centerY);
    v.fullestX = FoldX(wrap, v.fullestX);
    v.fullestY = FoldY(wrap, v.fullestY);
}

} // namespace

// The rectangle is at least a window wide and high, so no window holds a planet twice.
std::vector<Spot> ReaderSpots(Reader reader, const Wrap& wrap, int32_t& planets) {
    const Planet* table = CurrentMap().PlanetTable;
    std::vector<Spot> spots;
    spots.reserve(PlanetCount);
    planets = 0;
    const bool wraps = Wraps(reader, wrap);
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = table[k];
        if (!ReaderShowsPlanet(reader, p, wrap)) continue;
        ++planets;
        const Spot s = ReaderPosition(reader, p);
        spots.push_back(s);
        if (!wraps) continue;
        const int32_t width = wrap.x2 - wrap.x1, height = wrap.y2 - wrap.y1;
        const bool acrossX = s.x - wrap.x1 < ScreenWidth, acrossY = s.y - wrap.y1 < ScreenHeight;
        if (acrossX) spots.push_back({s.x + width, s.y});
        if (acrossY) spots.push_back({s.x, s.y + height});
        if (acrossX && acrossY) spots.push_back({s.x + width, s.y + height});
    }
    return spots;
}

ScreenVerdict CheckReaderScreens(Reader reader, const Wrap& wrap) {
    int32_t planets = 0;
    const std::vector<Spot> spots = ReaderSpots(reader, wrap, planets);
    ScreenVerdict v = CheckSpots(spots, planets);
    CentreOnRectangle(reader, wrap, v);
    return v;
}

namespace {

// The spots of the readers, and for each the first reader before it that sees the very same ones (on
// most maps several readers do: each set is tested once), -1 for none.
struct EveryReadersSpots {
    std::vector<Spot> spots[ReaderCount];
    int32_t planets[ReaderCount];
    int32_t sameAs[ReaderCount];
};

// Reader r's, after those of the readers before it (a test that ends at one reader reads no more).
void GatherSpots(int32_t r, const Wrap& wrap, EveryReadersSpots& seen) {
    seen.spots[r] = ReaderSpots(static_cast<Reader>(r), wrap, seen.planets[r]);
    seen.sameAs[r] = -1;
    for (int32_t q = 0; q < r && seen.sameAs[r] < 0; ++q)
        if (SameSpots(seen.spots[q], seen.spots[r])) seen.sameAs[r] = q;
}

} // namespace

void CheckEveryReader(const Wrap& wrap, ScreenVerdict* verdicts) {
    EveryReadersSpots seen;
    ScreenVerdict swept[ReaderCount];
    for (int32_t r = 0; r < ReaderCount; ++r) {
        GatherSpots(r, wrap, seen);
        const int32_t same = seen.sameAs[r];
        swept[r] = same >= 0 ? swept[same] : CheckSpots(seen.spots[r], seen.planets[r]);
        verdicts[r] = swept[r];
        verdicts[r].planets = seen.planets[r];
        CentreOnRectangle(static_cast<Reader>(r), wrap, verdicts[r]);
    }
}

bool GameSeesStableMap(const Wrap& wrap) {
    // The verdict alone, without the window a report would name.
    EveryReadersSpots seen;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        GatherSpots(r, wrap, seen);
        if (seen.sameAs[r] < 0 && SpotsCrowded(seen.spots[r])) return false;
    }
    return true;
}

GameVerdict GameVerdictBelow(int32_t below, const Wrap& wrap) {
    // A screen with more than below - 1 planets (never fewer than the game's 50) makes the map unstable
    // and no better: that is all most maps need, as the stability test alone. Only a map whose every
    // screen holds fewer has its fullest counted, set by set.
    const int32_t most = std::max(below - 1, MaxPerScreen);
    EveryReadersSpots seen;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        GatherSpots(r, wrap, seen);
        if (seen.sameAs[r] < 0 && SpotsCrowded(seen.spots[r], most)) return {false, 0};
    }
    int32_t fullest = 0;
    for (int32_t r = 0; r < ReaderCount; ++r)
        if (seen.sameAs[r] < 0) fullest = FullestScreen(seen.spots[r], fullest);
    return {fullest <= MaxPerScreen, fullest < below ? fullest : 0};
}
