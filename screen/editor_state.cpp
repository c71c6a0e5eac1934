// The editor's parameters and the rules of the keys that change them without a prompt: zoom, moving,
// grid, planet numbers and the empty switch, the move step, and the starting parameters of each shape.
#include "screen/editor_state.h"

#include "screen/editor_keys.h"

int32_t MoveStep(int32_t zoom) {
    // Squaring makes the step depend only on the distance of zoom from 0: zoom 4 and zoom -4 both
    // give 1000 / 17 = 58. Within the zoom keys' range of -4..11 it never reaches 0, the smallest
    // being 1000 / 122 = 8.
    return 1000 / (zoom * zoom + 1);
}

namespace {

// The row's starting values over the state's.
void ApplyStarts(const ShapeRow& shape, EditorState& state) {
    // A start of 0 means that the row sets nothing, so the state's value stays.
    for (int32_t p = 0; p < ParameterCount; ++p)
        if (shape.starts[p] != 0) ParameterOf(state, static_cast<Parameter>(p)) = shape.starts[p];
    if (shape.emptyStart != EmptyStart::Keep) state.empty = shape.emptyStart == EmptyStart::Empty;
}

} // namespace

void ApplyTypeDefaults(EditorState& state) {
    // A type without a row, such as a loaded map, leaves the state as it is.
    if (const ShapeRow* shape = ShapeOfType(state.galaxyType)) ApplyStarts(*shape, state);
}

EditorState ShapeAtDefaults(int32_t galaxyType) {
    EditorState state;
    state.galaxyType = galaxyType;
    ApplyTypeDefaults(state);
    return state;
}

EditorState ShapeAtStart(const ShapeRow& shape) {
    EditorState state;
    state.galaxyType = shape.menuNumber;
    // The row is applied directly, since a shape outside the menu cannot be found again by its
    // galaxyType.
    ApplyStarts(shape, state);
    return state;
}

ShapeValues ShapeValuesOf(const EditorState& s) {
    // The values are matched by position, so their order must follow the fields of ShapeValues.
    return ShapeValues{s.radius1, s.radius2, s.length1, s.length2, s.amount, !s.empty};
}

int32_t& ParameterOf(EditorState& state, Parameter p) {
    switch (p) {
    case Parameter::Radius1:
        return state.radius1;
    case Parameter::Radius2:
        return state.radius2;
    case Parameter::Length1:
        return state.length1;
    case Parameter::Length2:
        return state.length2;
    case Parameter::Amount:
        break;
    }
    return state.amount;
}

namespace {

void Move(EditorState& state, int32_t stepsX, int32_t stepsY) {
    const int32_t step = MoveStep(state.zoom);
    // The sums are taken in 64 bits, so they cannot overflow before the range check.
    const int64_t x = static_cast<int64_t>(state.centerX) + static_cast<int64_t>(stepsX) * step;
    const int64_t y = static_cast<int64_t>(state.centerY) + static_cast<int64_t>(stepsY) * step;
    // Both axes are tested before either is stored, so a diagonal move is made whole or not at
    // all. Nothing is clamped: at zoom 1 the step is 500, and from 999800 a step to 1000300 is
    // refused.
    if (x < -ViewCenterLimit || x > ViewCenterLimit || y < -ViewCenterLimit || y > ViewCenterLimit) return;
    state.centerX = static_cast<int32_t>(x);
    state.centerY = static_cast<int32_t>(y);
}

} // namespace

bool ApplyViewKey(EditorState& state, const EditorKey& key) {
    switch (key.command) {
    case EditorCommand::ZoomIn:
        // At the limit the key changes nothing but still counts as handled.
        if (state.zoom < 11) state.zoom += 1;
        return true;
    case EditorCommand::ZoomOut:
        if (state.zoom > -4) state.zoom -= 1;
        return true;
    case EditorCommand::ZoomReset:
        state.zoom = 1;
        return true;
    case EditorCommand::Move:
        Move(state, key.stepsX, key.stepsY);
        return true;
    case EditorCommand::Centre:
        state.centerX = 2000;
        state.centerY = 2000;
        return true;
    case EditorCommand::ToggleGrid:
        state.gridOn = !state.gridOn;
        return true;
    case EditorCommand::CoarserGrid:
        // The level is a power of two: 1..5 gives 2 to 32 cells a side.
        if (state.gridLevel > 1) state.gridLevel -= 1;
        return true;
    case EditorCommand::FinerGrid:
        if (state.gridLevel < 5) state.gridLevel += 1;
        return true;
    case EditorCommand::NormalGrid:
        state.gridLevel = 2;
        return true;
    case EditorCommand::ToggleIds:
        state.showIds = !state.showIds;
        return true;
    case EditorCommand::ToggleEmpty:
        state.empty = !state.empty;
        return true;
    default:
        return false;
    }
}

bool ApplyViewKey(EditorState& state, int key, bool extended) {
    const EditorKey* row = FindEditorKey(key, extended);
    // The null test must come first, as the row is dereferenced after it.
    return row != nullptr && ApplyViewKey(state, *row);
}
