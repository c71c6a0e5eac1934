// PNG pictures through libpng: indexed colour, compressed, written by the safe replacement of
// platform/safe_file.h (a failure leaves an old picture as it was; a read-only picture, a pipe or a
// device is refused; a link is written through).
#pragma once
#include <cstdint>
#include <vector>

// Writes width x height pixels (one palette index per byte, row by row) with a palette of colours
// RGB triples (1..256). False, with errno set, on failure (EINVAL for a bad size or an index outside
// the palette).
bool WriteIndexedPng(const char* path, int32_t width, int32_t height, const uint8_t* pixels,
                     const uint8_t* paletteRGB, int32_t colours);

// The same picture as the bytes of a PNG file, for a writer that writes it with other files. False,
// with errno set, on failure.
bool EncodeIndexedPng(std::vector<uint8_t>& bytes, int32_t width, int32_t height, const uint8_t* pixels,
                      const uint8_t* paletteRGB, int32_t colours);
