// The picture of a map as the editor's map view draws it, which render and generate --png write.
#include "batch/map_picture.h"

#include "mapcheck/sweep.h" // the ship screen: the bands' width
#include "planets/arith.h"
#include "planets/map_context.h"
#include "planets/planets.h"
#include "platform/bitmap.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "rules/readers.h"
#include "screen/editor_state.h"
#include "screen/map_view.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

namespace {

constexpr int32_t FieldCentre = 2000;
constexpr int32_t FirstZoomWithIds = 3; // the map view writes the planet numbers from this zoom up

// Where the map view at zoom centred on (centerX, centerY) draws a map point, by its own arithmetic.
struct ViewPlace {
    int32_t s, frame, w, left, top;
    int32_t X(int32_t x) const { return Round((x - static_cast<double>(left)) / w * s); }
    int32_t Y(int32_t y) const { return Round((static_cast<double>(top) - y) / w * s); }
    bool InFrame(int32_t x, int32_t y) const {
        const int32_t sx = X(x), sy = Y(y);
        return sx > 0 && sx < frame && sy > 0 && sy < frame;
    }
};
ViewPlace PlaceOf(int32_t zoom, int32_t centerX, int32_t centerY, int32_t maxY) {
    const int32_t w = ViewWidth(zoom);
    return {(maxY * 7) / 8, Round(maxY * 7.0 / 8.0), w, centerX - w / 2, centerY + w / 2};
}

// Whether the view at zoom centred on (centerX, centerY) draws every planet in use inside the frame
// of the square.
bool ViewHoldsPlanetsInUse(int32_t zoom, int32_t centerX, int32_t centerY, int32_t maxY) {
    const ViewPlace v = PlaceOf(zoom, centerX, centerY, maxY);
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = CurrentMap().PlanetTable[k];
        if (IsPlanetInUse(p) && !v.InFrame(p.x, p.y)) return false;
    }
    return true;
}

// The rectangle with its bands: a ship screen beyond each edge.
struct Box {
    int32_t x1, y1, x2, y2;
};
Box BandsOf(const Wrap& wrap) {
    return {wrap.x1 - ScreenWidth, wrap.y1 - ScreenHeight, wrap.x2 + ScreenWidth, wrap.y2 + ScreenHeight};
}

// The wrap-around game's rectangle, its bands' outer edges, and in the bands the planets in use of the
// other side (each copy a width or a height, or both, away), on the device that the map view drew on.
void DrawWrapBands(const MapPicture& view, int32_t maxY) {
    const Wrap& wrap = view.wrap;
    const ViewPlace v = PlaceOf(view.zoom, view.centerX, view.centerY, maxY);
    const Box bands = BandsOf(wrap);
    const int32_t width = wrap.x2 - wrap.x1, height = wrap.y2 - wrap.y1;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = CurrentMap().PlanetTable[k];
        if (!IsPlanetInUse(p) || !InsideWrap(wrap, p.x, p.y)) continue;
        for (int32_t i = -1; i <= 1; ++i)
            for (int32_t j = -1; j <= 1; ++j) {
                const int32_t x = p.x + i * width, y = p.y + j * height;
                if ((i == 0 && j == 0) || x < bands.x1 || x >= bands.x2 || y < bands.y1 || y >= bands.y2)
                    continue;
                const int32_t sx = v.X(x), sy = v.Y(y);
                if (sx >= 0 && sx <= v.s && sy >= 0 && sy <= v.s) PutPixel(sx, sy, WrapBandColour);
            }
    }
    SetColor(WrapEdgeColour);
    Rectangle(v.X(wrap.x1), v.Y(wrap.y2), v.X(wrap.x2), v.Y(wrap.y1));
    SetLineStyle(DottedLn, 0, 1);
    Rectangle(v.X(bands.x1), v.Y(bands.y2), v.X(bands.x2), v.Y(bands.y1));
    SetLineStyle(SolidLn, 0, 1);
}

