// The two single-planet commands: move a planet to typed coordinates ('p') and toggle its fixed mark ('f').
#pragma once
#include "screen/editor_state.h"

// Each asks on the prompt lines and redraws the screen of the editor's state s between its questions.
void EditPlanetPosition(const EditorState& s);
void ToggleFixedMark(const EditorState& s);
