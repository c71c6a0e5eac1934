// The global planet table as the bytes of a planet file, for the tests that hand kosmiq-map a map:
// x, y and the fixed field as the third word (so that owner words can be given too).
#pragma once
#include <cstdint>
#include <string>

#include "planets/map_context.h"

inline std::string TableFile() {
    std::string bytes;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        for (int16_t w : {CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y,
                          CurrentMap().PlanetTable[k].fixed}) {
            const uint16_t u = static_cast<uint16_t>(w);
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    }
    return bytes;
}
