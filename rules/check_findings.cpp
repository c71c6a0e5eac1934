// The findings of kosmiq-map check: every count and list over the current map's table, the ship screens
// of each reader, the hiding plan and an editor reload on a copy; no output.
#include "rules/check_findings.h"

#include <algorithm>
#include <memory>

#include "files/planet_file.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "platform/command_line.h"
#include "rules/hide_plan.h"

namespace {

// Each record: the sums and owner words, the planets in use, what each reader shows, the planets a
// reader drops (or that lie outside the wrap rectangle), and the parked, hidden and empty entries.
void CountRecords(CheckFindings& f) {
    const MapContext& map = CurrentMap();
    const Wrap& wrap = f.wrap;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = map.PlanetTable[k];
        f.sumX += p.x;
        f.sumY += p.y;
        f.unsignedSumX += static_cast<uint16_t>(p.x);
        f.unsignedSumY += static_cast<uint16_t>(p.y);
        if (p.fixed != 0) f.owners.push_back(k), f.ownerValues.push_back(p.fixed);
        const bool inUse = IsPlanetInUse(p);
        if (inUse) ++f.inUse;
        Dropped d{k, p.x, p.y, {}};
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
            if (wrap.on) {
                // Kept by a reader that wraps without the rectangle, dropped with it: outside.
                bool outside = false;
                for (int32_t r = 0; r < ReaderCount; ++r)
                    outside = outside || (ReaderRules[r].wraps && !d.shown[r] &&
                                          ReaderShowsPlanet(static_cast<Reader>(r), p, NoWrap));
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
}

// Two records on one position that a reader shows: a reader that picks planets by position finds only
// one of them. The records no reader shows, (0, 0) among them, are none.
void FindDuplicates(CheckFindings& f) {
    const MapContext& map = CurrentMap();
    const Wrap& wrap = f.wrap;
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
}

// A reload into the editor: it counts the entries off the lines x = 0 and 4000 as in use, and its
// start-up normalisation shifts the entries 1..that count; what ends on a line is taken for unused. The
// reload happens on a map of its own, a copy of this one.
void ReloadIntoTheEditor(CheckFindings& f) {
    const MapContext& map = CurrentMap();
    const std::unique_ptr<MapContext> reload = std::make_unique<MapContext>();
    std::copy(map.PlanetTable, map.PlanetTable + PlanetCount + 1, reload->PlanetTable);
    int16_t inUse = PlanetCount;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(map.PlanetTable[k])) --inUse;
    reload->StarCount = inUse;
    {
        const MapScope scope(*reload);
        NormaliseChecksum();
    }
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const bool before = IsAbsent(map.PlanetTable[k]), after = IsAbsent(reload->PlanetTable[k]);
        if (!before && after) f.reloadUnused.push_back(k);
        if (before && !after) f.reloadInUse.push_back(k);
    }
}

// What makes a map unfit for the game (the problems), and what is only worth knowing (the warnings).
void Judge(CheckFindings& f) {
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
    // A longer file is none of a planet file: read as the game reads it, but not a map to hand over.
    if (f.size != PlanetFileSize)
        f.problems.push_back("a file of " + Grouped(f.size) + " bytes, not " +
                             std::to_string(PlanetFileSize));
    if (!f.reloadUnused.empty() || !f.reloadInUse.empty()) f.warnings.push_back("editor reload");
    if (f.carriersNeeded >= 0 && static_cast<int32_t>(f.hidden.size()) > f.carriersNeeded)
        f.warnings.push_back("more hidden entries than the sums need");
}

} // namespace

CheckFindings GatherFindings(int64_t size, int32_t players, const Wrap& wrap) {
    CheckFindings f{};
    f.size = size;
    f.players = players;
    f.wrap = wrap;
    CountRecords(f);
    ScreenVerdict screens[ReaderCount];
    CheckEveryReader(wrap, screens);
    f.fewest = PlanetCount;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        f.readers[r].screens = screens[r];
        f.fewest = std::min(f.fewest, f.readers[r].inUse);
    }
    FindDuplicates(f);
    const HidePlan plan = PlanHiding();
    f.carriersNeeded = plan.ok ? plan.carriers : -1;
    ReloadIntoTheEditor(f);
    Judge(f);
    return f;
}
