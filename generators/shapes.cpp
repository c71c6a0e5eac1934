// The rows of the shape table. The help page's blocks are the editor's own texts, word for word (the
// degree sign is the code page 437 character of the game's screens); the meanings are kosmiq-map's
// words for what each value does in the generator.
#include "generators/shapes.h"

#include "generators/clusters.h"
#include "generators/discs.h"
#include "generators/iterative.h"
#include "generators/pointed.h"
#include "generators/rectangular.h"
#include "generators/rings.h"
#include "generators/spiral.h"
#include "generators/wheel.h"
#include "planets/arith.h"

#include <cstring>

namespace {
// The empty switch of the rings, which fills the centre with a disc of planets.
constexpr const char* CentreDisc = "the centre free; --filled: a disc of planets in it";
} // namespace

namespace {

// Columns of starts and meanings: radius1, radius2, length1, length2, amount.
const ShapeRow Shapes[] = {
    {"square (standard)",
     ShapeSource::Values,
     1,
     "square (std)",
     L1,
     0,
     false,
     {0, 0, 2000, 0, 0},
     EmptyStart::Keep,
     {{7, "SQUARE:"}, {8, "// filled square //"}, {10, "length1 = total length"}},
     {nullptr, nullptr, "side of the square", nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateSquare(Low16(v.length1)); }},
    {"rectangle",
     ShapeSource::Values,
     2,
     "rectangle",
     L1 | L2,
     0,
     false,
     {0, 0, 3500, 1000, 0},
     EmptyStart::Keep,
     {{7, "RECTANGLE:"},
      {8, "// filled rectangle //"},
      {10, "length1 = horizontal length (x-length)"},
      {11, "length2 = vertical length (y-length)"}},
     {nullptr, nullptr, "width (x)", "height (y)", nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateRectangle(Low16(v.length1), Low16(v.length2)); }},
    {"circle",
     ShapeSource::Values,
     3,
     "circle",
     R1,
     0,
     false,
     {1100, 0, 0, 0, 0},
     EmptyStart::Keep,
     {{7, "CIRCLE:"}, {8, "// filled circle //"}, {10, "radius1 = radius"}},
     {"radius, planets spread evenly", nullptr, nullptr, nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateCircle(Low16(v.radius1)); }},
    {"ball",
     ShapeSource::Values,
     4,
     "ball",
     R1,
     0,
     false,
     {1100, 0, 0, 0, 0},
     EmptyStart::Keep,
     {{7, "BALL:"}, {8, "// filled 3D-circle (circle with HD center) //"}, {10, "radius1 = radius"}},
     {"radius, planets crowding to the centre", nullptr, nullptr, nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateBall(Low16(v.radius1)); }},
    {"ellipse",
     ShapeSource::Values,
     5,
     "ellipse",
     R1 | R2,
     0,
     false,
     {1800, 700, 0, 0, 0},
     EmptyStart::Keep,
     {{7, "ELLIPSE:"},
      {8, "// filled ellipse //"},
      {10, "radius1 = horizontal radius (x-radius)"},
      {11, "radius2 = vertical radius (y-radius)"}},
     {"horizontal radius (x)", "vertical radius (y)", nullptr, nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateEllipse(v.radius1, v.radius2); }},
    {"ellipsoid",
     ShapeSource::Values,
     6,
     "ellipsoid",
     R1 | R2,
     0,
     false,
     {1800, 700, 0, 0, 0},
     EmptyStart::Keep,
     {{7, "ELLIPSOID:"},
      {8, "// filled 3D-ellipse (ellipse with HD center) //"},
      {10, "radius1 = horizontal radius (x-radius)"},
      {11, "radius2 = vertical radius (y-radius)"}},
     {"horizontal radius (x); planets crowd inwards", "vertical radius (y)", nullptr, nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateEllipsoid(v.radius1, v.radius2); }},
    {"rings (random)",
     ShapeSource::Values,
     7,
     "rings (random)",
     R1 | Am,
     0,
     true,
     {1000, 0, 0, 0, 4},
     EmptyStart::Empty,
     {{7, "RINGS (RANDOM):"},
      {8, "// rings with same center //"},
      {9, "// planets are randomly shared //"},
      {11, "radius1 = total radius of the largest ring"},
      {12, "amount = amount of rings"},
      {13, "empty = center free of filled circle?"}},
     {"outer radius of the largest ring", nullptr, nullptr, nullptr, "number of rings"},
     CentreDisc,
     [](const ShapeValues& v) { return GenerateRings(v.radius1, v.amount, v.filled, true); }},
    {"chessboard",
     ShapeSource::Values,
     8,
     "chessboard",
     L1 | Am,
     0,
     true,
     {0, 0, 2000, 0, 8},
     EmptyStart::Keep,
     {{7, "CHESSBOARD:"},
      {8, "// chessboard-like map //"},
      {10, "length1 = total length"},
      {11, "amount = amount of squares at each side"},
      {12, "empty = left top corner free or filled?"}},
     {nullptr, nullptr, "side of the board", nullptr, "squares along each side"},
     "which colour of squares holds the planets",
     [](const ShapeValues& v) { return GenerateChessboard(Low16(v.length1), Low16(v.amount), v.filled); }},
    {"spiral",
     ShapeSource::Values,
     9,
     "spiral",
     R1 | R2 | Am,
     0,
     false,
     {1300, 400, 0, 0, 5},
     EmptyStart::Keep,
     {{7, "SPIRAL:"},
      {8, "// spiral galaxy //"},
      {10, "radius1 = horizontal radius before rotating"},
      {11, "radius2 = vertical radius before rotating"},
      {12, "amount = amount of 90\xF8-rotations"}},
     {"horizontal radius of the ellipse before it turns", "vertical radius of the ellipse before it turns",
      nullptr, nullptr, "quarter turns of the ellipse's two ends"},
     nullptr,
     [](const ShapeValues& v) {
         // All three values are cut to their low 16 bits, which changes nothing within the
         // prompts' ranges (at most 2000 for a radius, 50 for the amount). A larger value would
         // arrive as a different number without any error: 70000 becomes 70000 - 65536 = 4464.
         // Range checks therefore belong before this call.
         return GenerateSpiral(Low16(v.radius1), Low16(v.radius2), Low16(v.amount));
     }},
    {"wheel",
     ShapeSource::Values,
     10,
     "wheel",
     R1 | R2 | L1 | L2 | Am,
     0,
     false,
     {1900, 300, 100, 100, 5},
     EmptyStart::Keep,
     {{7, "WHEEL:"},
      {8, "// small circle with large ring //"},
      {9, "// tied with some spokes //"},
      {10, "// planets in ring and spokes are equal dist. //"},
      {12, "radius1 = radius of the large ring"},
      {13, "radius2 = radius of the central circle"},
      {14, "length1 = thickness of the large ring"},
      {15, "length2 = thickness of the spokes"},
      {16, "amount = amount of spokes"}},
     {"outer radius of the ring", "radius of the hub", "thickness of the ring", "width of the spokes",
      "number of spokes"},
     nullptr,
     [](const ShapeValues& v) {
         // The generator wants the hub before the ring and the spokes before the ring's thickness,
         // so both pairs are swapped against ShapeValues. The starting values arrive as (300,
         // 1900, 100, 100, 5). All five are int32_t, so the compiler can't catch a wrong order,
         // and since both lengths start at 100, a mix-up of those two would not show on the
         // starting map either.
         return GenerateWheel(v.radius2, v.radius1, v.length2, v.length1, v.amount);
     }},
    {"star",
     ShapeSource::Values,
     11,
     "star",
     R1 | L1 | Am,
     0,
     false,
     {400, 0, 1600, 0, 5},
     EmptyStart::Keep,
     {{7, "STAR:"},
      {8, "// filled star //"},
      {10, "radius1 = total radius"},
      {11, "length1 = thickness in the middle"},
      {12, "amount = amount of prongs"}},
     {"radius of the body the prongs stand on", nullptr, "length of the prongs beyond the body", nullptr,
      "number of prongs"},
     nullptr,
     [](const ShapeValues& v) { return GenerateStar(v.radius1, v.length1, v.amount); }},
    {"prism",
     ShapeSource::Values,
     12,
     "prism",
     L1 | Am,
     R1, // its 'r' has always prompted for a radius that the prism does not use
     false,
     {400, 0, 1600, 0, 5},
     EmptyStart::Keep,
     {{7, "PRISM:"},
      {8, "// triangles touching each other in the gal.genter //"},
      {10, "length1 = height of the triangles (= total radius)"},
      {11, "amount = amount of triangles"}},
     {nullptr, nullptr, "height of the triangles from the centre", nullptr, "number of triangles"},
     nullptr,
     [](const ShapeValues& v) { return GeneratePrism(Low16(v.length1), Low16(v.amount)); }},
    {"clusters",
     ShapeSource::Values,
     13,
     "clusters (random)",
     R1 | L1 | L2 | Am,
     0,
     false,
     {200, 0, 3500, 3500, 11},
     EmptyStart::Keep,
     {{7, "CLUSTERS (RANDOM):"},
      {8, "// randomized circles with equal emount of planets //"},
      {10, "radius1 = radius of the clusters"},
      {11, "amount = amount of circles"}},
     {"radius of each cluster", nullptr, "width (x) of the area they spread over", "height (y) of that area",
      "number of clusters"},
     nullptr,
     [](const ShapeValues& v) { return GenerateClusters(v.amount, v.radius1, v.length1, v.length2); }},
    {"raster",
     ShapeSource::Values,
     14,
     "raster",
     L1 | L2,
     0,
     false,
     {0, 0, 3500, 1000, 0},
     EmptyStart::Keep,
     {{7, "RASTER:"},
      {8, "// equal distances between all planets //"},
      {10, "length1 = total vertical length (y-length)"},
      {11, "length2 = total horizontal length (x-length)"}},
     {nullptr, nullptr, "height (y) of the grid", "width (x) of the grid", nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateRaster(v.length1, v.length2); }},
    {"clusters in a circle",
     ShapeSource::Values,
     15,
     "clusters (circle)",
     R1 | R2 | L1 | Am,
     0,
     true,
     {150, 500, 900, 0, 11},
     EmptyStart::Filled,
     {{7, "CLUSTERS (CIRCLE):"},
      {8, "// clusters with equal amount of planets //"},
      {9, "// around a large circle "},
      {11, "radius1 = radius of the clusters"},
      {12, "radius2 = radius of the center"},
      {13, "length1 = distance between clusters and circle"},
      {14, "amount = amount of clusters"},
      {15, "empty = center filled or empty?"}},
     {"radius of each cluster", "radius of the disc in the centre (--filled)",
      "radius of the circle the clusters stand on", nullptr, "number of clusters"},
     "a disc of planets in the centre; --empty: none",
     [](const ShapeValues& v) {
         // The amount goes first here, then the two radii and the length: the starting values
         // arrive as (11, 150, 500, 900, true). radius2 is handed over even when filled is false,
         // so the generator gets the switch as well and must not take a radius above 0 as a
         // request for the centre disc.
         return GenerateClustersInCircle(v.amount, v.radius1, v.radius2, v.length1, v.filled);
     }},
    {"rings (equal dist.)",
     ShapeSource::Values,
     16,
     "rings (equal dist)",
     R1 | Am,
     0,
     true,
     {1000, 0, 0, 0, 4},
     EmptyStart::Empty,
     {{7, "RINGS (EQUAL DIST.):"},
      {8, "// rings with same center //"},
      {9, "// planets have equal distances"},
      {11, "radius1 = radius of the largest ring"},
      {12, "empty = filled or empty center?"}},
     {"outer radius of the largest ring", nullptr, nullptr, nullptr, "number of rings"},
     CentreDisc,
     [](const ShapeValues& v) { return GenerateRings(v.radius1, v.amount, v.filled, false); }},
    {"starfish",
     ShapeSource::Values,
     17,
     "starfish",
     R1 | L1 | Am,
     0,
     false,
     {1500, 0, 1000, 0, 11},
     EmptyStart::Keep,
     {{7, "STARFISH"},
      {8, "// starfish-like //"},
      {10, "length1 = factor of rotation"},
      {11, "radius1 = total radius"},
      {12, "amount = amount of arms"}},
     {"length of the arms", nullptr, "how far the arms wind, and how narrow they are", nullptr,
      "number of arms"},
     nullptr,
     [](const ShapeValues& v) { return GenerateStarfish(v.radius1, v.amount, v.length1); }},
    {"iterative triangles",
     ShapeSource::Values,
     18,
     "iter. triangles",
     L1,
     0,
     false,
     {0, 0, 800, 0, 0},
     EmptyStart::Keep,
     {{7, "ITER. TRIANGLES:"},
      {8, "// large triangle with smaller ones at each edge //"},
      {9, "// depth = 2 //"},
      {11, "length1 = distance between central point and one edge"},
      {12, "          of the central triangle"}},
     {nullptr, nullptr, "from the centre to a corner of the central triangle", nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateIterTriangles(v.length1); }},
    {"iterative squares",
     ShapeSource::Values,
     19,
     "iter. squares",
     L1,
     0,
     false,
     {0, 0, 800, 0, 0},
     EmptyStart::Keep,
     {{7, "ITER. SQUARES:"},
      {8, "// large square with smaller ones at each edge //"},
      {9, "// depth = 2 //"},
      {11, "length1 = distance between central point and one edge"},
      {12, "          of the central square"}},
     {nullptr, nullptr, "from the centre to a corner of the central square", nullptr, nullptr},
     nullptr,
     [](const ShapeValues& v) { return GenerateIterSquares(v.length1); }},
    // kosmiq-map's alone: a map in the shape of a picture (batch/generate_picture, generators/picture).
    {"picture",
     ShapeSource::Image,
     0,
     "picture",
     0,
     0,
     false,
     {0, 0, 0, 0, 0},
     EmptyStart::Keep,
     {},
     {nullptr, nullptr, nullptr, nullptr, nullptr},
     nullptr,
     nullptr},
};

} // namespace

