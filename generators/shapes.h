// The shape table: one row per galaxy shape, and all that the programs know of a shape is read from
// its row. The name as the type menu spells it and its number there, its name on the panel, the
// parameters its generator takes with the values the type menu starts them at, the help page's block
// and kosmiq-map's words for each parameter, and the generator to call. The editor's menu, panel,
// prompts and help page, the generation driver, kosmiq-map's options, help and completion, and the
// gallery all read it; a new shape is one row here and one generator function.
#pragma once
#include <cstdint>
#include <span>

// The values a prompt accepts, and the range text it shows.
struct ValueRange {
    int32_t low;
    int32_t high;
    const char* text;
};
constexpr ValueRange StarCountRange = {11, 500, "(11..500)"};
constexpr ValueRange RadiusRange = {51, 2000, "(51..2000)"};
constexpr ValueRange LengthRange = {100, 3999, "(100..3999)"};
constexpr ValueRange AmountRange = {2, 50, "(2..50)"};

// The values a shape is generated from: the five parameters as the editor holds them (32-bit) and the
// negation of its empty switch.
struct ShapeValues {
    int32_t radius1, radius2, length1, length2, amount;
    bool filled;
};

// The five shape parameters, in the order the panel lists them.
enum class Parameter : int32_t { Radius1, Radius2, Length1, Length2, Amount };
constexpr int32_t ParameterCount = 5;

// One parameter: the name it goes by outside the editor (kosmiq-map's option, the gallery's caption),
// its range, and its value among ShapeValues. The key that prompts for it in the editor is the key
// table's (screen/editor_keys.h).
struct ParameterInfo {
    const char* name;
    ValueRange range;
    int32_t ShapeValues::*value;
};
inline constexpr ParameterInfo Parameters[ParameterCount] = {
    {"radius1", RadiusRange, &ShapeValues::radius1}, {"radius2", RadiusRange, &ShapeValues::radius2},
    {"length1", LengthRange, &ShapeValues::length1}, {"length2", LengthRange, &ShapeValues::length2},
    {"amount", AmountRange, &ShapeValues::amount},
};

// The values the editor holds before a shape is first chosen (its empty switch set), under each shape's
// starting values.
constexpr ShapeValues FirstValues = {300, 200, 1000, 500, 4, false};

// A set of parameters: bit p for Parameter p.
using ParameterSet = uint32_t;
constexpr ParameterSet Holds(Parameter p) {
    return ParameterSet{1} << static_cast<int32_t>(p);
}
constexpr ParameterSet R1 = Holds(Parameter::Radius1), R2 = Holds(Parameter::Radius2),
                       L1 = Holds(Parameter::Length1), L2 = Holds(Parameter::Length2),
                       Am = Holds(Parameter::Amount);

// A line of the help page's block for a shape: its row on the page (1/32 of the screen height each).
struct ShapeHelpLine {
    int32_t row;
    const char* text;
};
constexpr int32_t MostShapeHelpLines = 9;

// The empty switch's starting value on the type menu: left as it is, or set.
enum class EmptyStart : int8_t { Keep, Empty, Filled };

// What a shape's map is made from: the shape's values (the type menu's shapes), an image (the picture,
// which kosmiq-map's generate picture makes from one), the rectangle of a wrap-around game (the torus,
// kosmiq-map's generate torus: generators/torus.h), or sectors turned around the centre (kosmiq-map's
// generate symmetric: generators/symmetric.h).
enum class ShapeSource : int8_t { Values, Image, Torus, Sectors };

struct ShapeRow {
    const char* name; // as the type menu spells it: "square (standard)"
    ShapeSource source;
    int32_t menuNumber;    // its number on the type menu, the editor's galaxyType; 0: kosmiq-map's alone
    const char* panelName; // on the panel: "square (std)"
    ParameterSet takes;    // the parameters its generator uses: the panel's lines, kosmiq-map's options
    // The parameter keys that prompt in the editor for a value the generator does not use (the prism's
    // 'r', as it always has).
    ParameterSet alsoPrompts;
    bool takesEmpty;                        // the generator uses the empty switch (--filled, --empty)
    int32_t starts[ParameterCount];         // what the type menu sets each parameter to; 0 leaves it as it is
    EmptyStart emptyStart;                  // and the empty switch
    ShapeHelpLine help[MostShapeHelpLines]; // the help page's block: the name on row 7, then the lines
    // kosmiq-map's words for what each parameter the generator takes means for this shape.
    const char* meaning[ParameterCount];
    const char* emptyMeaning; // what --empty and --filled do to it (takesEmpty)
    // The generator, called with the values in its own order and widths: the low 16 bits where it
    // takes 16-bit values. Null for a shape made from an image or a rectangle.
    double (*generate)(const ShapeValues& values);
};

// Every row of the table, the type menu's shapes first in the menu's order.
std::span<const ShapeRow> AllShapes();

// The shapes of the type menu, numbered 1..MenuShapeCount().
int32_t MenuShapeCount();

// The row of the menu's shape number galaxyType; nullptr for 0 (a loaded map) or a number off the menu.
const ShapeRow* ShapeOfType(int32_t galaxyType);

// The row of the shape of that exact name ("spiral", "square (standard)"); nullptr for none.
const ShapeRow* ShapeNamed(const char* name);
// The menu number of the shape of that exact name (for the benchmarks and tests); 0 for none.
int32_t TypeNamed(const char* name);

// The shape's values at the start of its type: its row's starts over FirstValues, as the type menu sets
// them on the editor's start (kosmiq-map's generate, the gallery, the benchmarks).
ShapeValues ShapeStartValues(const ShapeRow& shape);

// Whether the shape's generator takes the parameter, and whether its editor key prompts for it.
bool ShapeTakes(const ShapeRow& shape, Parameter p);
bool ShapePrompts(const ShapeRow& shape, Parameter p);
