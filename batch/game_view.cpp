// The game's eye on the planet table: the readers' rules, the ship-screen check of the planets each
// of them shows, and the hiding of the unused entries where none of them shows them on the map.
#include "batch/game_view.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "batch/ship_screens.h"
#include "files/planet_file.h"
#include "mapcheck/sweep.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "platform/input_file.h"

// The rules, as the readers' code has them. The format notes say nothing of the sign of a word: it
// makes no difference to a range of positive numbers.
const ReaderRule ReaderRules[ReaderCount] = {
    {"C++ suite", "cpp_suite", "the C++ client and host suite", Words::Signed, PlanetTest::BothAxes, 1, 9000,
     Words::Signed, true},
    {"host kit", "host_kit", "the C host kit, which the host's master program is built on", Words::Unsigned,
     PlanetTest::NotTheOrigin, 0, 0, Words::Signed, true},
    {"Python client", "python_client", "the Python client", Words::Unsigned, PlanetTest::EitherAxis, 1, 9000,
     Words::Unsigned, false},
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

bool ReaderShowsPlanet(Reader reader, const Planet& p, const WrapRectangle* wrap) {
    if (!ReaderCounts(reader, p.x, p.y)) return false;
    if (wrap == nullptr || !RuleOf(reader).wraps) return true;
    const Spot s = ReaderPosition(reader, p);
    return s.x >= wrap->x1 && s.x < wrap->x2 && s.y >= wrap->y1 && s.y < wrap->y2;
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

bool Wraps(Reader reader, const WrapRectangle* wrap) {
    return wrap != nullptr && RuleOf(reader).wraps;
}

bool SameSpots(const std::vector<Spot>& a, const std::vector<Spot>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

int32_t FloorMod(int32_t a, int32_t m) {
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}

// A window's centre on the rectangle, for one found across an edge.
void CentreOnRectangle(Reader reader, const WrapRectangle* wrap, ScreenVerdict& v) {
    if (!Wraps(reader, wrap) || (v.count == 0 && !v.crowded)) return;
    v.centerX = wrap->x1 + FloorMod(v.centerX - wrap->x1, wrap->x2 - wrap->x1);
    v.centerY = wrap->y1 + FloorMod(v.centerY - wrap->y1, wrap->y2 - wrap->y1);
}

} // namespace

// The rectangle is at least a window wide and high, so no window holds a planet twice.
std::vector<Spot> ReaderSpots(Reader reader, const WrapRectangle* wrap, int32_t& planets) {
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
        const int32_t width = wrap->x2 - wrap->x1, height = wrap->y2 - wrap->y1;
        const bool acrossX = s.x - wrap->x1 < ScreenWidth, acrossY = s.y - wrap->y1 < ScreenHeight;
        if (acrossX) spots.push_back({s.x + width, s.y});
        if (acrossY) spots.push_back({s.x, s.y + height});
        if (acrossX && acrossY) spots.push_back({s.x + width, s.y + height});
    }
    return spots;
}

ScreenVerdict CheckReaderScreens(Reader reader, const WrapRectangle* wrap) {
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
void GatherSpots(int32_t r, const WrapRectangle* wrap, EveryReadersSpots& seen) {
    seen.spots[r] = ReaderSpots(static_cast<Reader>(r), wrap, seen.planets[r]);
    seen.sameAs[r] = -1;
    for (int32_t q = 0; q < r && seen.sameAs[r] < 0; ++q)
        if (SameSpots(seen.spots[q], seen.spots[r])) seen.sameAs[r] = q;
}

} // namespace

void CheckEveryReader(const WrapRectangle* wrap, ScreenVerdict* verdicts) {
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

bool GameSeesStableMap() {
    // The verdict alone, without the window a report would name.
    EveryReadersSpots seen;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        GatherSpots(r, nullptr, seen);
        if (seen.sameAs[r] < 0 && SpotsCrowded(seen.spots[r])) return false;
    }
    return true;
}

GameVerdict GameVerdictBelow(int32_t below) {
    // A screen with more than below - 1 planets (never fewer than the game's 50) makes the map unstable
    // and no better: that is all most maps need, as the stability test alone. Only a map whose every
    // screen holds fewer has its fullest counted, set by set.
    const int32_t most = std::max(below - 1, MaxPerScreen);
    EveryReadersSpots seen;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        GatherSpots(r, nullptr, seen);
        if (seen.sameAs[r] < 0 && SpotsCrowded(seen.spots[r], most)) return {false, 0};
    }
    int32_t fullest = 0;
    for (int32_t r = 0; r < ReaderCount; ++r)
        if (seen.sameAs[r] < 0) fullest = FullestScreen(seen.spots[r], fullest);
    return {fullest <= MaxPerScreen, fullest < below ? fullest : 0};
}

