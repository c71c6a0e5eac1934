// The display of generate --until-stable's tries: reports from several threads at once are each counted
// once, the terminal's line is drawn by one thread at a time and the lines of --verbose come out in the
// order of the seeds, never into each other.
#include "batch/try_progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto RedrawEvery = std::chrono::milliseconds(100);
constexpr int32_t AssumedColumns = 80;

// The terminal's width, for a line that must never wrap (a wrapped line cannot be rewritten).
int32_t Columns(std::FILE* out) {
    struct winsize size {};
    if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return AssumedColumns;
}

void WriteLine(const TryDisplay& d, const TriedSeed& t) {
    const unsigned long long seed = t.seed;
    const int n = t.number;
    const char* const lead = "kosmiq-map generate: try";
    switch (t.outcome) {
    case TryOutcome::Stable:
        std::fprintf(d.out, "%s %d of %d: seed %llu makes a stable map\n", lead, n, d.tries, seed);
        break;
    case TryOutcome::Unstable:
        std::fprintf(d.out, "%s %d of %d: seed %llu unstable\n", lead, n, d.tries, seed);
        break;
    case TryOutcome::NoRoom:
        // A symmetric map's construction tells no count of the planets placed (it places them in orbits).
        if (t.placed > 0)
            std::fprintf(d.out, "%s %d of %d: seed %llu: room for only %d planets\n", lead, n, d.tries, seed,
                         t.placed);
        else
            std::fprintf(d.out, "%s %d of %d: seed %llu: no room for the planets as asked\n", lead, n,
                         d.tries, seed);
        break;
    case TryOutcome::CannotHide:
        std::fprintf(d.out, "%s %d of %d: seed %llu: the unused entries cannot be hidden\n", lead, n, d.tries,
                     seed);
        break;
    case TryOutcome::NoFit:
        std::fprintf(d.out, "%s %d of %d: seed %llu: %s\n", lead, n, d.tries, seed, DescribeWrapFit(t.fit));
        break;
    }
}

// --verbose: the lines in the order of the tries, up to the stable one, whatever order the threads
// report them in. A try reported before one with a lower number waits for it.
void WriteInOrder(TryDisplay& d, const TriedSeed& t) {
    if (d.linesEnded) return;
    if (t.number > d.nextLine) {
        d.waiting.push_back(t);
        return;
    }
    WriteLine(d, t);
    d.nextLine = t.number + 1;
    d.linesEnded = t.outcome == TryOutcome::Stable;
    for (bool wrote = true; wrote && !d.linesEnded;) {
        wrote = false;
        for (size_t i = 0; i < d.waiting.size(); ++i) {
            if (d.waiting[i].number != d.nextLine) continue;
            const TriedSeed next = d.waiting[i];
            d.waiting.erase(d.waiting.begin() + static_cast<std::ptrdiff_t>(i));
            WriteLine(d, next);
            d.nextLine = next.number + 1;
            d.linesEnded = next.outcome == TryOutcome::Stable;
            wrote = true;
            break;
        }
    }
    if (d.linesEnded) d.waiting.clear();
}

// "24 s", "3 min 5 s", "2 h 7 min".
void FormatDuration(char* out, size_t size, long long seconds) {
    if (seconds >= 3600)
        std::snprintf(out, size, "%lld h %lld min", seconds / 3600, seconds % 3600 / 60);
    else if (seconds >= 60)
        std::snprintf(out, size, "%lld min %lld s", seconds / 60, seconds % 60);
    else
        std::snprintf(out, size, "%lld s", seconds);
}

// The line over the one before it: back to its start, the new text, blanks over what is left of the
// old one, back again.
void Redraw(std::FILE* out, int32_t& shownLength, const char* line, int32_t length) {
    std::fprintf(out, "\r%s%*s\r%s", line, std::max(0, shownLength - length), "", line);
    std::fflush(out);
    shownLength = length;
}

// The parts of the line, in the order they stand, and the order in which they are left out where the
// terminal is too narrow for all of them: each whole, never cut (a number cut short reads as another).
enum LinePart : int32_t { Try, OfTries, Seed, Fewest, FewestSeed, Rate, TimeToGo, PartCount };
constexpr LinePart LeftOutFirst[] = {FewestSeed, TimeToGo, Seed, Rate, Fewest, OfTries, Try};

