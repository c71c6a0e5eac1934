// The current map context of each thread, and the random generator's free functions over it.
#include "planets/map_context.h"

namespace {
// The one piece of state outside the contexts: which of them this thread works on.
thread_local MapContext* current = nullptr;
} // namespace

MapContext* CreateMapContext() {
    return new MapContext();
}

void DestroyMapContext(MapContext* map) {
    if (map == current) current = nullptr;
    delete map;
}

void SetCurrentMap(MapContext* map) {
    current = map;
}

MapContext& CurrentMap() {
    return *current;
}

MapScope::MapScope(MapContext& map) : before(current) {
    current = &map;
}

MapScope::~MapScope() {
    current = before;
}

void Randomize() {
    Randomize(current->random);
}

double Random() {
    return Random(current->random);
}

void SetRunSeed(uint64_t seed) {
    SetRunSeed(current->random, seed);
}

void DrawProgressFrame() {
    const GenerationCallbacks& c = current->callbacks;
    if (c.frame != nullptr) c.frame(c.user);
}

void ShowProgress(int16_t k) {
    const GenerationCallbacks& c = current->callbacks;
    if (c.progress != nullptr) c.progress(c.user, k);
}

bool GenerationHurries() {
    const GenerationCallbacks& c = current->callbacks;
    return c.hurry != nullptr && c.hurry(c.user);
}
