// The editor's map square as a picture: the map view drawn on the headless framebuffer by the
// editor's own drawing code, cut out and written as a PNG. Used by render and generate --png.
#pragma once
#include <cstdint>
#include <getopt.h>
#include <vector>

#include "screen/editor_state.h"

// What the map view shows, with the editor's defaults at start.
struct MapPicture {
    int32_t zoom = EditorState{}.zoom;
    int32_t centerX = EditorState{}.centerX;
    int32_t centerY = EditorState{}.centerY;
    int32_t gridLevel = EditorState{}.gridLevel;
    bool gridOn = EditorState{}.gridOn;
    bool showIds = EditorState{}.showIds;
    int32_t driver = 0; // 0: the editor's default adapter; else as DriverFromName gives it
    int32_t mode = 0;
    int32_t scale = 1; // every pixel becomes a scale x scale block
};

// Draws the planet table as the editor's map view and writes the square (corner to corner, its
// frame included) to path. False after naming the failure on stderr for command.
bool WriteMapPicture(const char* command, const char* path, const MapPicture& picture);

// The same square as the bytes of a PNG file; false with errno set when it cannot be encoded.
bool DrawMapPicture(const MapPicture& picture, std::vector<uint8_t>& png);

// The map view's options for getopt_long (--zoom, --center, --grid, --no-grid, --ids, --no-ids,
// --driver, --scale): true when the code was one of them and was taken; false with usage = true
// when its value was refused (the message is written), false with usage = false when the code is
// not a map view option.
bool TakeMapViewOption(const char* command, int code, const char* value, MapPicture& picture, bool& usage);

// The entries of those options for an option table, codes MapViewOptionFirst and up.
constexpr int MapViewOptionFirst = 1100;
extern const struct option MapViewOptions[8];
