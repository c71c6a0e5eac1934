// The editor's parameters and the rules of the keys that change them without a prompt: zoom, moving,
// grid, planet numbers and the empty switch, the move step, and the starting parameters of each shape.
#include "screen/editor_state.h"

#include "platform/keyboard.h"

const char* GalaxyTypeName(int32_t galaxyType) {
    static const char* const names[20] = {
        "",
        "square (standard)",
        "rectangle",
        "circle",
        "ball",
        "ellipse",
        "ellipsoid",
        "rings (random)",
        "chessboard",
        "spiral",
        "wheel",
        "star",
        "prism",
        "clusters",
        "raster",
        "clusters in a circle",
        "rings (equal dist.)",
        "starfish",
        "iterative triangles",
        "iterative squares",
    };
    return galaxyType >= 1 && galaxyType <= 19 ? names[galaxyType] : "";
}

int32_t MoveStep(int32_t zoom) {
    return 1000 / (zoom * zoom + 1);
}

void ApplyTypeDefaults(EditorState& state) {
    switch (state.galaxyType) {
    case Square:
        state.length1 = 2000;
        break;
    case RectangleShape:
    case Raster:
        state.length1 = 3500;
        state.length2 = 1000;
        break;
    case CircleShape:
    case Ball:
        state.radius1 = 1100;
        break;
    case Ellipse:
    case Ellipsoid:
        state.radius1 = 1800;
        state.radius2 = 700;
        break;
    case RandomRings:
    case EqualDistanceRings:
        state.empty = true;
        state.amount = 4;
        state.radius1 = 1000;
        break;
    case Chessboard:
        state.amount = 8;
        state.length1 = 2000;
        break;
    case Spiral:
        state.amount = 5;
        state.radius1 = 1300;
        state.radius2 = 400;
        break;
    case Wheel:
        state.amount = 5;
        state.radius1 = 1900;
        state.radius2 = 300;
        state.length1 = 100;
        state.length2 = 100;
        break;
    case StarShape:
    case Prism:
        state.amount = 5;
        state.radius1 = 400;
        state.length1 = 1600;
        break;
    case Clusters:
        state.length1 = 3500;
        state.length2 = 3500;
        state.amount = 11;
        state.radius1 = 200;
        break;
    case ClustersInCircle:
        state.radius1 = 150;
        state.radius2 = 500;
        state.length1 = 900;
        state.amount = 11;
        state.empty = false;
        break;
    case Starfish:
        state.radius1 = 1500;
        state.amount = 11;
        state.length1 = 1000;
        break;
    case IterativeTriangles:
    case IterativeSquares:
        state.length1 = 800;
        break;
    default:
        break;
    }
}

EditorState ShapeAtDefaults(int32_t galaxyType) {
    EditorState state;
    state.galaxyType = galaxyType;
    ApplyTypeDefaults(state);
    return state;
}

bool TypeTakesParameter(int32_t galaxyType, char key) {
    // One row per type 0..19, columns radius1, radius2, length1, length2, amount.
    static const char* const rows[20] = {
        ".....", "..x..", "..xx.", "x....", "x....", "xx...", "xx...", "x...x", "..x.x", "xx..x",
        "xxxxx", "x.x.x", "x.x.x", "x.xxx", "..xx.", "xxx.x", "x...x", "x.x.x", "..x..", "..x..",
    };
    if (galaxyType < 0 || galaxyType > 19) return false;
    int column;
    switch (key) {
    case 'r':
        column = 0;
        break;
    case 'a':
        column = 1;
        break;
    case 'l':
        column = 2;
        break;
    case 'h':
        column = 3;
        break;
    case 'm':
        column = 4;
        break;
    default:
        return false;
    }
    return rows[galaxyType][column] == 'x';
}

namespace {

void Move(EditorState& state, int32_t stepsX, int32_t stepsY) {
    const int32_t step = MoveStep(state.zoom);
    const int64_t x = static_cast<int64_t>(state.centerX) + static_cast<int64_t>(stepsX) * step;
    const int64_t y = static_cast<int64_t>(state.centerY) + static_cast<int64_t>(stepsY) * step;
    if (x < -ViewCenterLimit || x > ViewCenterLimit || y < -ViewCenterLimit || y > ViewCenterLimit) return;
    state.centerX = static_cast<int32_t>(x);
    state.centerY = static_cast<int32_t>(y);
}

bool ApplyExtendedViewKey(EditorState& state, int scanCode) {
    switch (scanCode) {
    case KeyUp:
        Move(state, 0, 1);
        return true;
    case KeyPgUp:
        Move(state, 0, 2);
        return true;
    case KeyLeft:
        Move(state, -1, 0);
        return true;
    case KeyRight:
        Move(state, 1, 0);
        return true;
    case KeyDown:
        Move(state, 0, -1);
        return true;
    case KeyPgDn:
        Move(state, 0, -2);
        return true;
    default:
        return false;
    }
}

} // namespace

bool ApplyViewKey(EditorState& state, int key, bool extended) {
    if (extended) return ApplyExtendedViewKey(state, key);
    switch (key) {
    case '+':
        if (state.zoom < 11) state.zoom += 1;
        return true;
    case '-':
        if (state.zoom > -4) state.zoom -= 1;
        return true;
    case 'z':
        state.zoom = 1;
        return true;
    case '1':
        Move(state, -1, -1);
        return true;
    case '2':
        Move(state, 0, -1);
        return true;
    case '3':
        Move(state, 1, -1);
        return true;
    case '4':
        Move(state, -1, 0);
        return true;
    case '6':
        Move(state, 1, 0);
        return true;
    case '7':
        Move(state, -1, 1);
        return true;
    case '8':
        Move(state, 0, 1);
        return true;
    case '9':
        Move(state, 1, 1);
        return true;
    case 'c':
        state.centerX = 2000;
        state.centerY = 2000;
        return true;
    case 'g':
        state.gridOn = !state.gridOn;
        return true;
    case '<':
        if (state.gridLevel > 1) state.gridLevel -= 1;
        return true;
    case '>':
        if (state.gridLevel < 5) state.gridLevel += 1;
        return true;
    case 'o':
        state.gridLevel = 2;
        return true;
    case 'd':
        state.showIds = !state.showIds;
        return true;
    case 'y':
        state.empty = !state.empty;
        return true;
    default:
        return false;
    }
}

bool TypeTakesEmpty(int32_t galaxyType) {
    return galaxyType == RandomRings || galaxyType == Chessboard || galaxyType == ClustersInCircle ||
           galaxyType == EqualDistanceRings;
}

const ShapeParameter ShapeParameters[5] = {
    {"radius1", 'r', &RadiusRange, &EditorState::radius1},
    {"radius2", 'a', &RadiusRange, &EditorState::radius2},
    {"length1", 'l', &LengthRange, &EditorState::length1},
    {"length2", 'h', &LengthRange, &EditorState::length2},
    {"amount", 'm', &AmountRange, &EditorState::amount},
};
