// Reads a PNG with libpng for the tests: the header as stored, the palette, and one palette index
// (or grey/RGB sample group) per pixel, rows unpacked to a byte per index.
#pragma once
#include <cstdint>
#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

struct PngPicture {
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = -1, interlace = -1;
    std::vector<uint8_t> palette; // RGB triples
    std::vector<uint8_t> indices; // width * height palette indices (palette pictures)
    // RGB of pixel (x, y) through the palette.
    const uint8_t* Rgb(uint32_t x, uint32_t y) const { return &palette[3 * indices[y * width + x]]; }
};

inline bool ReadPng(const std::string& path, PngPicture& picture) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    picture.width = png_get_image_width(png, info);
    picture.height = png_get_image_height(png, info);
    picture.bitDepth = png_get_bit_depth(png, info);
    picture.colourType = png_get_color_type(png, info);
    picture.interlace = png_get_interlace_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != 0)
        for (int c = 0; c < count; ++c)
            picture.palette.insert(picture.palette.end(),
                                   {colours[c].red, colours[c].green, colours[c].blue});
    bool ok = picture.colourType == PNG_COLOR_TYPE_PALETTE;
    if (ok) {
        png_set_packing(png);
        png_read_update_info(png, info);
        picture.indices.resize(size_t(picture.width) * picture.height);
        for (uint32_t y = 0; y < picture.height; ++y)
            png_read_row(png, &picture.indices[size_t(y) * picture.width], nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}
