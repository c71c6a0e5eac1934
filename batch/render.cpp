// kosmiq-map render: a map file drawn as the editor's map view draws it, and the picture that
// generate --png writes with the same code.
#include "batch/render.h"

#include "batch/commands.h"
#include "batch/convert.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "rules/readers.h"
#include "planets/arith.h"
#include "planets/map_context.h"
#include "planets/planets.h"
#include "platform/bitmap.h"
#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "screen/editor_state.h"
#include "screen/map_view.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <new>
#include <vector>

namespace {

enum MapViewCode : int {
    OptZoom = MapViewOptionFirst,
    OptCenter,
    OptGrid,
    OptNoGrid,
    OptIds,
    OptNoIds,
    OptDriver,
    OptScale,
};

constexpr int32_t MaxScale = 16;

constexpr int32_t FieldCentre = 2000;
constexpr int32_t LowestZoom = -4, HighestZoom = 11;
constexpr int32_t FirstZoomWithIds = 3; // the map view writes the planet numbers from this zoom up

// Whether the view at zoom centred on (centerX, centerY) draws every planet in use inside the frame
// of the square, by the map view's own arithmetic.
bool ViewHoldsPlanetsInUse(int32_t zoom, int32_t centerX, int32_t centerY, int32_t maxY) {
    const int32_t s = (maxY * 7) / 8;
    const int32_t frame = Round(maxY * 7.0 / 8.0);
    const int32_t w = ViewWidth(zoom);
    const int32_t left = centerX - w / 2;
    const int32_t top = centerY + w / 2;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = CurrentMap().PlanetTable[k];
        if (!IsPlanetInUse(p)) continue;
        const int32_t sx = Round((p.x - static_cast<double>(left)) / w * s);
        const int32_t sy = Round((static_cast<double>(top) - p.y) / w * s);
        if (sx <= 0 || sx >= frame || sy <= 0 || sy >= frame) return false;
    }
    return true;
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

const struct option MapViewOptions[8] = {
    {"zoom", required_argument, nullptr, OptZoom},
    {"center", required_argument, nullptr, OptCenter},
    {"grid", required_argument, nullptr, OptGrid},
    {"no-grid", no_argument, nullptr, OptNoGrid},
    {"ids", no_argument, nullptr, OptIds},
    {"no-ids", no_argument, nullptr, OptNoIds},
    {"driver", required_argument, nullptr, OptDriver},
    {"scale", required_argument, nullptr, OptScale},
};

bool TakeMapViewOption(const char* command, int code, const char* value, MapPicture& picture, bool& usage) {
    usage = false;
    bool ok = true;
    switch (code) {
    case OptZoom:
        ok = ParseNumber(command, "--zoom", value, LowestZoom, HighestZoom, picture.zoom);
        picture.fitted = false;
        break;
    case OptCenter:
        ok = ParsePair(command, "--center", value, -ViewCenterLimit, ViewCenterLimit, picture.centerX,
                       picture.centerY);
        picture.fitted = false;
        break;
    case OptGrid:
        ok = ParseNumber(command, "--grid", value, 1, 5, picture.gridLevel);
        picture.gridOn = true;
        break;
    case OptNoGrid:
        picture.gridOn = false;
        break;
    case OptIds:
        picture.showIds = true;
        picture.idsChosen = true;
        break;
    case OptNoIds:
        picture.showIds = false;
        picture.idsChosen = true;
        break;
    case OptDriver: {
        int driver = 0, mode = 0;
        ok = DriverFromName(value, &driver, &mode);
        if (!ok)
            UsageError(command, "--driver takes cga, ega, vga, herc, att or pc3270");
        else
            picture.driver = driver, picture.mode = mode;
        break;
    }
    case OptScale:
        ok = ParseNumber(command, "--scale", value, 1, MaxScale, picture.scale);
        break;
    default:
        return false;
    }
    usage = !ok;
    return ok;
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

int RunRender(int argc, char** argv) {
    const char* const command = "render";
    MapPicture picture;
    const char* output = nullptr;
    bool force = false;
    struct option longOptions[13] = {{"output", required_argument, nullptr, 'o'}};
    std::memcpy(longOptions + 1, MapViewOptions, sizeof MapViewOptions);
    longOptions[9] = {"axes", no_argument, nullptr, 'a'};
    longOptions[10] = {"force", no_argument, nullptr, 'f'};
    longOptions[11] = {"help", no_argument, nullptr, 'h'};
    longOptions[12] = {nullptr, 0, nullptr, 0};
    ResetOptionParsing();
    for (int code; (code = NextOption(command, argc, argv, ":o:fh", longOptions)) != -1;) {
        bool usage = false;
        if (code == OptionRefused) {
            return MapExitUsage;
        } else if (code == 'o') {
            output = optarg;
        } else if (code == 'a') {
            picture.axes = true;
        } else if (code == 'f') {
            force = true;
        } else if (code == 'h') {
            PrintRenderHelp(stdout);
            return MapExitOk;
        } else if (!TakeMapViewOption(command, code, optarg, picture, usage)) {
            return MapExitUsage;
        }
    }
    const char* file = OneOperand(command, "the map FILE", argc, argv);
    if (file == nullptr) return MapExitUsage;
    if (output == nullptr)
        return UsageError(command, "-o PNG names the picture to write ('-o -' standard output)");
    CommandFiles files{};
    files.force = force;
    if (AddInput(command, files, "FILE", file) == nullptr ||
        AddOutput(command, files, "-o", output, OutputKind::Picture) == nullptr)
        return files.refused;
    const int checked = CheckOutputs(command, files);
    if (checked >= 0) return checked;
    if (ReadMapInput(command, files.inputs[0]) < 0) return MapExitFinding;
    std::vector<uint8_t> png;
    if (!DrawMapPicture(picture, png)) {
        Complain(command, "%s: cannot write the picture: %s", ShownName(files.outputs[0]),
                 std::strerror(errno));
        return MapExitFinding;
    }
    files.outputs[0].data = png.data();
    files.outputs[0].size = static_cast<int32_t>(png.size());
    return WriteOutputs(command, files) ? MapExitOk : MapExitFinding;
}

void PrintRenderHelp(std::FILE* out) {
    std::fputs("usage: kosmiq-map render FILE -o PNG [--zoom Z] [--center X,Y] [--axes]\n"
               "                         [--grid LEVEL | --no-grid] [--ids | --no-ids]\n"
               "                         [--driver WORD] [--scale K] [--force]\n"
               "\n"
               "Draws the planet file FILE as the editor's map view shows it after loading it\n"
               "with F2, and writes the map square (corner to corner, its frame included) as a\n"
               "PNG: the same drawing code, pixel for pixel, in the 16 colours of the screen.\n"
               "Every entry is drawn, parked ones too; planets with a fixed mark (a third word\n"
               "other than 0) get their light red circle.\n"
               "\n"
               "The view: without --zoom and --center, one that holds every planet in use (as\n"
               "the game's readers count them: the far carriers of a hidden map do not count)\n"
               "at the largest zoom that does, centred on 2000,2000 where that holds them, else\n"
               "on the middle of the planets; from zoom 3 on, where they would pile up, the\n"
               "planet numbers only with --ids. With --zoom or --center, the editor's own view,\n"
               "its start (zoom 1 at 2000,2000) for what is not given.\n"
               "\n"
               "options:\n"
               "  -o, --output PNG   the picture to write; '-' is standard output\n"
               "  --zoom Z           zoom level -4..11 (1: the field 1000..3000 fills the\n"
               "                     square; planet numbers appear from zoom 3)\n"
               "  --center X,Y       map point in the middle of the view\n"
               "  --axes             the map's coordinates along the square's lower and left\n"
               "                     edges, on ticks, in the editor's font\n"
               "  --grid LEVEL       grid of 2^LEVEL by 2^LEVEL cells, LEVEL 1..5 (default 2)\n"
               "  --no-grid          no grid\n"
               "  --ids, --no-ids    planet numbers on (the editor's default) or off\n"
               "  --driver WORD      the adapter whose screen is drawn: cga (640x200), ega\n"
               "                     (640x350), vga (640x480, the default), herc, att or\n"
               "                     pc3270; the square is H * 7 / 8 pixels wide for a screen\n"
               "                     of H + 1 rows\n"
               "  --scale K          every pixel as a K x K block, K 1..16 (default 1)\n"
               "  -f, --force        replace PNG where it exists\n"
               "  -h, --help         this help\n"
               "\n"
               "FILE '-' is standard input. PNG is replaced only with --force, never with\n"
               "FILE; a pipe or a device is written only as standard output (-o -).\n"
               "\n"
               "exit status: 0 written; 1 the map could not be read or the picture not\n"
               "written; 2 usage.\n",
               out);
}
