// The control panel: type and parameters, the key legend with its coloured key letters, and the
// density and distance read-outs on lines 31 and 32.
#include "screen/panel.h"

#include <cstdio>

#include "generators/shapes.h"
#include "planets/arith.h"
#include "planets/map_context.h"
#include "platform/graphics.h"
#include "screen/editor_state.h"
#include "screen/map_view.h"

namespace {

struct Piece {
    int colour;
    const char* text;
};

constexpr int MaxPieces = 8;

struct LegendLine {
    Piece pieces[MaxPieces];
};

// The line of each shape parameter, in the panel's order (Parameter): its pieces, then the value.
const LegendLine ParameterLines[ParameterCount] = {
    {{{9, "R"}, {7, "adius1: "}}},         {{{7, "r"}, {9, "A"}, {7, "dius2: "}}},
    {{{9, "L"}, {7, "ength1: "}}},         {{{7, "lengt"}, {9, "H"}, {7, "2: "}}},
    {{{7, "a"}, {9, "M"}, {7, "ount: "}}},
};

// The legend lines below the generate line; the show-IDs line is built apart because of its switch.
const LegendLine LegendBeforeIds[4] = {
    {{{10, "+"}, {7, "/"}, {10, "-"}, {7, " zoom        re"}, {10, "Z"}, {7, "oom"}}},
    {{{10, "1"}, {7, ".."}, {10, "9"}, {7, " move       "}, {10, "C"}, {7, "enter"}}},
    {{{10, "F"}, {7, "ix a planet    s"}, {10, "W"}, {7, "eep"}}},
    {{{10, "G"}, {7, "rid "}, {10, "<"}, {7, "/"}, {10, ">        "}, {7, "n"}, {10, "O"}, {7, "rm"}}},
};
const LegendLine LegendAfterIds[9] = {
    {{{10, "V"}, {7, "erify map (checksum)"}}},
    {{{3, "I"}, {7, "mport from text file"}}},
    {{{3, "E"}, {7, "xport to text file"}}},
    {{{3, "F1"}, {7, " help"}}},
    {{{3, "F2"}, {7, " load from"}}},
    {{{3, "F3"}, {7, " save as"}}},
    {{{3, "P"}, {7, "osition"}}},
    {{{7, "e"}, {12, "X"}, {7, "it (save)"}}},
    {{{12, "Q"}, {7, "uit (dismiss)"}}},
};

int32_t PanelX() {
    return Round(GetMaxY() * 7.0 / 8.0 + 5.0);
}

void StartLine(int32_t line) {
    MoveTo(PanelX(), line * (GetMaxY() / 32));
}

void Put(int colour, const char* text) {
    SetColor(colour);
    OutText(text);
}

void PutLegend(int32_t line, const LegendLine& legend) {
    StartLine(line);
    for (const Piece& p : legend.pieces)
        if (p.text != nullptr) Put(p.colour, p.text);
}

// One parameter line: its pieces, then the value in the colour of the last piece.
void PutParameter(int32_t& line, const LegendLine& legend, int32_t value) {
    PutLegend(line, legend);
    OutNumber(value);
    line++;
}

} // namespace

void OutReal(double r) {
    char text[64];
    std::snprintf(text, sizeof text, "%8.3f", r);
    OutText(text);
}

void DrawPanel(const EditorState& s) {
    // The grid switch has no read-out on the panel.
    const int32_t galaxyType = s.galaxyType;
    const ShapeRow* shape = ShapeOfType(galaxyType);
    // The menu's last entry, which cannot be chosen, goes by its number.
    char number[16] = "";
    if (galaxyType == MenuShapeCount() + 1)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(galaxyType));
    StartLine(1);
    Put(9, "T");
    Put(7, "ype: ");
    Put(15, galaxyType == LoadedMap ? "loaded map" : shape != nullptr ? shape->panelName : number);

    StartLine(2);
    Put(9, "S");
    Put(7, "tars: ");
    OutNumber(CurrentMap().StarCount);

    // The values the shape's generator uses, in the panel's order.
    const int32_t values[ParameterCount] = {s.radius1, s.radius2, s.length1, s.length2, s.amount};
    int32_t line = 3;
    for (int32_t p = 0; p < ParameterCount && shape != nullptr; ++p)
        if (ShapeTakes(*shape, static_cast<Parameter>(p))) PutParameter(line, ParameterLines[p], values[p]);
    if (shape != nullptr && shape->takesEmpty) {
        PutLegend(line++, {{{7, "empt"}, {9, "Y"}, {7, s.empty ? ": yes" : ": no"}}});
    }
    if (galaxyType > 0) PutLegend(line++, {{{7, "ge"}, {12, "N"}, {7, "erate new map"}}});

    for (const LegendLine& legend : LegendBeforeIds)
        PutLegend(line++, legend);
    PutLegend(line++, {{{7, "show i"},
                        {10, "D"},
                        {7, "s: "},
                        {7, s.showIds ? "yes" : "no "},
                        {7, "   "},
                        {10, "U"},
                        {7, "nsort"}}});
    for (const LegendLine& legend : LegendAfterIds)
        PutLegend(line++, legend);

    StartLine(31);
    Put(15, "density = ");
    OutReal(s.density);

    StartLine(32);
    Put(15, "distance= ");
    OutReal(static_cast<double>(ViewWidth(s.zoom)) / static_cast<double>(IntPower(2, s.gridLevel)));
    SetColor(7);
}
