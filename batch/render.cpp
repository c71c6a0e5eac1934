// kosmiq-map render: a map file drawn as the editor's map view draws it, and the picture that
// generate --png writes with the same code.
#include "batch/render.h"

#include "batch/commands.h"
#include "batch/convert.h"
#include "batch/options.h"
#include "files/safe_write.h"
#include "planets/arith.h"
#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "screen/editor_state.h"
#include "screen/map_view.h"

#include <cerrno>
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

} // namespace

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
        ok = ParseNumber(command, "--zoom", value, -4, 11, picture.zoom);
        break;
    case OptCenter:
        ok = ParsePair(command, "--center", value, -ViewCenterLimit, ViewCenterLimit, picture.centerX,
                       picture.centerY);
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
        break;
    case OptNoIds:
        picture.showIds = false;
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

bool DrawMapPicture(const MapPicture& picture, std::vector<uint8_t>& png) {
    // The editor's screen on the headless framebuffer: the same adapter, mode and drawing.
    if (!StartFramebuffer(picture.driver, picture.mode)) {
        errno = ENODEV;
        return false;
    }
    DrawMapView(picture.gridLevel, picture.zoom, picture.centerX, picture.centerY, picture.gridOn,
                picture.showIds);
    // The square from (0, 0) with its frame, which the view draws at Round(H * 7 / 8).
    const int32_t h = GetMaxY();
    const int32_t side = Round(h * 7.0 / 8.0) + 1;
    const int32_t width = GetMaxX() + 1;
    const int32_t k = picture.scale;
    const uint8_t* screen = FrameBuffer();
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(static_cast<size_t>(side * k) * static_cast<size_t>(side * k));
    } catch (const std::bad_alloc&) {
        CloseGraph();
        throw;
    }
    for (int32_t y = 0; y < side * k; ++y)
        for (int32_t x = 0; x < side * k; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(side * k) + static_cast<size_t>(x)] =
                screen[(y / k) * width + x / k];
    CloseGraph();
    return EncodeIndexedPng(png, side * k, side * k, pixels.data(), &Palette[0][0], 16);
}

bool WriteMapPicture(const char* command, const char* path, const MapPicture& picture) {
    std::vector<uint8_t> png;
    if (!DrawMapPicture(picture, png)) {
        Complain(command, "%s: cannot write the picture: %s", path, std::strerror(errno));
        return false;
    }
    const FileResult r = WriteFileSafely(path, png.data(), static_cast<int32_t>(png.size()));
    if (r.status != FileStatus::Ok) {
        Complain(command, "%s: cannot write the picture: %s", path, r.reason);
        return false;
    }
    return true;
}

int RunRender(int argc, char** argv) {
    const char* const command = "render";
    MapPicture picture;
    const char* output = nullptr;
    struct option longOptions[11] = {{"output", required_argument, nullptr, 'o'}};
    std::memcpy(longOptions + 1, MapViewOptions, sizeof MapViewOptions);
    longOptions[9] = {"help", no_argument, nullptr, 'h'};
    longOptions[10] = {nullptr, 0, nullptr, 0};
    ResetOptionParsing();
    for (int code; (code = getopt_long(argc, argv, ":o:", longOptions, nullptr)) != -1;) {
        bool usage = false;
        if (code == 'o') {
            output = optarg;
        } else if (code == 'h') {
            PrintRenderHelp(stdout);
            return MapExitOk;
        } else if (!TakeMapViewOption(command, code, optarg, picture, usage)) {
            return usage ? MapExitUsage : OptionError(command, code, argv);
        }
    }
    const char* file = OneOperand(command, "the map FILE", argc, argv);
    if (file == nullptr) return MapExitUsage;
    if (output == nullptr || output[0] == '\0')
        return UsageError(command, "-o PNG names the picture to write");
    if (!LoadMapFile(command, file)) return MapExitFinding;
    return WriteMapPicture(command, output, picture) ? MapExitOk : MapExitFinding;
}

void PrintRenderHelp(std::FILE* out) {
    std::fputs(
        "usage: kosmiq-map render FILE -o PNG [--zoom Z] [--center X,Y] [--grid LEVEL | --no-grid]\n"
        "                         [--ids | --no-ids] [--driver WORD] [--scale K]\n"
        "\n"
        "Draws the planet file FILE as the editor's map view shows it after loading it with F2, and\n"
        "writes the map square (corner to corner, its frame included) as a PNG: the same drawing code,\n"
        "pixel for pixel, in the 16 colours of the screen. Every entry is drawn, parked ones too;\n"
        "planets with a fixed mark (a third word other than 0) get their light red circle.\n"
        "\n"
        "options (the editor's view at start unless given):\n"
        "  -o, --output PNG   the picture to write (written through a temporary file)\n"
        "  --zoom Z           zoom level -4..11 (default 1: the field 1000..3000 fills the square;\n"
        "                     planet numbers appear from zoom 3)\n"
        "  --center X,Y       map point in the middle of the view (default 2000,2000)\n"
        "  --grid LEVEL       grid of 2^LEVEL by 2^LEVEL cells, LEVEL 1..5 (default 2)\n"
        "  --no-grid          no grid\n"
        "  --ids, --no-ids    planet numbers on (the default) or off\n"
        "  --driver WORD      the adapter whose screen is drawn: cga (640x200), ega (640x350),\n"
        "                     vga (640x480, the default), herc, att or pc3270; the square is\n"
        "                     H * 7 / 8 pixels wide for a screen of H + 1 rows\n"
        "  --scale K          every pixel as a K x K block, K 1..16 (default 1)\n"
        "\n"
        "exit status: 0 written; 1 the map could not be read or the picture not written; 2 usage.\n",
        out);
}
