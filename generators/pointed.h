// Pointed shapes: the star (prongs around a regular polygon), the prism (narrow triangles meeting in
// the centre) and the starfish (curved arms winding away from the centre).
#pragma once
#include <cstdint>

double GenerateStar(int32_t radius1, int32_t length1, int32_t amount); // around (0, 0)
double GeneratePrism(int16_t length1, int16_t amount);                 // around (0, 0)
double GenerateStarfish(int32_t radius1, int32_t amount, int32_t length1);
