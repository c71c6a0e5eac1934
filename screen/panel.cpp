// The control panel: type and parameters, the key legend with its coloured key letters, and the
// density and distance read-outs on lines 31 and 32.
#include "screen/panel.h"

#include <cstdio>

#include "generators/shapes.h"
#include "planets/arith.h"
#include "planets/map_context.h"
#include "platform/graphics.h"
#include "screen/editor_keys.h"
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

// The key letters come from the key table; the words around them are the panel's.
constexpr const char* Key(EditorCommand command) {
    return KeyLegend(command);
}
using C = EditorCommand;

// The line of each shape parameter, in the panel's order (Parameter): its pieces, then the value.
const LegendLine ParameterLines[ParameterCount] = {
    {{{9, ParameterLegend(Parameter::Radius1)}, {7, "adius1: "}}},
    {{{7, "r"}, {9, ParameterLegend(Parameter::Radius2)}, {7, "dius2: "}}},
    {{{9, ParameterLegend(Parameter::Length1)}, {7, "ength1: "}}},
    {{{7, "lengt"}, {9, ParameterLegend(Parameter::Length2)}, {7, "2: "}}},
    {{{7, "a"}, {9, ParameterLegend(Parameter::Amount)}, {7, "ount: "}}},
};

// The legend lines below the generate line; the show-IDs line is built apart because of its switch.
// The line of the digits, first and last, stands for the cursor and page keys too.
const LegendLine LegendBeforeIds[4] = {
    {{{10, Key(C::ZoomIn)},
      {7, "/"},
      {10, Key(C::ZoomOut)},
      {7, " zoom        re"},
      {10, Key(C::ZoomReset)},
      {7, "oom"}}},
    {{{10, FindEditorKey('1', false)->legend},
      {7, ".."},
      {10, FindEditorKey('9', false)->legend},
      {7, " move       "},
      {10, Key(C::Centre)},
      {7, "enter"}}},
    {{{10, Key(C::Fix)}, {7, "ix a planet    s"}, {10, Key(C::Sweep)}, {7, "eep"}}},
    {{{10, Key(C::ToggleGrid)},
      {7, "rid "},
      {10, Key(C::CoarserGrid)},
      {7, "/"},
      {10, Key(C::FinerGrid)},
      {7, "        n"},
      {10, Key(C::NormalGrid)},
      {7, "rm"}}},
};
const LegendLine LegendAfterIds[9] = {
    {{{10, Key(C::Verify)}, {7, "erify map (checksum)"}}},
    {{{3, Key(C::Import)}, {7, "mport from text file"}}},
    {{{3, Key(C::Export)}, {7, "xport to text file"}}},
    {{{3, Key(C::Help)}, {7, " help"}}},
    {{{3, Key(C::Load)}, {7, " load from"}}},
    {{{3, Key(C::Save)}, {7, " save as"}}},
    {{{3, Key(C::Position)}, {7, "osition"}}},
    {{{7, "e"}, {12, Key(C::Exit)}, {7, "it (save)"}}},
    {{{12, Key(C::Quit)}, {7, "uit (dismiss)"}}},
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
    Put(9, Key(C::ChooseType));
    Put(7, "ype: ");
    Put(15, galaxyType == LoadedMap ? "loaded map" : shape != nullptr ? shape->panelName : number);

    StartLine(2);
    Put(9, Key(C::AskStars));
    Put(7, "tars: ");
    OutNumber(CurrentMap().StarCount);

    // The values the shape's generator uses, in the panel's order.
    const int32_t values[ParameterCount] = {s.radius1, s.radius2, s.length1, s.length2, s.amount};
    int32_t line = 3;
    for (int32_t p = 0; p < ParameterCount && shape != nullptr; ++p)
        if (ShapeTakes(*shape, static_cast<Parameter>(p))) PutParameter(line, ParameterLines[p], values[p]);
    if (shape != nullptr && shape->takesEmpty) {
        PutLegend(line++, {{{7, "empt"}, {9, Key(C::ToggleEmpty)}, {7, s.empty ? ": yes" : ": no"}}});
    }
    if (galaxyType > 0) PutLegend(line++, {{{7, "ge"}, {12, Key(C::Generate)}, {7, "erate new map"}}});

    for (const LegendLine& legend : LegendBeforeIds)
        PutLegend(line++, legend);
    PutLegend(line++, {{{7, "show i"},
                        {10, Key(C::ToggleIds)},
                        {7, "s: "},
                        {7, s.showIds ? "yes" : "no "},
                        {7, "   "},
                        {10, Key(C::Unsort)},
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
