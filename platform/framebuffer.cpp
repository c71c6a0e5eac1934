// The graphics device: its life cycle (InitGraph .. CloseGraph), its state, and the drawing operations on
// its indexed-colour framebuffer. Everything is clipped to the screen.
#include "platform/device.h"
#include "platform/display.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

// Draws lines, outlines, bars and fills as one-byte colour numbers into a canvas, which is either
// the device's own pixels or a bitmap the caller gave. InitGraph or StartCanvasGraphics picks the
// mode, sets the canvas, resets the drawing state and marks the device active; CloseGraph ends
// that. The setters only store colours, styles and position in Device, and the drawing calls read
// them from there. A refused call notes its error in Device.result, which GraphResult hands out
// and clears.
GraphDevice Device;

// One row for each colour number ValidColor lets through, 0 to 15; the pixels hold the number, not
// the colour.
const uint8_t Palette[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

namespace {

// The predefined line styles' 16-pixel patterns, most significant bit first.
const uint16_t LinePatterns[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

// The guard of the drawing calls: with no graphics running it notes grNoInitGraph, and the caller
// returns without touching a pixel.
bool Drawing() {
    if (Device.active) return true;
    Device.result = grNoInitGraph;
    return false;
}

bool ValidColor(int c) {
    if (c >= 0 && c <= 15) return true;
    Device.result = grError;
    return false;
}

// Fills the whole canvas, whatever its clip rectangle, so the canvas must be set before this is
// called.
void Clear(int c) {
    const Canvas canvas = DeviceCanvas();
    std::fill_n(canvas.pixels, canvas.width * canvas.height, uint8_t(c));
}

// The screen's framebuffer as the canvas, for the mode's size.
void DrawOnTheScreen() {
    // The last two values are the clip's right and bottom edges, which are exclusive: the last
    // column drawn is width - 1.
    Device.canvas = Canvas{Device.pixels, Device.width, Device.height, 0, 0, Device.width, Device.height};
}

// Clips a segment to the canvas (widened by one pixel) in floating point; used only for coordinates far
// off it, where stepping pixel by pixel would take too long. Returns the steps skipped at the start so
// that a dashed line keeps its phase.
bool ClipFar(const Canvas& canvas, int& x1, int& y1, int& x2, int& y2, long long* skipped) {
    double ax = x1, ay = y1, dx = double(x2) - x1, dy = double(y2) - y1;
    double t0 = 0, t1 = 1;
    // The extra pixel on each side keeps a thick line whose middle runs just outside the canvas
    // but whose side still shows.
    const double lo[2] = {-1, -1}, hi[2] = {double(canvas.width), double(canvas.height)};
    const double p[2] = {ax, ay}, d[2] = {dx, dy};
    for (int k = 0; k < 2; ++k) {
        // Parallel to this pair of edges, the segment is wholly between them or wholly out;
        // dividing by d[k] below would fail.
        if (d[k] == 0) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        // Where the segment crosses the two edges, as fractions of its length. From x = -20000 to
        // 20000 on a canvas 640 wide, these are about 0.499975 and 0.516, which gives -1 and 640
        // as the new ends and 19999 skipped steps.
        double ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    int nx1 = int(std::lround(ax + t0 * dx)), ny1 = int(std::lround(ay + t0 * dy));
    int nx2 = int(std::lround(ax + t1 * dx)), ny2 = int(std::lround(ay + t1 * dy));
    *skipped = std::max(std::llabs((long long)nx1 - x1), std::llabs((long long)ny1 - y1));
    // The ends are replaced only now, since the skipped steps are measured from the old start. The
    // longer axis counts, as CanvasLine moves along it at every step.
    x1 = nx1, y1 = ny1, x2 = nx2, y2 = ny2;
    return true;
}

} // namespace

void CanvasLine(const Canvas& canvas, int x1, int y1, int x2, int y2, int c, uint16_t pattern,
                int thickness) {
    long long step = 0;
    // Up to this distance the differences are at most 32768, so the doubled error below stays well
    // within an int.
    const int far = 1 << 14;
    if (std::abs(x1) > far || std::abs(y1) > far || std::abs(x2) > far || std::abs(y2) > far) {
        if (!ClipFar(canvas, x1, y1, x2, y2, &step)) return;
    }
    // Bresenham's line with dy kept negative, so one error term serves every direction. From (0,0)
    // to (4,2), err starts at 4 - 2 = 2 and the points are (0,0), (1,1), (2,1), (3,2), (4,2).
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    bool flat = dx >= -dy;
    int err = dx + dy;
    int x = x1, y = y1;
    while (true) {
        // Step 0 takes the pattern's highest bit, and the pattern repeats every 16 steps: 0xCCCC
        // draws two pixels and leaves out two.
        if (pattern & (0x8000 >> (step & 15))) {
            PutCanvasPixel(canvas, x, y, c);
            if (thickness > 1) {
                // The extra pixels go across the line's main direction; along it they would fall
                // on the line itself.
                if (flat) {
                    PutCanvasPixel(canvas, x, y - 1, c), PutCanvasPixel(canvas, x, y + 1, c);
                } else {
                    PutCanvasPixel(canvas, x - 1, y, c), PutCanvasPixel(canvas, x + 1, y, c);
                }
            }
        }
        // Tested after drawing, so the end point is included and a line of no length still gives
        // one pixel.
        if (x == x2 && y == y2) break;
        // Both tests need the error from before either update; when both hold, the step is
        // diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
        ++step;
    }
}

// Midpoint ellipse outline. A dashed one is measured along it by the angle of each point (the mean
// radius times the angle from the right, turning as the screen's y runs down).
void CanvasEllipse(const Canvas& canvas, int cx, int cy, int rx, int ry, int c, int dash) {
    const double meanRadius = 0.5 * (rx + ry);
    auto plot = [&](int x, int y) {
        if (dash > 0) {
            double angle = std::atan2(double(y), double(x));
            // Without the turn to 0 .. 2 pi, the cast would round towards zero from both sides and
            // make the run at angle 0 twice as long.
            if (angle < 0) angle += 2 * std::numbers::pi;
            // Runs of dash pixels are drawn and left out in turn: with mean radius 40 and dash 4,
            // the point at a quarter turn is in run 15, which is odd and left out.
            if (int(angle * meanRadius / dash) % 2 != 0) return;
        }
        PutCanvasPixel(canvas, cx + x, cy + y, c);
    };
    auto plot4 = [&](int x, int y) {
        plot(x, y), plot(-x, y);
        plot(x, -y), plot(-x, -y);
    };
    // A flattened ellipse becomes a line and two zero radii a single point, as for the inner ring
    // of a thick circle of radius 1. A negative radius draws nothing along its own axis.
    if (rx <= 0 || ry <= 0) {
        for (int x = -rx; x <= rx; ++x)
            plot(x, 0);
        for (int y = -ry; y <= ry; ++y)
            plot(0, y);
        return;
    }
    long long a2 = (long long)rx * rx, b2 = (long long)ry * ry;
    long long x = 0, y = ry;
    // px and py are kept equal to 2 * b2 * x and 2 * a2 * y by additions alone; they meet where
    // the slope is -1. They are 64-bit because radii of 1500 already give 6750000000.
    long long px = 0, py = 2 * a2 * y;
    // Region 1: slope above -1.
    double p = b2 - a2 * ry + 0.25 * a2;
    while (px < py) {
        plot4(int(x), int(y));
        ++x, px += 2 * b2;
        if (p < 0) {
            p += b2 + px;
        } else {
            --y, py -= 2 * a2;
            p += b2 + px - py;
        }
    }
    // Region 2.
    p = b2 * (x + 0.5) * (x + 0.5) + a2 * double(y - 1) * double(y - 1) - double(a2) * b2;
    // Here y falls at every step and x grows only when p is not positive; y = 0 is included so
    // that the ends on the horizontal axis are drawn.
    while (y >= 0) {
        plot4(int(x), int(y));
        --y, py -= 2 * a2;
        if (p > 0) {
            p += a2 - py;
        } else {
            ++x, px += 2 * b2;
            p += a2 - py + px;
        }
    }
}

namespace {

// The empty pattern paints in the background colour of the moment of drawing, not of the moment
// the style was set.
int FillColorAt(int /*x*/, int /*y*/) {
    return Device.fillPattern == EmptyFill ? Device.bkColor : Device.fillColor;
}

} // namespace

TextStyle DeviceTextStyle() {
    return TextStyle{Device.font,   Device.charSize, Device.userSize, Device.userMx,
                     Device.userDx, Device.userMy,   Device.userDy};
}

// Touches neither the pixels, the canvas nor the mode. Line style and pattern are set as a pair,
// since CanvasLine is given only the pattern.
void ResetGraphState() {
    Device.color = 15, Device.bkColor = 0;
    Device.curX = 0, Device.curY = 0;
    Device.font = DefaultFont, Device.direction = 0, Device.charSize = 1;
    Device.userSize = false;
    Device.userMx = Device.userDx = Device.userMy = Device.userDy = 1;
    Device.lineStyle = SolidLn, Device.linePattern = 0xFFFF, Device.thickness = 1;
    Device.fillPattern = SolidFill, Device.fillColor = 15;
}

// On failure the error code also replaces the caller's driver, and the device stays inactive.
void InitGraph(int& driver, int& mode, const char* /*path: every driver is built in*/) {
    if (Device.active) CloseGraph();
    if (driver == Detect) DetectDriver(&driver, &mode);
    ModeSize size;
    if (!LookupMode(driver, mode, &size)) {
        // Tells a wrong mode from an unknown driver: VGA with mode 0 is not in the table, but the
        // probe finds its mode 1, so the result is grInvalidMode.
        bool known = false;
        for (int m = 0; m < 8 && !known; ++m)
            known = LookupMode(driver, m, &size);
        Device.result = known ? grInvalidMode : grInvalidDriver;
        driver = Device.result;
        return;
    }
    Device.driver = driver, Device.mode = mode;
    Device.width = size.width, Device.height = size.height;
    DrawOnTheScreen();
    ResetGraphState();
    Clear(0);
    if (!OpenCurrentDisplay(size.width, size.height)) {
        Device.result = grNotDetected;
        driver = grNotDetected;
        return;
    }
    Device.active = true;
    Device.result = grOk;
}

// Opens no display. Device.width and height are the mode's, while drawing goes by the canvas's own
// size; its pixels must last until CloseGraph. On false, graphics that ran before are already
// closed.
bool StartCanvasGraphics(const Canvas& canvas, int driver, int mode) {
    if (Device.active) CloseGraph();
    ModeSize size;
    DefaultAdapterFor(driver, mode); // whatever adapter the device was told
    if (!LookupMode(driver, mode, &size)) return false;
    Device.driver = driver, Device.mode = mode;
    Device.width = size.width, Device.height = size.height;
    Device.canvas = canvas;
    ResetGraphState();
    SetBkColor(0);
    Clear(0);
    Device.active = true;
    Device.result = grOk;
    return true;
}

void SetGraphMode(int mode) {
    if (!Drawing()) return;
    ModeSize size;
    if (!LookupMode(Device.driver, mode, &size)) {
        Device.result = grInvalidMode;
        return;
    }
    // Compared before the new size overwrites the old one.
    bool resized = size.width != Device.width || size.height != Device.height;
    Device.mode = mode, Device.width = size.width, Device.height = size.height;
    // A caller's bitmap keeps its own size through a mode change.
    if (Device.canvas.pixels == Device.pixels) DrawOnTheScreen();
    ResetGraphState();
    Clear(0);
    if (resized) DisplayModeChanged(size.width, size.height);
}

// Reading clears the result, so a second call in a row gives grOk; keep the value if it is needed
// twice.
int GraphResult() {
    int r = Device.result;
    Device.result = grOk;
    return r;
}

const char* GraphErrorMsg(int code) {
    switch (code) {
    case grOk:
        return "no error";
    case grNoInitGraph:
        return "graphics not initialised";
    case grNotDetected:
        return "no graphics display could be opened";
    case grFileNotFound:
        return "driver or font not found";
    case grInvalidDriver:
        return "invalid display driver";
    case grNoLoadMem:
        return "not enough memory for the driver";
    case grInvalidMode:
        return "invalid graphics mode for this driver";
    case grError:
        return "graphics error";
    case grInvalidFont:
        return "invalid font image";
    case grInvalidFontNum:
        return "invalid font number";
    default:
        return "unknown graphics error";
    }
}

void RestoreCrtMode() {
    if (Device.active) HideCurrentDisplay();
}

void CloseGraph() {
    if (!Device.active) return;
    CloseCurrentDisplay();
    Device.active = false;
    DrawOnTheScreen(); // a bitmap drawn on may be gone after this
}

int GetMaxX() {
    return Device.width - 1;
}
int GetMaxY() {
    return Device.height - 1;
}

// Repaints nothing: the new colour shows from the next ClearDevice or empty fill on.
void SetBkColor(int c) {
    if (ValidColor(c)) Device.bkColor = c;
}

void ClearDevice() {
    if (!Drawing()) return;
    Clear(Device.bkColor);
    Device.curX = Device.curY = 0;
}

void SetColor(int c) {
    if (ValidColor(c)) Device.color = c;
}
int GetColor() {
    return Device.color;
}

void MoveTo(int x, int y) {
    Device.curX = x, Device.curY = y;
}
int GetX() {
    return Device.curX;
}
int GetY() {
    return Device.curY;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
    if (style < SolidLn || style > UserBitLn || (thickness != 1 && thickness != 3)) {
        Device.result = grError;
        return;
    }
    Device.lineStyle = style;
    // Only a user style takes the caller's pattern, cut to its low 16 bits; the other styles index
    // the table, which the range check above protects.
    Device.linePattern = style == UserBitLn ? uint16_t(pattern) : LinePatterns[style];
    Device.thickness = thickness;
}

void Line(int x1, int y1, int x2, int y2) {
    if (Drawing())
        CanvasLine(DeviceCanvas(), x1, y1, x2, y2, Device.color, Device.linePattern, Device.thickness);
}

// Each side is a Line of its own, so a dashed pattern starts afresh at every corner.
void Rectangle(int x1, int y1, int x2, int y2) {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void Circle(int x, int y, int r) {
    if (!Drawing() || r < 0) return;
    // The picture is shown at 4:3, so a pixel is (3/4 W) / (H + 1) times as high as it is wide.
    double ratio = 0.75 * Device.width / Device.height;
    // At 640 x 480 the ratio is 1 and ry equals r; at 640 x 350 it is about 1.37, and r = 100
    // gives ry = 73.
    int ry = int(std::lround(r / ratio));
    CanvasEllipse(DeviceCanvas(), x, y, r, ry, Device.color, 0);
    if (Device.thickness > 1 && r > 0) {
        CanvasEllipse(DeviceCanvas(), x, y, r - 1, int(std::lround((r - 1) / ratio)), Device.color, 0);
        CanvasEllipse(DeviceCanvas(), x, y, r + 1, int(std::lround((r + 1) / ratio)), Device.color, 0);
    }
}

void PutPixel(int x, int y, int c) {
    if (Drawing() && ValidColor(c)) SetPixelClipped(x, y, c);
}

// Outside the clip rectangle the answer is 0, the same as for a pixel of colour 0.
int GetPixel(int x, int y) {
    const Canvas c = DeviceCanvas();
    if (x < c.clipLeft || y < c.clipTop || x >= c.clipRight || y >= c.clipBottom) return 0;
    return c.pixels[y * c.width + x];
}

void SetFillStyle(int pattern, int c) {
    if (pattern < EmptyFill || pattern > 12 || !ValidColor(c)) {
        Device.result = grError;
        return;
    }
    // The hatched patterns of old are not drawn: every pattern but the empty one fills solid.
    Device.fillPattern = pattern, Device.fillColor = c;
}

void Bar(int x1, int y1, int x2, int y2) {
    if (!Drawing()) return;
    // The corners must be in order before they are clipped: each limit below is applied to one
    // side only.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const Canvas c = DeviceCanvas();
    x1 = std::max(x1, c.clipLeft), y1 = std::max(y1, c.clipTop);
    // Both corners belong to the bar, hence the - 1. A bar wholly outside ends with its limits
    // crossed, and the loops do not run.
    x2 = std::min(x2, c.clipRight - 1), y2 = std::min(y2, c.clipBottom - 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            c.pixels[y * c.width + x] = uint8_t(FillColorAt(x, y));
}

void FloodFill(int x, int y, int border) {
    if (!Drawing() || !ValidColor(border)) return;
    // Over the canvas from its corner (the screen, or the bitmap that stands for its corner).
    uint8_t* const pixels = Device.canvas.pixels;
    const int w = Device.canvas.width, h = Device.canvas.height;
    if (x < 0 || y < 0 || x >= w || y >= h || pixels[y * w + x] == border) return;
    // Scan-line fill; the visited marks let it stop even where the fill colour is already on the screen.
    std::vector<uint8_t> seen(size_t(w) * h, 0);
    std::vector<int> stack{y * w + x};
    // A pixel already filled is closed by its mark, whatever its colour; by colour alone the fill
    // would find its own pixels open again and never end.
    auto open = [&](int px, int py) { return !seen[py * w + px] && pixels[py * w + px] != border; };
    while (!stack.empty()) {
        int at = stack.back();
        stack.pop_back();
        int py = at / w, px = at % w;
        // The same run can be pushed from the row above and the row below, so a seed may be filled
        // by the time it is popped.
        if (!open(px, py)) continue;
        int left = px, right = px;
        while (left > 0 && open(left - 1, py))
            --left;
        while (right < w - 1 && open(right + 1, py))
            ++right;
        for (int i = left; i <= right; ++i) {
            seen[py * w + i] = 1;
            pixels[py * w + i] = uint8_t(FillColorAt(i, py));
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            // One seed for each unbroken run: with columns 3 to 5 and 8 to 9 open, only 3 and 8
            // are pushed. Only straight neighbours are followed, so a diagonal border holds the
            // fill.
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                bool o = open(i, ny);
                if (o && !inRun) stack.push_back(ny * w + i);
                inRun = o;
            }
        }
    }
}

// The device's own pixels, even while the canvas is a caller's bitmap.
const uint8_t* FrameBuffer() {
    return Device.pixels;
}
