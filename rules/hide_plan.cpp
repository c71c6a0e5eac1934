// The hiding of the unused entries: the fewest carriers of the sums and, where they cannot make them,
// the smallest shift of the planets in use that lets them, found exactly rather than by trial.
#include "rules/hide_plan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mapcheck/sweep.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/readers.h"

namespace {

// Never more carriers than a ship screen holds.
constexpr int32_t MaxCarriers = MaxPerScreen;

// k values within CarrierLow..CarrierHigh that add up to total, as equal as can be (the first
// total mod k one more); false when there are none.
bool EvenValues(int32_t k, int32_t total, int32_t* v) {
    if (total < k * CarrierLow || total > k * CarrierHigh) return false;
    for (int32_t i = 0; i < k; ++i)
        v[i] = total / k + (i < total % k ? 1 : 0);
    return true;
}

// The least and the most that k different values within CarrierLow..CarrierHigh add up to.
int32_t DistinctLeast(int32_t k) {
    return k * CarrierLow + k * (k - 1) / 2;
}
int32_t DistinctMost(int32_t k) {
    return k * CarrierHigh - k * (k - 1) / 2;
}

// k different values within CarrierLow..CarrierHigh that add up to total, as close together as can be
// (consecutive numbers, the upper ones raised alike); false when there are none.
bool DistinctValues(int32_t k, int32_t total, int32_t* v) {
    if (total < DistinctLeast(k) || total > DistinctMost(k)) return false;
    const int32_t rest = total - DistinctLeast(k);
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

// The fewest carriers for the sums restX and restY out of unused entries, placed in out; -1 when none
// will do.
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

// The search for the shift. A total shift d of one axis, spread over the n planets in use, is
// sign * (q n + m) with 0 <= m < n: the planets before the m-th move by sign * (q + 1), the others by
// sign * q. What a shift must keep falls apart into what each axis keeps alone and which two planets
// it brings onto one position:
//  - each coordinate stays in its range and x stays off 4000: for one axis, sign and q, that holds for
//    the m of one stretch (from just past the last planet that cannot take sign * q to the first that
//    cannot take sign * (q + 1)), and q never exceeds the room of the planet with the least of it;
//  - two planets i < j in entry order meet where the share of i less the share of j is their distance
//    (planet j less planet i) on both axes. The shares differ by sign where i < m <= j and by 0
//    elsewhere, so only planets at most a unit apart can meet, and on each axis whether they do
//    depends only on the sign and on whether m lies in i + 1..j. Two on one position already meet
//    where they move alike and move at all: on some axis q > 0 or m > i.
//  - the carriers can make the rests after the shift for a number k of them on a box of shifts (two
//    overlapping boxes for k > 1: different x values, or different y values).
// Cut at the bounds i + 1 and j + 1 of every such pair, the values of m fall into segments; with the
// sign and whether q is 0 they make the classes of an axis's shifts, and on each class a test of one
// axis either holds everywhere or nowhere. So within one box and one class of x and one of y, either
// the planets meet everywhere or nowhere, and the least |dx| + |dy| there is the least |dx| plus the
// least |dy|, each found in its stretches. The smallest over all of them is the smallest shift there
// is; none means none exists.

// The range a coordinate keeps when its planet moves: the stretch between the readers' bounds that
// holds v. The bounds are 0 and 1 (where a word read unsigned jumps from 65535 to 0, and the least that
// a reader's range admits) and each reader's range's low and high + 1.
struct Range {
    int32_t low, high;
};

Range KeptRange(int32_t v) {
    Range r{-32768, 32767};
    auto bound = [&](int32_t first) { // first: the first value of a stretch
        if (first <= v)
            r.low = std::max(r.low, first);
        else
            r.high = std::min(r.high, first - 1);
    };
    bound(0);
    bound(1);
    for (const ReaderRule& rule : ReaderRules) {
        if (rule.test == PlanetTest::NotTheOrigin) continue;
        bound(rule.low);
        bound(rule.high + 1);
    }
    return r;
}

// One axis of the planets in use, in entry order.
struct Axis {
    std::vector<int32_t> at;
    std::vector<Range> keep;
    bool parkingLine; // x: a moved planet never lands on x = FieldSize, where the editor parks entries
};

// One way for two planets in use, i < j in entry order, to meet, as a test on each axis that holds
// where the shift brings them together: for two a unit or less apart the shares differ by their
// distance; for two on one position the shares are alike, and on the axis moved (0 x, 1 y) planet i
// moves.
struct Meeting {
    int32_t i, j;
    int32_t apart[2]; // planet j less planet i, in x and y
    int32_t moved;    // -1 for two apart
};

std::vector<Meeting> FindMeetings(const Axis& x, const Axis& y) {
    struct At {
        int32_t x, y, i;
    };
    const int32_t n = static_cast<int32_t>(x.at.size());
    std::vector<At> sorted;
    for (int32_t i = 0; i < n; ++i)
        sorted.push_back({x.at[static_cast<size_t>(i)], y.at[static_cast<size_t>(i)], i});
    auto before = [](const At& a, const At& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::sort(sorted.begin(), sorted.end(), before);
    std::vector<Meeting> meetings;
    // Each pair once: from every planet to those after it in (x, y) order.
    static const int32_t Steps[5][2] = {{0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    for (size_t at = 0; at < sorted.size(); ++at) {
        const At& a = sorted[at];
        for (const auto& step : Steps) {
            const At key{a.x + step[0], a.y + step[1], 0};
            auto b = std::lower_bound(sorted.begin(), sorted.end(), key, before);
            if (step[0] == 0 && step[1] == 0) b = sorted.begin() + static_cast<std::ptrdiff_t>(at) + 1;
            for (; b != sorted.end() && b->x == key.x && b->y == key.y; ++b) {
                const At& first = a.i < b->i ? a : *b;
                const At& second = a.i < b->i ? *b : a;
                const Meeting m{first.i, second.i, {second.x - first.x, second.y - first.y}, -1};
                if (step[0] != 0 || step[1] != 0) {
                    meetings.push_back(m);
                    continue;
                }
                for (int32_t axis = 0; axis < 2; ++axis) {
                    meetings.push_back(m);
                    meetings.back().moved = axis;
                }
            }
        }
    }
    return meetings;
}

// The bounds of the segments of m: 0, n, and i + 1 and j + 1 of every meeting; segment s is
// cuts[s]..cuts[s + 1] - 1.
std::vector<int32_t> SegmentCuts(int32_t n, const std::vector<Meeting>& meetings) {
    std::vector<int32_t> cuts{0, n};
    for (const Meeting& m : meetings) {
        cuts.push_back(m.i + 1);
        cuts.push_back(m.j + 1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

// A stretch of shift sizes |d|, low..high.
struct Stretch {
    int32_t low, high;
};

// One class of an axis's shifts of one sign: q = 0 or q > 0, and a segment of m. Its sizes that keep
// every planet in its range, in rising order, and the meetings whose test on this axis holds on it.
struct ShiftClass {
    std::vector<Stretch> sizes;
    std::vector<bool> meets;
};

// The classes of one sign of shift on one axis (0 x, 1 y): [band * segments + segment], band 1 for q > 0.
std::vector<ShiftClass> AllowedShifts(const Axis& a, int32_t axis, int32_t sign,
                                      const std::vector<int32_t>& cuts,
                                      const std::vector<Meeting>& meetings) {
    const int32_t n = static_cast<int32_t>(a.at.size());
    const size_t segments = cuts.size() - 1;
    std::vector<ShiftClass> classes(2 * segments);
    for (size_t c = 0; c < classes.size(); ++c) {
        const bool bandMoves = c >= segments;
        const int32_t from = cuts[c % segments];
        classes[c].meets.resize(meetings.size());
        for (size_t t = 0; t < meetings.size(); ++t) {
            const Meeting& m = meetings[t];
            const bool between = from >= m.i + 1 && from <= m.j;
            bool meets = (between ? sign : 0) == m.apart[axis];
            if (m.moved == axis) meets = meets && (bandMoves || from > m.i);
            classes[c].meets[t] = meets;
        }
    }
    // room: the least room any planet has this way. Below it a planet can only fail by landing on the
    // parking line; at room + 1 the planets with that least room fail too.
    int32_t room = 32767 * 2;
    for (int32_t i = 0; i < n; ++i) {
        const Range& r = a.keep[static_cast<size_t>(i)];
        const int32_t v = a.at[static_cast<size_t>(i)];
        room = std::min(room, sign > 0 ? r.high - v : v - r.low);
    }
    // first[u], last[u]: the first and the last planet that cannot move by sign * u (n and -1: none).
    std::vector<int32_t> first(static_cast<size_t>(room) + 2, n), last(static_cast<size_t>(room) + 2, -1);
    for (int32_t i = 0; i < n; ++i) {
        const Range& r = a.keep[static_cast<size_t>(i)];
        const int32_t v = a.at[static_cast<size_t>(i)];
        int32_t fails[2];
        int32_t count = 0;
        if ((sign > 0 ? r.high - v : v - r.low) == room) fails[count++] = room + 1;
        const int32_t toLine = sign * (FieldSize - v);
        if (a.parkingLine && toLine >= 1 && toLine <= room + 1) fails[count++] = toLine;
        for (int32_t f = 0; f < count; ++f) {
            const size_t u = static_cast<size_t>(fails[f]);
            first[u] = std::min(first[u], i);
            last[u] = std::max(last[u], i);
        }
    }
    for (int32_t q = 0; q <= room; ++q) {
        const int32_t low = last[static_cast<size_t>(q)] + 1;
        const int32_t high = std::min(first[static_cast<size_t>(q) + 1], n - 1);
        for (size_t s = 0; s < segments; ++s) {
            const int32_t from = std::max(low, cuts[s]), to = std::min(high, cuts[s + 1] - 1);
            if (from <= to) classes[(q > 0 ? segments : 0) + s].sizes.push_back({q * n + from, q * n + to});
        }
    }
    return classes;
}

// The least size within sizes of a shift of this sign within low..high; false for none.
bool LeastSize(const std::vector<Stretch>& sizes, int32_t sign, int32_t low, int32_t high, int32_t& size) {
    const int32_t from = std::max(sign > 0 ? low : -high, 0), to = sign > 0 ? high : -low;
    if (from > to) return false;
    const auto it = std::lower_bound(sizes.begin(), sizes.end(), from,
                                     [](const Stretch& s, int32_t v) { return s.high < v; });
    if (it == sizes.end()) return false;
    size = std::max(it->low, from);
    return size <= to;
}

// The shifts after which k carriers can make the rests: dx within x1..x2 and dy within y1..y2.
struct ShiftBox {
    int32_t x1, x2, y1, y2;
};

// A rest after the shift d within low..high is d within rest - high..rest - low.
std::vector<ShiftBox> CarrierBoxes(int32_t restX, int32_t restY, int32_t most) {
    std::vector<ShiftBox> boxes{{restX, restX, restY, restY}};
    for (int32_t k = 1; k <= most; ++k) {
        const int32_t low = k * CarrierLow, high = k * CarrierHigh;
        const int32_t distinctLow = DistinctLeast(k), distinctHigh = DistinctMost(k);
        if (distinctLow > distinctHigh) continue;
        boxes.push_back({restX - distinctHigh, restX - distinctLow, restY - high, restY - low});
        if (k > 1) boxes.push_back({restX - high, restX - low, restY - distinctHigh, restY - distinctLow});
    }
    return boxes;
}

// The least shift of one axis within a box in one class.
struct Option {
    int32_t size, shift;
    const std::vector<bool>* meets;
};

// The classes of both signs (-1 first); out sorted by size, then shift.
void Options(const std::vector<ShiftClass>* bySign, int32_t low, int32_t high, std::vector<Option>& out) {
    out.clear();
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t sign = side == 0 ? -1 : 1;
        for (const ShiftClass& c : bySign[side]) {
            int32_t size = 0;
            if (LeastSize(c.sizes, sign, low, high, size)) out.push_back({size, sign * size, &c.meets});
        }
    }
    std::sort(out.begin(), out.end(), [](const Option& a, const Option& b) {
        return a.size < b.size || (a.size == b.size && a.shift < b.shift);
    });
}

bool PlanetsMeet(const Option& x, const Option& y) {
    for (size_t t = 0; t < x.meets->size(); ++t)
        if ((*x.meets)[t] && (*y.meets)[t]) return true;
    return false;
}

struct Shift {
    bool found;
    int32_t dx, dy;
    HideRefusal why;
};

// The smallest shift (by |dx| + |dy|, then dx, then dy) after which some number of carriers up to most
// can make the rests, and that keeps the planets in use as the game sees them.
Shift SmallestShift(const Entries& e, int32_t restX, int32_t restY, int32_t most) {
    const MapContext& map = CurrentMap();
    Axis x{{}, {}, true}, y{{}, {}, false};
    for (int32_t k : e.used) {
        const Planet& p = map.PlanetTable[k];
        x.at.push_back(p.x);
        x.keep.push_back(KeptRange(p.x));
        y.at.push_back(p.y);
        y.keep.push_back(KeptRange(p.y));
    }
    const std::vector<Meeting> meetings = FindMeetings(x, y);
    const std::vector<int32_t> cuts = SegmentCuts(static_cast<int32_t>(e.used.size()), meetings);
    const std::vector<ShiftClass> alongX[2] = {AllowedShifts(x, 0, -1, cuts, meetings),
                                               AllowedShifts(x, 0, 1, cuts, meetings)};
    const std::vector<ShiftClass> alongY[2] = {AllowedShifts(y, 1, -1, cuts, meetings),
                                               AllowedShifts(y, 1, 1, cuts, meetings)};
    Shift best{false, 0, 0, HideRefusal::None};
    int32_t bestUnits = 0;
    bool anyX = false, anyY = false, anyBoth = false;
    std::vector<Option> xs, ys;
    for (const ShiftBox& box : CarrierBoxes(restX, restY, most)) {
        Options(alongX, box.x1, box.x2, xs);
        Options(alongY, box.y1, box.y2, ys);
        anyX = anyX || !xs.empty();
        anyY = anyY || !ys.empty();
        if (xs.empty() || ys.empty()) continue;
        anyBoth = true;
        for (const Option& ox : xs) {
            if (best.found && ox.size + ys[0].size > bestUnits) break;
            for (const Option& oy : ys) {
                const int32_t units = ox.size + oy.size;
                if (best.found && units > bestUnits) break;
                if (PlanetsMeet(ox, oy)) continue;
                const bool better = !best.found || units < bestUnits ||
                                    (units == bestUnits &&
                                     (ox.shift < best.dx || (ox.shift == best.dx && oy.shift < best.dy)));
                if (better) {
                    best = {true, ox.shift, oy.shift, HideRefusal::None};
                    bestUnits = units;
                }
                break; // the options after it are no smaller
            }
        }
    }
    if (!best.found)
        best.why = !anyX      ? HideRefusal::RangeX
                   : !anyY    ? HideRefusal::RangeY
                   : !anyBoth ? HideRefusal::Together
                              : HideRefusal::Collide;
    return best;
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
    if (e.used.empty()) {
        h.why = HideRefusal::NoPlanetInUse;
        return plan;
    }
    const Shift shift = SmallestShift(e, restX, restY, std::min(h.unused, MaxCarriers));
    if (!shift.found) {
        h.why = shift.why;
        return plan;
    }
    h.ok = true;
    h.carriers = FewestCarriers(restX - shift.dx, restY - shift.dy, h.unused, plan.carriers);
    h.shiftX = shift.dx;
    h.shiftY = shift.dy;
    for (size_t i = 0; i < e.used.size(); ++i) {
        const Spot s = Shifted(e, static_cast<int32_t>(i), shift.dx, shift.dy);
        const Planet& p = map.PlanetTable[e.used[i]];
        if (s.x != p.x || s.y != p.y) ++h.moved;
    }
    return plan;
}

} // namespace

const char* DescribeHideRefusal(HideRefusal why) {
    switch (why) {
    case HideRefusal::None:
        return "nothing stands in the way";
    case HideRefusal::NoPlanetInUse:
        return "there is no planet in use to shift";
    case HideRefusal::RangeX:
        return "every shift that the x sum needs takes a planet in use out of its range (1..8999 on the map) "
               "or onto x = 4000";
    case HideRefusal::RangeY:
        return "every shift that the y sum needs takes a planet in use out of its range (1..8999 on the map)";
    case HideRefusal::Together:
        return "no shift that keeps the planets in use in their ranges brings both sums within reach of one "
               "number of carriers";
    case HideRefusal::Collide:
        return "every shift that would make them puts a planet in use onto another";
    }
    return "";
}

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

std::vector<CarriedSums> SumsTheCarriersComplete(int32_t unused) {
    // The shifts of planets whose sums are 0 are their sums.
    std::vector<CarriedSums> sums;
    for (const ShiftBox& box : CarrierBoxes(TargetSumX, TargetSumY, std::clamp(unused, 0, MaxCarriers)))
        sums.push_back({box.x1, box.x2, box.y1, box.y2});
    return sums;
}
