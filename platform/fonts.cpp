// The fonts: font 0, an 8x8 bitmap font, and four scalable stroked fonts, all embedded at build time
// from Debian's console and Hershey fonts; text drawing and measuring in the current text style.
#include "platform/device.h"
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Draws and measures text in two ways: font 0 by enlarging 8x8 bitmap rows, fonts 1 to 4 by
// scaling pen strokes into lines. A stroked font is parsed when first needed: LoadBuiltInFont
// finds its image, RegisterBGIfont checks it and fills a slot of strokeFonts, whose glyphs keep
// pointing into the embedded bytes. Drawing and measuring share NextChar, GlyphIndex and
// StrokeScale, so that measured widths agree with the pen's travel. OutText and OutTextXY pass in
// the device's canvas, style and colour.
extern const uint8_t EmbeddedBitmapFont[];
extern const uint8_t EmbeddedTriplexStrokes[], EmbeddedSmallStrokes[], EmbeddedSansSerifStrokes[],
    EmbeddedGothicStrokes[];
extern const uint32_t EmbeddedTriplexStrokesSize, EmbeddedSmallStrokesSize, EmbeddedSansSerifStrokesSize,
    EmbeddedGothicStrokesSize;

constexpr uint32_t FontMagic = 0x4b464e54; // "KFNT"

struct FontImage {
    uint32_t magic;
    const char* name;
    int number;
    const uint8_t* strokes;
    const uint32_t* size;
    double capPixels;   // height of a capital at the normal size (4), in pixels
    double widthFactor; // horizontal scale relative to the vertical one
};

namespace {

const FontImage GothicImage{
    FontMagic, "Gothic", GothicFont, EmbeddedGothicStrokes, &EmbeddedGothicStrokesSize, 27.0, 0.80};
const FontImage SansSerifImage{
    FontMagic, "SansSerif", SansSerifFont, EmbeddedSansSerifStrokes, &EmbeddedSansSerifStrokesSize,
    18.0,      0.85};
const FontImage SmallImage{FontMagic, "Small", SmallFont, EmbeddedSmallStrokes, &EmbeddedSmallStrokesSize,
                           9.0,       0.72};
const FontImage TriplexImage{
    FontMagic, "Triplex", TriplexFont, EmbeddedTriplexStrokes, &EmbeddedTriplexStrokesSize, 24.0, 0.80};

constexpr int GlyphCount = 96; // ASCII 32..127
constexpr int DegreeGlyph = GlyphCount;

// The advance of a glyph is right - left; drawing subtracts left from each x, so that the glyph's
// left edge falls on the pen.
struct Glyph {
    int left, right;
    int points;
    const uint8_t* data; // x, y pairs; x = -128 lifts the pen
};

struct StrokeFont {
    bool loaded;
    const FontImage* image;
    Glyph glyphs[GlyphCount + 1];
    int top, baseline; // the capital H's top and foot, in font units
};
// Indexed by font number 1 to 4, hence five slots; font 0 is the bitmap font and takes its own
// branch everywhere.
StrokeFont strokeFonts[5];

// A small ring for the degree sign, which the Hershey ASCII sets lack.
const uint8_t DegreeData[] = {
    uint8_t(-1), uint8_t(-12), 1,           uint8_t(-12), 2,           uint8_t(-11),
    2,           uint8_t(-9),  1,           uint8_t(-8),  uint8_t(-1), uint8_t(-8),
    uint8_t(-2), uint8_t(-9),  uint8_t(-2), uint8_t(-11), uint8_t(-1), uint8_t(-12),
};

// Reads a 6-byte header, then for each glyph its left and right edge, a 16-bit point count (low
// byte first) and two bytes per point: a glyph of 10 points takes 4 + 20 = 24 bytes. On failure
// the font may be half filled, and the caller must clear it.
bool ParseStrokes(const FontImage* image, StrokeFont* font) {
    const uint8_t* d = image->strokes;
    uint32_t size = *image->size, at = 6;
    if (size < 6 || std::memcmp(d, "KSF1", 4) != 0 || d[4] != GlyphCount || d[5] != 32) return false;
    for (int g = 0; g < GlyphCount; ++g) {
        if (at + 4 > size) return false;
        Glyph& glyph = font->glyphs[g];
        glyph.left = int8_t(d[at]), glyph.right = int8_t(d[at + 1]);
        glyph.points = d[at + 2] | d[at + 3] << 8;
        glyph.data = d + at + 4;
        at += 4 + 2 * uint32_t(glyph.points);
        if (at > size || glyph.right < glyph.left) return false;
    }
    // The glyphs must use up the data exactly; left-over bytes mean the layout was misread.
    if (at != size) return false;
    font->glyphs[DegreeGlyph] = {-4, 4, int(sizeof DegreeData / 2), DegreeData};
    // Text hangs from the top of its capitals, as on the old screens (brackets reach a little above);
    // the baseline is the foot of the capital H.
    const Glyph& h = font->glyphs['H' - 32];
    // The start values are inverted so that the first point replaces both. y grows downwards, so
    // the top is the smallest y. If H has no points they stay inverted, and the check below
    // refuses the font, which also keeps StrokeScale from dividing by zero.
    font->top = 127, font->baseline = -127;
    for (int i = 0; i < h.points; ++i) {
        if (int8_t(h.data[2 * i]) == -128) continue;
        int y = int8_t(h.data[2 * i + 1]);
        font->top = std::min(font->top, y), font->baseline = std::max(font->baseline, y);
    }
    if (font->baseline <= font->top) return false;
    font->image = image;
    font->loaded = true;
    return true;
}

// The next character of s: a UTF-8 degree sign and the DOS one (0xF8) both count as the degree sign.
int NextChar(const char*& s) {
    unsigned char c = (unsigned char)*s++;
    // Looking at the second byte stays within the string: after a final 0xC2 it is the terminating
    // zero. Callers test *s before each call.
    if (c == 0xC2 && (unsigned char)*s == 0xB0) {
        ++s;
        return 0xF8;
    }
    return c;
}

int GlyphIndex(int c) {
    if (c == 0xF8) return DegreeGlyph;
    // Unknown bytes become the space glyph and still advance the pen, so another two-byte UTF-8
    // character leaves two blanks.
    if (c < 32 || c > 127) return 0; // a blank
    return c - 32;
}

struct Scale {
    double x, y;
};

Scale StrokeScale(const StrokeFont& f, const TextStyle& style) {
    // Pixels per font unit at the normal size: if H spans 21 units, Triplex gets 24.0 / 21, about
    // 1.14.
    double unit = f.image->capPixels / (f.baseline - f.top);
    // Sizes 1..10 relative to the normal size 4; the large sizes grow a little faster, for titles.
    static const double SizeFactors[11] = {1.0, 0.4, 0.55, 0.75, 1.0, 1.3, 1.65, 2.0, 2.4, 2.8, 3.3};
    double mx = SizeFactors[style.charSize], my = mx;
    // The user's ratios replace the size factor, so charSize no longer counts: 3 over 2 gives 1.5
    // times the normal size. The divisors must not be zero; SetUserCharSize refuses such values.
    if (style.userSize) mx = double(style.userMx) / style.userDx, my = double(style.userMy) / style.userDy;
    return {unit * f.image->widthFactor * mx, unit * my};
}

} // namespace

