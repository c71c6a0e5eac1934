// The editor's map square as a picture: the map view drawn on a bitmap by the editor's own drawing code
// and written as a PNG. Used by render and generate --png.
#pragma once
#include <cstdint>
#include <vector>

#include "planets/wrap.h"
#include "screen/editor_state.h"

// The zooms of the map view, and the largest scale of a picture.
constexpr int32_t LowestZoom = -4, HighestZoom = 11;
constexpr int32_t MaxScale = 16;

// What the map view shows: by default a view that holds every planet in use (as the game's readers
// count them: the far carriers of a hidden map do not count), with the zoom that fits; with a zoom or
// a centre given, the editor's view with its defaults for the rest.
struct MapPicture {
    bool fitted = true; // the view is chosen to fit the planets in use (zoom and centre are filled in)
    int32_t zoom = EditorState{}.zoom;
    int32_t centerX = EditorState{}.centerX;
    int32_t centerY = EditorState{}.centerY;
    int32_t gridLevel = EditorState{}.gridLevel;
    bool gridOn = EditorState{}.gridOn;
    bool showIds = EditorState{}.showIds;
    bool idsChosen = false; // --ids or --no-ids given
    bool axes = false;      // labelled axes with the map coordinates along the square's edges
    int32_t driver = 0;     // 0: the editor's default adapter; else as DriverFromName gives it
    int32_t mode = 0;
    int32_t scale = 1; // every pixel becomes a scale x scale block
    // A wrap-around game (on): its rectangle drawn, and beyond each edge a band (a ship screen wide, as
    // the game shows across the seam) with the planets of the other side in WrapBandColour; the fitted
    // view holds the rectangle and its bands.
    Wrap wrap{};
};

// The colours of a wrap-around game's picture, the same on every adapter (each draws the screen's 16):
// the rectangle solid and the bands' outer edges dotted in cyan, the planets of the other side in light
// grey, dimmer than the white of the planets themselves.
constexpr int32_t WrapEdgeColour = 3, WrapBandColour = 7;

// The fitted view of the planet table on a screen whose last row is maxY: the largest zoom whose
// window holds every planet in use inside the map square's frame, centred on (2000, 2000) where that
// holds them, else on the middle of their extent; without a planet in use, the editor's start. With
// picture.wrap on: the largest zoom that holds the rectangle and its bands, centred on the rectangle.
void FitMapView(MapPicture& picture, int32_t maxY);

// Draws the planet table as the editor's map view and gives the square (corner to corner, its frame
// included), with the axes when asked for, as the bytes of a PNG file; false with errno set when it
// cannot be encoded. A fitted view that comes out at zoom 3 or more leaves the planet numbers off
// unless they were asked for: they would pile up.
bool DrawMapPicture(const MapPicture& picture, std::vector<uint8_t>& png);
