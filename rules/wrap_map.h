// A map for a wrap-around game: the planets in use of the current table folded into the rectangle, and
// the game's coordinate sums brought back without a planet leaving it (generators/torus.h does the
// geometry). What the readers that wrap see of it changes only where a fold puts a planet onto another.
#pragma once
#include <cstdint>

#include "planets/wrap.h"

enum class WrapFitOutcome : int32_t {
    Fitted,
    Doubled,    // the fold put two planets in use on one position (first, second: their entries)
    TooNear,    // two planets in use nearer than the distance the way round (a spread that could not keep it)
    OutOfReach, // no translation modulo the rectangle brings the sums within a unit per planet of the game's
    Blocked,    // too few planets can take the remainder's units without crossing an edge or the lines
    NearChanged, // a symmetric map: the seam changes a homeworld's planets within 81, 162 or 243 ly
    NoCarriers,  // a symmetric map: the carriers of the unused entries cannot make the folded map's sums
};

struct WrapFit {
    WrapFitOutcome outcome;
    int32_t planets;        // the planets in use
    int32_t folded;         // those that were outside the rectangle
    int32_t first, second;  // Doubled: two entries on one position after the fold, else 0
    int32_t shiftX, shiftY; // the translation modulo the rectangle
    int32_t restX, restY;   // the remainder: one unit on each of |rest| planets
};

// Folds the planets in use (IsPlanetInUse) of the current table into the rectangle, x1 + ((x - x1)
// floor-mod width) and so for y, and brings the sums back by a translation modulo the rectangle and the
// remainder, one unit on as many planets as it takes, every planet inside, off the lines x = 0, x = 4000
// and y = 0, and every two at least minDistance apart the way round (0 or 1: distinct). The sums asked:
// with carriers, what the carriers of the unused entries can complete (SumsTheCarriersComplete: the
// unused entries are to be hidden after, by HideUnusedPlanets, which then needs no shift); else the
// game's, with the unused entries where they stand. The table changes only when it is Fitted.
WrapFit FitIntoWrap(const Wrap& wrap, int32_t minDistance, bool carriers);

// A symmetric map of the current table (its homeworlds' entries given) for a wrap-around game whose
// rectangle is centred on the sectors' centre: the planets in use folded into it, nothing else moved, so
// that its half turn (and the quarter turn of a square) still maps the map onto itself on the torus and
// every player measures the same across the seam. Refused (the table left as it was): a fold onto
// another planet (Doubled), two planets nearer than minDistance the way round (TooNear), and a homeworld
// whose planets within 81, 162 or 243 ly the seam changes (NearChanged: the counts asked are kept).
// The sums are the carriers' to make, after.
WrapFit FoldSymmetricMap(const Wrap& wrap, int32_t minDistance, const int32_t* homeworlds, int32_t players);

// Why a map could not be fitted, in words: "a fold puts two planets on one position".
const char* DescribeWrapFit(WrapFitOutcome outcome);
