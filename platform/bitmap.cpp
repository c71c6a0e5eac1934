// Bitmaps in memory: shapes by the pixel, and lines and text by the graphics library's own drawing
// on a canvas of the bitmap instead of the device's framebuffer.
#include "platform/bitmap.h"

#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/png.h"

#include <algorithm>
#include <cmath>

namespace {

// The canvas borrows the pixel storage and copies the size and clip, so it is made afresh for each
// call: a clip narrowed in between then counts, and a resized vector leaves no stale pointer.
Canvas CanvasOf(Bitmap& b) {
    return Canvas{b.pixels.data(), b.width, b.height, b.clipLeft, b.clipTop, b.clipRight, b.clipBottom};
}

// Drawing and measuring both take their style from here, so a size outside 1..10 is clamped alike
// for both and the widths still match.
TextStyle Style(int font, int size) {
    return TextStyle{font, std::clamp(size, 1, 10), false, 1, 1, 1, 1};
}

} // namespace

Bitmap BlankBitmap(int32_t width, int32_t height, uint8_t colour) {
    // Widened before the multiplication, so that the product is not formed in 32 bits.
    return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, colour), 0, 0,
            width, height};
}

void PutDot(Bitmap& bitmap, int32_t x, int32_t y, uint8_t colour) {
    // This is the only bounds check before the write, so the clip must itself lie within the
    // bitmap.
    if (x >= bitmap.clipLeft && x < bitmap.clipRight && y >= bitmap.clipTop && y < bitmap.clipBottom)
        bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x] = colour;
}

void FillBox(Bitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x)
            PutDot(bitmap, x, y, colour);
}

void OutlineBox(Bitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour, int32_t dash,
                DashFrom from) {
    const int32_t fromX = from == DashFrom::Corner ? x1 : 0, fromY = from == DashFrom::Corner ? y1 : 0;
    // With dash 4, k = 0..3 is drawn, 4..7 left out and 8..11 drawn. A box from x1 = 6 thus starts
    // with a full dash when counted from its corner, but with the gap at 6 and 7 when counted from
    // the edges. Testing dash <= 0 first gives a solid line and keeps zero out of the division.
    auto on = [dash](int32_t k) { return dash <= 0 || (k / dash) % 2 == 0; };
    for (int32_t x = x1; x <= x2; ++x)
        if (on(x - fromX)) PutDot(bitmap, x, y1, colour), PutDot(bitmap, x, y2, colour);
    for (int32_t y = y1; y <= y2; ++y)
        if (on(y - fromY)) PutDot(bitmap, x1, y, colour), PutDot(bitmap, x2, y, colour);
}

void OutlineCircle(Bitmap& bitmap, int32_t x, int32_t y, int32_t r, uint8_t colour, int32_t dash) {
    CanvasEllipse(CanvasOf(bitmap), x, y, r, r, colour, dash);
}

void FillCircle(Bitmap& bitmap, int32_t x, int32_t y, int32_t r, uint8_t colour) {
    // Radius 0 gives one dot and a negative radius nothing. With r = 2, the row dy = 1 spans dx =
    // -1..1, since 4 + 1 exceeds 4.
    for (int32_t dy = -r; dy <= r; ++dy)
        for (int32_t dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r) PutDot(bitmap, x + dx, y + dy, colour);
}

void DrawBitmapLine(Bitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
    CanvasLine(CanvasOf(bitmap), x1, y1, x2, y2, colour, 0xFFFF, 1);
}

int32_t WriteBitmapText(Bitmap& bitmap, int32_t x, int32_t y, const char* text, uint8_t colour, int font,
                        int size) {
    // The width is measured apart from the drawing, so text cut off by the clip still returns its
    // full width.
    DrawTextOn(CanvasOf(bitmap), Style(font, size), colour, x, y, text);
    return BitmapTextWidth(text, font, size);
}

int32_t BitmapTextWidth(const char* text, int font, int size) {
    return TextWidthIn(Style(font, size), text);
}

int32_t BitmapTextHeight(int font, int size) {
    return TextHeightIn(Style(font, size));
}

bool EncodeBitmap(std::vector<uint8_t>& png, const Bitmap& bitmap, const uint8_t* paletteRGB,
                  int32_t colours) {
    return EncodeIndexedPng(png, bitmap.width, bitmap.height, bitmap.pixels.data(), paletteRGB, colours);
}

bool StartGraphicsOnBitmap(Bitmap& bitmap, int driver, int mode) {
    // The clip is copied at this point, so narrowing the bitmap's clip later does not reach the
    // canvas passed here.
    return StartCanvasGraphics(CanvasOf(bitmap), driver, mode);
}
