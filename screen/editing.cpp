// Single-planet commands: 'p' moves a planet to typed coordinates, 'f' toggles its fixed mark and
// shows where it stands. Both ask on the prompt lines below the panel.
#include "screen/editing.h"

#include "planets/map_context.h"
#include "platform/graphics.h"
#include "screen/map_view.h"
#include "screen/panel.h"
#include "screen/prompts.h"

namespace {

int32_t PromptX() {
    return (GetMaxY() * 7) / 8 + 5;
}
int32_t PromptY(int32_t line) {
    return (GetMaxY() * (23 + line)) / 32;
}

void Say(int32_t line, const char* text) {
    MoveTo(PromptX(), PromptY(line));
    OutText(text);
}

void SayNumber(int32_t line, const char* text, int32_t n) {
    Say(line, text);
    OutNumber(n);
}

} // namespace

void EditPlanetPosition(const EditorState& s) {
    MapContext& map = CurrentMap();
    SetColor(14);
    Say(1, "enter ID to change:");
    Say(2, "(<0>= no change)");
    const auto id = static_cast<int32_t>(ReadNumberIn(0, PlanetCount));
    if (id == 0) return;
    Planet& planet = map.PlanetTable[id];

    DrawMapView(s);
    SetColor(14);
    SayNumber(1, "old x-coord.: ", planet.x);
    Say(2, "new x-coord. ?");
    // Positions beyond the playing field are accepted; 10000 still fits a map coordinate.
    planet.x = static_cast<int16_t>(ReadNumberIn(0, 10000));

    DrawMapView(s);
    SetColor(14);
    SayNumber(1, "old y-coord.: ", planet.y);
    Say(2, "new y-coord. ?");
    planet.y = static_cast<int16_t>(ReadNumberIn(0, 10000));
}

void ToggleFixedMark(const EditorState& s) {
    SetColor(14);
    Say(1, "enter ID to fix:");
    Say(2, "(<0>= nix fix)");
    const auto id = static_cast<int32_t>(ReadNumberIn(0, PlanetCount));
    if (id == 0) return;
    Planet& planet = CurrentMap().PlanetTable[id];
    // A loaded file may carry any non-zero mark; toggling always ends unmarked or marked with 1.
    planet.fixed = planet.fixed == 0 ? 1 : 0;

    DrawMapView(s);
    DrawPanel(s);
    SetColor(14);
    SayNumber(1, "ID: ", id);
    SayNumber(2, "x = ", planet.x);
    SayNumber(3, "y = ", planet.y);
    WaitForKey();
}
