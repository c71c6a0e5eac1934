// The spiral: every planet of a filled ellipse turns about (2000, 2000) by an angle that grows with
// its horizontal distance from the centre, up to quarterTurns quarter turns at the ends.
#include "generators/spiral.h"

#include <cmath>
#include <numbers>

#include "generators/discs.h"
#include "planets/arith.h"
#include "planets/map_context.h"

double GenerateSpiral(int16_t radiusX, int16_t radiusY, int16_t quarterTurns) {
    MapContext& map = CurrentMap();
    constexpr double Pi = std::numbers::pi;
    GenerateEllipse(radiusX, radiusY);
    for (int16_t k = 1; k <= map.StarCount; k++) {
        const int32_t dx = map.PlanetTable[k].x - 2000;
        const int32_t dy = map.PlanetTable[k].y - 2000;
        const double phi = std::abs(static_cast<double>(dx) / radiusX) * (quarterTurns * Pi) / 2;
        const int32_t turnedX = Trunc(dx * std::cos(phi) - dy * std::sin(phi));
        const int32_t turnedY = Trunc(dx * std::sin(phi) + dy * std::cos(phi));
        PlacePlanet(k, Low16(turnedX + 2000), Low16(turnedY + 2000));
    }
    return ((2000.0 / radiusX) * (2000.0 / radiusY) / Pi) * map.StarCount / 500;
}
