// The literal sweep under the library's name, so that mapcheck can be built over it: the program whose
// instructions the fast one is counted against.
#include "mapcheck/sweep.h"
#include "tests/mapcheck/literal_sweep.h"

SweepResult SweepShipScreens(const MapPoint* byX, int32_t n, const MapExtent& e, SweepProgress progress,
                             void* context) {
    return LiteralSweepShipScreens(byX, n, e, progress, context);
}
