// The control panel right of the map square: the chosen galaxy type with its parameters, the key
// legend and the density and distance read-outs.
#pragma once
#include "screen/editor_state.h"

// The panel for the editor's state: the type with the values its shape takes, the star count, the
// legend, and the density and distance read-outs.
void DrawPanel(const EditorState& s);

// Writes r at the graphics cursor as "%8.3f".
void OutReal(double r);