const FontImage* const FontImages[4] = {&GothicImage, &SansSerifImage, &SmallImage, &TriplexImage};
const char* const FontNames[4] = {"Gothic", "SansSerif", "Small", "Triplex"};

int RegisterBGIfont(const FontImage* image) {
    if (!image || image->magic != FontMagic || image->number < 1 || image->number > 4 || !image->strokes ||
        !image->size) {
        Device.result = grInvalidFont;
        return grInvalidFont;
    }
    StrokeFont& font = strokeFonts[image->number];
    // The same image again costs nothing, while another image with the same number replaces the
    // font. If parsing that one fails, the slot is left empty and LoadBuiltInFont goes back to the
    // built-in image at the next use.
    if (font.loaded && font.image == image) return image->number;
    font = {};
    if (!ParseStrokes(image, &font)) {
        font = {};
        Device.result = grInvalidFont;
        return grInvalidFont;
    }
    return image->number;
}

// The number indexes strokeFonts unchecked, so it must already be in range.
bool LoadBuiltInFont(int number) {
    if (strokeFonts[number].loaded) return true;
    for (const FontImage* image : FontImages)
        if (image->number == number) return RegisterBGIfont(image) == number;
    return false;
}

// A font number out of range changes nothing. A font that fails to load falls back to the bitmap
// font, yet direction and size still apply. Sizes are clamped (0 becomes 1, 12 becomes 10), and
// any user size is dropped, so SetUserCharSize has to come afterwards.
void SetTextStyle(int font, int direction, int size) {
    if (font < DefaultFont || font > GothicFont) {
        Device.result = grInvalidFontNum;
        return;
    }
    if (font != DefaultFont && !LoadBuiltInFont(font)) {
        Device.result = grInvalidFont;
        font = DefaultFont;
    }
    Device.font = font;
    Device.direction = direction; // only horizontal text is drawn
    Device.charSize = size < 1 ? 1 : size > 10 ? 10 : size;
    Device.userSize = false;
}

