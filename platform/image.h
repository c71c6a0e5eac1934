// Pictures read as densities: a PNG (every bit depth and colour type, through libpng), a PGM or a PBM
// becomes one value 0..1 per pixel, white 1 and black 0, for the picture shape of kosmiq-map.
#pragma once
#include <cstdint>
#include <vector>

// The largest picture read: more pixels than the map has positions add nothing, and this bounds the
// memory (4 bytes a pixel for the densities, up to 8 more while an interlaced PNG is decoded).
constexpr int64_t MaxImagePixels = int64_t{4096} * 4096;
// The largest file read (a plain PGM of 4096 x 4096 16-bit values takes about 110 MB).
constexpr int64_t MaxImageBytes = int64_t{256} << 20;

// One density per pixel, row by row from the top row of the picture, each in 0..1.
struct DensityGrid {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<float> density;
};

// How brightness becomes density: brightness b in 0..1 (the stored value over its largest value;
// for colour the luminance 0.2126 R + 0.7152 G + 0.0722 B of the stored values, which are not
// decoded by any gamma chunk), inverted to 1 - b when invert is set, raised to gamma, then
// multiplied by the pixel's alpha (0..1, 1 without an alpha channel). In a PBM 1 is black.
struct DensityOptions {
    bool invert = false;
    double gamma = 1.0; // > 0
};

enum class ImageError : uint8_t {
    None,
    CannotOpen,    // the file cannot be opened, or is a directory (systemError says why)
    ReadFailed,    // a read failed (systemError)
    UnknownFormat, // neither PNG, nor PGM (P2, P5), nor PBM (P1, P4)
    Damaged,       // a broken or cut-off picture; detail says what
    TooLarge,      // more than MaxImagePixels pixels or MaxImageBytes bytes
};

struct ImageResult {
    ImageError error;
    int systemError;  // errno for CannotOpen and ReadFailed, else 0
    char detail[128]; // a few words on what was wrong, "" for None
};

// Reads the picture at path ("-": standard input, read to the end of the picture) into grid. On any
// error grid is left empty. Files and pipes are read as a stream, so a pipe works as well as a file.
ImageResult ReadDensityImage(const char* path, const DensityOptions& options, DensityGrid& grid);
