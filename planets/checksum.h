// The map checksum: the coordinate sums that the game expects, and the shift that reaches them.
#pragma once
#include <cstdint>

// Sum over entries 1..500 of (x - 2000), plus 1319: zero when the x sum is on target.
int32_t SumDeviationX();
// Sum over entries 1..500 of (y - 2000), minus 2633: zero when the y sum is on target.
int32_t SumDeviationY();

// The part of a total shift d that the i-th of n entries (i = 1..n) takes when d is spread as the
// normalisation spreads it: d div n each, the first |d mod n| one unit more in the direction of d.
int32_t ShareOfShift(int32_t d, int32_t n, int32_t i);

// Clears all fixed marks and shifts entries 1..StarCount so that both sums reach their targets.
// With StarCount 0 or less only the marks are cleared.
void NormaliseChecksum();
