// The conversions, the 16-bit store, the floor modulo and the integer power that every part of the map
// arithmetic uses.
#pragma once
#include <cmath>
#include <cstdint>

// Toward zero.
inline int32_t Trunc(double v) {
    return static_cast<int32_t>(v);
}

// To the nearest integer, halves away from zero.
inline int32_t Round(double v) {
    return static_cast<int32_t>(std::round(v));
}

// The low 16 bits of a 32-bit result, as a signed map coordinate (wraps modulo 65536).
inline int16_t Low16(int32_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
}

// a modulo m (m > 0) in 0..m - 1, also for a below 0: where a coordinate lands on a torus of length m.
inline int32_t FloorMod(int32_t a, int32_t m) {
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}

// base^exp in 32-bit integers, 1 when exp <= 0: the grid's 2^level and the iterative figures' 4^k.
inline int32_t IntPower(int32_t base, int32_t exp) {
    int32_t result = 1;
    for (int32_t i = 1; i <= exp; ++i)
        result *= base;
    return result;
}
