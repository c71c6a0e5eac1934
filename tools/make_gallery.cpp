// The gallery of the 19 galaxy shapes: each generated at the defaults its type starts with in the
// editor, from one fixed seed, drawn by the map view and laid out as a titled cell of a contact sheet.
//   make_gallery FILE.png [SEED]
#include "planets/map_context.h"
#include "platform/graphics.h"
#include "screen/editor_state.h"
#include "tools/gallery.h"
#include "tools/picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The cell's parts on the 640 x 200 screen of the CGA mode: the map square with its edge labels, and
// the free area right of it where the captions are set before they are copied.
constexpr int MapPart = 210;
constexpr int MapHeight = 190;
constexpr int TextX = 220;
constexpr int LineHeight = 11;

constexpr int CellWidth = MapPart;
constexpr int TitleHeight = 14;
constexpr int CaptionLines = 4;
constexpr int CellHeight = TitleHeight + MapHeight + CaptionLines * LineHeight;
constexpr int Gap = 10;
constexpr int Columns = 4;

// The parameters the shape's generator uses, as lines of at most 26 characters.
int ParameterLines(const ShapeRow& shape, const EditorState& s, std::string lines[], int most) {
    std::string words[ParameterCount + 1];
    int n = 0;
    const ShapeValues values = ShapeValuesOf(s);
    for (int32_t p = 0; p < ParameterCount; ++p)
        if (ShapeTakes(shape, static_cast<Parameter>(p)))
            words[n++] = std::string(Parameters[p].name) + " " + std::to_string(values.*Parameters[p].value);
    if (shape.takesEmpty) words[n++] = std::string("empty ") + (s.empty ? "yes" : "no");
    int count = 0;
    for (int i = 0; i < n && count < most; i += 2) {
        lines[count] = words[i];
        if (i + 1 < n) lines[count] += "  " + words[i + 1];
        ++count;
    }
    return count;
}

void Text(int x, int y, int colour, const std::string& text) {
    SetColor(colour);
    OutTextXY(x, y, text.c_str());
}

// Draws one type's cell and pastes it into the sheet at (x, y).
void DrawCell(Picture& sheet, int x, int y, const ShapeRow& shape, uint64_t seed) {
    const EditorState state = ShapeAtStart(shape);
    DrawShapeView(state, seed);

    SetTextStyle(DefaultFont, 0, 1);
    Text(TextX, 0, 14, "type " + std::to_string(shape.menuNumber));
    Text(TextX, LineHeight * 2, 10, shape.name);
    std::string lines[CaptionLines - 1];
    const int n = ParameterLines(shape, state, lines, CaptionLines - 1);
    for (int i = 0; i < n; ++i)
        Text(TextX, LineHeight * (3 + i), 7, lines[i]);

    Paste(sheet, CopyScreen(TextX, 0, CellWidth, TitleHeight), x, y);
    Paste(sheet, CopyScreen(0, 0, MapPart, MapHeight), x, y + TitleHeight);
    Paste(sheet, CopyScreen(TextX, LineHeight * 2, CellWidth, CaptionLines * LineHeight), x,
          y + TitleHeight + MapHeight);
}

// The last cell: what the sheet shows.
void DrawLegend(Picture& sheet, int x, int y, uint64_t seed) {
    ClearDevice();
    SetTextStyle(DefaultFont, 0, 1);
    const std::string lines[] = {"the " + std::to_string(MenuShapeCount()) + " galaxy shapes",
                                 "",
                                 "each at the defaults that",
                                 "the type menu ('t') sets,",
                                 "with 500 stars and seed " + std::to_string(seed) + ",",
                                 "as 'n' generates it with",
                                 "kosmiq --seed=" + std::to_string(seed),
                                 "",
                                 "the whole field, 0..4000:",
                                 "zoom -1, grid level 2",
                                 "",
                                 "made by 'make gallery'"};
    Text(0, 0, 14, "kosmiq " KOSMIQ_VERSION);
    int row = 2;
    for (const std::string& line : lines)
        Text(0, LineHeight * row++, 7, line);
    Paste(sheet, CopyScreen(0, 0, CellWidth, CellHeight), x, y);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE.png [SEED]\n", argv[0]);
        return 2;
    }
    const uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
    MapContext map; // the one map the picture is made of
    SetCurrentMap(&map);
    if (!StartHeadlessGraphics("cga")) return 1;

    // The shapes of the type menu, in its order, then the legend; kosmiq-map's own shapes are not the
    // editor's and stay off the sheet.
    const int32_t shapes = MenuShapeCount();
    const int rows = (shapes + 1 + Columns - 1) / Columns;
    Picture sheet = BlankPicture(Gap + Columns * (CellWidth + Gap), Gap + rows * (CellHeight + Gap), 0);
    for (int32_t type = 1; type <= shapes + 1; ++type) {
        const int slot = type - 1;
        const int x = Gap + (slot % Columns) * (CellWidth + Gap);
        const int y = Gap + (slot / Columns) * (CellHeight + Gap);
        if (const ShapeRow* shape = ShapeOfType(type))
            DrawCell(sheet, x, y, *shape, seed);
        else
            DrawLegend(sheet, x, y, seed);
    }
    CloseGraph();
    if (!WritePicture(sheet, argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