// The step between the labelled coordinates of a window w wide drawn s pixels wide: 1, 2 or 5 times a
// power of ten, the finest that gives at most eight steps across and leaves room between two labels
// (room pixels, the widest label and a gap).
int32_t AxisStep(int32_t w, int32_t s, int32_t room) {
    for (int32_t power = 1;; power *= 10)
        for (const int32_t m : {1, 2, 5})
            if (w / (m * power) <= 8 && static_cast<int64_t>(m) * power * s >= static_cast<int64_t>(room) * w)
                return m * power;
}

// The first multiple of step at or above v.
int32_t FirstMultiple(int32_t v, int32_t step) {
    const int32_t q = v / step;
    return q * step >= v ? q * step : (q + 1) * step;
}

// The square inside a frame of axes: below it the x coordinates, on its left the y coordinates, each
// on a tick at its place, written in the editor's own 8 by 8 font.
Bitmap WithAxes(const Bitmap& square, const MapPicture& view, int32_t maxY) {
    constexpr uint8_t Ink = 7; // light grey, as the editor writes its labels
    constexpr int32_t Tick = 4, Gap = 2, Glyph = 8;
    const int32_t s = (maxY * 7) / 8;
    const int32_t w = ViewWidth(view.zoom);
    const int32_t left = view.centerX - w / 2;
    const int32_t top = view.centerY + w / 2;
    char text[16];
    // The widest label is one of the window's ends.
    int32_t room = 0;
    for (const int32_t end : {left, left + w, top, top - w}) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(end));
        room = std::max(room, static_cast<int32_t>(BitmapTextWidth(text)) + Glyph);
    }
    const int32_t step = AxisStep(w, s, room);
    int32_t widest = 0;
    for (int32_t t = FirstMultiple(top - w, step); t <= top; t += step) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(t));
        widest = std::max(widest, static_cast<int32_t>(BitmapTextWidth(text)));
    }
    int32_t widestX = 0;
    for (int32_t t = FirstMultiple(left, step); t <= left + w; t += step) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(t));
        widestX = std::max(widestX, static_cast<int32_t>(BitmapTextWidth(text)));
    }
    const int32_t marginLeft = std::max(widest + Tick + 2 * Gap, widestX / 2 + Gap);
    const int32_t marginTop = Glyph / 2 + Gap;
    const int32_t marginRight = widestX / 2 + Gap;
    const int32_t marginBottom = Tick + 2 * Gap + Glyph;
    Bitmap picture =
        BlankBitmap(marginLeft + square.width + marginRight, marginTop + square.height + marginBottom, 0);
    for (int32_t y = 0; y < square.height; ++y)
        for (int32_t x = 0; x < square.width; ++x)
            PutDot(picture, marginLeft + x, marginTop + y,
                   square.pixels[static_cast<size_t>(y) * static_cast<size_t>(square.width) +
                                 static_cast<size_t>(x)]);
    const int32_t bottom = marginTop + square.height;
    for (int32_t t = FirstMultiple(left, step); t <= left + w; t += step) {
        const int32_t px = marginLeft + Round((t - static_cast<double>(left)) / w * s);
        FillBox(picture, px, bottom, px, bottom + Tick - 1, Ink);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(t));
        WriteBitmapText(picture, px - BitmapTextWidth(text) / 2, bottom + Tick + Gap, text, Ink);
    }
    for (int32_t t = FirstMultiple(top - w, step); t <= top; t += step) {
        const int32_t py = marginTop + Round((static_cast<double>(top) - t) / w * s);
        FillBox(picture, marginLeft - Tick, py, marginLeft - 1, py, Ink);
        std::snprintf(text, sizeof text, "%d", static_cast<int>(t));
        WriteBitmapText(picture, marginLeft - Tick - Gap - BitmapTextWidth(text), py - Glyph / 2, text, Ink);
    }
    return picture;
}

} // namespace

