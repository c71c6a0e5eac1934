// The editor's current parameters (shape, view, read-out), the shapes' names and the ranges of their
// values, and the pure rules the command loop applies to them. Both programs use it: the editor's loop
// and kosmiq-map.
#pragma once
#include <cstdint>

#include "generators/shapes.h"

// The galaxy type of a loaded map, with no shape chosen; 1.. are the type menu's shapes, numbered and
// named by the shape table (generators/shapes.h).
constexpr int32_t LoadedMap = 0;

struct EditorState {
    int32_t galaxyType = LoadedMap;
    int32_t radius1 = FirstValues.radius1;
    int32_t radius2 = FirstValues.radius2;
    int32_t length1 = FirstValues.length1;
    int32_t length2 = FirstValues.length2;
    int32_t amount = FirstValues.amount;
    bool empty = !FirstValues.filled;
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

// The parameters a freshly chosen galaxy type starts with (its row's starts); other fields keep their
// values.
void ApplyTypeDefaults(EditorState& state);

// The editor's start values with the galaxy type chosen and its defaults over them: the state right
// after the first 't' of a run (kosmiq-map's generate, the gallery, the benchmarks).
EditorState ShapeAtDefaults(int32_t galaxyType);
// The same for any shape of the table, kosmiq-map's alone too (its galaxyType stays LoadedMap).
EditorState ShapeAtStart(const ShapeRow& shape);

// The shape's values as the editor holds them, the empty switch negated as the generation takes it.
ShapeValues ShapeValuesOf(const EditorState& state);
// The field of a shape parameter.
int32_t& ParameterOf(EditorState& state, Parameter p);

// The effect of a view key (zoom, move, centre, grid, numbers, empty switch; screen/editor_keys.h) on the
// state. False when the key is not a view key.
struct EditorKey;
bool ApplyViewKey(EditorState& state, const EditorKey& key);
// The same for a key by its character, or its scan code when extended is true.
bool ApplyViewKey(EditorState& state, int key, bool extended);
