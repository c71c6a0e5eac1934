// Screen shots of the editor read back for the tests: the PNG that WriteScreenshot writes, as RGB, and the
// message lines of the prompt area compared with the texts drawn afresh.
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
#include "support/png_read.h"

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool LightRed(int x, int y) const {
        const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return p[0] == Palette[12][0] && p[1] == Palette[12][1] && p[2] == Palette[12][2];
    }
};

inline bool ReadShot(const std::string& path, Shot& shot) {
    PngPicture picture;
    if (!ReadPng(path, picture)) return false;
    shot.width = int(picture.width);
    shot.height = int(picture.height);
    shot.rgb.clear();
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.Rgb(x, y);
            shot.rgb.insert(shot.rgb.end(), p, p + 3);
        }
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
