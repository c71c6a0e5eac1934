// The usage error and the seed of both programs' command lines.
#include "platform/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

void WriteCommandMessage(const char* who, const char* format, va_list args) {
    std::fprintf(stderr, "%s: ", who);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

int ReportUsageErrorV(const char* who, const char* hint, const char* format, va_list args) {
    // A null format skips the message, and args is then never read; otherwise the call uses args
    // up, so the caller may only end it.
    if (format != nullptr) WriteCommandMessage(who, format, args);
    std::fputs(hint, stderr);
    return ExitUsage;
}

int ReportUsageError(const char* who, const char* hint, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int status = ReportUsageErrorV(who, hint, format, args);
    va_end(args);
    return status;
}

bool SeedFromText(const char* text, uint64_t& seed) {
    // By itself strtoull would skip a leading space and take "-1" as 18446744073709551615.
    if (text == nullptr || text[0] == '\0' || text[0] == '-' || text[0] == ' ') return false;
    char* end = nullptr;
    // Cleared first, because strtoull sets errno on overflow but does not reset it on success.
    errno = 0;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno != 0) return false;
    seed = v;
    return true;
}

std::string Grouped(int64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For "75123" the comma comes at i = 2, with three digits left; for "-123456" the sign
        // check stops one at i = 1.
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
