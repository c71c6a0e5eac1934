// The build-time pictures: screen regions copied from our framebuffer and written as the editor writes
// its screenshots (platform/png).
#include "tools/picture.h"

#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "screen/graphics_start.h"

#include <cstdio>

// Pictures hold palette indices, not colours, from the copy to the file. StartHeadlessGraphics has
// to succeed before CopyScreen, which reads the live framebuffer; Paste then works on memory
// alone, and WritePicture adds the palette last.
Picture BlankPicture(int width, int height, uint8_t colour) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    return p;
}

bool StartHeadlessGraphics(const char* driverWord) {
    int driver = 0;
    int mode = 0;
    // The word is looked up first, so an unknown one returns before the display kind or the driver
    // is set.
    if (!DriverFromName(driverWord, &driver, &mode)) {
        std::fprintf(stderr, "no adapter named %s\n", driverWord);
        return false;
    }
    char failure[512];
    SetDisplayKind(DisplayKind::Headless);
    SetDetectedDriver(driver, mode);
    if (!StartGraphics(failure, sizeof failure)) {
        std::fprintf(stderr, "%s\n", failure);
        return false;
    }
    return true;
}

Picture CopyScreen(int x, int y, int width, int height) {
    Picture p = BlankPicture(width, height, 0);
    const int screenWidth = GetMaxX() + 1;
    const int screenHeight = GetMaxY() + 1;
    const uint8_t* screen = FrameBuffer();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int sx = x + col;
            const int sy = y + row;
            // Pixels off the screen keep the 0 from BlankPicture: 248 rows copied from y 0 of a
            // 200-line screen leave rows 200 to 247 at 0.
            if (sx >= 0 && sy >= 0 && sx < screenWidth && sy < screenHeight)
                p.pixels[static_cast<size_t>(row) * width + col] = screen[sy * screenWidth + sx];
        }
    }
    return p;
}

void Paste(Picture& sheet, const Picture& part, int x, int y) {
    for (int row = 0; row < part.height; ++row) {
        for (int col = 0; col < part.width; ++col) {
            const int tx = x + col;
            const int ty = y + row;
            // Clipping goes pixel by pixel, so a part at x -3 loses its columns 0 to 2 and the
            // rest still lands in place. Index 0 overwrites the sheet like any other colour.
            if (tx >= 0 && ty >= 0 && tx < sheet.width && ty < sheet.height)
                sheet.pixels[static_cast<size_t>(ty) * sheet.width + tx] =
                    part.pixels[static_cast<size_t>(row) * part.width + col];
        }
    }
}

bool WritePicture(const Picture& picture, const char* path) {
    return WriteIndexedPng(path, picture.width, picture.height, picture.pixels.data(), &Palette[0][0], 16);
}
