// The map context: one map and all that works on it changes, in one plain record, as an
// immediate-mode library keeps its one context. The table and its count of stars, the index of its
// positions, the keys of the shuffle, the random generator, the seams through which a generation reports to
// its caller, and what the map files remember of the map. The whole-table operations, the generators and the
// file operations keep their free-function form and work on the current context of their thread: a program
// makes one context (the editor) or one per thread (kosmiq-map), and maps made side by side never meet.
#pragma once
#include <cstdint>

#include "planets/planets.h"
#include "platform/random.h"

// How a generation tells its caller what it does, and asks it whether to hurry; installed by the
// caller (the editor draws its progress line and looks at the keyboard). A null function does
// nothing and never asks to hurry.
struct GenerationCallbacks {
    void* user = nullptr;                              // handed to each function
    void (*frame)(void* user) = nullptr;               // before the first planet: DrawProgressFrame
    void (*progress)(void* user, int16_t k) = nullptr; // entry k placed or parked: ShowProgress
    // Asked inside the retry loops of the square, the rectangle, the ellipse and the spiral: true
    // accepts the candidate as drawn, which finishes the map quickly (the editor: a key is waiting).
    bool (*hurry)(void* user) = nullptr;
};

// What the map files know of the map (files/ keeps it up to date).
struct MapFileMemory {
    char CurrentFileName[41] = ""; // the map file last loaded or saved (at most 40 characters)
    // The x and y of the table as last loaded from or saved to a planet file.
    bool haveStored = false;
    int16_t storedX[PlanetCount + 1] = {};
    int16_t storedY[PlanetCount + 1] = {};
    // The files themselves that the map came from (0) and was last saved to (1), where they are files
    // (not streams): a save replaces them without a question.
    struct FileIdentity {
        bool known = false;
        uint64_t device = 0;
        uint64_t inode = 0;
    } storedFiles[2];
    // The file loaded as the wrong size, to keep as ".bak" before a write first replaces it.
    bool keepArmed = false;
    bool kept = false; // the ".bak" is made; a retried write does not make it again
    uint64_t keepDevice = 0;
    uint64_t keepInode = 0;
};

struct MapContext {
    Planet PlanetTable[PlanetCount + 1] = {}; // entries 1..500; entry 0 is never used
    int16_t StarCount = 0;
    PositionIndex Positions = {};          // the entries by position while a map is generated
    double SortKeys[PlanetCount + 1] = {}; // one key per entry, drawn anew by every shuffle
    RandomGenerator random;
    GenerationCallbacks callbacks;
    MapFileMemory files;
};

// A fresh context (an empty table, no stars, the generator at its fixed start, no callbacks), and its
// end. A context may as well live on the stack or in any other object: it is a plain record.
MapContext* CreateMapContext();
void DestroyMapContext(MapContext* map);

// The context that the free functions of this thread work on; each thread starts with none and must set
// one before it uses any of them.
void SetCurrentMap(MapContext* map);
MapContext& CurrentMap();

// Makes map the current context for a scope, and the one before it current again at its end.
struct MapScope {
    explicit MapScope(MapContext& map);
    ~MapScope();
    MapScope(const MapScope&) = delete;
    MapScope& operator=(const MapScope&) = delete;
    MapContext* before;
};

// The run's random generator of the current context (platform/random.h).
void Randomize();
double Random();
void SetRunSeed(uint64_t seed);

// The seams of a generation, on the current context's callbacks: the progress frame before the first
// planet, the progress step after each planet placed or parked, and whether to hurry.
void DrawProgressFrame();
void ShowProgress(int16_t k);
bool GenerationHurries();
