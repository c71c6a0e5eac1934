// The hiding of the unused entries of the planet table (every record that is no planet in use): all
// of them go to (0, 0), which no reader counts, but the fewest carriers that the two sums need. A
// carrier has both coordinates in 9001..32767 (off the map for every reader, the same number signed
// and unsigned) and a position of its own. Where no number of carriers can make the sums, the planets
// in use are first shifted as a whole by the fewest units (a total of shiftX and shiftY, spread over
// them as the checksum normalisation spreads its shift). A planet the shift moves keeps each coordinate
// within the range between the readers' bounds that holds it (-32768..-1, 1..8999, 9001..32767; 0 and
// 9000 stay), so every reader counts it and places it as before, only shifted; it never lands on
// x = 4000, the editor's parking line, nor where another planet in use is.
#pragma once
#include <cstdint>
#include <vector>

#include "planets/checksum.h" // the carriers' range, CarrierLow..CarrierHigh

// Why a table cannot be hidden.
enum class HideRefusal : int32_t {
    None,
    NoPlanetInUse, // nothing to shift
    RangeX,   // every shift that brings the x sum within the carriers' reach moves a planet out of its range
    RangeY,   // the same for the y sum
    Together, // shifts exist for either sum, but none completes both with one number of carriers
    Collide   // every shift that would do puts a planet in use onto another
};

struct HidePlan {
    bool ok;          // false: nothing can carry the sums (too few unused entries, no shift helps)
    int32_t unused;   // the unused entries
    int32_t carriers; // the entries that carry the sums
    int32_t shiftX;   // the total shift of the planets in use on each axis (0 when they keep their records)
    int32_t shiftY;
    int32_t moved;   // the planets in use that the shift moves
    HideRefusal why; // with ok false, the reason
};

// The reason in words, to follow "the sums cannot be carried: N unused entries, and ".
const char* DescribeHideRefusal(HideRefusal why);

// The plan for the current map's table; the table is not changed. The shift is the smallest there is
// (by |shiftX| + |shiftY|, then the lower shiftX, then a shiftY down before one up).
HidePlan PlanHiding();

// Carries the plan out: the unused entries to (0, 0) and the carriers (the lowest-numbered unused
// entries), the shift, and every fixed mark cleared. With ok false the table is left as it was.
HidePlan HideUnusedPlanets();

// The coordinate sums of the planets in use that the carriers among unused entries can complete to the
// game's: xLow <= x sum <= xHigh and yLow <= y sum <= yHigh for one of the ranges, the first the game's
// sums exactly (no carrier), then one or two for each number of carriers up to the most there can be.
// A map whose planets' sums lie in one is hidden by HideUnusedPlanets without a shift.
struct CarriedSums {
    int32_t xLow, xHigh, yLow, yHigh;
};
std::vector<CarriedSums> SumsTheCarriersComplete(int32_t unused);
