// kosmiq-map check's picture: the ship-screen counts of every reader over the field, drawn on a bitmap
// of its own with the editor's 8 by 8 font.
#include <algorithm>
#include <cstdio>

#include "batch/check_report.h"
#include "batch/options.h"
#include "mapcheck/sweep.h"
#include "planets/map_context.h"
#include "platform/bitmap.h"

// The picture: the field and a margin, 8 map units a pixel, with the legend on the right.
namespace {

namespace picture {

constexpr int32_t MapLow = -200, MapHigh = 4200, Unit = 8;
constexpr int32_t MapPixels = (MapHigh - MapLow) / Unit; // 550
constexpr int32_t LegendWidth = 230;
constexpr int32_t Width = MapPixels + LegendWidth, Height = MapPixels;

// Palette: the counts 0..50 on a perceptual ramp from dark violet through blue and green to yellow,
// then the warning colour for more than 50, and the drawing colours.
constexpr int32_t Warning = 51, Dot = 52, Outline = 53, Back = 54, Text = 55, Edge = 56, WrapLine = 57;
constexpr int32_t Colours = 58;

void FillPalette(uint8_t* rgb) {
    // Stops of the ramp at 0, 1/8, ..., 1; linear between them.
    static const uint8_t Stops[9][3] = {{68, 1, 84},    {71, 44, 122},  {59, 82, 139},
                                        {44, 113, 142}, {33, 145, 140}, {39, 173, 129},
                                        {94, 201, 98},  {170, 220, 50}, {253, 231, 37}};
    for (int32_t c = 0; c <= 50; ++c) {
        const double t = c / 50.0 * 8.0;
        const int32_t i = std::min(static_cast<int32_t>(t), 7);
        const double u = t - i;
        for (int32_t k = 0; k < 3; ++k)
            rgb[3 * c + k] = static_cast<uint8_t>(Stops[i][k] + (Stops[i + 1][k] - Stops[i][k]) * u + 0.5);
    }
    const uint8_t fixed[][3] = {{230, 0, 40},    {255, 255, 255}, {255, 0, 255}, {24, 24, 28},
                                {230, 230, 230}, {150, 150, 150}, {0, 200, 255}};
    for (int32_t c = 0; c < 7; ++c)
        for (int32_t k = 0; k < 3; ++k)
            rgb[3 * (Warning + c) + k] = fixed[c][k];
}

int32_t PixelX(int32_t mapX) {
    return (mapX - MapLow) / Unit;
}
int32_t PixelY(int32_t mapY) {
    return (MapHigh - 1 - mapY) / Unit;
}

} // namespace picture

// The reader whose window the picture outlines: the first that is crowded, else the one with the
// fullest screen.
int32_t NamedReader(const CheckFindings& f) {
    for (int32_t r = 0; r < ReaderCount; ++r)
        if (f.readers[r].screens.crowded) return r;
    int32_t named = 0;
    for (int32_t r = 1; r < ReaderCount; ++r)
        if (f.readers[r].screens.count > f.readers[named].screens.count) named = r;
    return named;
}

bool OnPicture(const Spot& s, int32_t marginX, int32_t marginY) {
    using namespace picture;
    return s.x >= MapLow - marginX && s.x < MapHigh + marginX && s.y >= MapLow - marginY &&
           s.y < MapHigh + marginY;
}

bool SamePoints(const std::vector<MapPoint>& a, const std::vector<MapPoint>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

// Each reader's planets near the picture, where it puts them; in a wrap-around game also their copies
// across each edge of the rectangle, so that a count beside an edge takes in what lies across it.
// Readers that see the same there are counted once. Also the dots of the planets on the picture, and
// the records the host kit shows off it.
struct ReaderViews {
    std::vector<std::vector<MapPoint>> views;
    std::vector<MapPoint> dots;
    int32_t offPicture = 0;
};

ReaderViews ViewsOf(const CheckFindings& f) {
    using namespace picture;
    const MapContext& map = CurrentMap();
    const Wrap& wrap = f.wrap;
    ReaderViews out;
    std::vector<std::vector<MapPoint>>& views = out.views;
    std::vector<MapPoint>& dots = out.dots;
    int32_t& offPicture = out.offPicture;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const Reader reader = static_cast<Reader>(r);
        const int32_t copies = wrap.on && ReaderRules[r].wraps ? 1 : 0;
        std::vector<MapPoint> view;
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            const Planet& p = map.PlanetTable[k];
            if (!ReaderShowsPlanet(reader, p, wrap)) continue;
            const Spot s = ReaderPosition(reader, p);
            for (int32_t i = -copies; i <= copies; ++i) {
                for (int32_t j = -copies; j <= copies; ++j) {
                    const Spot c{s.x + (copies != 0 ? i * (wrap.x2 - wrap.x1) : 0),
                                 s.y + (copies != 0 ? j * (wrap.y2 - wrap.y1) : 0)};
                    if (OnPicture(c, ScreenWidth, ScreenHeight))
                        view.push_back({static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)});
                }
            }
            if (OnPicture(s, 0, 0))
                dots.push_back({static_cast<int16_t>(s.x), static_cast<int16_t>(s.y)});
            else if (r == static_cast<int32_t>(Reader::HostKit))
                ++offPicture; // the host kit shows every record but (0, 0)
        }
        bool seen = false;
        for (const std::vector<MapPoint>& v : views)
            seen = seen || SamePoints(v, view);
        if (!seen) views.push_back(view);
    }
    return out;
}

