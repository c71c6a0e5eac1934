// The map square on the left of the screen, redrawn from scratch after every key, and the small
// number helpers that the panel and the iterative shapes share with it.
#include "screen/map_view.h"

#include "planets/arith.h"
#include "planets/map_context.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/editor_state.h"

#include <cstdio>

namespace {

// One step of the view width in 16-bit integers: the product wraps before it is divided.
int16_t Scaled(int16_t w, int16_t times, int16_t by) {
    return static_cast<int16_t>(static_cast<int16_t>(w * times) / by);
}

} // namespace

int32_t ViewWidth(int32_t zoom) {
    // The truncating steps give the widths the game players know (394 at zoom 5, not 395).
    int16_t w = 2000;
    if (zoom >= 2) {
        for (int32_t i = 1; i <= zoom - 1; ++i)
            w = Scaled(w, 2, 3);
    } else if (zoom == 0) {
        w = Scaled(w, 3, 2);
    } else if (zoom < 0) {
        for (int32_t i = 1; i <= -zoom + 1; ++i)
            w = Scaled(w, 3, 2);
    }
    return w;
}

void OutNumber(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
    OutText(text);
}

void DrawMapView(const EditorState& s) {
    DrawMapView(s.gridLevel, s.zoom, s.centerX, s.centerY, s.gridOn, s.showIds);
}

void DrawMapView(int32_t gridLevel, int32_t zoom, int32_t centerX, int32_t centerY, bool gridOn,
                 bool showIds) {
    MapContext& map = CurrentMap();
    if (GraphResult() < 0) {
        ConsoleWriteLine("ERROR !!! Initialisation problem!");
        return;
    }
    const int32_t h = GetMaxY();
    SetColor(8);
    const int32_t s = (h * 7) / 8;
    ClearDevice();
    const int32_t r = Round(h * 7.0 / 8.0);
    Rectangle(0, 0, r, r);

    const int32_t w = ViewWidth(zoom);
    const int32_t left = centerX - w / 2;
    const int32_t top = centerY + w / 2;

    if (gridOn) {
        const int32_t n = IntPower(2, gridLevel);
        SetColor(8);
        for (int32_t i = 0; i <= n; ++i) {
            const int32_t p = (i * s) / n;
            Line(p, 0, p, s);
            Line(0, p, s, p);
        }
    }

    SetColor(7);
    SetTextStyle(SmallFont, 0, 4);
    SetColor(15);
    MoveTo(0, s + 2);
    OutNumber(left);
    MoveTo((s * 38) / 40, s + 2);
    OutNumber(left + w);
    MoveTo(s + 5, 0);
    OutNumber(top);
    MoveTo(s + 5, (s * 39) / 40);
    OutNumber(top - w);
    SetTextStyle(DefaultFont, 0, 1);
    SetColor(7);

    const double width = w;
    const double side = s;
    for (int32_t i = 1; i <= PlanetCount; ++i) {
        const Planet& planet = map.PlanetTable[i];
        // The differences are taken in floating point so that a centre far off the field cannot overflow.
        const int32_t sx = Round((planet.x - static_cast<double>(left)) / width * side);
        const int32_t sy = Round((static_cast<double>(top) - planet.y) / width * side);
        if (sx <= s && sy <= s) {
            if (planet.fixed == 0) {
                PutPixel(sx, sy, 15);
            } else {
                SetColor(12);
                Circle(sx, sy, 2);
                PutPixel(sx, sy, 15);
                SetColor(7);
            }
        }
        if (sx <= (s * 9) / 10 && sy <= (s * 19) / 20 && zoom > 2 && showIds) {
            SetTextStyle(SmallFont, 0, 4);
            MoveTo(sx + 2, sy + 2);
            OutNumber(i);
            SetTextStyle(DefaultFont, 0, 1);
        }
    }

    SetColor(4);
    SetLineStyle(DashedLn, 0, 1);
    if (left < 0 && left + w > 0) {
        const int32_t p = Round((0 - left) / width * side);
        Line(p, 0, p, s);
    }
    if (top > 0 && top - w < 0) {
        const int32_t p = Round(top / width * side);
        Line(0, p, s, p);
    }
    SetLineStyle(SolidLn, 0, 1);
}