// The span views the static table itself and copies nothing, so it and pointers to its rows stay
// valid for the whole run. A caller that walks it also meets the picture row, whose generate,
// panel meanings and help texts are null or empty; test generate before calling it.
std::span<const ShapeRow> AllShapes() {
    // The span takes its length from the array, so a new row needs no count changed here.
    return Shapes;
}

// Counts the rows with a menu number above 0: the table numbers them 1 to 19, and the picture's 0
// stays out, which gives 19. The result doubles as the highest menu number only while the numbers
// run from 1 without a gap or a duplicate, so a new menu shape has to take the next number.
int32_t MenuShapeCount() {
    int32_t n = 0;
    // The loop looks at every row instead of stopping at the first 0, so the count does not depend
    // on where a row without a menu number stands.
    for (const ShapeRow& s : Shapes)
        if (s.menuNumber > 0) ++n;
    return n;
}

// Searches by the number stored in the row, not by the row's index, so moving rows can't change
// which shape a number means. For example, 16 finds "rings (equal dist.)", which stands at index
// 15, while 20 matches no row and gives nullptr. Callers have to test the result before they use
// it.
const ShapeRow* ShapeOfType(int32_t galaxyType) {
    // This test must come before the search. The picture row carries menuNumber 0, so without it a
    // galaxyType of 0 would find that row, and the caller would get a shape whose generate is null
    // instead of nullptr.
    if (galaxyType <= 0) return nullptr;
    // The first match wins, so a number given to two rows would make the later one unreachable
    // from here.
    for (const ShapeRow& s : Shapes)
        if (s.menuNumber == galaxyType) return &s;
    return nullptr;
}

