// Pictures drawn in memory, apart from the screen: a bitmap of palette indices of any size, with
// dots, boxes, circles, lines and text in the graphics library's own fonts, and its PNG. kosmiq-map's
// reports draw on these; nothing here touches the graphics device.
#pragma once
#include <cstdint>
#include <vector>

struct Bitmap {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels; // one palette index per pixel, row by row
    // Drawing stays within these columns and rows (the whole bitmap unless narrowed).
    int32_t clipLeft, clipTop, clipRight, clipBottom; // right and bottom excluded
};

Bitmap BlankBitmap(int32_t width, int32_t height, uint8_t colour);

void PutDot(Bitmap& bitmap, int32_t x, int32_t y, uint8_t colour);
// The box with corners (x1, y1) and (x2, y2), both included.
void FillBox(Bitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);
// The outline of that box; with dash > 0, dashes and gaps of that many pixels, counted from the box's
// corner or from the bitmap's edges (so that the dashes of boxes side by side fall in line).
enum class DashFrom : uint8_t { Corner, Edges };
void OutlineBox(Bitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour, int32_t dash,
                DashFrom from = DashFrom::Corner);
// A circle's outline around (x, y) of radius r pixels, drawn as the graphics library draws its circles;
// with dash > 0, dashed along its length.
void OutlineCircle(Bitmap& bitmap, int32_t x, int32_t y, int32_t r, uint8_t colour, int32_t dash);
void FillCircle(Bitmap& bitmap, int32_t x, int32_t y, int32_t r, uint8_t colour);
// A solid line one pixel wide, drawn as the graphics library draws its lines.
void DrawBitmapLine(Bitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);

// Text in a font of the graphics library (platform/graphics.h: DefaultFont, the 8 by 8 font, or a
// stroked one) at a size 1..10, with its top left corner at (x, y); returns its width in pixels.
int32_t WriteBitmapText(Bitmap& bitmap, int32_t x, int32_t y, const char* text, uint8_t colour, int font = 0,
                        int size = 1);
int32_t BitmapTextWidth(const char* text, int font = 0, int size = 1);
int32_t BitmapTextHeight(int font = 0, int size = 1);

// The bitmap as the bytes of a PNG with colours palette entries (RGB triples). False, with errno set,
// on failure.
bool EncodeBitmap(std::vector<uint8_t>& png, const Bitmap& bitmap, const uint8_t* paletteRGB,
                  int32_t colours);

// The graphics library (platform/graphics.h) drawing on the bitmap instead of the screen: graphics start
// in the adapter's mode (driver 0: the default adapter, VGA at 640 x 480) without a display, as the
// editor's start-up leaves them (all black, the default styles), and the bitmap stands for the part of
// that screen from (0, 0) that it covers: GetMaxX and GetMaxY are the mode's, what falls outside the
// bitmap is clipped. The screen's own graphics end first; CloseGraph ends these. The bitmap must stay
// as it is (its size too) until then. False, with nothing started, when the mode is not the driver's.
bool StartGraphicsOnBitmap(Bitmap& bitmap, int driver, int mode);
