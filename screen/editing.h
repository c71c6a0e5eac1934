// The two single-planet commands: move a planet to typed coordinates ('p') and toggle its fixed mark ('f').
#pragma once
#include <cstdint>

void EditPlanetPosition(int32_t gridLevel, int32_t zoom, int32_t centerX, int32_t centerY, bool gridOn,
                        bool showIds);
void ToggleFixedMark(int32_t gridLevel, int32_t galaxyType, int32_t radius1, int32_t radius2, int32_t length1,
                     int32_t length2, int32_t amount, int32_t zoom, int32_t centerX, int32_t centerY,
                     bool empty, bool gridOn, bool showIds, double density);
