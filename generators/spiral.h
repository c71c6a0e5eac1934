// The spiral: a filled ellipse twisted about the field centre.
#pragma once
#include <cstdint>

double GenerateSpiral(int16_t radiusX, int16_t radiusY, int16_t quarterTurns);
