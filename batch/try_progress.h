// What the tries of generate --until-stable tell while they run: the three ways kosmiq-map shows the
// reports of the search (rules/stable_search.h), from whichever thread tried a seed: nothing, one line
// per try (--verbose), or one line on a terminal that rewrites itself. Also the same line for a search
// that counts work of its own (homeworlds).
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

#include "rules/stable_search.h"

enum class TryDisplayStyle : uint8_t {
    Quiet, // nothing
    Lines, // one line per try in the order of the seeds, as "kosmiq-map generate: try 3 of 100: seed 7
           // unstable", up to the first stable seed
    Line,  // one line that rewrites itself, for a terminal
};

// The state of one search's display. The line reads
//   try 1234 of 20000, seed 1233, fewest in one screen so far 53 (seed 1187), 790 maps/s, at most 24 s
//   to go
// where the count is of the tries reported so far, the seed is the last one reported, the fewest is the
// least fullest ship screen reported (the lowest seed of equal ones), the rate is the tries reported a
// second since the search began, and the time is what the tries left take at that rate (the search may
// end sooner, at a stable map). It is drawn at most ten times a second, and never wider than the
// terminal, so that it never wraps: what does not fit is left out, each part whole, first the fewest's
// seed, then the time to go, the seed, the rate, the fewest, " of 20000" and last "try 1234".
//
// A report takes no lock but where it must: to draw (at most ten times a second, and only when no other
// thread draws), to note a new fewest (rare), and for the lines of --verbose, which come out in order.
struct TryDisplay {
    TryDisplayStyle style;
    std::FILE* out;
    int32_t tries;                         // K
    alignas(64) std::atomic<int32_t> done; // taken by every report
    std::atomic<uint64_t> lastSeed;
    alignas(64) std::atomic<int64_t> nextDraw; // steady-clock nanoseconds: read by every report
    std::chrono::steady_clock::time_point start;
    // Under lock:
    std::mutex lock;
    int32_t fewest; // 0 while none is reported
    uint64_t fewestSeed;
    int32_t shownLength;            // the characters of the line now on the terminal
    int32_t nextLine;               // Lines: the number of the try whose line comes next
    bool linesEnded;                // Lines: the stable seed's line is written; no more follow
    std::vector<TriedSeed> waiting; // Lines: tries reported before one with a lower number
};

// The style for out: Line when it is a terminal, else Quiet; --verbose and --quiet choose for
// themselves.
TryDisplayStyle TryDisplayStyleFor(std::FILE* out, bool verbose, bool quiet);

// Starts the display of a search of tries seeds; the reporter that the try loop calls.
TryReporter StartTryDisplay(TryDisplay& display, TryDisplayStyle style, std::FILE* out, int32_t tries);

// Ends it: the terminal line is cleared, so that what follows stands alone.
void EndTryDisplay(TryDisplay& display);

// The line of a search that counts its work done, as
//   kosmiq-map homeworlds: 340 of 1230 starts, at most 2 s to go
// (the time at the rate so far). Drawn at most ten times a second, never wider than the terminal (the
// time to go is left out first, then the lead); called from one thread. Quiet draws nothing.
struct CountDisplay {
    TryDisplayStyle style; // Quiet, or Line (Lines draws as Line)
    std::FILE* out;
    const char* lead; // "kosmiq-map homeworlds"
    const char* unit; // "starts"
    std::chrono::steady_clock::time_point start, nextDraw;
    int32_t shownLength;
};

void StartCountDisplay(CountDisplay& display, TryDisplayStyle style, std::FILE* out, const char* lead,
                       const char* unit);
void ShowCount(CountDisplay& display, int32_t done, int32_t of);
// Ends it: the terminal line is cleared.
void EndCountDisplay(CountDisplay& display);
