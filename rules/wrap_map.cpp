// Maps for a wrap-around game: a flat map folded into the rectangle and its sums brought back inside it.
#include "rules/wrap_map.h"

#include <algorithm>
#include <vector>

#include "generators/symmetric.h" // the homeworlds' reach
#include "generators/torus.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/readers.h"

namespace {

// Folds the planets at their entries into the rectangle; false, with two entries that met, where a fold
// put two planets on one position.
bool FoldPlanets(const Wrap& wrap, const std::vector<int32_t>& entries, std::vector<TorusPoint>& at,
                 WrapFit& fit) {
    // The fold works on at itself, so after this call the caller's points are the folded ones,
    // still in the order of entries.
    const TorusFold fold = FoldIntoRectangle(wrap, at.data(), static_cast<int32_t>(at.size()));
    fit.folded = fold.folded;
    if (fold.doubled == 0) return true;
    fit.outcome = WrapFitOutcome::Doubled;
    // The fold reports positions in at; entries turns them into planet numbers of the table, which
    // count from 1.
    fit.first = entries[static_cast<size_t>(fold.first)];
    fit.second = entries[static_cast<size_t>(fold.second)];
    return false;
}

} // namespace

// Works on a copy of the positions in use and writes them back in the last loop, so every refusal
// returns with the table untouched. Fold first, then sums: the translation starts from points
// already inside the rectangle.
WrapFit FitIntoWrap(const Wrap& wrap, int32_t minDistance, bool carriers) {
    MapContext& map = CurrentMap();
    WrapFit fit{WrapFitOutcome::Fitted, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<int32_t> entries;
    std::vector<TorusPoint> at;
    int32_t unusedX = 0, unusedY = 0, unused = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = map.PlanetTable[k];
        if (!IsPlanetInUse(p)) {
            // An unused entry is left out of the fold, but its coordinates still count in the
            // table's sums.
            unusedX += p.x, unusedY += p.y, ++unused;
            continue;
        }
        entries.push_back(k);
        at.push_back({p.x, p.y});
    }
    const int32_t n = static_cast<int32_t>(at.size());
    fit.planets = n;
    if (!FoldPlanets(wrap, entries, at, fit)) return fit;
    std::vector<TorusSums> ranges;
    if (carriers) {
        // Only the number of unused entries goes in, not their positions, since hiding them
        // afterwards sets those anew.
        for (const CarriedSums& c : SumsTheCarriersComplete(unused))
            ranges.push_back({c.xLow, c.xHigh, c.yLow, c.yHigh});
    } else {
        // The unused entries stay put, so the planets in use must make up the rest: if the unused
        // x sum to 3000, the others have to reach TargetSumX - 3000.
        ranges.push_back(ExactSums(TargetSumX - unusedX, TargetSumY - unusedY));
    }
    const TorusSumsDone done =
        BringSumsInside(wrap, minDistance, ranges.data(), static_cast<int32_t>(ranges.size()), at.data(), n);
    switch (done.why) {
    case TorusRefusal::None:
        break;
    case TorusRefusal::TooNear:
        fit.outcome = WrapFitOutcome::TooNear;
        return fit;
    case TorusRefusal::Blocked:
        fit.outcome = WrapFitOutcome::Blocked;
        return fit;
    default: // OutOfReach; a rectangle the readers take is a good one, and every planet is inside
        fit.outcome = WrapFitOutcome::OutOfReach;
        return fit;
    }
    // Reached only on success; a refused fit keeps zeros here, though planets and folded are
    // already filled in.
    fit.shiftX = done.shiftX, fit.shiftY = done.shiftY;
    fit.restX = done.restX, fit.restY = done.restY;
    for (size_t i = 0; i < entries.size(); ++i) {
        Planet& p = map.PlanetTable[entries[i]];
        p.x = static_cast<int16_t>(at[i].x);
        p.y = static_cast<int16_t>(at[i].y);
    }
    return fit;
}