void FitMapView(MapPicture& picture, int32_t maxY) {
    if (picture.wrap.on) {
        const Box b = BandsOf(picture.wrap);
        const int32_t cx = (b.x1 + b.x2) / 2, cy = (b.y1 + b.y2) / 2;
        picture.centerX = cx, picture.centerY = cy;
        for (int32_t zoom = HighestZoom; zoom >= LowestZoom; --zoom) {
            const ViewPlace v = PlaceOf(zoom, cx, cy, maxY);
            picture.zoom = zoom;
            if (v.InFrame(b.x1, b.y1) && v.InFrame(b.x2, b.y2)) return;
        }
        return;
    }
    int32_t minX = 0, maxX = 0, minY = 0, maxYOfPlanets = 0;
    bool any = false;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = CurrentMap().PlanetTable[k];
        if (!IsPlanetInUse(p)) continue;
        minX = any ? std::min<int32_t>(minX, p.x) : p.x;
        maxX = any ? std::max<int32_t>(maxX, p.x) : p.x;
        minY = any ? std::min<int32_t>(minY, p.y) : p.y;
        maxYOfPlanets = any ? std::max<int32_t>(maxYOfPlanets, p.y) : p.y;
        any = true;
    }
    const EditorState start{};
    picture.zoom = start.zoom;
    picture.centerX = start.centerX;
    picture.centerY = start.centerY;
    if (!any) return;
    const int32_t middleX = (minX + maxX) / 2, middleY = (minY + maxYOfPlanets) / 2;
    for (int32_t zoom = HighestZoom; zoom >= LowestZoom; --zoom) {
        const bool centred = ViewHoldsPlanetsInUse(zoom, FieldCentre, FieldCentre, maxY);
        if (!centred && !ViewHoldsPlanetsInUse(zoom, middleX, middleY, maxY) && zoom > LowestZoom) continue;
        picture.zoom = zoom;
        picture.centerX = centred ? FieldCentre : middleX;
        picture.centerY = centred ? FieldCentre : middleY;
        return;
    }
}

bool DrawMapPicture(const MapPicture& asked, std::vector<uint8_t>& png) {
    // The editor's screen in the adapter's mode: its map square drawn by the editor's own code, on a
    // bitmap that is that square.
    int width = 0, height = 0;
    if (!ScreenSizeOf(asked.driver, asked.mode, width, height)) {
        errno = ENODEV;
        return false;
    }
    const int32_t h = height - 1;
    MapPicture view = asked;
    if (view.fitted) {
        FitMapView(view, h);
        if (view.zoom >= FirstZoomWithIds && !view.idsChosen) view.showIds = false;
    }
    // The square from (0, 0) with its frame, which the view draws at Round(H * 7 / 8).
    const int32_t side = Round(h * 7.0 / 8.0) + 1;
    Bitmap picture = BlankBitmap(side, side, 0);
    if (!StartGraphicsOnBitmap(picture, asked.driver, asked.mode)) {
        errno = ENODEV;
        return false;
    }
    try {
        DrawMapView(view.gridLevel, view.zoom, view.centerX, view.centerY, view.gridOn, view.showIds);
        if (view.wrap.on) DrawWrapBands(view, h);
    } catch (const std::bad_alloc&) {
        CloseGraph(); // no drawing may reach the bitmap once it is gone
        throw;
    }
    CloseGraph();
    if (view.axes) picture = WithAxes(picture, view, h);
    const int32_t k = view.scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(picture.width * k) *
                                static_cast<size_t>(picture.height * k));
    for (int32_t y = 0; y < picture.height * k; ++y)
        for (int32_t x = 0; x < picture.width * k; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width * k) + static_cast<size_t>(x)] =
                picture.pixels[static_cast<size_t>(y / k) * static_cast<size_t>(picture.width) +
                               static_cast<size_t>(x / k)];
    return EncodeIndexedPng(png, picture.width * k, picture.height * k, pixels.data(), &Palette[0][0], 16);
}