// Compares the whole name, case included, with the row's name and not its panelName. "clusters"
// therefore finds menu number 13 and never "clusters in a circle", "square" alone finds nothing,
// and "rings (equal dist)" without its last dot is only a panel name and fails too. Unlike
// ShapeOfType, this search can return the picture row.
const ShapeRow* ShapeNamed(const char* name) {
    // std::strcmp needs two real strings: name must not be null, and every row needs a name.
    for (const ShapeRow& s : Shapes)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// Goes through ShapeNamed and keeps only the number: "spiral" gives 9. A result of 0 is ambiguous,
// since it stands for an unknown name and also for "picture", which exists but has no menu number.
// A caller that has to tell them apart should use ShapeNamed.
int32_t TypeNamed(const char* name) {
    const ShapeRow* shape = ShapeNamed(name);
    // The null test comes first because an unknown name leaves no row to read from.
    return shape != nullptr ? shape->menuNumber : 0;
}

// Lays the row's starts over a copy of FirstValues. The star's row {400, 0, 1600, 0, 5} gives
// radius1 400, radius2 200, length1 1600, length2 500 and amount 5, the two zeros letting the
// first values through. The picture row sets nothing and returns FirstValues unchanged.
ShapeValues ShapeStartValues(const ShapeRow& shape) {
    ShapeValues values = FirstValues;
    // Index p ties two lists together: starts[p] is written to the member that Parameters[p].value
    // points to, so both must keep the order of the Parameter enum. A start of 0 means "not set"
    // and can't be stored as a value, which costs nothing because every range begins above 0.
    for (int32_t p = 0; p < ParameterCount; ++p)
        if (shape.starts[p] != 0) values.*Parameters[p].value = shape.starts[p];
    // filled is the negation of the empty switch, so Filled gives true and Empty gives false. Keep
    // leaves the false of FirstValues, the same outcome here as Empty; the two differ only where
    // the switch was on beforehand. Of the present rows, only "clusters in a circle" comes out
    // true.
    if (shape.emptyStart != EmptyStart::Keep) values.filled = shape.emptyStart == EmptyStart::Filled;
    return values;
}

// Tests the parameter's bit in the row's set. The prism takes L1 | Am, which is 4 + 16 = 20, so
// Length1 (bit value 4) is taken and Radius1 (bit value 1) is not. The empty switch is no
// Parameter and has no bit; takesEmpty answers for it.
bool ShapeTakes(const ShapeRow& shape, Parameter p) {
    // The inner parentheses are needed, because != binds tighter than & in C++.
    return (shape.takes & Holds(p)) != 0;
}

// Joins both sets before the test, so whatever ShapeTakes accepts also prompts, but not the
// reverse. For the prism the union is 20 + 1 = 21: Radius1 prompts although ShapeTakes denies it.
// Code that decides which values matter to the map must ask ShapeTakes instead.
bool ShapePrompts(const ShapeRow& shape, Parameter p) {
    return ((shape.takes | shape.alsoPrompts) & Holds(p)) != 0;
}
