// The plain text table of planet coordinates: export of the whole table and import of any table
// that follows the token rules.
#pragma once
#include <cstddef>

#include "files/planet_file.h"
#include "planets/planets.h"

// Writes the header, the 500 entry lines and the closing line (CR LF each). Empty name -> EmptyName.
// The replace question and the directory refusal belong to the caller (CheckExportTarget); a caller
// that found no file there passes mayReplace false, and a file that came since is not replaced (Failed,
// EEXIST).
FileResult ExportTextTable(const char* name, bool mayReplace = true);

// What stands where an export is to go, for the caller's question or refusal: no name, a directory
// (never written: "THIS IS A DIRECTORY!"), a file (replaced only when the user wants it: "FILE
// ALREADY EXISTS!"), or nothing yet.
enum class ExportTarget { NoName, Directory, ExistingFile, New };
ExportTarget CheckExportTarget(const char* name);

// The text of that export, for a writer that writes it with other files: at most TextTableSize bytes
// (the header, 500 lines of at most 3 + 2 * 7 characters and CR LF, the closing line) into text;
// returns its length.
constexpr int32_t TextTableSize = 16 + PlanetCount * 24 + 8;
int32_t EncodeTextTable(char* text);

// Whether bytes are text as a text table holds it, in the import's own rules for bytes: printable
// characters (and those beyond ASCII), tabs and line ends, at least one line end, and Ctrl-Z only as
// the end mark with nothing but more Ctrl-Z after it. Taken in pieces, for a file read as it comes.
struct TextScan {
    bool lineEnd = false;
    bool endMark = false; // a Ctrl-Z was met: only more of them may follow
    bool other = false;   // a byte that no text table holds
};
void ScanText(TextScan& scan, const unsigned char* bytes, size_t n);
bool IsText(const TextScan& scan);

// NotFound (also for an empty name), WrongFormat (exactly 3000 bytes that are not text: a planet
// file; 3000 bytes of text are a table like any other), Failed (with
// its line in `line` and `reason`: a table with no planet line, a planet line without its x or y
// before the line's end, a bad or out-of-range number, a control byte other than tab, CR and LF, a
// Ctrl-Z before the end of the file; or a read error). CR, LF and CR LF each end a line. On Ok the
// entries are filled, StarCount is set, the rest are parked and the map is normalised. On failure
// nothing changes.
FileResult ImportTextTable(const char* name);

// The same for kosmiq-map, whose inputs may be a FIFO or a device too: read as a stream
// (platform/input_file.h), a socket refused.
FileResult ImportTextInput(const char* name);
// The same from an input that is open (standard input, say).
struct InputFile;
FileResult ImportTextFromInput(InputFile& in);
