// Screen shots and pictures: PNGs decoded with libpng, in indexed colour, compressed, written safely.
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "support/png_read.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Pictures are written into the temporary directory and decoded again with ReadPng, so that size,
// depth, palette and indices are compared as a reader gets them. WriteScreenshot is tried on the
// headless framebuffer, WriteIndexedPng on a picture of 3 x 2 pixels with palettes of several
// lengths and with input it must refuse. FileSize gives a file's length, or -1 where stat fails;
// one test uses it to show the compression, another to show that failed writes left the old
// picture alone.
long FileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

TEST(Screenshot, IsACompressedIndexedPngOfTheFramebufferInThePaletteColours) {
    SetDisplayKind(DisplayKind::Headless);
    int d = EGA, m = 1; // 640 x 350
    InitGraph(d, m, "");
    ASSERT_EQ(GraphResult(), grOk);
    // Row 0 holds each colour at the x of its own number, so the loop below can look up colour c
    // at column c.
    for (int c = 0; c < 16; ++c)
        PutPixel(c, 0, c);
    PutPixel(639, 349, 14);
    std::string path = ::testing::TempDir() + "kosmiq_shot_test.png";
    ASSERT_TRUE(WriteScreenshot(path.c_str()));
    PngPicture picture;
    ASSERT_TRUE(ReadPng(path, picture));
    EXPECT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.height, 350u);
    EXPECT_EQ(picture.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(picture.bitDepth, 4);
    EXPECT_EQ(picture.interlace, PNG_INTERLACE_NONE);
    ASSERT_EQ(picture.palette.size(), 48u);
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(picture.Rgb(uint32_t(c), 0)[k], Palette[c][k]) << c;
    // The indices lie row after row, 640 to a row: 349 * 640 + 639 = 223999 is the last of 224000.
    EXPECT_EQ(picture.indices[349 * 640 + 639], 14);
    // Column 5 of row 1 was never drawn on; a repeated row 0 would give 5 here.
    EXPECT_EQ(picture.indices[640 + 5], 0);
    // An almost empty screen compresses to a few hundred bytes, not 640 x 350 x 3.
    EXPECT_LT(FileSize(path), 2000);
    std::remove(path.c_str());
    EXPECT_FALSE(WriteScreenshot("/nonexistent-dir/shot.png"));
    CloseGraph();
    SetDetectedDriver(0, 0); // detection would find the EGA again
}

TEST(IndexedPng, WritesAnyPaletteAtTheSmallestDepthThroughATemporaryFile) {
    const std::string dir = ::testing::TempDir() + "kosmiq_png_test";
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/picture.png";
    const uint8_t pixels[6] = {0, 1, 2, 2, 1, 0};
    uint8_t palette[3 * 256];
    // The cast keeps the low eight bits: byte 37 is 259 and is stored as 3. Neighbours differ, so
    // a palette written out of step would show.
    for (int i = 0; i < 3 * 256; ++i)
        palette[i] = uint8_t(i * 7);
    // The depth is the least of 1, 2, 4 and 8 bits that can number the colours: three need 2 bits,
    // and 17 no longer fit into 4.
    struct Case {
        int32_t colours;
        int depth;
    } cases[] = {{2, 1}, {3, 2}, {4, 2}, {16, 4}, {17, 8}, {256, 8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> within(pixels, pixels + 6);
        // Each index must lie below the number of colours or the write is refused; for two colours
        // 0 1 2 2 1 0 becomes 0 1 0 0 1 0.
        for (uint8_t& p : within)
            p = uint8_t(p % c.colours);
        ASSERT_TRUE(WriteIndexedPng(path.c_str(), 3, 2, within.data(), palette, c.colours)) << c.colours;
        PngPicture picture;
        ASSERT_TRUE(ReadPng(path, picture)) << c.colours;
        EXPECT_EQ(picture.bitDepth, c.depth) << c.colours;
        // Only the colours asked for are stored, 3 bytes each, not the whole table of 768 bytes
        // handed over.
        EXPECT_EQ(picture.palette, std::vector<uint8_t>(palette, palette + 3 * c.colours)) << c.colours;
        EXPECT_EQ(picture.indices, within) << c.colours;
    }
    // A kept file's permissions stay; nothing of the temporary file is left.
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(WriteIndexedPng(path.c_str(), 3, 2, pixels, palette, 3));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Failures leave the old picture as it was and say why.
    const long before = FileSize(path);
    // Cleared first so that a value left by an earlier call cannot pass for this refusal.
    errno = 0;
    EXPECT_FALSE(WriteIndexedPng(path.c_str(), 3, 2, pixels, palette, 2)); // index 2 outside two colours
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(WriteIndexedPng(path.c_str(), 0, 2, pixels, palette, 3));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(WriteIndexedPng(dir.c_str(), 3, 2, pixels, palette, 3));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(WriteIndexedPng((dir + "/none/p.png").c_str(), 3, 2, pixels, palette, 3));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(FileSize(path), before);
    EXPECT_EQ(std::remove(path.c_str()), 0);
    // rmdir works only on an empty folder, so it also finds what any of the failed writes might
    // have left.
    EXPECT_EQ(rmdir(dir.c_str()), 0) << "a temporary file was left behind";
}

TEST(Screenshot, PaletteIsTheSixteenColourSet) {
    // A channel is 170 where its bit is set (1 blue, 2 green, 4 red), and colours from 8 have 85
    // more in every channel. Colour 6 is the exception: brown with green at 85, where the rule
    // would give 170.
    const uint8_t expected[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                     {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                     {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                     {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Palette[c][k], expected[c][k]) << c;
}

} // namespace
