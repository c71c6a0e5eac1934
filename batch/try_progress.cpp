// The display of generate --until-stable's tries: each report is counted under a lock, so that tries
// made on several threads are counted once each and their lines never run into each other.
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
    const char* const lead = "kosmiq-map generate: try";
    switch (t.outcome) {
    case TryOutcome::Stable:
        std::fprintf(d.out, "%s %d of %d: seed %llu makes a stable map\n", lead, d.done, d.tries, seed);
        break;
    case TryOutcome::Unstable:
        std::fprintf(d.out, "%s %d of %d: seed %llu unstable\n", lead, d.done, d.tries, seed);
        break;
    case TryOutcome::NoRoom:
        std::fprintf(d.out, "%s %d of %d: seed %llu: room for only %d planets\n", lead, d.done, d.tries, seed,
                     t.placed);
        break;
    case TryOutcome::CannotHide:
        std::fprintf(d.out, "%s %d of %d: seed %llu: the unused entries cannot be hidden\n", lead, d.done,
                     d.tries, seed);
        break;
    }
}

// The line over the one before it: back to its start, the new text, blanks over what is left of the
// old one, back again.
void DrawLine(TryDisplay& d, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - d.start).count();
    char line[160];
    int32_t length = std::snprintf(line, sizeof line, "try %d of %d, seed %llu", d.done, d.tries,
                                   static_cast<unsigned long long>(d.lastSeed));
    if (seconds > 0) {
        const double rate = d.done / seconds;
        const long long left = static_cast<long long>(std::ceil((d.tries - d.done) / rate));
        length += std::snprintf(line + length, sizeof line - length, ", %.0f maps/s, at most ", rate);
        if (left >= 3600)
            length += std::snprintf(line + length, sizeof line - length, "%lld h %lld min", left / 3600,
                                    left % 3600 / 60);
        else if (left >= 60)
            length +=
                std::snprintf(line + length, sizeof line - length, "%lld min %lld s", left / 60, left % 60);
        else
            length += std::snprintf(line + length, sizeof line - length, "%lld s", left);
        length += std::snprintf(line + length, sizeof line - length, " to go");
    }
    length = std::min(length, Columns(d.out) - 1);
    line[length] = '\0';
    std::fprintf(d.out, "\r%s%*s\r%s", line, std::max(0, d.shownLength - length), "", line);
    std::fflush(d.out);
    d.shownLength = length;
    d.drawn = now;
}

void Tried(void* context, const TriedSeed& t) {
    TryDisplay& d = *static_cast<TryDisplay*>(context);
    const std::lock_guard<std::mutex> hold(d.lock);
    ++d.done;
    d.lastSeed = t.seed;
    if (d.style == TryDisplayStyle::Lines) {
        WriteLine(d, t);
        return;
    }
    if (d.style != TryDisplayStyle::Line) return;
    const Clock::time_point now = Clock::now();
    if (now - d.drawn >= RedrawEvery) DrawLine(d, now);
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
    display.done = 0;
    display.lastSeed = 0;
    display.start = Clock::now();
    // The first try is drawn as soon as it is reported.
    display.drawn = display.start - RedrawEvery;
    display.shownLength = 0;
    return TryReporter{Tried, &display};
}

void EndTryDisplay(TryDisplay& display) {
    const std::lock_guard<std::mutex> hold(display.lock);
    if (display.style != TryDisplayStyle::Line || display.shownLength == 0) return;
    std::fprintf(display.out, "\r%*s\r", display.shownLength, "");
    std::fflush(display.out);
    display.shownLength = 0;
}
