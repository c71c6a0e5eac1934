// The editor's current parameters (shape, view, read-out), the shapes' names and the ranges of their
// values, and the pure rules the command loop applies to them. Both programs use it: the editor's loop
// and kosmiq-map.
#pragma once
#include <cstdint>

// The galaxy shapes; 0 is a loaded map with no shape chosen.
enum GalaxyType : int32_t {
    LoadedMap = 0,
    Square = 1,
    RectangleShape = 2,
    CircleShape = 3,
    Ball = 4,
    Ellipse = 5,
    Ellipsoid = 6,
    RandomRings = 7,
    Chessboard = 8,
    Spiral = 9,
    Wheel = 10,
    StarShape = 11,
    Prism = 12,
    Clusters = 13,
    Raster = 14,
    ClustersInCircle = 15,
    EqualDistanceRings = 16,
    Starfish = 17,
    IterativeTriangles = 18,
    IterativeSquares = 19,
};

// The shape's name as the type menu spells it: "square (standard)", ..., "rings (equal dist.)", ...,
// "iterative squares"; "" for a number outside 1..19.
const char* GalaxyTypeName(int32_t galaxyType);

// The values a prompt accepts, and the range text it shows.
struct ValueRange {
    int32_t low;
    int32_t high;
    const char* text;
};
constexpr ValueRange GalaxyTypeRange = {1, 19, "(1..19)"};
constexpr ValueRange StarCountRange = {11, 500, "(11..500)"};
constexpr ValueRange RadiusRange = {51, 2000, "(51..2000)"};
constexpr ValueRange LengthRange = {100, 3999, "(100..3999)"};
constexpr ValueRange AmountRange = {2, 50, "(2..50)"};

struct EditorState {
    int32_t galaxyType = LoadedMap;
    int32_t radius1 = 300;
    int32_t radius2 = 200;
    int32_t length1 = 1000;
    int32_t length2 = 500;
    int32_t amount = 4;
    bool empty = true;
    int32_t zoom = 1;
    int32_t centerX = 2000;
    int32_t centerY = 2000;
    int32_t gridLevel = 2;
    bool gridOn = true;
    bool showIds = true;
    double density = 1.0;
};

// The view centre stays within -ViewCenterLimit..ViewCenterLimit on both axes: far off the field, as
// the move keys may take it, and far enough inside 32 bits that no computation of the map view can
// overflow. A move that would leave this range does nothing.
constexpr int32_t ViewCenterLimit = 1000000;

// Map units of one move step at a zoom level: 1000 div (zoom * zoom + 1).
int32_t MoveStep(int32_t zoom);

// The parameters a freshly chosen galaxy type starts with; other fields keep their values.
void ApplyTypeDefaults(EditorState& state);

// The editor's start values with the galaxy type chosen and its defaults over them: the state right
// after the first 't' of a run (kosmiq-map's generate, the gallery, the benchmarks).
EditorState ShapeAtDefaults(int32_t galaxyType);

// Whether the parameter key 'r', 'a', 'l', 'h' or 'm' prompts for the given galaxy type.
bool TypeTakesParameter(int32_t galaxyType, char key);

// Whether the generation uses the empty switch for the galaxy type (the rings, the chessboard, the
// clusters in a circle).
bool TypeTakesEmpty(int32_t galaxyType);

// The five shape parameters: the name they go by outside the editor (kosmiq-map's options, the
// gallery's captions), the key that prompts for each, its range and its field.
struct ShapeParameter {
    const char* name;
    char key;
    const ValueRange* range;
    int32_t EditorState::*field;
};
extern const ShapeParameter ShapeParameters[5];

// The effect of a view key (zoom, move, centre, grid, numbers, empty switch) on the state. key is the
// character of a plain key, or the scan code when extended is true. False when the key is not a view key.
bool ApplyViewKey(EditorState& state, int key, bool extended);
