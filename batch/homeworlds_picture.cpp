// The picture of kosmiq-map homeworlds: who gets which part of the map, and what lies within one,
// two and three turns of each homeworld.
#include "batch/homeworlds_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "planets/arith.h"
#include "platform/bitmap.h"

namespace {

constexpr int32_t MapSide = 600;
constexpr int32_t LegendWidth = 240;
constexpr int32_t Width = MapSide + LegendWidth, Height = MapSide;
// Room around the planets for the circles of three turns.
constexpr int32_t Margin = ReachTurns * TurnDistance + 20;

// The palette: drawing colours, then a strong colour and a tint for each player.
constexpr uint8_t Back = 0, Text = 1, Edge = 2, WrapLine = 3, White = 4, Black = 5, SharedTint = 6,
                  PlayerColour = 7;
constexpr int32_t PlayerTint = PlayerColour + MaxPlayers;
// The borders of a symmetric map's sectors, after the players' colours.
constexpr uint8_t SectorLine = PlayerTint + MaxPlayers;
constexpr int32_t Colours = SectorLine + 1;

// Eleven colours that tell each other apart at a glance.
constexpr uint8_t Players[MaxPlayers][3] = {{230, 25, 75},  {60, 180, 75},   {255, 225, 25}, {0, 130, 200},
                                            {245, 130, 48}, {145, 30, 180},  {70, 240, 240}, {240, 50, 230},
                                            {210, 245, 60}, {250, 190, 212}, {170, 110, 40}};

void FillPalette(uint8_t* rgb) {
    const uint8_t fixed[PlayerColour][3] = {{20, 20, 26},    {230, 230, 230}, {150, 150, 150}, {0, 200, 255},
                                            {255, 255, 255}, {0, 0, 0},       {46, 46, 52}};
    for (int32_t c = 0; c < PlayerColour; ++c)
        std::copy(fixed[c], fixed[c] + 3, rgb + 3 * c);
    for (int32_t j = 0; j < MaxPlayers; ++j) {
        std::copy(Players[j], Players[j] + 3, rgb + 3 * (PlayerColour + j));
        // The tint: a quarter of the colour over the background.
        for (int32_t k = 0; k < 3; ++k)
            rgb[3 * (PlayerTint + j) + k] =
                static_cast<uint8_t>(fixed[Back][k] + (Players[j][k] - fixed[Back][k]) / 4);
    }
    std::fill(rgb + 3 * SectorLine, rgb + 3 * SectorLine + 3, 200);
}

// The square of the map that the picture shows, and its scale.
struct View {
    double left, top; // map coordinates of the top left corner
    double unit;      // map units a pixel
};

int32_t Floor(double v) {
    return Trunc(std::floor(v));
}

int32_t PixelX(const View& v, double x) {
    return Floor((x - v.left) / v.unit);
}

int32_t PixelY(const View& v, double y) {
    return Floor((v.top - y) / v.unit);
}

View ViewOf(const Site* sites, int32_t count, const Wrap& wrap) {
    int32_t minX = sites[0].x, maxX = sites[0].x, minY = sites[0].y, maxY = sites[0].y;
    for (int32_t k = 1; k < count; ++k) {
        minX = std::min(minX, sites[k].x), maxX = std::max(maxX, sites[k].x);
        minY = std::min(minY, sites[k].y), maxY = std::max(maxY, sites[k].y);
    }
    if (wrap.on) {
        minX = std::min(minX, wrap.x1), maxX = std::max(maxX, wrap.x2);
        minY = std::min(minY, wrap.y1), maxY = std::max(maxY, wrap.y2);
    }
    const double side = std::max(maxX - minX, maxY - minY) + 2.0 * Margin;
    return {(minX + maxX - side) / 2, (minY + maxY + side) / 2, side / MapSide};
}

// The borders of the sectors, from the centre out: dashed, over the tints and under the homeworlds.
void DrawSectorBorders(Bitmap& picture, const View& view, const SectorBorders& b) {
    const double pi = std::acos(-1.0);
    const int32_t cx = PixelX(view, b.centreX), cy = PixelY(view, b.centreY);
    for (int32_t k = 0; k < b.sectors; ++k) {
        const double a = (b.firstDegrees + 360.0 * k / b.sectors) * pi / 180;
        // Dashes of 12 pixels, 6 drawn.
        const double length = b.radius / view.unit;
        for (double d = 0; d < length; d += 12) {
            const double e = std::min(length, d + 6);
            DrawBitmapLine(picture, cx + Round(d * std::cos(a)), cy - Round(d * std::sin(a)),
                           cx + Round(e * std::cos(a)), cy - Round(e * std::sin(a)), SectorLine);
        }
    }
}

// The map part: each point tinted by its nearest homeworld, the field's edges (fieldEdges: where the
// view reaches them), the circles of the turns, the planets, the wrap rectangle and the homeworlds.
void DrawPlacement(Bitmap& picture, const View& view, const HomeworldsFindings& f, bool& fieldEdges,
                   const SectorBorders* sectors) {
    const Site* sites = f.sites;
    const Wrap& wrap = f.wrap;
    const int32_t players = f.placement.players;
    int32_t chosen[MaxPlayers];
    for (int32_t j = 0; j < players; ++j)
        chosen[j] = f.placement.homeworld[j].site;
    // With wrap the game is the rectangle: the map is drawn inside it, the rest left dark.
    if (wrap.on) {
        picture.clipLeft = std::max(0, PixelX(view, wrap.x1));
        picture.clipRight = std::min(MapSide, PixelX(view, wrap.x2));
        picture.clipTop = std::max(0, PixelY(view, wrap.y2));
        picture.clipBottom = std::min(Height, PixelY(view, wrap.y1));
    } else {
        picture.clipRight = MapSide;
    }

    // Each point tinted by the homeworld nearest to it.
    for (int32_t py = 0; py < Height; ++py) {
        const int32_t y = Round(view.top - (py + 0.5) * view.unit);
        for (int32_t px = 0; px < MapSide; ++px) {
            const int32_t x = Round(view.left + (px + 0.5) * view.unit);
            const int32_t owner = NearestHomeworld(sites, wrap, chosen, players, x, y);
            PutDot(picture, px, py, owner < 0 ? SharedTint : static_cast<uint8_t>(PlayerTint + owner));
        }
    }
    // The field's edges, dashed, where the view reaches them.
    fieldEdges = view.left < 0 || view.top > 4000 || view.left + view.unit * MapSide > 4000 ||
                 view.top - view.unit * Height < 0;
    if (fieldEdges)
        OutlineBox(picture, PixelX(view, 0), PixelY(view, 4000), PixelX(view, 4000), PixelY(view, 0), Edge,
                   3);
    if (sectors != nullptr) DrawSectorBorders(picture, view, *sectors);
    // The circles of one, two and three turns (the third dashed), also across the edges with wrap.
    const int32_t shiftsX[3] = {0, wrap.x2 - wrap.x1, wrap.x1 - wrap.x2};
    const int32_t shiftsY[3] = {0, wrap.y2 - wrap.y1, wrap.y1 - wrap.y2};
    const int32_t copies = wrap.on ? 3 : 1;
    for (int32_t j = 0; j < players; ++j) {
        const Site& h = sites[chosen[j]];
        for (int32_t a = 0; a < copies; ++a)
            for (int32_t b = 0; b < copies; ++b)
                for (int32_t t = 1; t <= ReachTurns; ++t)
                    OutlineCircle(picture, PixelX(view, h.x + shiftsX[a]), PixelY(view, h.y + shiftsY[b]),
                                  Round(t * TurnDistance / view.unit), static_cast<uint8_t>(PlayerColour + j),
                                  t == ReachTurns ? 3 : 0);
    }
    // The planets in their region's colour; white where equally near two homeworlds.
    for (int32_t k = 0; k < f.count; ++k) {
        const int32_t owner = NearestHomeworld(sites, wrap, chosen, players, sites[k].x, sites[k].y);
        const int32_t px = PixelX(view, sites[k].x), py = PixelY(view, sites[k].y);
        FillBox(picture, px, py, px + 1, py + 1,
                owner < 0 ? White : static_cast<uint8_t>(PlayerColour + owner));
    }
    if (wrap.on) {
        picture.clipLeft = picture.clipTop = 0;
        picture.clipRight = MapSide;
        picture.clipBottom = Height;
        OutlineBox(picture, PixelX(view, wrap.x1), PixelY(view, wrap.y2), PixelX(view, wrap.x2),
                   PixelY(view, wrap.y1), WrapLine, 5);
    }

    // The homeworlds, each a disc with its race's number beside it.
    for (int32_t j = 0; j < players; ++j) {
        const Site& h = sites[chosen[j]];
        const int32_t px = PixelX(view, h.x), py = PixelY(view, h.y);
        FillCircle(picture, px, py, 5, Black);
        FillCircle(picture, px, py, 4, static_cast<uint8_t>(PlayerColour + j));
        char number[8];
        std::snprintf(number, sizeof number, "%d", f.races[j]);
        const int32_t w = 8 * static_cast<int32_t>(std::strlen(number));
        FillBox(picture, px + 7, py - 12, px + 8 + w, py - 3, Black);
        WriteBitmapText(picture, px + 8, py - 11, number, White);
    }
}

// The legend on the right: the file, each race's colour, planet and region, the keys of the drawing and
// the placement's measures.
void DrawLegend(Bitmap& picture, const View& view, const HomeworldsFindings& f, bool fieldEdges,
                bool sectors) {
    const Placement& placement = f.placement;
    const int32_t players = placement.players;
    // The legend.
    picture.clipLeft = MapSide;
    picture.clipRight = Width;
    const int32_t lx = MapSide + 14;
    int32_t y = 12;
    char line[64];
    std::snprintf(line, sizeof line, "%.27s", f.file);
    WriteBitmapText(picture, lx, y, line, Text);
    y += 20;
    WriteBitmapText(picture, lx + 8, y, "race", Text);
    y += 14;
    for (int32_t j = 0; j < players; ++j) {
        const HomeworldMeasure& h = placement.homeworld[j];
        FillBox(picture, lx, y, lx + 9, y + 8, static_cast<uint8_t>(PlayerColour + j));
        std::snprintf(line, sizeof line, "%2d planet %3d region %3d", f.races[j], f.sites[h.site].planet,
                      h.region);
        WriteBitmapText(picture, lx + 16, y + 1, line, Text);
        y += 14;
    }
    y += 10;
    for (int32_t t = 1; t <= ReachTurns; ++t)
        OutlineCircle(picture, lx + 18, y + 18, 6 * t, Text, t == ReachTurns ? 3 : 0);
    WriteBitmapText(picture, lx + 48, y + 8, "81, 162, 243 ly:", Text);
    WriteBitmapText(picture, lx + 48, y + 20, "one to three turns", Text);
    y += 44;
    FillBox(picture, lx, y, lx + 9, y + 8, PlayerTint);
    FillBox(picture, lx + 4, y + 3, lx + 5, y + 4, PlayerColour);
    WriteBitmapText(picture, lx + 16, y + 1, "region, its planets", Text);
    y += 14;
    FillBox(picture, lx, y, lx + 9, y + 8, SharedTint);
    FillBox(picture, lx + 4, y + 3, lx + 5, y + 4, White);
    WriteBitmapText(picture, lx + 16, y + 1, "equally near two", Text);
    if (fieldEdges) {
        y += 14;
        OutlineBox(picture, lx, y, lx + 9, y + 8, Edge, 3);
        WriteBitmapText(picture, lx + 16, y + 1, "field 0..4000", Text);
    }
    if (sectors) {
        y += 14;
        DrawBitmapLine(picture, lx, y + 4, lx + 3, y + 4, SectorLine);
        DrawBitmapLine(picture, lx + 6, y + 4, lx + 9, y + 4, SectorLine);
        WriteBitmapText(picture, lx + 16, y + 1, "sector border", Text);
    }
    if (f.wrap.on) {
        y += 14;
        OutlineBox(picture, lx, y, lx + 9, y + 8, WrapLine, 5);
        WriteBitmapText(picture, lx + 16, y + 1, "wrap rectangle", Text);
    }
    y += 24;
    std::snprintf(line, sizeof line, "least distance %.1f ly",
                  std::sqrt(static_cast<double>(placement.least2)));
    WriteBitmapText(picture, lx, y, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "region spread %d", placement.regionSpread);
    WriteBitmapText(picture, lx, y, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "162 ly spread %d", placement.reachSpread);
    WriteBitmapText(picture, lx, y, line, Text);
    y += 12;
    std::snprintf(line, sizeof line, "%.1f ly a pixel", view.unit);
    WriteBitmapText(picture, lx, y, line, Text);
}

} // namespace

bool DrawHomeworldsPicture(std::vector<uint8_t>& png, const HomeworldsFindings& f,
                           const SectorBorders* sectors) {
    const View view = ViewOf(f.sites, f.count, f.wrap);
    Bitmap picture = BlankBitmap(Width, Height, Back);
    bool fieldEdges = false;
    DrawPlacement(picture, view, f, fieldEdges, sectors);
    DrawLegend(picture, view, f, fieldEdges, sectors != nullptr);
    uint8_t palette[3 * Colours];
    FillPalette(palette);
    return EncodeBitmap(png, picture, palette, Colours);
}