// Each pixel shows the most planets a reader shows in the ship screen centred at its middle. The
// windows of one pixel row are counted at once, for every origin from the first pixel's to the last
// one's; a pixel takes the count of its own.
void DrawCounts(Bitmap& image, const std::vector<std::vector<MapPoint>>& views) {
    using namespace picture;
    std::vector<MapPoint> row;
    const int32_t firstX = MapLow + Unit / 2 - ScreenWidth / 2, origins = (MapPixels - 1) * Unit + 1;
    std::vector<int32_t> counts(static_cast<size_t>(origins));
    for (int32_t py = 0; py < MapPixels; ++py) {
        const int32_t cy = MapHigh - py * Unit - Unit / 2;
        const int32_t y0 = cy - ScreenHeight / 2;
        for (int32_t px = 0; px < MapPixels; ++px)
            PutDot(image, px, py, 0);
        for (const std::vector<MapPoint>& view : views) {
            row.clear();
            for (const MapPoint& p : view)
                if (p.y >= y0 && p.y < y0 + ScreenHeight) row.push_back(p);
            if (row.empty()) continue;
            CountEveryWindow(row.data(), static_cast<int32_t>(row.size()), firstX, y0, origins, 1,
                             counts.data());
            for (int32_t px = 0; px < MapPixels; ++px) {
                const int32_t count = counts[static_cast<size_t>(px * Unit)];
                const int32_t colour = count > MaxPerScreen ? Warning : count;
                if (colour > image.pixels[static_cast<size_t>(py) * Width + px])
                    PutDot(image, px, py, colour);
            }
        }
    }
}

// The field's edges, the wrap rectangle, the planets, and the window the report names.
void DrawMarks(Bitmap& image, const CheckFindings& f, const std::vector<MapPoint>& dots,
               const ScreenVerdict& w) {
    using namespace picture;
    OutlineBox(image, PixelX(0), PixelY(4000), PixelX(4000), PixelY(0), Edge, 3, DashFrom::Edges);
    if (f.wrap.on)
        OutlineBox(image, PixelX(f.wrap.x1), PixelY(f.wrap.y2 - 1), PixelX(f.wrap.x2 - 1), PixelY(f.wrap.y1),
                   WrapLine, 5, DashFrom::Edges);
    // Two by two pixels, so that a lone planet shows; only the planets on the picture.
    for (const MapPoint& p : dots)
        FillBox(image, PixelX(p.x), PixelY(p.y), PixelX(p.x) + 1, PixelY(p.y) + 1, Dot);
    if (w.count > 0) {
        const int32_t x0 = w.centerX - ScreenWidth / 2, y0 = w.centerY - ScreenHeight / 2;
        OutlineBox(image, PixelX(x0) - 1, PixelY(y0 + ScreenHeight - 1) - 1, PixelX(x0 + ScreenWidth - 1) + 1,
                   PixelY(y0) + 1, Outline, 0);
        OutlineBox(image, PixelX(x0) - 2, PixelY(y0 + ScreenHeight - 1) - 2, PixelX(x0 + ScreenWidth - 1) + 2,
                   PixelY(y0) + 2, Outline, 0);
    }
}

