// The store that every shape writes its planets with.
#include "generators/progress.h"

#include "planets/arith.h"

void StorePlanet(int32_t k, int32_t x, int32_t y) {
    PlacePlanet(k, Low16(x), Low16(y));
    CurrentMap().PlanetTable[k].fixed = 0;
}
