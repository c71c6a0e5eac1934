// A picture drawn in memory for kosmiq-map's reports: palette indices, simple shapes, text in the
// editor's own 8 by 8 font, and the PNG encoded through platform/png (indexed colour, libpng).
#pragma once
#include <cstdint>
#include <vector>

struct IndexedPicture {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels; // one palette index per pixel, row by row
    // Drawing stays within these columns and rows (the whole picture unless narrowed).
    int32_t clipLeft, clipTop, clipRight, clipBottom; // right and bottom excluded
};

IndexedPicture BlankIndexedPicture(int32_t width, int32_t height, uint8_t colour);

void PutDot(IndexedPicture& picture, int32_t x, int32_t y, uint8_t colour);
// The box with corners (x1, y1) and (x2, y2), both included.
void FillBox(IndexedPicture& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);
// The outline of that box; with dash > 0, dashes and gaps of that many pixels.
void OutlineBox(IndexedPicture& picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour,
                int32_t dash);
// A circle's outline around (x, y) of radius r pixels; with dash > 0, dashed along its length.
void OutlineCircle(IndexedPicture& picture, int32_t x, int32_t y, int32_t r, uint8_t colour, int32_t dash);
void FillCircle(IndexedPicture& picture, int32_t x, int32_t y, int32_t r, uint8_t colour);

// Text in the editor's 8 by 8 font needs the graphics library on the headless framebuffer: started
// (false when that fails) and closed around the writing.
bool StartPictureText();
void EndPictureText();
// The text with its top left corner at (x, y); returns its width in pixels.
int32_t WritePictureText(IndexedPicture& picture, int32_t x, int32_t y, const char* text, uint8_t colour);

// The picture as the bytes of a PNG with colours palette entries (RGB triples). False, with errno set,
// on failure.
bool EncodeIndexedPicture(std::vector<uint8_t>& png, const IndexedPicture& picture, const uint8_t* paletteRGB,
                          int32_t colours);
