// Draws the program's icon at one size: a small star map in the manner of the editor's map view,
// a spiral galaxy made by our own generator on a dark field with the view's grid.
//   make_icon SIZE FILE.png
#include "generators/generate.h"
#include "planets/map_context.h"
#include "platform/graphics.h"
#include "tools/picture.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SpiralType = 9;
constexpr uint64_t IconSeed = 7;

// Map units to the icon's pixels: the middle 3200 units of the field fill the square.
int ToPixel(int32_t v, int size, bool vertical) {
    const double unit = (v - 400) / 3200.0;
    const int p = static_cast<int>(unit * (size - 1) + 0.5);
    return vertical ? size - 1 - p : p;
}

void DrawIcon(int size) {
    MapContext& map = CurrentMap();
    // Fewer stars on the small icons, so that the arms stay apart. The generator writes its progress
    // line on the screen, so it runs before the drawing.
    map.StarCount = static_cast<int16_t>(size >= 128 ? 260 : size >= 48 ? 140 : 70);
    SetRunSeed(IconSeed);
    GenerateMap(SpiralType, 1300, 400, 1000, 500, 5, false);

    SetBkColor(0);
    ClearDevice();
    if (size >= 48) {
        // The map view's grid at level 2: four cells a side.
        SetColor(8);
        for (int i = 1; i < 4; ++i) {
            const int p = i * (size - 1) / 4;
            Line(p, 1, p, size - 2);
            Line(1, p, size - 2, p);
        }
    }

    SetColor(9);
    Rectangle(0, 0, size - 1, size - 1);
    // The generation shuffles the planet numbers: the stars are the entries that are not parked.
    for (int i = 1; i <= PlanetCount; ++i) {
        const Planet& p = map.PlanetTable[i];
        if (IsAbsent(p)) continue;
        const int x = ToPixel(p.x, size, false);
        const int y = ToPixel(p.y, size, true);
        if (x < 1 || y < 1 || x > size - 2 || y > size - 2) continue;
        const int colour = i % 7 == 0 ? 14 : i % 5 == 0 ? 11 : 15;
        // Dots grow with the icon; the coloured ones a little more.
        const int dot = size / 128 + (colour != 15 && size >= 128 ? 1 : 0);
        if (dot > 1) {
            SetFillStyle(SolidFill, colour);
            Bar(x, y, x + dot - 1, y + dot - 1);
        } else {
            PutPixel(x, y, colour);
        }
    }
    if (size >= 48) {
        // A fixed mark, as the editor draws one round a marked planet.
        const int r = size >= 128 ? size / 24 : 2;
        const int x = size * 3 / 4;
        const int y = size / 4;
        SetColor(12);
        Circle(x, y, r);
        PutPixel(x, y, 15);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 256) {
        std::fprintf(stderr, "%s: SIZE is 16..256\n", argv[0]);
        return 2;
    }
    MapContext map; // the one map the picture is made of
    SetCurrentMap(&map);
    if (!StartHeadlessGraphics("vga")) return 1;
    DrawIcon(size);
    if (!WritePicture(CopyScreen(0, 0, size, size), argv[2])) {
        std::perror(argv[2]);
        return 1;
    }
    CloseGraph();
    return 0;
}
