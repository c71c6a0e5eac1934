// Concentric rings: planets scattered at random over the rings, or shared out by ring area and set
// at equal angular steps; and the ring placement that the wheel shares.
#pragma once
#include <cstdint>

double GenerateRings(int32_t radius, int32_t rings, bool filled, bool random);

// True when (x, y) lies strictly inside one of the rings around (2000, 2000).
bool InAnyRing(int32_t x, int32_t y, int32_t rings, int32_t radius, bool filled);

// Places the planets first .. first+count-1 around (cx, cy), entry i at the angle i * 2pi / count and
// at a random distance from radius - spread to radius - 1 (radius itself when spread is 0).
void PlaceOnRing(int32_t first, int32_t count, int32_t cx, int32_t cy, int32_t radius, int32_t spread);
