// Screen shots of the editor read back for the tests: the PNG that WriteScreenshot writes (8-bit RGB,
// stored deflate blocks), and the message lines of the prompt area compared with the texts drawn afresh.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool LightRed(int x, int y) const {
        const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return p[0] == Palette[12][0] && p[1] == Palette[12][1] && p[2] == Palette[12][2];
    }
};

inline uint32_t ShotBe32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline bool ReadShot(const std::string& path, Shot& shot) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::vector<uint8_t> d;
    for (int c; (c = std::fgetc(f)) != EOF;)
        d.push_back(uint8_t(c));
    std::fclose(f);
    std::vector<uint8_t> z;
    for (size_t at = 8; at + 12 <= d.size();) {
        const uint32_t n = ShotBe32(&d[at]);
        if (at + 12 + n > d.size()) return false;
        const std::string type(d.begin() + long(at) + 4, d.begin() + long(at) + 8);
        if (type == "IHDR") shot.width = int(ShotBe32(&d[at + 8])), shot.height = int(ShotBe32(&d[at + 12]));
        if (type == "IDAT") z.insert(z.end(), d.begin() + long(at) + 8, d.begin() + long(at) + 8 + n);
        at += 12 + n;
    }
    std::vector<uint8_t> raw;
    for (size_t at = 2; at + 5 <= z.size();) {
        const size_t len = size_t(z[at + 1] | z[at + 2] << 8);
        raw.insert(raw.end(), z.begin() + long(at) + 5, z.begin() + long(at + 5 + len));
        const bool last = z[at] & 1;
        at += 5 + len;
        if (last) break;
    }
    const size_t row = 1 + 3 * size_t(shot.width);
    if (shot.width == 0 || raw.size() != size_t(shot.height) * row) return false;
    for (int y = 0; y < shot.height; ++y)
        shot.rgb.insert(shot.rgb.end(), raw.begin() + long(y * row + 1), raw.begin() + long((y + 1) * row));
    return true;
}

// The light-red pixels of the two message lines in the shot are exactly those of lineA and lineB drawn
// afresh with the adapter of the driver word, and each text fits between the message column and the
// right edge of the screen (8 pixels a character).
inline void ExpectMessage(const std::string& png, const char* driverWord, const char* lineA,
                          const char* lineB) {
    SCOPED_TRACE(std::string(driverWord) + " " + png);
    Shot shot;
    ASSERT_TRUE(ReadShot(png, shot)) << "no screen shot";
    int driver = 0, mode = 0;
    ASSERT_TRUE(DriverFromName(driverWord, &driver, &mode));
    SetDisplayKind(DisplayKind::Headless);
    SetDetectedDriver(driver, mode);
    int detect = 0, chosen = 0;
    InitGraph(detect, chosen, "");
    ASSERT_EQ(GraphResult(), grOk);
    const int H = GetMaxY();
    ASSERT_EQ(shot.width, GetMaxX() + 1);
    ASSERT_EQ(shot.height, H + 1);
    const int x0 = (H * 15) / 16;
    const struct {
        int y;
        const char* text;
    } lines[] = {{(H * 27) / 32, lineA}, {(H * 28) / 32, lineB}};
    // At H = 199 the lines are 7 pixels apart: the band of both lines is compared as a whole.
    ClearDevice();
    SetColor(12);
    for (const auto& line : lines) {
        EXPECT_LE(8 * static_cast<int>(std::strlen(line.text)), GetMaxX() + 1 - x0)
            << "\"" << line.text << "\" does not fit the screen";
        OutTextXY(x0, line.y, line.text);
    }
    int differ = 0;
    for (int y = lines[0].y; y < lines[1].y + 8; ++y)
        for (int x = x0; x <= GetMaxX(); ++x)
            differ += shot.LightRed(x, y) != (GetPixel(x, y) == 12);
    EXPECT_EQ(differ, 0) << "expected \"" << lineA << "\" and \"" << lineB << "\" at y = " << lines[0].y
                         << " and " << lines[1].y;
    CloseGraph();
}