namespace {

// Never more carriers than a ship screen holds.
constexpr int32_t MaxCarriers = MaxPerScreen;
// How far past the fewest units the search for a shift goes, how many shifts it weighs, and how many
// of those it tries on the planets.
constexpr int32_t ShiftSearchLevels = 200;
constexpr int32_t ShiftTrials = 1000;
constexpr int64_t ShiftCandidates = 20000000;

// k values within CarrierLow..CarrierHigh that add up to total, as equal as can be (the first
// total mod k one more); false when there are none.
bool EvenValues(int32_t k, int32_t total, int32_t* v) {
    if (total < k * CarrierLow || total > k * CarrierHigh) return false;
    for (int32_t i = 0; i < k; ++i)
        v[i] = total / k + (i < total % k ? 1 : 0);
    return true;
}

// k different values within CarrierLow..CarrierHigh that add up to total, as close together as can be
// (consecutive numbers, the upper ones raised alike); false when there are none.
bool DistinctValues(int32_t k, int32_t total, int32_t* v) {
    const int32_t steps = k * (k - 1) / 2;
    if (total < k * CarrierLow + steps || total > k * CarrierHigh - steps) return false;
    const int32_t rest = total - k * CarrierLow - steps;
    for (int32_t i = 0; i < k; ++i)
        v[i] = CarrierLow + i + rest / k + (i >= k - rest % k ? 1 : 0);
    return true;
}

// The positions of k carriers (k <= MaxCarriers) whose sums are restX and restY, each on a position of
// its own: different x values with nearly equal y values, or the other way round. False when there
// are none such (then the sums are within a few hundred of the fewest or the most k carriers can add).
bool PlaceCarriers(int32_t k, int32_t restX, int32_t restY, Spot* out) {
    if (k == 0) return restX == 0 && restY == 0;
    int32_t xs[MaxCarriers], ys[MaxCarriers];
    if (!EvenValues(k, restX, xs) || !EvenValues(k, restY, ys)) return false;
    if (!DistinctValues(k, restX, xs) && !DistinctValues(k, restY, ys)) return false;
    for (int32_t i = 0; i < k; ++i)
        out[i] = {xs[i], ys[i]};
    return true;
}

// The fewest carriers for the sums restX and restY out of unused entries, placed in out; -1 when none will
// do.
int32_t FewestCarriers(int32_t restX, int32_t restY, int32_t unused, Spot* out) {
    if (restX == 0 && restY == 0) return 0;
    if (restX < CarrierLow || restY < CarrierLow) return -1;
    const int32_t most = std::min({unused, MaxCarriers, restX / CarrierLow, restY / CarrierLow});
    const int32_t fewest =
        std::max((restX + CarrierHigh - 1) / CarrierHigh, (restY + CarrierHigh - 1) / CarrierHigh);
    for (int32_t k = fewest; k <= most; ++k)
        if (PlaceCarriers(k, restX, restY, out)) return k;
    return -1;
}

// How far a rest is from what k carriers can add.
int32_t DistanceTo(int32_t rest, int32_t k) {
    if (k == 0) return std::abs(rest);
    if (rest < k * CarrierLow) return k * CarrierLow - rest;
    if (rest > k * CarrierHigh) return rest - k * CarrierHigh;
    return 0;
}

// The planets in use, in entry order, and the other entries.
struct Entries {
    std::vector<int32_t> used, unused;
};

Entries SortEntries() {
    MapContext& map = CurrentMap();
    Entries e;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        (IsPlanetInUse(map.PlanetTable[k]) ? e.used : e.unused).push_back(k);
    return e;
}

// Where the i-th planet in use (0-based) goes by the shift dx, dy.
Spot Shifted(const Entries& e, int32_t i, int32_t dx, int32_t dy) {
    MapContext& map = CurrentMap();
    const int32_t n = static_cast<int32_t>(e.used.size());
    const Planet& p = map.PlanetTable[e.used[static_cast<size_t>(i)]];
    return {p.x + ShareOfShift(dx, n, i + 1), p.y + ShareOfShift(dy, n, i + 1)};
}

// True when the shift takes no planet in use onto x = 0 or x = 4000, beyond a 16-bit word, onto
// another planet, or where some reader would count it otherwise than before.
bool ShiftKeepsPlanets(const Entries& e, int32_t dx, int32_t dy) {
    MapContext& map = CurrentMap();
    struct Moved {
        Spot at;
        bool moved;
    };
    std::vector<Moved> after;
    for (size_t i = 0; i < e.used.size(); ++i) {
        const Planet& p = map.PlanetTable[e.used[i]];
        const Spot s = Shifted(e, static_cast<int32_t>(i), dx, dy);
        const bool moved = s.x != p.x || s.y != p.y;
        after.push_back({s, moved});
        if (!moved) continue;
        if (!Within(s.x, -32768, 32767) || !Within(s.y, -32768, 32767) || s.x == 0 || s.x == FieldSize)
            return false;
        for (int32_t r = 0; r < ReaderCount; ++r) {
            const Reader reader = static_cast<Reader>(r);
            if (ReaderCounts(reader, static_cast<int16_t>(s.x), static_cast<int16_t>(s.y)) !=
                ReaderCounts(reader, p.x, p.y))
                return false;
        }
    }
    std::sort(after.begin(), after.end(), [](const Moved& a, const Moved& b) {
        return a.at.x < b.at.x || (a.at.x == b.at.x && a.at.y < b.at.y);
    });
    for (size_t i = 1; i < after.size(); ++i)
        if (after[i].at.x == after[i - 1].at.x && after[i].at.y == after[i - 1].at.y &&
            (after[i].moved || after[i - 1].moved))
            return false;
    return true;
}

struct Plan {
    HidePlan result;
    Entries entries;
    Spot carriers[MaxCarriers];
};

Plan MakePlan() {
    MapContext& map = CurrentMap();
    Plan plan{};
    plan.entries = SortEntries();
    const Entries& e = plan.entries;
    HidePlan& h = plan.result;
    h.unused = static_cast<int32_t>(e.unused.size());
    int32_t sumX = 0, sumY = 0;
    for (int32_t k : e.used) {
        sumX += map.PlanetTable[k].x;
        sumY += map.PlanetTable[k].y;
    }
    const int32_t restX = TargetSumX - sumX, restY = TargetSumY - sumY;
    h.carriers = FewestCarriers(restX, restY, h.unused, plan.carriers);
    if (h.carriers >= 0) {
        h.ok = true;
        return plan;
    }
    if (e.used.empty()) return plan;

    // The fewest units: the shifts dx, dy by |dx| + |dy| from the least that brings the rests to what
    // some number of carriers can add, each level in a fixed order.
    const int32_t most = std::min(h.unused, MaxCarriers);
    int32_t least = DistanceTo(restX, 0) + DistanceTo(restY, 0);
    for (int32_t k = 1; k <= most; ++k)
        least = std::min(least, DistanceTo(restX, k) + DistanceTo(restY, k));
    int32_t trials = 0;
    // True when the shift dx, dy is the one: the carriers can make the rests, and the planets allow it.
    auto take = [&](int32_t dx, int32_t dy) {
        const int32_t k = FewestCarriers(restX - dx, restY - dy, h.unused, plan.carriers);
        if (k < 0) return false;
        if (!ShiftKeepsPlanets(e, dx, dy)) {
            ++trials;
            return false;
        }
        h.ok = true;
        h.carriers = k;
        h.shiftX = dx;
        h.shiftY = dy;
        for (size_t i = 0; i < e.used.size(); ++i) {
            const Spot s = Shifted(e, static_cast<int32_t>(i), dx, dy);
            const Planet& p = map.PlanetTable[e.used[i]];
            if (s.x != p.x || s.y != p.y) ++h.moved;
        }
        return true;
    };
    // Without an unused entry only the shift of the whole difference will do, as the normalisation's.
    if (most == 0) {
        take(restX, restY);
        return plan;
    }
    int64_t candidates = 0;
    for (int32_t t = least; t <= least + ShiftSearchLevels; ++t) {
        for (int32_t dx = -t; dx <= t; ++dx) {
            const int32_t left = t - std::abs(dx);
            for (int32_t side = 0; side < (left == 0 ? 1 : 2); ++side) {
                if (take(dx, side == 0 ? -left : left)) return plan;
                if (trials >= ShiftTrials || ++candidates > ShiftCandidates) return plan;
            }
        }
    }
    return plan;
}

} // namespace

