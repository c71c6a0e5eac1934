// Screen shots: the PNG is decoded here (signature, chunks and their CRCs, stored deflate, Adler-32).
#include "platform/display.h"
#include "platform/graphics.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

struct Image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Decodes the PNG that WriteScreenshot writes: 8-bit RGB, filter 0, deflate in stored blocks.
bool Decode(const std::string& path, Image& image) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> d;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        d.push_back(uint8_t(c));
    std::fclose(f);
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() < 8 || !std::equal(signature, signature + 8, d.begin())) return false;
    std::vector<uint8_t> z;
    bool ended = false;
    for (size_t at = 8; at < d.size();) {
        if (at + 12 > d.size()) return false;
        uint32_t n = Be32(&d[at]);
        if (at + 12 + n > d.size()) return false;
        std::string type(d.begin() + long(at) + 4, d.begin() + long(at) + 8);
        EXPECT_EQ(Crc(&d[at + 4], 4 + n), Be32(&d[at + 8 + n])) << type;
        const uint8_t* body = &d[at + 8];
        if (type == "IHDR") {
            image.width = Be32(body), image.height = Be32(body + 4);
            EXPECT_EQ(body[8], 8);  // bit depth
            EXPECT_EQ(body[9], 2);  // RGB
            EXPECT_EQ(body[12], 0); // no interlace
        } else if (type == "IDAT") {
            z.insert(z.end(), body, body + n);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + n;
    }
    if (!ended || z.size() < 6 || (z[0] * 256 + z[1]) % 31 != 0) return false;
    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size() || (z[at] & 6) != 0) return false; // stored blocks only
        last = z[at] & 1;
        uint16_t len = uint16_t(z[at + 1] | z[at + 2] << 8), nlen = uint16_t(z[at + 3] | z[at + 4] << 8);
        if (uint16_t(~len) != nlen || at + 5 + len > z.size()) return false;
        raw.insert(raw.end(), z.begin() + long(at) + 5, z.begin() + long(at) + 5 + len);
        at += 5 + len;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw)
        a = (a + v) % 65521, b = (b + a) % 65521;
    if (at + 4 != z.size() || Be32(&z[at]) != (b << 16 | a)) return false;
    if (raw.size() != image.height * (1 + 3 * image.width)) return false;
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = &raw[y * (1 + 3 * image.width)];
        if (row[0] != 0) return false;
        image.rgb.insert(image.rgb.end(), row + 1, row + 1 + 3 * image.width);
    }
    return true;
}

TEST(Screenshot, IsAnRgbPngOfTheFramebufferInThePaletteColours) {
    SetDisplayKind(DisplayKind::Headless);
    int d = EGA, m = 1; // 640 x 350
    InitGraph(d, m, "");
    ASSERT_EQ(GraphResult(), grOk);
    for (int c = 0; c < 16; ++c)
        PutPixel(c, 0, c);
    PutPixel(639, 349, 14);
    std::string path = ::testing::TempDir() + "kosmiq_shot_test.png";
    ASSERT_TRUE(WriteScreenshot(path.c_str()));
    Image image;
    ASSERT_TRUE(Decode(path, image));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 350u);
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(image.rgb[3 * c + k], Palette[c][k]) << c;
    const uint8_t* last = &image.rgb[3 * (349 * 640 + 639)];
    EXPECT_EQ(last[0], 255);
    EXPECT_EQ(last[1], 255);
    EXPECT_EQ(last[2], 85);
    EXPECT_EQ(image.rgb[3 * (640 + 5)], 0);
    std::remove(path.c_str());
    EXPECT_FALSE(WriteScreenshot("/nonexistent-dir/shot.png"));
    CloseGraph();
}

TEST(Screenshot, PaletteIsTheSixteenColourSet) {
    const uint8_t expected[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                     {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                     {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                     {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Palette[c][k], expected[c][k]) << c;
}

} // namespace
