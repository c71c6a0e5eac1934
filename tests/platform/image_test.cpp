// Pictures read as densities: PNG of every bit depth and colour type, with palettes, transparency and
// interlacing; PGM and PBM, plain and raw; --invert and --gamma; and every refusal, typed.
#include "platform/image.h"
#include "support/file_bytes.h"
#include "support/png_write.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// A name of this test process's own: ctest runs the tests of this file side by side.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "kosmiq_image_test_" + std::to_string(getpid()) + "_" + name;
}

// A refusal fails the test here without ending it, so the grid still goes back to the caller,
// whose own size check then reports as well.
DensityGrid Read(const std::string& path, DensityOptions o = {}) {
    DensityGrid grid;
    const ImageResult r = ReadDensityImage(path.c_str(), o, grid);
    EXPECT_EQ(r.error, ImageError::None) << path << ": " << r.detail;
    return grid;
}

// The reader takes a path, so the recipe goes through a real file, which is removed again before
// the grid is returned. The file name is the same on each call, so two recipes can't be on disk at
// once within one process.
DensityGrid ReadPngOf(const PngRecipe& recipe, DensityOptions o = {}) {
    const std::string path = TempPath("recipe.png");
    EXPECT_TRUE(WritePng(path, recipe));
    const DensityGrid grid = Read(path, o);
    unlink(path.c_str());
    return grid;
}

// The parameter is a std::string because raw pixels may hold zero bytes, at which a C string would
// end.
DensityGrid ReadBytes(const std::string& bytes, DensityOptions o = {}) {
    const std::string path = TempPath("bytes");
    PutFile(path, bytes);
    const DensityGrid grid = Read(path, o);
    unlink(path.c_str());
    return grid;
}