// Keeps the positions twice, flat as built and at as folded, because the last check compares the
// two. All checks come before the write, so a refusal leaves the table alone.
WrapFit FoldSymmetricMap(const Wrap& wrap, int32_t minDistance, const int32_t* homeworlds, int32_t players) {
    MapContext& map = CurrentMap();
    WrapFit fit{WrapFitOutcome::Fitted, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<int32_t> entries;
    std::vector<TorusPoint> flat;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = map.PlanetTable[k];
        if (!IsPlanetInUse(p)) continue;
        entries.push_back(k);
        flat.push_back({p.x, p.y});
    }
    const int32_t n = static_cast<int32_t>(flat.size());
    fit.planets = n;
    std::vector<TorusPoint> at = flat;
    if (!FoldPlanets(wrap, entries, at, fit)) return fit;
    // The least distance squared, widened before multiplying. 0 and 1 both give 1, which asks only
    // for distinct points; 3 gives 9, and a pair exactly 3 apart passes.
    const int64_t least = minDistance > 1 ? int64_t{minDistance} * minDistance : 1;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (WrapDistanceSquared(wrap, at[i], at[j]) < least) {
                fit.outcome = WrapFitOutcome::TooNear;
                return fit;
            }
    // Each homeworld's reach of one, two and three turns, flat as built and the way round.
    for (int32_t h = 0; h < players; ++h) {
        // Finds the homeworld's place in entries, which is also its index in flat and at; a
        // homeworld whose entry is not in use is skipped.
        const auto home = std::find(entries.begin(), entries.end(), homeworlds[h]);
        if (home == entries.end()) continue;
        const size_t me = static_cast<size_t>(home - entries.begin());
        for (int32_t t = 1; t <= NearTurns; ++t) {
            // Compared as squares, so no root is needed: at 81 ly a turn, two turns reach 162 ly,
            // or 26244.
            const int64_t reach = int64_t{NearTurnDistance * t} * (NearTurnDistance * t);
            int32_t flatCount = 0, roundCount = 0;
            for (size_t i = 0; i < flat.size(); ++i) {
                // Each comparison adds 0 or 1. The homeworld itself lies at distance 0 and counts
                // in both totals, so it cannot make them differ.
                const int64_t dx = flat[i].x - flat[me].x, dy = flat[i].y - flat[me].y;
                flatCount += dx * dx + dy * dy <= reach;
                roundCount += WrapDistanceSquared(wrap, at[i], at[me]) <= reach;
            }
            // Only the counts have to agree, not which planets make them: 5 flat and 6 across the
            // seam is refused, while one planet lost and another gained within the same reach
            // passes.
            if (flatCount != roundCount) {
                fit.outcome = WrapFitOutcome::NearChanged;
                return fit;
            }
        }
    }
    // Entries not in use are not in the list and keep their coordinates, so the table's sums may
    // have changed by the fold alone.
    for (size_t i = 0; i < entries.size(); ++i) {
        Planet& p = map.PlanetTable[entries[i]];
        p.x = static_cast<int16_t>(at[i].x);
        p.y = static_cast<int16_t>(at[i].y);
    }
    return fit;
}

// The switch has no default: a value outside the enumerators drops through to the empty string, so
// the caller always gets a valid pointer to constant text.
const char* DescribeWrapFit(WrapFitOutcome outcome) {
    switch (outcome) {
    case WrapFitOutcome::Fitted:
        return "fitted into the wrap rectangle";
    case WrapFitOutcome::Doubled:
        return "the fold into the wrap rectangle puts two planets on one position";
    case WrapFitOutcome::TooNear:
        return "two planets stand nearer than the least distance across the seam";
    case WrapFitOutcome::OutOfReach:
        return "no translation within the wrap rectangle comes near the game's coordinate sums";
    case WrapFitOutcome::NearChanged:
        return "the seam changes a homeworld's planets within 81, 162 or 243 ly";
    // Neither function above sets this outcome, as the carriers' sums are made after the fold.
    case WrapFitOutcome::NoCarriers:
        return "the carriers of the unused entries cannot make the sums of the map folded into the wrap "
               "rectangle";
    case WrapFitOutcome::Blocked:
        return "too few planets can take the last units of the coordinate sums without leaving the wrap "
               "rectangle";
    }
    return "";
}
