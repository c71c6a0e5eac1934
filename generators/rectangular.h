// Axis-parallel shapes: the square, the rectangle, the chessboard and the raster.
#pragma once
#include <cstdint>

double GenerateSquare(int16_t length);
double GenerateRectangle(int16_t lengthX, int16_t lengthY);
double GenerateChessboard(int16_t length, int16_t squares, bool filled);
// True when (x, y) lies on a square of the board that receives planets; squares count from 0.
bool OnFilledSquare(int16_t x, int16_t y, int16_t length, int16_t squares, bool filled);
double GenerateRaster(int32_t lengthY, int32_t lengthX);
