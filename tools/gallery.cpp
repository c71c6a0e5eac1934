// One shape of the gallery: the editor's generation and map view, with the state the type menu sets.
#include "tools/gallery.h"

#include "generators/generate.h"
#include "planets/map_context.h"
#include "screen/map_view.h"

void DrawShapeView(const EditorState& state, uint64_t seed) {
    MapContext& map = CurrentMap();
    map.StarCount = PlanetCount;
    SetRunSeed(seed); // the first generation of `kosmiq --seed=SEED`
    GenerateMap(state.galaxyType, state.radius1, state.radius2, state.length1, state.length2, state.amount,
                !state.empty);
    DrawMapView(GalleryGrid, GalleryZoom, state.centerX, state.centerY, state.gridOn, false);
}
