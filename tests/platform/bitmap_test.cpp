// Bitmaps in memory draw as the graphics device draws, without the device: the same glyphs of every
// font, the same lines, and clipping to the bitmap's own bounds.
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

namespace {

// The device's pixels of the box at (0, 0) of width w and height h.
std::vector<uint8_t> DevicePixels(int w, int h) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(static_cast<uint8_t>(GetPixel(x, y)));
    return pixels;
}

TEST(Bitmaps, DrawWithoutTheGraphicsDevice) {
    Bitmap b = BlankBitmap(40, 20, 3);
    EXPECT_EQ(WriteBitmapText(b, 2, 4, "Hi", 9), 16);
    int ink = 0;
    for (const uint8_t p : b.pixels)
        ink += p == 9;
    EXPECT_GT(ink, 10);
    EXPECT_EQ(b.pixels[0], 3);
    EXPECT_EQ(BitmapTextWidth("Hi"), 16);
    EXPECT_EQ(BitmapTextHeight(), 8);
}

TEST(Bitmaps, TextAndLinesAreTheDevicesPixels) {
    SetDisplayKind(DisplayKind::Headless);
    int d = Detect, m = 0;
    InitGraph(d, m, "");
    ASSERT_EQ(GraphResult(), grOk);
    constexpr int W = 300, H = 80;
    const int fonts[] = {DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont};
    for (const int font : fonts) {
        for (const int size : {1, 2, 4}) {
            ClearDevice();
            SetColor(15);
            SetTextStyle(font, 0, size);
            OutTextXY(5, 6, "Kosmiq 2");
            Line(3, 70, 290, 12);
            Bitmap b = BlankBitmap(W, H, 0);
            WriteBitmapText(b, 5, 6, "Kosmiq 2", 15, font, size);
            DrawBitmapLine(b, 3, 70, 290, 12, 15);
            EXPECT_EQ(b.pixels, DevicePixels(W, H)) << font << " " << size;
            EXPECT_EQ(BitmapTextWidth("Kosmiq 2", font, size), TextWidth("Kosmiq 2")) << font << " " << size;
            EXPECT_EQ(BitmapTextHeight(font, size), TextHeight("Kosmiq 2")) << font << " " << size;
        }
    }
    CloseGraph();
}

TEST(Bitmaps, DrawingStaysWithinTheClip) {
    Bitmap b = BlankBitmap(20, 20, 0);
    b.clipLeft = 5, b.clipTop = 5, b.clipRight = 15, b.clipBottom = 15;
    FillBox(b, -10, -10, 40, 40, 1);
    WriteBitmapText(b, 0, 0, "MMMM", 2, DefaultFont, 3);
    DrawBitmapLine(b, -100, 10, 100, 10, 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(b.pixels[y * 20 + x] != 0, x >= 5 && x < 15 && y >= 5 && y < 15) << x << "," << y;
}

TEST(Bitmaps, DashesCountFromTheCornerOrTheEdges) {
    Bitmap a = BlankBitmap(20, 20, 0), e = BlankBitmap(20, 20, 0);
    OutlineBox(a, 3, 3, 16, 16, 1, 2, DashFrom::Corner);
    OutlineBox(e, 3, 3, 16, 16, 1, 2, DashFrom::Edges);
    // From the corner: on at 3, 4, off at 5, 6. From the edges: 3 is off (3 / 2 is odd), 4, 5 on.
    EXPECT_EQ(a.pixels[3 * 20 + 3], 1);
    EXPECT_EQ(a.pixels[3 * 20 + 5], 0);
    EXPECT_EQ(e.pixels[3 * 20 + 4], 1);
    EXPECT_EQ(e.pixels[3 * 20 + 5], 1);
    EXPECT_EQ(e.pixels[3 * 20 + 6], 0);
}

} // namespace
