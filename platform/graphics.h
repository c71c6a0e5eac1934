// A BGI-kind graphics library over one current device: an indexed-colour framebuffer with a
// current colour, cursor, text style, line style and fill style. Everything is clipped to the screen.
#pragma once
#include <cstdint>

// Error codes of GraphResult (0 = no error).
enum GraphError : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grInvalidMode = -10,
    grError = -11,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
};

// Driver numbers for InitGraph; 0 detects.
enum GraphDriver : int { Detect = 0, CGA = 1, EGA = 3, VGA = 9, HercMono = 7, ATT400 = 8, PC3270 = 10 };

// A display driver or font that is compiled into the program (the "image" handed to Register...).
struct DriverImage;
struct FontImage;
extern const DriverImage* const DriverImages[5]; // "CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270", in that order
extern const char* const DriverNames[5];
extern const FontImage* const FontImages[4]; // "Gothic", "SansSerif", "Small", "Triplex", in that order
extern const char* const FontNames[4];

int RegisterBGIdriver(const DriverImage* image); // negative on failure
int RegisterBGIfont(const FontImage* image);     // font number, negative on failure

// The adapter, the driver that Detect picks and InitGraph enters in its highest mode: the device's
// driver, which SetDetectedDriver chooses before InitGraph (the editor's --driver option; the mode
// must be one of the driver's), and which stays the one graphics last ran on. 0 makes Detect find VGA
// again.
void SetDetectedDriver(int driver, int mode);
// The driver that Detect picks: the one chosen or last entered, else VGA.
int DetectedDriver();

void InitGraph(int& driver, int& mode, const char* path);
void SetGraphMode(int mode);
int GraphResult();
const char* GraphErrorMsg(int code);
void RestoreCrtMode();
void CloseGraph();

int GetMaxX();
int GetMaxY();

void SetBkColor(int c);
void ClearDevice();
void SetColor(int c);
int GetColor();

void MoveTo(int x, int y);
int GetX();
int GetY();

enum Font : int { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4 };
void SetTextStyle(int font, int direction, int size);
void SetUserCharSize(int mx, int dx, int my, int dy);
void OutText(const char* s);
void OutTextXY(int x, int y, const char* s);
int TextWidth(const char* s);
int TextHeight(const char* s);

enum LineStyle : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
void SetLineStyle(int style, unsigned pattern, int thickness);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int r);

void PutPixel(int x, int y, int c);
int GetPixel(int x, int y);

enum FillPattern : int { EmptyFill = 0, SolidFill = 1 };
void SetFillStyle(int pattern, int c);
void FloodFill(int x, int y, int border);
void Bar(int x1, int y1, int x2, int y2);

// Our additions. The screen size of an adapter's mode (driver 0: the default adapter, VGA at
// 640 x 480); false when the mode is not the driver's. Graphics on a bitmap instead of the screen:
// StartGraphicsOnBitmap (platform/bitmap.h).
bool ScreenSizeOf(int driver, int mode, int& width, int& height);

// For the displays and tests: the framebuffer as it stands, one palette index per pixel,
// GetMaxX()+1 by GetMaxY()+1 pixels, row by row.
const uint8_t* FrameBuffer();
// RGB of the 16 palette colours.
extern const uint8_t Palette[16][3];
// Writes the screen as an indexed-colour PNG in the 16 palette colours (platform/png.h); false on failure.
bool WriteScreenshot(const char* path);