void SetUserCharSize(int mx, int dx, int my, int dy) {
    if (mx <= 0 || dx <= 0 || my <= 0 || dy <= 0) {
        Device.result = grError;
        return;
    }
    Device.userSize = true;
    Device.userMx = mx, Device.userDx = dx, Device.userMy = my, Device.userDy = dy;
}

// For a stroked font this is the height of a capital; parts below the baseline are not counted.
// Triplex at size 8 gives 24.0 * 2.4 = 57.6, rounded to 58.
int TextHeightIn(const TextStyle& style) {
    if (style.font == DefaultFont) return 8 * style.charSize;
    if (!LoadBuiltInFont(style.font)) return 0;
    const StrokeFont& f = strokeFonts[style.font];
    return int(std::lround((f.baseline - f.top) * StrokeScale(f, style).y));
}

int TextWidthIn(const TextStyle& style, const char* s) {
    if (!s) return 0;
    if (style.font == DefaultFont) {
        int n = 0;
        while (*s)
            NextChar(s), ++n;
        return n * 8 * style.charSize;
    }
    if (!LoadBuiltInFont(style.font)) return 0;
    const StrokeFont& f = strokeFonts[style.font];
    int units = 0;
    while (*s) {
        const Glyph& g = f.glyphs[GlyphIndex(NextChar(s))];
        units += g.right - g.left;
    }
    // Units are summed first and rounded once, so that rounding errors do not add up over a long
    // string.
    return int(std::lround(units * StrokeScale(f, style).x));
}

// (x, y) is the top left corner of the text, not its baseline.
void DrawTextOn(const Canvas& canvas, const TextStyle& style, int c, int x, int y, const char* s) {
    if (!s) return;
    if (style.font == DefaultFont) {
        const int k = style.charSize;
        for (int cx = x; *s; cx += 8 * k) {
            // Each character takes 8 bytes, one per row, with the leftmost pixel in the top bit.
            // NextChar can return up to 255, so the font must hold 256 * 8 = 2048 bytes.
            const uint8_t* rows = EmbeddedBitmapFont + 8 * NextChar(s);
            for (int r = 0; r < 8; ++r)
                for (int b = 0; b < 8; ++b)
                    if (rows[r] & (0x80 >> b))
                        for (int i = 0; i < k; ++i)
                            for (int j = 0; j < k; ++j)
                                PutCanvasPixel(canvas, cx + b * k + j, y + r * k + i, c);
        }
        return;
    }
    if (!LoadBuiltInFont(style.font)) return;
    const StrokeFont& f = strokeFonts[style.font];
    const Scale sc = StrokeScale(f, style);
    int pen = 0; // in font units from x
    while (*s) {
        const Glyph& g = f.glyphs[GlyphIndex(NextChar(s))];
        bool down = false;
        int px = 0, py = 0;
        for (int i = 0; i < g.points; ++i) {
            int ux = int8_t(g.data[2 * i]), uy = int8_t(g.data[2 * i + 1]);
            if (ux == -128) {
                down = false;
                continue;
            }
            // The pen stays in font units and each point is rounded from the start of the text, so
            // spacing does not drift.
            int qx = x + int(std::lround((pen + ux - g.left) * sc.x));
            int qy = y + int(std::lround((uy - f.top) * sc.y));
            // A point that begins a longer stroke is not plotted here, as the line to the next
            // point covers it. The test for the last point comes first, so that the look ahead
            // stays inside the data.
            if (down) {
                CanvasLine(canvas, px, py, qx, qy, c, 0xFFFF, 1);
            } else if (i + 1 >= g.points || int8_t(g.data[2 * i + 2]) == -128) {
                PutCanvasPixel(canvas, qx, qy, c); // a stroke of one point
            }
            px = qx, py = qy, down = true;
        }
        pen += g.right - g.left;
    }
}

void OutText(const char* s) {
    if (!Device.active) {
        Device.result = grNoInitGraph;
        return;
    }
    DrawTextOn(DeviceCanvas(), DeviceTextStyle(), Device.color, Device.curX, Device.curY, s);
    // The cursor moves right by the measured width, so the next OutText continues on the same
    // line. OutTextXY leaves the cursor alone.
    if (Device.direction == 0) Device.curX += TextWidthIn(DeviceTextStyle(), s);
}

void OutTextXY(int x, int y, const char* s) {
    if (!Device.active) {
        Device.result = grNoInitGraph;
        return;
    }
    DrawTextOn(DeviceCanvas(), DeviceTextStyle(), Device.color, x, y, s);
}

int TextWidth(const char* s) {
    if (Device.font != DefaultFont && !strokeFonts[Device.font].loaded) return 0;
    return TextWidthIn(DeviceTextStyle(), s);
}

int TextHeight(const char* /*s*/) {
    return TextHeightIn(DeviceTextStyle());
}