HidePlan PlanHiding() {
    return MakePlan().result;
}

HidePlan HideUnusedPlanets() {
    MapContext& map = CurrentMap();
    const Plan plan = MakePlan();
    const HidePlan& h = plan.result;
    if (!h.ok) return h;
    const Entries& e = plan.entries;
    for (size_t i = 0; i < e.used.size(); ++i) {
        const Spot s = Shifted(e, static_cast<int32_t>(i), h.shiftX, h.shiftY);
        map.PlanetTable[e.used[i]].x = static_cast<int16_t>(s.x);
        map.PlanetTable[e.used[i]].y = static_cast<int16_t>(s.y);
    }
    for (size_t i = 0; i < e.unused.size(); ++i) {
        Planet& p = map.PlanetTable[e.unused[i]];
        const Spot s = static_cast<int32_t>(i) < h.carriers ? plan.carriers[i] : Spot{0, 0};
        p.x = static_cast<int16_t>(s.x);
        p.y = static_cast<int16_t>(s.y);
    }
    ClearFixedMarks();
    return h;
}

namespace {

// Text, not records: every byte one of a text (printable characters, tab, line ends, form feed, the
// Ctrl-Z that ends a DOS text, and bytes of letters beyond ASCII), with at least one line end. A
// planet file is never such: its coordinates on the field have high bytes 0..15 and owner words 0.
bool IsText(const unsigned char* bytes, int32_t n) {
    bool lineEnd = false;
    for (int32_t i = 0; i < n; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\n' || c == '\r') lineEnd = true;
        const bool text =
            (c >= 0x20 && c != 0x7F) || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A;
        if (!text) return false;
    }
    return lineEnd;
}

} // namespace

GameFileRead ReadGameFile(const char* path) {
    // A FIFO or a device is read as a stream (refused when nothing writes to it), never waited for.
    InputFile in = OpenInputFile(path);
    return ReadGameInput(in);
}

GameFileRead ReadGameInput(InputFile& input) {
    GameFileRead result{GameFileStatus::Failed, 0, -1};
    // A stream longer than 1 MiB is no planet file of any reader.
    const PlanetFileBytes file = ReadPlanetInputBytes(input, 1 << 20);
    if (file.error != 0) {
        result.error = file.error;
        return result;
    }
    result.size = file.size;
    // What was read: a text table, too little, or the records.
    if (IsText(file.bytes, file.got)) {
        result.status = GameFileStatus::TextTable;
        return result;
    }
    if (file.got < PlanetFileSize) {
        result.status = GameFileStatus::TooShort;
        return result;
    }
    DecodePlanetRecords(file.bytes);
    result.status = GameFileStatus::Ok;
    return result;
}
