// The editor's keys, in one table: what each key does. The command loop acts by it, the view keys change
// the editor's state by it (screen/editor_state.h), and the panel's legend writes its key letters from
// it. A key that is not in the table does nothing.
#pragma once
#include <cstdint>

#include "generators/shapes.h"
#include "platform/keyboard.h"

enum class EditorCommand : uint8_t {
    // The view keys, which change the editor's state alone.
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Move, // by stepsX and stepsY move steps
    Centre,
    ToggleGrid,
    CoarserGrid,
    FinerGrid,
    NormalGrid,
    ToggleIds,
    ToggleEmpty,
    // The commands.
    ChooseType,
    AskStars,
    AskParameter, // the parameter's value, where the shape's generator takes it
    Generate,
    Verify,
    Unsort,
    Sweep, // the fixed marks cleared
    Fix,
    Position,
    Export,
    Import,
    Help,
    Load,
    Save,
    Extra,
    Exit,
    Quit,
};

struct EditorKey {
    int16_t code;          // the character, or the scan code of an extended key
    bool extended = false; // an extended key: 0, then the scan code
    EditorCommand command;
    int8_t stepsX = 0; // Move: move steps right and up
    int8_t stepsY = 0;
    Parameter parameter = Parameter::Radius1; // AskParameter
    const char* legend = nullptr;             // the key as the panel's legend writes it ("Z", "F1")
};

// The panel writes its key letters in capitals, while the keys are the lower-case letters.
inline constexpr EditorKey EditorKeys[] = {
    {.code = '+', .command = EditorCommand::ZoomIn, .legend = "+"},
    {.code = '-', .command = EditorCommand::ZoomOut, .legend = "-"},
    {.code = 'z', .command = EditorCommand::ZoomReset, .legend = "Z"},
    // The digits move as they lie on the numeric pad; the cursor and page keys as they point.
    {.code = '1', .command = EditorCommand::Move, .stepsX = -1, .stepsY = -1, .legend = "1"},
    {.code = '2', .command = EditorCommand::Move, .stepsX = 0, .stepsY = -1},
    {.code = '3', .command = EditorCommand::Move, .stepsX = 1, .stepsY = -1},
    {.code = '4', .command = EditorCommand::Move, .stepsX = -1, .stepsY = 0},
    {.code = '6', .command = EditorCommand::Move, .stepsX = 1, .stepsY = 0},
    {.code = '7', .command = EditorCommand::Move, .stepsX = -1, .stepsY = 1},
    {.code = '8', .command = EditorCommand::Move, .stepsX = 0, .stepsY = 1},
    {.code = '9', .command = EditorCommand::Move, .stepsX = 1, .stepsY = 1, .legend = "9"},
    {.code = KeyUp, .extended = true, .command = EditorCommand::Move, .stepsX = 0, .stepsY = 1},
    {.code = KeyPgUp, .extended = true, .command = EditorCommand::Move, .stepsX = 0, .stepsY = 2},
    {.code = KeyLeft, .extended = true, .command = EditorCommand::Move, .stepsX = -1, .stepsY = 0},
    {.code = KeyRight, .extended = true, .command = EditorCommand::Move, .stepsX = 1, .stepsY = 0},
    {.code = KeyDown, .extended = true, .command = EditorCommand::Move, .stepsX = 0, .stepsY = -1},
    {.code = KeyPgDn, .extended = true, .command = EditorCommand::Move, .stepsX = 0, .stepsY = -2},
    {.code = 'c', .command = EditorCommand::Centre, .legend = "C"},
    {.code = 'g', .command = EditorCommand::ToggleGrid, .legend = "G"},
    {.code = '<', .command = EditorCommand::CoarserGrid, .legend = "<"},
    {.code = '>', .command = EditorCommand::FinerGrid, .legend = ">"},
    {.code = 'o', .command = EditorCommand::NormalGrid, .legend = "O"},
    {.code = 'd', .command = EditorCommand::ToggleIds, .legend = "D"},
    {.code = 'y', .command = EditorCommand::ToggleEmpty, .legend = "Y"},

    {.code = 't', .command = EditorCommand::ChooseType, .legend = "T"},
    {.code = 's', .command = EditorCommand::AskStars, .legend = "S"},
    {.code = 'r', .command = EditorCommand::AskParameter, .parameter = Parameter::Radius1, .legend = "R"},
    {.code = 'a', .command = EditorCommand::AskParameter, .parameter = Parameter::Radius2, .legend = "A"},
    {.code = 'l', .command = EditorCommand::AskParameter, .parameter = Parameter::Length1, .legend = "L"},
    {.code = 'h', .command = EditorCommand::AskParameter, .parameter = Parameter::Length2, .legend = "H"},
    {.code = 'm', .command = EditorCommand::AskParameter, .parameter = Parameter::Amount, .legend = "M"},
    {.code = 'n', .command = EditorCommand::Generate, .legend = "N"},
    {.code = 'v', .command = EditorCommand::Verify, .legend = "V"},
    {.code = 'u', .command = EditorCommand::Unsort, .legend = "U"},
    {.code = 'w', .command = EditorCommand::Sweep, .legend = "W"},
    {.code = 'f', .command = EditorCommand::Fix, .legend = "F"},
    {.code = 'p', .command = EditorCommand::Position, .legend = "P"},
    {.code = 'e', .command = EditorCommand::Export, .legend = "E"},
    {.code = 'i', .command = EditorCommand::Import, .legend = "I"},
    {.code = KeyF1, .extended = true, .command = EditorCommand::Help, .legend = "F1"},
    {.code = KeyF2, .extended = true, .command = EditorCommand::Load, .legend = "F2"},
    {.code = KeyF3, .extended = true, .command = EditorCommand::Save, .legend = "F3"},
    {.code = KeyF10, .extended = true, .command = EditorCommand::Extra}, // not on the panel
    {.code = 'x', .command = EditorCommand::Exit, .legend = "X"},
    {.code = 'q', .command = EditorCommand::Quit, .legend = "Q"},
};

// The row of a key: its character, or its scan code when extended; nullptr for a key that does nothing.
constexpr const EditorKey* FindEditorKey(int code, bool extended) {
    for (const EditorKey& key : EditorKeys)
        if (key.code == code && key.extended == extended) return &key;
    return nullptr;
}

// The panel's writing of the key of a command (the first with one) or of a parameter's key.
constexpr const char* KeyLegend(EditorCommand command) {
    for (const EditorKey& key : EditorKeys)
        if (key.command == command && key.legend != nullptr) return key.legend;
    return "";
}
constexpr const char* ParameterLegend(Parameter p) {
    for (const EditorKey& key : EditorKeys)
        if (key.command == EditorCommand::AskParameter && key.parameter == p) return key.legend;
    return "";
}

// The key that asks for a parameter's value.
constexpr char ParameterKey(Parameter p) {
    for (const EditorKey& key : EditorKeys)
        if (key.command == EditorCommand::AskParameter && key.parameter == p)
            return static_cast<char>(key.code);
    return '\0';
}

// A key does one thing, and every shape parameter has its key.
constexpr bool EachKeyOnceAndEveryParameterAsked() {
    constexpr int32_t n = sizeof EditorKeys / sizeof EditorKeys[0];
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (EditorKeys[i].code == EditorKeys[j].code && EditorKeys[i].extended == EditorKeys[j].extended)
                return false;
    for (int32_t p = 0; p < ParameterCount; ++p)
        if (ParameterKey(static_cast<Parameter>(p)) == '\0') return false;
    return true;
}
static_assert(EachKeyOnceAndEveryParameterAsked(),
              "a key twice in the table, or a parameter without its key");
