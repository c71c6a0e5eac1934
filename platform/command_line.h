// What the command lines of kosmiq and kosmiq-map share: how a usage error is told, how a seed is
// read, and how a count is written for a person.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

#include "platform/exit_status.h"

// A usage error on stderr: "WHO: " and the message on a line of its own (no line when format is
// nullptr), then hint as it is (the lines that say where to learn more). Returns ExitUsage.
int ReportUsageError(const char* who, const char* hint, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int ReportUsageErrorV(const char* who, const char* hint, const char* format, va_list args);

// The message line alone: "WHO: " and the message.
void WriteCommandMessage(const char* who, const char* format, va_list args);

// A seed, as --seed takes it: a whole number 0..18446744073709551615 in decimal, as strtoull reads
// it but with no minus sign, no blank before it and nothing after it. False for anything else.
bool SeedFromText(const char* text, uint64_t& seed);

// A count with its thousands apart, as a person reads it: "75,123".
std::string Grouped(int64_t n);
