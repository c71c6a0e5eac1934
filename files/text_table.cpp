// The text table: export of the whole planet table as fixed-width lines, and the token reader of
// the import, which parses the whole file before the planet table is touched.
#include "files/text_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/safe_write.h"
#include "planets/checksum.h"
#include "planets/planets.h"

namespace {

constexpr int32_t PathSize = 4096;
constexpr int CtrlZ = 26;
constexpr int32_t HeaderSkip = 15;

// Header, 500 lines of at most 3 + 2 * 7 characters plus CR LF, closing line.
constexpr int32_t ExportSize = 16 + PlanetCount * 24 + 8;

// A character stream over the imported file that knows its line and treats Ctrl-Z as the end.
struct TextReader {
    std::FILE* file;
    int32_t line;
    bool failed;
    int error;
};

int Peek(TextReader& r) {
    int c = std::fgetc(r.file);
    if (c == EOF) {
        if (std::ferror(r.file)) {
            r.failed = true;
            r.error = errno != 0 ? errno : EIO;
        }
        return EOF;
    }
    std::ungetc(c, r.file);
    return c;
}

bool AtEnd(TextReader& r) {
    int c = Peek(r);
    return c == EOF || c == CtrlZ;
}

void Advance(TextReader& r) {
    if (std::fgetc(r.file) == '\n') ++r.line;
}

// The first line is a header: up to 15 of its characters are passed over, never its line end.
void SkipHeader(TextReader& r) {
    for (int32_t n = 0; n < HeaderSkip; ++n) {
        int c = Peek(r);
        if (c == EOF || c == CtrlZ || c == '\r' || c == '\n') return;
        Advance(r);
    }
}

void SkipRestOfLine(TextReader& r) {
    while (!AtEnd(r)) {
        int c = Peek(r);
        Advance(r);
        if (c == '\n') return;
    }
}

struct Token {
    bool ok;
    bool outOfRange; // a whole number, but beyond the allowed range
    int32_t value;
    int32_t line;
    char text[24]; // the start of the token, for the message
};

// Reads one integer token; at the end of the stream the number is 0. A token that is not a whole
// number, or one beyond [low, high], is an error.
Token ReadInteger(TextReader& r, int32_t low, int32_t high) {
    Token t{true, false, 0, 0, ""};
    while (!AtEnd(r) && Peek(r) <= 32)
        Advance(r);
    t.line = r.line;
    if (AtEnd(r)) return t;
    bool negative = false;
    bool digits = false;
    bool number = true;
    int64_t value = 0;
    int32_t length = 0;
    while (!AtEnd(r) && Peek(r) > 32) {
        int c = Peek(r);
        Advance(r);
        if (length < static_cast<int32_t>(sizeof t.text) - 1) t.text[length] = static_cast<char>(c);
        ++length;
        if (length == 1 && (c == '-' || c == '+')) {
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (value <= 100000000000LL) value = value * 10 + (c - '0');
        } else {
            number = false;
        }
    }
    t.text[length < static_cast<int32_t>(sizeof t.text) - 1 ? length : sizeof t.text - 1] = '\0';
    if (!number || !digits) {
        t.ok = false;
        return t;
    }
    if (negative) value = -value;
    if (value < low || value > high) {
        t.ok = false;
        t.outOfRange = true;
        return t;
    }
    t.value = static_cast<int32_t>(value);
    return t;
}

// Appends value right-aligned in a coordinate column of 5. A number that fills the column or runs
// over it (x <= -1000 or >= 10000) would touch the number before it, so it is preceded by one space
// and the table reads back; every other line stays as it always was.
int32_t PutColumn(char* text, int32_t length, int16_t value) {
    const size_t room = ExportSize - static_cast<size_t>(length);
    if (value <= -1000 || value >= 10000) return length + std::snprintf(text + length, room, " %d", value);
    return length + std::snprintf(text + length, room, "%5d", value);
}

FileResult BadToken(const Token& t, int32_t low, int32_t high) {
    FileResult r = StatusResult(FileStatus::Failed);
    r.line = t.line;
    r.error = t.outOfRange ? ERANGE : EINVAL;
    if (t.outOfRange) {
        std::snprintf(r.reason, sizeof r.reason, "line %d: '%s' is outside %d..%d", t.line, t.text, low,
                      high);
    } else {
        std::snprintf(r.reason, sizeof r.reason, "line %d: '%s' is not a number", t.line, t.text);
    }
    return r;
}

} // namespace

FileResult ExportTextTable(const char* name) {
    if (name == nullptr || name[0] == '\0') return StatusResult(FileStatus::EmptyName);
    char path[PathSize];
    ResolveFileName(name, path, PathSize);
    char text[ExportSize];
    int32_t length = std::snprintf(text, sizeof text, "ID   X    Y\r\n");
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%3d", k);
        length = PutColumn(text, length, PlanetTable[k].x);
        length = PutColumn(text, length, PlanetTable[k].y);
        length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "\r\n");
    }
    length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%3d\r\n", 0);
    return WriteFileSafely(path, text, length);
}

FileResult ImportTextTable(const char* name) {
    if (name == nullptr || name[0] == '\0' || !FileExists(name)) return StatusResult(FileStatus::NotFound);
    if (FileHasSize(name, PlanetFileSize)) return StatusResult(FileStatus::WrongFormat);
    char path[PathSize];
    ResolveFileName(name, path, PathSize);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return FailedResult(errno);

    // The whole table is read here first; the planet table changes only when all of it was good.
    TextReader r{file, 1, false, 0};
    int16_t x[PlanetCount + 1];
    int16_t y[PlanetCount + 1];
    int32_t count = 0;
    FileResult result = OkResult();
    SkipHeader(r);
    int32_t i = 1;
    while (true) {
        Token id = ReadInteger(r, INT32_MIN, INT32_MAX);
        if (!id.ok) {
            result = BadToken(id, INT32_MIN, INT32_MAX);
            break;
        }
        if (id.value > 0) {
            Token tx = ReadInteger(r, -32768, 32767);
            if (!tx.ok) {
                result = BadToken(tx, -32768, 32767);
                break;
            }
            Token ty = ReadInteger(r, -32768, 32767);
            if (!ty.ok) {
                result = BadToken(ty, -32768, 32767);
                break;
            }
            ++count;
            x[i] = static_cast<int16_t>(tx.value);
            y[i] = static_cast<int16_t>(ty.value);
            SkipRestOfLine(r);
            ++i;
        }
        if (i > PlanetCount || AtEnd(r) || id.value <= 0) break;
    }
    if (r.failed && result.status == FileStatus::Ok) result = FailedResult(r.error);
    std::fclose(file);
    if (result.status != FileStatus::Ok) return result;

    for (int32_t k = 1; k <= count; ++k) {
        PlanetTable[k].x = x[k];
        PlanetTable[k].y = y[k];
    }
    StarCount = static_cast<int16_t>(count);
    if (StarCount < 500) ParkUnusedPlanets();
    NormaliseChecksum();
    return result;
}
