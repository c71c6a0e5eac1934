// The store that every shape writes its planets with.
#include "generators/progress.h"

#include "planets/arith.h"

void StorePlanet(int32_t k, int32_t x, int32_t y) {
    Planet& p = CurrentMap().PlanetTable[k];
    p.x = Low16(x);
    p.y = Low16(y);
    p.fixed = 0;
}
