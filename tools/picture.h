// Pictures for the package, made at build time: a region of the screen, a sheet that such regions
// are pasted into, and the sheet written as an indexed PNG in the palette of the screen.
#pragma once
#include <cstdint>
#include <vector>

// Palette indices, one per pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

Picture BlankPicture(int width, int height, uint8_t colour);

// Starts the graphics library on the headless framebuffer with the given adapter (a --driver word:
// cga, ega, vga ...) as the editor starts it; false after a message on stderr when that fails.
bool StartHeadlessGraphics(const char* driverWord);

// The screen's pixels in x..x+width-1, y..y+height-1 (outside the screen: colour 0).
Picture CopyScreen(int x, int y, int width, int height);

// Puts the picture into the sheet with its top left corner at (x, y), clipped to the sheet.
void Paste(Picture& sheet, const Picture& part, int x, int y);

// Writes the picture as an indexed PNG with the 16 colours of the screen, as the editor's screenshots
// are written (WriteIndexedPng). False, with errno set, on failure.
bool WritePicture(const Picture& picture, const char* path);
