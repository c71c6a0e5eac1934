// Writes a PNG of any colour type and bit depth with libpng for the tests of the picture reader: the
// samples as numbers, packed to the bit depth here, with a palette, transparency or interlacing.
#pragma once
#include <cstdint>
#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

// Turns a description of a picture into a PNG file. A test starts from Recipe, fills in the
// samples and any optional parts, and hands the result to WritePng, which sets up the header and
// colour chunks, packs the samples into rows and lets libpng write them. PngChannels gives the
// samples per pixel, which fixes how many values the recipe must hold.
struct PngRecipe {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_GRAY;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint16_t> samples; // width * height * channels values, row by row from the top
    std::vector<uint8_t> palette;  // RGB triples of a palette picture
    std::vector<uint8_t> alphas;   // the palette's transparency (tRNS), entry by entry
    int transparentGrey = -1;      // the grey value that tRNS makes transparent, -1 for none
};

// Sets only the four basic properties; samples starts empty and must be filled before WritePng
// reads it.
inline PngRecipe Recipe(int width, int height, int colourType, int bitDepth) {
    PngRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.colourType = colourType;
    recipe.bitDepth = bitDepth;
    return recipe;
}

inline int PngChannels(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Grey and palette pictures have one sample per pixel, a grey value or a palette index.
    default:
        return 1;
    }
}

// Reads width * height * channels samples without checking that the vector holds them. False means
// the file could not be opened, written or closed.
inline bool WritePng(const std::string& path, const PngRecipe& recipe) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero and
    // leads into the cleanup. Without an info struct the test stops before setjmp.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, recipe.width, recipe.height, recipe.bitDepth, recipe.colourType,
                 recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    // Takes whole triples only: 7 bytes give two colours and the last byte is left out.
    for (size_t i = 0; i + 2 < recipe.palette.size(); i += 3)
        colours.push_back(png_color{recipe.palette[i], recipe.palette[i + 1], recipe.palette[i + 2]});
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!recipe.alphas.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(recipe.alphas.data()),
                     static_cast<int>(recipe.alphas.size()), nullptr);
    png_color_16 key{};
    key.gray = static_cast<png_uint_16>(recipe.transparentGrey);
    // With -1 the key set above is meaningless, so it is passed on only for a real grey value.
    if (recipe.transparentGrey >= 0) png_set_tRNS(png, info, nullptr, 0, &key);
    const int channels = PngChannels(recipe.colourType);
    const size_t perRow = static_cast<size_t>(recipe.width) * channels;
    // Rounds up to whole bytes, as each PNG row starts on a fresh byte: 10 samples of 1 bit give
    // (10 + 7) / 8 = 2.
    const size_t rowBytes = (perRow * recipe.bitDepth + 7) / 8;
    std::vector<uint8_t> bytes(rowBytes * recipe.height, 0);
    for (int y = 0; y < recipe.height; ++y) {
        uint8_t* row = bytes.data() + y * rowBytes;
        for (size_t i = 0; i < perRow; ++i) {
            const uint16_t v = recipe.samples[y * perRow + i];
            if (recipe.bitDepth == 16) {
                // PNG stores 16-bit samples with the high byte first.
                row[2 * i] = static_cast<uint8_t>(v >> 8);
                row[2 * i + 1] = static_cast<uint8_t>(v);
            } else if (recipe.bitDepth == 8) {
                row[i] = static_cast<uint8_t>(v);
            } else {
                const size_t bit = i * recipe.bitDepth;
                // The first sample goes into the highest bits. At depth 2, sample 5 starts at bit
                // 10: byte 1, shifted left by 8 - 2 - 2 = 4. The value must fit the depth, or its
                // extra bits are ORed into a neighbour; the bytes start at zero for the same
                // reason.
                row[bit / 8] |= static_cast<uint8_t>(v << (8 - recipe.bitDepth - bit % 8));
            }
        }
    }
    std::vector<png_bytep> rows(recipe.height);
    for (int y = 0; y < recipe.height; ++y)
        rows[y] = bytes.data() + y * rowBytes;
    png_write_info(png, info);
    // Takes all rows at once because an interlaced picture is written in several passes over them,
    // which libpng handles here.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only on closing, so a failure here counts as a failed
    // write.
    return std::fclose(f) == 0;
}
