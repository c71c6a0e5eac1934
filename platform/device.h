// The one graphics device that the drawing operations work on, and what the units of the graphics
// library share among themselves (used only inside platform/).
#pragma once
#include <cstdint>

constexpr int MaxScreenWidth = 720;
constexpr int MaxScreenHeight = 480;

// Where lines and text are drawn: the device's framebuffer, or a bitmap of its own (platform/bitmap.h).
struct Canvas {
    uint8_t* pixels; // palette indices, row by row
    int width, height;
    int clipLeft, clipTop, clipRight, clipBottom; // drawn within; right and bottom excluded
};
inline void PutCanvasPixel(const Canvas& c, int x, int y, int colour) {
    if (x >= c.clipLeft && y >= c.clipTop && x < c.clipRight && y < c.clipBottom)
        c.pixels[y * c.width + x] = uint8_t(colour);
}

struct GraphDevice {
    bool active;       // between InitGraph and CloseGraph
    int driver, mode;  // in use; before InitGraph, driver is the adapter chosen (0: VGA): DetectDriver
    int width, height; // the mode's screen
    // Where the drawing goes: the framebuffer, all of it, or a bitmap that stands for the part of the
    // screen from (0, 0) that it covers (StartGraphicsOnBitmap).
    Canvas canvas;
    int color, bkColor;
    int curX, curY;
    int font, direction, charSize;
    bool userSize; // SetUserCharSize is in force for stroked fonts
    int userMx, userDx, userMy, userDy;
    int lineStyle;
    uint16_t linePattern; // bit 15 first
    int thickness;
    int fillPattern, fillColor;
    int result;
    uint8_t pixels[MaxScreenWidth * MaxScreenHeight]; // the screen's framebuffer
};
extern GraphDevice Device;

inline void SetPixelClipped(int x, int y, int c) {
    PutCanvasPixel(Device.canvas, x, y, c & 15);
}
void ResetGraphState();

// Where the device draws (a copy of Device.canvas: the drawing's stores of bytes then need not read the
// record again).
inline Canvas DeviceCanvas() {
    return Device.canvas;
}
// A line of the 16-pixel pattern (bit 15 first) and the thickness (1 or 3), as Line draws it.
void CanvasLine(const Canvas& canvas, int x1, int y1, int x2, int y2, int c, uint16_t pattern, int thickness);
// The outline of the ellipse with radii rx and ry around (cx, cy), midpoint by midpoint: the one circle
// of the graphics library and of the bitmaps. With dash > 0, dashes and gaps of that many pixels along it.
void CanvasEllipse(const Canvas& canvas, int cx, int cy, int rx, int ry, int c, int dash);

// Graphics drawn on the canvas instead of the screen, in the adapter's mode (driver 0: the default
// adapter), without a display (StartGraphicsOnBitmap).
bool StartCanvasGraphics(const Canvas& canvas, int driver, int mode);

// How text is set: the font (DefaultFont: the 8 by 8 bitmap font) and its size, or the user's size.
struct TextStyle {
    int font, charSize;
    bool userSize;
    int userMx, userDx, userMy, userDy;
};
TextStyle DeviceTextStyle(); // the device's current style

// drivers.cpp
struct ModeSize {
    int width, height;
};
bool LookupMode(int driver, int mode, ModeSize* size);
void DetectDriver(int* driver, int* mode);
// Driver 0 (and its mode) becomes the default adapter's; any other stays as it is.
void DefaultAdapterFor(int& driver, int& mode);

// fonts.cpp: text in a style, with its top left corner at (x, y) (capitals hang from their tops)
void DrawTextOn(const Canvas& canvas, const TextStyle& style, int colour, int x, int y, const char* s);
int TextWidthIn(const TextStyle& style, const char* s);
int TextHeightIn(const TextStyle& style);
bool LoadBuiltInFont(int font); // registers the embedded font on first use

// display.cpp: the current display (window or headless)
bool OpenCurrentDisplay(int width, int height); // false: the reason is kept for DisplayFailureReason
void CloseCurrentDisplay();
void DisplayModeChanged(int width, int height);
void HideCurrentDisplay();
// Handles pending window events and quit requests (may throw one); presents when due.
void ServiceDisplay(bool presentNow);
// Waits up to ms for window input (keys go to the key queue), then services as above.
void WaitForDisplayInput(int ms);
// Throws the quit request with its status.
[[noreturn]] void ThrowQuitRequest(int status, const char* why);
bool DisplayDeliversKeys(); // the window does; headless has no keyboard

// keyboard.cpp: the key queue that the window fills
void PushKeyByte(int key);
void PushExtendedKey(int scan); // 0, then the scan code
void ClearKeyQueue();

// keyscript.cpp
const char* StartDirectory();
