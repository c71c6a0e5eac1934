// Every test program works on one map context of its own, made current on the main thread before the
// tests run; a test that makes maps on other threads makes a context for each.
#include "planets/map_context.h"

namespace {
const bool TestMapIsCurrent = [] {
    SetCurrentMap(CreateMapContext());
    return true;
}();
} // namespace
