// Pictures in memory: shapes by the pixel, text through the graphics library's own font on the
// headless framebuffer, copied over wherever the font drew.
#include "batch/picture.h"

#include <algorithm>
#include <cmath>

#include "planets/arith.h"

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/png.h"

// Draws into a buffer of palette indices. Shapes and text reach the pixels through PutDot, which
// drops what falls outside the clip edges, so callers may pass coordinates beyond them. A new
// picture's clip is the whole picture. Text is drawn on the graphics screen first, so
// StartPictureText must have returned true before WritePictureText is called, and EndPictureText
// closes the screen afterwards.
IndexedPicture BlankIndexedPicture(int32_t width, int32_t height, uint8_t colour) {
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, colour), 0, 0,
            width, height};
}

void PutDot(IndexedPicture& picture, int32_t x, int32_t y, uint8_t colour) {
    // The clip edges are the only bounds check: whoever changes them must keep them within
    // 0..width and 0..height.
    if (x >= picture.clipLeft && x < picture.clipRight && y >= picture.clipTop && y < picture.clipBottom)
        picture.pixels[static_cast<size_t>(y) * picture.width + x] = colour;
}

void FillBox(IndexedPicture& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            PutDot(picture, x, y, colour);
}

void OutlineBox(IndexedPicture& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour,
                int32_t dash) {
    // With dash 3, k = 0..2 is drawn, 3..5 is a gap, 6..8 is drawn; a dash of 0 is caught before
    // the division.
    auto on = [dash](int32_t k) { return dash <= 0 || (k / dash) % 2 == 0; };
    for (int32_t x = x1; x <= x2; ++x)
        if (on(x - x1)) PutDot(picture, x, y1, colour), PutDot(picture, x, y2, colour);
    for (int32_t y = y1; y <= y2; ++y)
        if (on(y - y1)) PutDot(picture, x1, y, colour), PutDot(picture, x2, y, colour);
}

void OutlineCircle(IndexedPicture& picture, int32_t x, int32_t y, int32_t r, uint8_t colour, int32_t dash) {
    // A point every pixel of arc length, at least eight to a circle; dashes measured along the arc.
    const int32_t steps = std::max<int32_t>(8, static_cast<int32_t>(2 * M_PI * r * 1.5));
    // Radius 10 gives 94 points about 0.67 pixel apart, so the outline has no holes; radius 0 puts
    // all eight on the centre.
    for (int32_t k = 0; k < steps; ++k) {
        const double along = 2 * M_PI * r * k / steps;
        if (dash > 0 && static_cast<int32_t>(along / dash) % 2 != 0) continue;
        const double a = 2 * M_PI * k / steps;
        PutDot(picture, x + Round(r * std::cos(a)), y + Round(r * std::sin(a)), colour);
    }
}

void FillCircle(IndexedPicture& picture, int32_t x, int32_t y, int32_t r, uint8_t colour) {
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r) PutDot(picture, x + dx, y + dy, colour);
}

bool StartPictureText() {
    // The display kind must be set before InitGraph, which starts on it.
    SetDisplayKind(DisplayKind::Headless);
    int driver = VGA, mode = 2;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return false;
    SetTextStyle(DefaultFont, 0, 1);
    return true;
}

void EndPictureText() {
    CloseGraph();
}

// The screen serves as a mask: colour 15 only marks the glyphs, and the marked pixels take the
// caller's colour, leaving the picture's background between them.
int32_t WritePictureText(IndexedPicture& picture, int32_t x, int32_t y, const char* text, uint8_t colour) {
    ClearDevice();
    SetColor(15);
    OutTextXY(0, 0, text);
    const int32_t screenWidth = GetMaxX() + 1;
    // Text wider than the screen is cut there, and the cut width is what is returned.
    const int32_t w = std::min(TextWidth(text), screenWidth), h = TextHeight(text);
    const uint8_t* frame = FrameBuffer();
    for (int32_t r = 0; r < h; ++r)
        for (int32_t q = 0; q < w; ++q)
            if (frame[r * screenWidth + q] != 0) PutDot(picture, x + q, y + r, colour);
    return w;
}

bool EncodeIndexedPicture(std::vector<uint8_t>& png, const IndexedPicture& picture, const uint8_t* paletteRGB,
                          int32_t colours) {
    return EncodeIndexedPng(png, picture.width, picture.height, picture.pixels.data(), paletteRGB, colours);
}
