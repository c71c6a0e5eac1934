// The benchmarks work on one map context of their own, made current on the main thread before they run.
#include "planets/map_context.h"

namespace {
const bool BenchMapIsCurrent = [] {
    SetCurrentMap(CreateMapContext());
    return true;
}();
} // namespace
