// What the tries of generate --until-stable tell while they run: a reporter that the try loop calls
// once for every seed it has tried, from whichever thread tried it, and the three ways kosmiq-map
// shows them: nothing, one line per try (--verbose), or one line on a terminal that rewrites itself.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>

enum class TryOutcome : uint8_t {
    Stable,     // the game sees the map stable: the search ends with it
    Unstable,   // a ship screen holds more than 50 of some reader's planets
    NoRoom,     // a picture without room for the stars with this seed
    CannotHide, // the unused entries could not be hidden with the sums exact
};

struct TriedSeed {
    uint64_t seed;
    TryOutcome outcome;
    int32_t placed; // NoRoom: the planets that found room
};

// Called once per try, when its outcome is known, from the thread that made it: an implementation
// must take calls from several threads at once. context is the reporter's own.
struct TryReporter {
    void (*tried)(void* context, const TriedSeed& tried);
    void* context;
};

enum class TryDisplayStyle : uint8_t {
    Quiet, // nothing
    Lines, // one line per try, as "kosmiq-map generate: try 3 of 100: seed 7 unstable"
    Line,  // one line that rewrites itself, for a terminal
};

// The state of one search's display. The line reads
//   try 1234 of 20000, seed 1233, 790 maps/s, at most 24 s to go
// where the count is of the tries reported so far, the seed is the last one reported, the rate is the
// tries reported a second since the search began, and the time is what the tries left take at that
// rate (the search may end sooner, at a stable map). It is drawn at most ten times a second, and cut
// to the terminal's width so that it never wraps.
struct TryDisplay {
    TryDisplayStyle style;
    std::FILE* out;
    int32_t tries; // K
    int32_t done;
    uint64_t lastSeed;
    std::chrono::steady_clock::time_point start, drawn;
    int32_t shownLength; // the characters of the line now on the terminal
    std::mutex lock;
};

// The style for out: Line when it is a terminal, else Quiet; --verbose and --quiet choose for
// themselves.
TryDisplayStyle TryDisplayStyleFor(std::FILE* out, bool verbose, bool quiet);

// Starts the display of a search of tries seeds; the reporter that the try loop calls.
TryReporter StartTryDisplay(TryDisplay& display, TryDisplayStyle style, std::FILE* out, int32_t tries);

// Ends it: the terminal line is cleared, so that what follows stands alone.
void EndTryDisplay(TryDisplay& display);
