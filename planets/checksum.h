// The map checksum: the coordinate sums that the game expects, and the shift that reaches them.
#pragma once
#include <cstdint>

struct Planet;

// The sums that the game expects over all 500 records: x (the DOS client refuses another) and y. The
// one definition, which the game's rules (rules/readers.h) and every report read.
constexpr int32_t TargetSumX = 998681;
constexpr int32_t TargetSumY = 1002633;

// The greatest coordinate that a reader of the game takes for a planet on the map (1..9000), as the
// readers' rules (rules/readers.cpp) have it: above it a record is off the map.
constexpr int32_t ReadersBound = 9000;

// Sum over entries 1..500 of x, less TargetSumX: zero when the x sum is on target.
int32_t SumDeviationX();
// Sum over entries 1..500 of y, less TargetSumY: zero when the y sum is on target.
int32_t SumDeviationY();

// The part of a total shift d that the i-th of n entries (i = 1..n) takes when d is spread as the
// normalisation spreads it: d div n each, the first |d mod n| one unit more in the direction of d.
int32_t ShareOfShift(int32_t d, int32_t n, int32_t i);

// A carrier of the sums on a hidden map: both coordinates in CarrierLow..CarrierHigh, off the map for
// every reader of the game and the same number whether a word is read signed or unsigned.
constexpr int32_t CarrierLow = ReadersBound + 1;
constexpr int32_t CarrierHigh = 32767;
bool IsCarrier(const Planet& p);

// The shift of a map just generated: clears all fixed marks and shifts entries 1..StarCount, all of
// them placed by the generator wherever they stand (a shape built around (0, 0) has planets on x = 0
// here), so that both sums reach their targets. With StarCount 0 or less only the marks are cleared.
void ShiftGeneratedMapToSums();

// The normalisation of every map that is not just generated (at start-up, 'v', 'x', after an import):
// clears all fixed marks and brings both sums to their targets without moving an unused entry. Of the
// entries 1..StarCount it shifts only those off the parking lines x = 0 and x = 4000 ((0, 0) among
// them), which after a shuffle stand among the planets; entries above StarCount never move. The
// carriers among them take the shift first, spread among them as the shift is spread, as far as they
// can while staying carriers; what they cannot take is spread over the other entries shifted, the
// extra unit on the lowest entry numbers. So a planet of a hidden map stays where the host put it.
// With no such entry (StarCount 0 or less, or every one parked) only the marks are cleared.
void NormaliseChecksum();