// The line of the tries, drawn.
void DrawLine(TryDisplay& d, Clock::time_point now) {
    const int32_t done = d.done.load(std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(now - d.start).count();
    char part[PartCount][64] = {};
    std::snprintf(part[Try], sizeof part[Try], "try %d", done);
    std::snprintf(part[OfTries], sizeof part[OfTries], " of %d", d.tries);
    std::snprintf(part[Seed], sizeof part[Seed], ", seed %llu",
                  static_cast<unsigned long long>(d.lastSeed.load(std::memory_order_relaxed)));
    if (d.fewest > 0) {
        std::snprintf(part[Fewest], sizeof part[Fewest], ", fewest in one screen so far %d", d.fewest);
        std::snprintf(part[FewestSeed], sizeof part[FewestSeed], " (seed %llu)",
                      static_cast<unsigned long long>(d.fewestSeed));
    }
    if (seconds > 0 && done > 0) {
        const double rate = done / seconds;
        char left[32];
        FormatDuration(left, sizeof left, static_cast<long long>(std::ceil((d.tries - done) / rate)));
        std::snprintf(part[Rate], sizeof part[Rate], ", %.0f maps/s", rate);
        std::snprintf(part[TimeToGo], sizeof part[TimeToGo], ", at most %s to go", left);
    }
    const int32_t width = Columns(d.out) - 1;
    int32_t length = 0;
    for (const char* p : part)
        length += static_cast<int32_t>(std::strlen(p));
    for (const LinePart p : LeftOutFirst) {
        if (length <= width) break;
        length -= static_cast<int32_t>(std::strlen(part[p]));
        part[p][0] = '\0';
    }
    char line[PartCount * 64];
    line[0] = '\0';
    for (const char* p : part)
        std::strcat(line, p);
    Redraw(d.out, d.shownLength, line, length);
}

int64_t Nanoseconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

void Tried(void* context, const TriedSeed& t) {
    TryDisplay& d = *static_cast<TryDisplay*>(context);
    switch (d.style) {
    case TryDisplayStyle::Quiet:
        return;
    case TryDisplayStyle::Lines: {
        const std::lock_guard<std::mutex> hold(d.lock);
        WriteInOrder(d, t);
        return;
    }
    case TryDisplayStyle::Line:
        break;
    }
    d.done.fetch_add(1, std::memory_order_relaxed);
    d.lastSeed.store(t.seed, std::memory_order_relaxed);
    if (t.fullest > 0) {
        const std::lock_guard<std::mutex> hold(d.lock);
        if (d.fewest == 0 || t.fullest < d.fewest || (t.fullest == d.fewest && t.seed < d.fewestSeed)) {
            d.fewest = t.fullest;
            d.fewestSeed = t.seed;
        }
    }
    const Clock::time_point now = Clock::now();
    if (Nanoseconds(now) < d.nextDraw.load(std::memory_order_relaxed)) return;
    // One thread draws; the others go on with their tries.
    const std::unique_lock<std::mutex> hold(d.lock, std::try_to_lock);
    if (!hold.owns_lock() || Nanoseconds(now) < d.nextDraw.load(std::memory_order_relaxed)) return;
    DrawLine(d, now);
    d.nextDraw.store(Nanoseconds(now + RedrawEvery), std::memory_order_relaxed);
}

} // namespace

TryDisplayStyle TryDisplayStyleFor(std::FILE* out, bool verbose, bool quiet) {
    if (quiet) return TryDisplayStyle::Quiet;
    if (verbose) return TryDisplayStyle::Lines;
    return isatty(fileno(out)) ? TryDisplayStyle::Line : TryDisplayStyle::Quiet;
}

TryReporter StartTryDisplay(TryDisplay& display, TryDisplayStyle style, std::FILE* out, int32_t tries) {
    display.style = style;
    display.out = out;
    display.tries = tries;
    display.done.store(0);
    display.lastSeed.store(0);
    display.start = Clock::now();
    // The first try is drawn as soon as it is reported.
    display.nextDraw.store(Nanoseconds(display.start));
    display.fewest = 0;
    display.fewestSeed = 0;
    display.shownLength = 0;
    display.nextLine = 1;
    display.linesEnded = false;
    display.waiting.clear();
    return TryReporter{Tried, &display};
}

void EndTryDisplay(TryDisplay& display) {
    const std::lock_guard<std::mutex> hold(display.lock);
    if (display.style != TryDisplayStyle::Line || display.shownLength == 0) return;
    std::fprintf(display.out, "\r%*s\r", display.shownLength, "");
    std::fflush(display.out);
    display.shownLength = 0;
}

void StartCountDisplay(CountDisplay& display, TryDisplayStyle style, std::FILE* out, const char* lead,
                       const char* unit) {
    display.style = style;
    display.out = out;
    display.lead = lead;
    display.unit = unit;
    display.start = display.nextDraw = Clock::now();
    display.shownLength = 0;
}

void ShowCount(CountDisplay& d, int32_t done, int32_t of) {
    if (d.style == TryDisplayStyle::Quiet) return;
    const Clock::time_point now = Clock::now();
    if (now < d.nextDraw) return;
    d.nextDraw = now + RedrawEvery;
    char lead[64], count[64], left[64] = "";
    std::snprintf(lead, sizeof lead, "%s: ", d.lead);
    std::snprintf(count, sizeof count, "%d of %d %s", done, of, d.unit);
    const double seconds = std::chrono::duration<double>(now - d.start).count();
    if (seconds > 0 && done > 0) {
        char time[32];
        FormatDuration(time, sizeof time, static_cast<long long>(std::ceil((of - done) * seconds / done)));
        std::snprintf(left, sizeof left, ", at most %s to go", time);
    }
    const int32_t width = Columns(d.out) - 1;
    auto length = [&] {
        return static_cast<int32_t>(std::strlen(lead) + std::strlen(count) + std::strlen(left));
    };
    if (length() > width) left[0] = '\0';
    if (length() > width) lead[0] = '\0';
    char line[192];
    std::snprintf(line, sizeof line, "%s%s%s", lead, count, left);
    Redraw(d.out, d.shownLength, line, length());
}

void EndCountDisplay(CountDisplay& d) {
    if (d.style == TryDisplayStyle::Quiet || d.shownLength == 0) return;
    std::fprintf(d.out, "\r%*s\r", d.shownLength, "");
    std::fflush(d.out);
    d.shownLength = 0;
}
