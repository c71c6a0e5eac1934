// The text table: export of the whole planet table as fixed-width lines, and the token reader of
// the import, which reads the whole table before the planet table is touched and refuses junk.
#include "files/text_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

#include "files/safe_write.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "platform/input_file.h"

namespace {

constexpr int32_t PathSize = 4096;
constexpr int CtrlZ = 26;

constexpr int32_t ExportSize = TextTableSize;

// A byte stream over the imported input that knows its line (CR, LF and CR LF each end one), treats
// Ctrl-Z as the end of the table, and refuses a control byte other than tab, CR and LF.
struct TextReader {
    InputFile* in;
    unsigned char buffer[65536];
    int32_t at;
    int32_t length;
    bool ended;  // the input has no more bytes than those in the buffer
    bool filled; // the buffer has been filled once
    int32_t line;
    bool afterCr;     // the byte taken last was a CR: an LF now belongs to the same line end
    FileResult fault; // a read error or a control byte, the first one met
};

bool IsLineEnd(int c) {
    return c == '\r' || c == '\n';
}

// Bytes that a text table cannot hold: the control bytes other than tab, CR and LF (Ctrl-Z ends the
// table and is looked at there).
bool IsControlByte(int c) {
    return (c < 32 && c != '\t' && c != '\r' && c != '\n' && c != CtrlZ) || c == 127;
}

int Peek(TextReader& r) {
    if (r.at == r.length) {
        if (r.ended) return EOF;
        const int64_t n = ReadInput(*r.in, r.buffer, sizeof r.buffer);
        r.filled = true;
        r.at = 0;
        r.length = n < 0 ? 0 : static_cast<int32_t>(n);
        r.ended = n < static_cast<int64_t>(sizeof r.buffer);
        if (n < 0 && r.fault.status == FileStatus::Ok) r.fault = FailedResult(errno != 0 ? errno : EIO);
        if (r.length == 0) return EOF;
    }
    return r.buffer[r.at];
}

// The end of the table as the editor reads it: the end of the input, a Ctrl-Z, or a fault.
bool AtEnd(TextReader& r) {
    const int c = Peek(r);
    return c == EOF || c == CtrlZ || r.fault.status != FileStatus::Ok;
}

void Advance(TextReader& r) {
    const int c = Peek(r);
    if (c == EOF) return;
    ++r.at;
    if (IsControlByte(c) && r.fault.status == FileStatus::Ok) {
        r.fault = StatusResult(FileStatus::Failed);
        r.fault.error = EINVAL;
        r.fault.line = r.line;
        r.fault.fault = TableFault::ControlByte;
        r.fault.byte = c;
        std::snprintf(r.fault.reason, sizeof r.fault.reason, "line %d: control byte 0x%02X", r.line, c);
    }
    if (c == '\r' || (c == '\n' && !r.afterCr)) ++r.line;
    r.afterCr = c == '\r';
}

// Passes over the rest of the line and its line end (CR, LF or CR LF).
void SkipRestOfLine(TextReader& r) {
    while (!AtEnd(r) && !IsLineEnd(Peek(r)))
        Advance(r);
    if (AtEnd(r)) return;
    const bool cr = Peek(r) == '\r';
    Advance(r);
    if (cr && !AtEnd(r) && Peek(r) == '\n') Advance(r);
}

struct Token {
    bool ok;
    bool outOfRange; // a whole number, but beyond the allowed range
    bool missing;    // no token before the end of the line (or of the table)
    int64_t value;   // as read (beyond the range too, up to the digits that fit)
    int32_t line;
    char text[24]; // the start of the token, for the message
};

// Reads one integer token, passing over blanks before it, and line ends too unless sameLine. At the
// end of the table (or of the line, with sameLine) the token is missing. A token that is not a whole
// number, or one beyond [low, high], is an error.
Token ReadInteger(TextReader& r, int32_t low, int32_t high, bool sameLine) {
    Token t{true, false, false, 0, 0, ""};
    while (!AtEnd(r) && Peek(r) <= 32 && !(sameLine && IsLineEnd(Peek(r))))
        Advance(r);
    t.line = r.line;
    if (AtEnd(r) || Peek(r) <= 32) {
        t.missing = true;
        return t;
    }
    bool negative = false;
    bool digits = false;
    bool number = true;
    int64_t value = 0;
    int32_t length = 0;
    while (!AtEnd(r) && Peek(r) > 32) {
        const int c = Peek(r);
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
    t.value = value;
    if (value < low || value > high) {
        t.ok = false;
        t.outOfRange = true;
    }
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

// A refusal of the table at a line, for a reason of the table's own (not a token).
FileResult BadTable(int32_t line, TableFault fault, const char* what) {
    FileResult r = StatusResult(FileStatus::Failed);
    r.line = line;
    r.error = EINVAL;
    r.fault = fault;
    std::snprintf(r.reason, sizeof r.reason, "line %d: %s", line, what);
    return r;
}

FileResult BadToken(const Token& t, int32_t low, int32_t high, const char* field) {
    if (t.missing) {
        char what[48];
        std::snprintf(what, sizeof what, "%s is missing", field);
        FileResult r = BadTable(t.line, TableFault::Missing, what);
        std::snprintf(r.field, sizeof r.field, "%s", field);
        return r;
    }
    FileResult r = StatusResult(FileStatus::Failed);
    r.line = t.line;
    r.error = t.outOfRange ? ERANGE : EINVAL;
    r.fault = t.outOfRange ? TableFault::OutOfRange : TableFault::NotANumber;
    std::snprintf(r.field, sizeof r.field, "%s", field);
    r.below = t.value < low;
    r.bound = r.below ? low : high;
    if (t.outOfRange) {
        std::snprintf(r.reason, sizeof r.reason, "line %d: '%s' is outside %d..%d", t.line, t.text, low,
                      high);
    } else {
        std::snprintf(r.reason, sizeof r.reason, "line %d: '%s' is not a number", t.line, t.text);
    }
    return r;
}

// A planet line whose ID is not the next number.
FileResult WrongId(const Token& t, int32_t expected) {
    FileResult r = StatusResult(FileStatus::Failed);
    r.line = t.line;
    r.error = EINVAL;
    r.fault = TableFault::WrongId;
    std::snprintf(r.field, sizeof r.field, "ID");
    r.bound = expected;
    std::snprintf(r.reason, sizeof r.reason, "line %d: ID %lld where %d was expected", t.line,
                  static_cast<long long>(t.value), expected);
    return r;
}

} // namespace

int32_t EncodeTextTable(char* text) {
    MapContext& map = CurrentMap();
    int32_t length = std::snprintf(text, ExportSize, "ID   X    Y\r\n");
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        length += std::snprintf(text + length, ExportSize - static_cast<size_t>(length), "%3d", k);
        length = PutColumn(text, length, map.PlanetTable[k].x);
        length = PutColumn(text, length, map.PlanetTable[k].y);
        length += std::snprintf(text + length, ExportSize - static_cast<size_t>(length), "\r\n");
    }
    length += std::snprintf(text + length, ExportSize - static_cast<size_t>(length), "%3d\r\n", 0);
    return length;
}

ExportTarget CheckExportTarget(const char* name) {
    if (name == nullptr || name[0] == '\0') return ExportTarget::NoName;
    if (FileExists(name)) return ExportTarget::ExistingFile;
    if (IsDirectory(name)) return ExportTarget::Directory;
    return ExportTarget::New;
}

FileResult ExportTextTable(const char* name, bool mayReplace) {
    if (name == nullptr || name[0] == '\0') return StatusResult(FileStatus::EmptyName);
    char path[PathSize];
    if (!ResolveFileName(name, path, PathSize)) return FailedResult(ENAMETOOLONG);
    char text[ExportSize];
    const int32_t length = EncodeTextTable(text);
    return WriteFileSafely(path, text, length, mayReplace);
}

namespace {

// A table ended by Ctrl-Z is the editor's way to read a DOS file's end mark; anything but more of
// them after it is no such mark (a picture, for one, has one among its first bytes).
constexpr int32_t EndMarkLookAhead = 65536;

// Reads the whole table from the input before the planet table is touched, which changes only when
// all of it was good: a table without any planet line, a planet line without its x or y, a control
// byte, a bad number or a Ctrl-Z before the end of the file is refused with its line.
FileResult ImportFrom(InputFile& in) {
    MapContext& map = CurrentMap();
    // The reader holds a buffer too large for the stack.
    const std::unique_ptr<TextReader> reader = std::make_unique<TextReader>();
    TextReader& r = *reader;
    r.in = &in;
    r.line = 1;
    r.fault = OkResult();
    // Exactly a planet file's size is one, unless it is text: what is called a text table is read.
    Peek(r);
    if (r.ended && r.length == PlanetFileSize) {
        TextScan scan;
        ScanText(scan, r.buffer, static_cast<size_t>(r.length));
        if (!IsText(scan)) return StatusResult(FileStatus::WrongFormat);
    }

    int16_t x[PlanetCount + 1];
    int16_t y[PlanetCount + 1];
    int32_t count = 0;
    FileResult result = OkResult();
    // The first line is a planet line when it begins with three whole numbers; anything else there is
    // a header, passed over whole.
    const Token first[3] = {ReadInteger(r, INT32_MIN, INT32_MAX, true), ReadInteger(r, -32768, 32767, true),
                            ReadInteger(r, -32768, 32767, true)};
    bool firstIsPlanet = true;
    for (const Token& t : first)
        firstIsPlanet = firstIsPlanet && !t.missing && (t.ok || t.outOfRange);
    if (!firstIsPlanet) SkipRestOfLine(r);
    while (count < PlanetCount && result.status == FileStatus::Ok) {
        const bool onFirst = firstIsPlanet && count == 0;
        const Token id = onFirst ? first[0] : ReadInteger(r, INT32_MIN, INT32_MAX, false);
        if (id.missing || (id.ok && id.value <= 0)) break;
        if (!id.ok) {
            result = BadToken(id, INT32_MIN, INT32_MAX, "ID");
            break;
        }
        // Each planet goes to the entry its ID names, and the IDs count up from 1: a line out of its
        // place is refused, never stored under another number.
        if (id.value != count + 1) {
            result = WrongId(id, count + 1);
            break;
        }
        const Token tx = onFirst ? first[1] : ReadInteger(r, -32768, 32767, true);
        if (!tx.ok || tx.missing) {
            result = BadToken(tx, -32768, 32767, "X");
            break;
        }
        const Token ty = onFirst ? first[2] : ReadInteger(r, -32768, 32767, true);
        if (!ty.ok || ty.missing) {
            result = BadToken(ty, -32768, 32767, "Y");
            break;
        }
        ++count;
        x[count] = static_cast<int16_t>(tx.value);
        y[count] = static_cast<int16_t>(ty.value);
        SkipRestOfLine(r);
    }
    if (r.fault.status != FileStatus::Ok) return r.fault;
    if (result.status != FileStatus::Ok) return result;
    if (Peek(r) == CtrlZ) {
        const int32_t line = r.line;
        for (int32_t n = 0; n < EndMarkLookAhead && Peek(r) == CtrlZ; ++n)
            ++r.at; // Ctrl-Z is no line end: the line stays
        if (r.fault.status != FileStatus::Ok) return r.fault;
        if (Peek(r) != EOF)
            return BadTable(line, TableFault::EarlyEndMark, "Ctrl-Z before the end of the file");
    }
    if (count == 0) return BadTable(r.line, TableFault::NoPlanetLine, "no planet line in the table");

    for (int32_t k = 1; k <= count; ++k) {
        map.PlanetTable[k].x = x[k];
        map.PlanetTable[k].y = y[k];
    }
    map.StarCount = static_cast<int16_t>(count);
    if (map.StarCount < 500) ParkUnusedPlanets();
    NormaliseChecksum();
    return OkResult();
}

// The table at path, which is a plain file or a stream (a FIFO, a device).
FileResult ImportFromPath(const char* path) {
    InputFile in = OpenInputFile(path);
    return ImportTextFromInput(in);
}

} // namespace

void ScanText(TextScan& scan, const unsigned char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int c = bytes[i];
        if (c == CtrlZ) {
            scan.endMark = true;
            continue;
        }
        if (scan.endMark || IsControlByte(c)) scan.other = true;
        if (IsLineEnd(c)) scan.lineEnd = true;
    }
}

bool IsText(const TextScan& scan) {
    return scan.lineEnd && !scan.other;
}

FileResult ImportTextFromInput(InputFile& in) {
    if (in.fd < 0) return FailedResultWith(in.error, InputErrorText(in.error));
    const FileResult r = ImportFrom(in);
    CloseInputFile(in);
    return r;
}

FileResult ImportTextTable(const char* name) {
    char path[PathSize];
    if (!ResolveFileName(name, path, PathSize)) return FailedResult(ENAMETOOLONG);
    if (path[0] == '\0' || !FileExists(name)) return StatusResult(FileStatus::NotFound);
    return ImportFromPath(path);
}

FileResult ImportTextInput(const char* name) {
    char path[PathSize];
    if (!ResolveFileName(name, path, PathSize)) return FailedResult(ENAMETOOLONG);
    struct stat st;
    if (path[0] != '\0' && stat(path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return ImportFromPath(path);
    return ImportTextTable(name);
}