// The ASSERTs need a function returning void and leave only this helper, not the calling test. The
// check of the element count has to come before the loop, which indexes both vectors by the length
// of want.
void ExpectDensities(const DensityGrid& grid, int width, int height, const std::vector<double>& want) {
    ASSERT_EQ(grid.width, width);
    ASSERT_EQ(grid.height, height);
    ASSERT_EQ(grid.density.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(grid.density[i], want[i], 1e-6) << "pixel " << i;
}

// The caller passes the largest sample value of its bit depth, 255 or 65535, which brings the
// weighted sum into 0..1.
double Luma(double r, double g, double b, double largest) {
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / largest;
}

TEST(ImageReader, GreyPngIsTheStoredValueOverItsLargestAtEveryBitDepth) {
    for (int depth : {1, 2, 4, 8, 16}) {
        const uint16_t top = static_cast<uint16_t>((1 << depth) - 1);
        PngRecipe recipe = Recipe(3, 2, PNG_COLOR_TYPE_GRAY, depth);
        // The samples stay in range even at depth 1, where top is 1 and the row becomes 0, 1, 0,
        // 1, 0, 0. At depth 8 it is 0, 255, 85, 1, 254, 0.
        recipe.samples = {0, top, static_cast<uint16_t>(top / 3), 1, static_cast<uint16_t>(top - 1), 0};
        std::vector<double> want;
        for (uint16_t v : recipe.samples)
            want.push_back(double(v) / top);
        SCOPED_TRACE("depth " + std::to_string(depth));
        ExpectDensities(ReadPngOf(recipe), 3, 2, want);
    }
}

TEST(ImageReader, ColourIsLuminanceAndTransparencyIsMultipliedIn) {
    PngRecipe palette = Recipe(2, 2, PNG_COLOR_TYPE_PALETTE, 4);
    // Four RGB triples: black, white, red and blue. White has alpha 128 and so reads as 128/255,
    // while red and blue are opaque and give their bare weights.
    palette.palette = {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255};
    palette.alphas = {255, 128, 255}; // the fourth entry stays opaque
    palette.samples = {0, 1, 2, 3};
    ExpectDensities(ReadPngOf(palette), 2, 2, {0, 128 / 255.0, 0.2126, 0.0722});

    PngRecipe rgb = Recipe(2, 2, PNG_COLOR_TYPE_RGB, 8);
    rgb.samples = {255, 255, 255, 0, 255, 0, 10, 20, 30, 0, 0, 0};
    ExpectDensities(ReadPngOf(rgb), 2, 2, {1, 0.7152, Luma(10, 20, 30, 255), 0});

    PngRecipe rgba = Recipe(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16);
    rgba.samples = {65535, 65535, 65535, 32768, 1000, 2000, 3000, 65535};
    ExpectDensities(ReadPngOf(rgba), 2, 1, {32768 / 65535.0, Luma(1000, 2000, 3000, 65535)});

    PngRecipe greyAlpha = Recipe(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    // Pairs of grey and alpha: 200 at alpha 51 gives 200/255 * 0.2, about 0.157, and full white at
    // alpha 0 gives 0.
    greyAlpha.samples = {200, 51, 255, 0};
    ExpectDensities(ReadPngOf(greyAlpha), 2, 1, {200 / 255.0 * 51 / 255.0, 0});

    PngRecipe keyed = Recipe(4, 1, PNG_COLOR_TYPE_GRAY, 8);
    // Only the exact grey 7 is transparent. Its neighbour 8 must keep 8/255, which shows that the
    // key is no threshold.
    keyed.transparentGrey = 7;
    keyed.samples = {7, 8, 255, 0};
    ExpectDensities(ReadPngOf(keyed), 4, 1, {0, 8 / 255.0, 1, 0});
}

TEST(ImageReader, TheLuminanceWeighsRedGreenAndBlueByTheirRec709Shares) {
    // Each primary alone gives its weight, written out here; white and every grey give their value,
    // so the weights add up to one. 8 and 16 bits, RGB and RGBA (opaque) alike.
    const struct {
        uint16_t r, g, b;
        double density;
    } colours[] = {
        {1, 0, 0, 0.2126}, {0, 1, 0, 0.7152}, {0, 0, 1, 0.0722}, {1, 1, 1, 1.0}, {1, 1, 0, 0.9278},
    };
    for (int depth : {8, 16})
        for (int type : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + (type == PNG_COLOR_TYPE_RGB ? " RGB" : " RGBA"));
            // Both 255 and 65535 divide by 5 without remainder (51 and 13107), so the grey is
            // exactly 0.2 at either depth.
            const uint16_t top = static_cast<uint16_t>((1 << depth) - 1),
                           grey = static_cast<uint16_t>(top / 5);
            PngRecipe recipe = Recipe(6, 1, type, depth);
            std::vector<double> want;
            for (const auto& c : colours) {
                // The table holds 0 or 1 per channel, and the factor top makes that nothing or
                // full strength at the current depth.
                for (uint16_t v : {c.r, c.g, c.b})
                    recipe.samples.push_back(static_cast<uint16_t>(v * top));
                if (type == PNG_COLOR_TYPE_RGB_ALPHA) recipe.samples.push_back(top);
                want.push_back(c.density);
            }
            for (int i = 0; i < 3; ++i)
                recipe.samples.push_back(grey);
            if (type == PNG_COLOR_TYPE_RGB_ALPHA) recipe.samples.push_back(top);
            want.push_back(static_cast<double>(grey) / top);
            ExpectDensities(ReadPngOf(recipe), 6, 1, want);
        }
}

TEST(ImageReader, InterlacedPngGivesTheSamePicture) {
    PngRecipe recipe = Recipe(9, 7, PNG_COLOR_TYPE_GRAY, 8);
    // Since 37 is odd, the 63 samples are all different modulo 256, so a pixel put in the wrong
    // place by the interlacing passes shows up as a difference.
    for (int i = 0; i < 9 * 7; ++i)
        recipe.samples.push_back(static_cast<uint16_t>(i * 37 % 256));
    const DensityGrid plain = ReadPngOf(recipe);
    recipe.interlaced = true;
    const DensityGrid interlaced = ReadPngOf(recipe);
    EXPECT_EQ(interlaced.density, plain.density);
    // Comparing the two readings alone would pass if both were wrong in the same way; this ties
    // one pixel to its stored value, 1 * 37.
    EXPECT_EQ(plain.density[1], float(37 / 255.0));
}

// In a bitmap a 1 bit is black and gives density 0. The raw one is 10 wide, so each row takes two
// bytes: 0x80 0x40 sets the first and the tenth pixel, and the six low bits of 0x3f are padding
// that must not show up as black.
TEST(ImageReader, PgmAndPbmPlainAndRawWithBlackAsOneInABitmap) {
    ExpectDensities(ReadBytes("P2\n# drawn by hand\n3 1\n# the largest value\n4\n0 2 4\n"), 3, 1,
                    {0, 0.5, 1});
    // The bytes are appended one at a time because a literal would end at its zero byte. 0x33 is
    // 51 and 0xcc is 204, hence 0.2 and 0.8 of 255.
    ExpectDensities(ReadBytes(std::string("P5 2 2 255\n") + '\x00' + '\x33' + '\xcc' + '\xff'), 2, 2,
                    {0, 0.2, 0.8, 1});
    // Above 255 every value takes two bytes, the high one first.
    ExpectDensities(
        ReadBytes(std::string("P5 3 1 1000\n") + '\x00' + '\x00' + '\x01' + '\xf4' + '\x03' + '\xe8'), 3, 1,
        {0, 0.5, 1});
    // Blanks between the bits of a plain bitmap are optional.
    ExpectDensities(ReadBytes("P1\n4 2\n0 1 0 1\n1010\n"), 4, 2, {1, 0, 1, 0, 0, 1, 0, 1});
    // Rows of a raw bitmap fill whole bytes; the bits after the last pixel are not pixels.
    ExpectDensities(ReadBytes(std::string("P4 10 2\n") + '\x80' + '\x40' + '\x00' + '\x3f'), 10, 2,
                    {0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
}

TEST(ImageReader, InvertAndGammaBendTheBrightnessButNotTheTransparency) {
    const std::string levels = "P2 3 1 4\n0 1 4\n"; // 0, 1/4, 1
    // Inversion comes before gamma: 1/4 becomes 3/4, and 3/4 squared is 0.5625. The other order
    // would give 1 - 1/16 = 0.9375.
    ExpectDensities(ReadBytes(levels, {true, 2.0}), 3, 1, {1, 0.5625, 0});
    ExpectDensities(ReadBytes(levels, {false, 0.5}), 3, 1, {0, 0.5, 1});
    PngRecipe recipe = Recipe(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    recipe.samples = {255, 128, 0, 128};
    // Alpha 128 stays 128/255 instead of being squared, and the inverted case below leaves it
    // alone too; only the grey under it changes.
    ExpectDensities(ReadPngOf(recipe, {false, 2.0}), 2, 1, {128 / 255.0, 0});
    ExpectDensities(ReadPngOf(recipe, {true, 2.0}), 2, 1, {0, 128 / 255.0});
}

// A small PNG as bytes, and the same with its header chunk claiming another size (CRC mended).
std::string SmallPng() {
    PngRecipe recipe = Recipe(16, 16, PNG_COLOR_TYPE_GRAY, 8);
    for (int i = 0; i < 256; ++i)
        recipe.samples.push_back(static_cast<uint16_t>(i * 7919 % 256)); // hardly compressible
    const std::string path = TempPath("small.png");
    EXPECT_TRUE(WritePng(path, recipe));
    const std::string bytes = FileBytes(path);
    unlink(path.c_str());
    return bytes;
}
// Width and height are big-endian numbers at offsets 16 and 20, after the 8-byte signature and the
// length and type of the header chunk.
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk's type and its 13 data bytes, 17 in all from offset 12, and is
    // stored right behind them at 29. Without the new CRC the file would count as damaged before
    // its size mattered.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

struct Refusal {
    const char* what;
    std::string bytes;
    ImageError error;
};

TEST(ImageReader, RefusesWhatIsNoPictureDamagedOrTooLargeWithItsKind) {
    const std::string png = SmallPng();
    std::string flipped = png;
    flipped[flipped.size() / 2] ^= 0x55; // inside the pixel data: its CRC no longer fits
    // The sizes stand on both sides of the limit: 4097 x 4096 is TooLarge, while 4096 x 4096 gets
    // past that check and is Damaged only because its pixels are absent.
    const std::vector<Refusal> cases = {
        {"an empty file", "", ImageError::UnknownFormat},
        {"a GIF", "GIF89a\x01\x00\x01\x00", ImageError::UnknownFormat},
        {"a colour PPM", "P6 1 1 255\n\x01\x02\x03", ImageError::UnknownFormat},
        {"a PNG cut in half", png.substr(0, png.size() / 2), ImageError::Damaged},
        {"a PNG with a damaged chunk", flipped, ImageError::Damaged},
        {"a PNG of 4097 x 4096", WithSize(png, 4097, 4096), ImageError::TooLarge},
        {"a PNG of 20000 x 1000", WithSize(png, 20000, 1000), ImageError::TooLarge},
        {"a PGM of 4097 x 4096", "P5 4097 4096 255\n", ImageError::TooLarge},
        {"a PGM of 4096 x 4096 without its pixels", "P5 4096 4096 255\n", ImageError::Damaged},
        {"a value above the largest", "P2 2 2 255\n0 1 2 300\n", ImageError::Damaged},
        {"a raw value above the largest", "P5 2 1 100\n\x10\x70", ImageError::Damaged},
        {"the largest value 0", "P2 2 2 0\n0 0 0 0\n", ImageError::Damaged},
        {"a width of 0", "P2 0 2 255\n", ImageError::Damaged},
        {"a header without its height", "P2 2 # nothing more", ImageError::Damaged},
        {"a word among the values", "P2 2 2 255\n0 1 x 3\n", ImageError::Damaged},
        {"a 2 in a bitmap", "P1 2 2\n0 1 2 0\n", ImageError::Damaged},
        {"raw pixels cut off", "P5 2 2 255\n\x01", ImageError::Damaged},
        {"plain pixels cut off", "P2 2 2 255\n1 2 3", ImageError::Damaged},
    };
    const std::string path = TempPath("refused");
    for (const Refusal& c : cases) {
        PutFile(path, c.bytes);
        // A fresh grid for each case, so that the checks below show this refusal left it empty and
        // not an earlier one.
        DensityGrid grid;
        const ImageResult r = ReadDensityImage(path.c_str(), {}, grid);
        EXPECT_EQ(r.error, c.error) << c.what << ": " << r.detail;
        EXPECT_NE(r.detail[0], '\0') << c.what;
        EXPECT_TRUE(grid.density.empty()) << c.what;
        EXPECT_EQ(grid.width, 0) << c.what;
    }
    unlink(path.c_str());
}

TEST(ImageReader, RefusesAMissingFileADirectoryAndAFileOverTheLimit) {
    DensityGrid grid;
    ImageResult r = ReadDensityImage(TempPath("not-there.png").c_str(), {}, grid);
    EXPECT_EQ(r.error, ImageError::CannotOpen);
    EXPECT_EQ(r.systemError, ENOENT);
    r = ReadDensityImage(::testing::TempDir().c_str(), {}, grid);
    EXPECT_EQ(r.error, ImageError::CannotOpen);
    // Some systems let a directory be opened for reading and fail only on the read; the reader
    // must still report CannotOpen with the system's error, not an unknown format.
    EXPECT_EQ(r.systemError, EISDIR);
    // A good header in a file beyond the limit (sparse: no disk is spent).
    const std::string path = TempPath("long.pgm");
    PutFile(path, "P5 2 2 255\n\x01\x02\x03\x04");
    // One byte over the limit. The 2 x 2 picture at the front is complete, so the refusal can only
    // come from the length of the file. If the file could not be extended, the reader would see a
    // good picture, hence the ASSERT.
    ASSERT_EQ(truncate(path.c_str(), MaxImageBytes + 1), 0);
    r = ReadDensityImage(path.c_str(), {}, grid);
    EXPECT_EQ(r.error, ImageError::TooLarge) << r.detail;
    unlink(path.c_str());
}

} // namespace
