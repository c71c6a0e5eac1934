// Command-line helpers shared by the subcommands of kosmiq-map.
#include "batch/options.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

namespace {

void VComplain(const char* command, const char* format, va_list args) {
    std::fprintf(stderr, "kosmiq-map %s: ", command);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

// strtoll over the whole text; false on an empty text, trailing characters or overflow.
bool WholeNumber(const char* text, long long& value) {
    if (text == nullptr || text[0] == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

} // namespace

void Complain(const char* command, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VComplain(command, format, args);
    va_end(args);
}

int UsageError(const char* command, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VComplain(command, format, args);
    va_end(args);
    std::fprintf(stderr, "Try 'kosmiq-map help %s'.\n", command);
    return MapExitUsage;
}

void ResetOptionParsing() {
    optind = 0; // glibc: 0 re-initialises the scanner, not just the index
    opterr = 0;
}

int OptionError(const char* command, int code, char** argv) {
    if (code == ':') return UsageError(command, "option %s needs a value", argv[optind - 1]);
    if (optopt != 0) return UsageError(command, "unknown option -%c", optopt);
    return UsageError(command, "unknown option %s", argv[optind - 1]);
}

bool ParseNumber(const char* command, const char* option, const char* text, int32_t low, int32_t high,
                 int32_t& value) {
    long long v = 0;
    if (!WholeNumber(text, v)) {
        UsageError(command, "%s takes a whole number (%d..%d)", option, low, high);
        return false;
    }
    if (v < low || v > high) {
        UsageError(command, "%s %s is outside the range (%d..%d)", option, text, low, high);
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseSeed(const char* command, const char* option, const char* text, uint64_t& value) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (text[0] == '\0' || text[0] == '-' || text[0] == ' ' || *end != '\0' || errno != 0) {
        UsageError(command, "%s takes a whole number from 0 up", option);
        return false;
    }
    value = v;
    return true;
}

bool ParsePair(const char* command, const char* option, const char* text, int32_t low, int32_t high,
               int32_t& a, int32_t& b) {
    long long x = 0, y = 0;
    char first[32];
    const char* comma = text == nullptr ? nullptr : std::strchr(text, ',');
    bool ok = comma != nullptr && comma - text < static_cast<long>(sizeof first);
    if (ok) {
        std::snprintf(first, sizeof first, "%.*s", static_cast<int>(comma - text), text);
        ok = WholeNumber(first, x) && WholeNumber(comma + 1, y) && x >= low && x <= high && y >= low &&
             y <= high;
    }
    if (!ok) {
        UsageError(command, "%s takes two whole numbers X,Y from %d to %d", option, low, high);
        return false;
    }
    a = static_cast<int32_t>(x);
    b = static_cast<int32_t>(y);
    return true;
}

bool ParseRectangle(const char* command, const char* option, const char* text, int32_t* corners) {
    long long v[4] = {};
    const char* s = text;
    bool ok = text != nullptr;
    for (int i = 0; ok && i < 4; ++i) {
        const char* comma = i < 3 ? std::strchr(s, ',') : s + std::strlen(s);
        char number[32];
        ok = comma != nullptr && comma - s < static_cast<long>(sizeof number);
        if (!ok) break;
        std::snprintf(number, sizeof number, "%.*s", static_cast<int>(comma - s), s);
        ok = WholeNumber(number, v[i]) && v[i] >= -32768 && v[i] <= 32767;
        s = comma + 1;
    }
    if (!ok || v[0] >= v[2] || v[1] >= v[3]) {
        UsageError(command, "%s takes X1,Y1,X2,Y2: whole numbers from -32768 to 32767, X1 < X2 and Y1 < Y2",
                   option);
        return false;
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = static_cast<int32_t>(v[i]);
    return true;
}

bool ParsePositive(const char* command, const char* option, const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    const double v = text == nullptr ? 0 : std::strtod(text, &end);
    if (text == nullptr || end == text || *end != '\0' || errno != 0 || !std::isfinite(v) || !(v > 0)) {
        UsageError(command, "%s takes a number above 0", option);
        return false;
    }
    value = v;
    return true;
}

const char* OneOperand(const char* command, const char* what, int argc, char** argv) {
    if (optind >= argc) {
        UsageError(command, "%s is missing", what);
        return nullptr;
    }
    if (optind + 1 < argc) {
        UsageError(command, "unexpected '%s' after %s", argv[optind + 1], what);
        return nullptr;
    }
    return argv[optind];
}