// The legend on the right: the file, the colour scale, the marks, and the verdict.
void DrawLegend(Bitmap& image, const char* file, const CheckFindings& f, int32_t named, int32_t offPicture) {
    using namespace picture;
    const ScreenVerdict& w = f.readers[named].screens;
    image.clipLeft = MapPixels;
    image.clipRight = Width;
    const int32_t lx = MapPixels + 14;
    int32_t y = 12;
    char line[96];
    std::snprintf(line, sizeof line, "%.26s", file);
    WriteBitmapText(image, lx, y, line, Text);
    y += 16;
    WriteBitmapText(image, lx, y, "Planets in the ship", Text);
    WriteBitmapText(image, lx, y + 10, "screen centred here", Text);
    WriteBitmapText(image, lx, y + 20, "(the most one reader", Text);
    WriteBitmapText(image, lx, y + 30, "shows)", Text);
    y += 50;
    const int32_t barTop = y, barHeight = 204; // 4 pixels per count
    for (int32_t c = 0; c <= 50; ++c)
        FillBox(image, lx, barTop + barHeight - 4 * (c + 1), lx + 20, barTop + barHeight - 4 * c - 1, c);
    for (int32_t c = 0; c <= 50; c += 10) {
        std::snprintf(line, sizeof line, "%d", c);
        const int32_t ty = barTop + barHeight - 4 * c - 4;
        FillBox(image, lx + 21, ty + 1, lx + 25, ty + 1, Text);
        WriteBitmapText(image, lx + 30, ty - 2, line, Text);
    }
    y = barTop + barHeight + 10;
    FillBox(image, lx, y, lx + 20, y + 10, Warning);
    WriteBitmapText(image, lx + 30, y + 2, "more than 50", Text);
    y += 20;
    FillBox(image, lx, y, lx + 20, y + 10, 0);
    FillBox(image, lx + 10, y + 5, lx + 11, y + 6, Dot);
    WriteBitmapText(image, lx + 30, y + 2, "a planet", Text);
    y += 20;
    OutlineBox(image, lx, y, lx + 20, y + 10, Outline, 0);
    OutlineBox(image, lx + 1, y + 1, lx + 19, y + 9, Outline, 0);
    WriteBitmapText(image, lx + 30, y + 2, w.crowded ? "first crowded" : "fullest screen", Text);
    y += 12;
    std::snprintf(line, sizeof line, "%s", ReaderRules[named].name);
    WriteBitmapText(image, lx + 30, y + 2, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "%d at %d,%d", w.count, w.centerX, w.centerY);
    WriteBitmapText(image, lx + 30, y + 2, line, Text);
    y += 20;
    OutlineBox(image, lx, y, lx + 20, y + 10, Edge, 3, DashFrom::Edges);
    WriteBitmapText(image, lx + 30, y + 2, "field 0..4000", Text);
    if (f.wrap.on) {
        y += 20;
        OutlineBox(image, lx, y, lx + 20, y + 10, WrapLine, 5, DashFrom::Edges);
        WriteBitmapText(image, lx + 30, y + 2, "wrap rectangle", Text);
    }
    y += 24;
    std::snprintf(line, sizeof line, "%d units a pixel", Unit);
    WriteBitmapText(image, lx, y, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "%d %s off the map", offPicture,
                  Plural(offPicture, "record", "records"));
    WriteBitmapText(image, lx, y, line, Text);
    y += 20;
    WriteBitmapText(image, lx, y, f.problems.empty() ? "Fit for the game" : "NOT fit for the game",
                    f.problems.empty() ? Text : Warning);
}

} // namespace

bool DrawCheckPicture(std::vector<uint8_t>& png, const char* file, const CheckFindings& f) {
    using namespace picture;
    Bitmap image = BlankBitmap(Width, Height, Back);
    image.clipRight = MapPixels;
    const ReaderViews seen = ViewsOf(f);
    DrawCounts(image, seen.views);
    const int32_t named = NamedReader(f);
    DrawMarks(image, f, seen.dots, f.readers[named].screens);
    DrawLegend(image, file, f, named, seen.offPicture);
    uint8_t palette[3 * Colours];
    FillPalette(palette);
    return EncodeBitmap(png, image, palette, Colours);
}
