// The binary planet file (xyplan.dat and every other map file): 500 records of three 16-bit
// little-endian words. Load, save, the small file tests, and the safe recovery write.
#pragma once
#include <cstdint>

#include "files/file_result.h"

constexpr int32_t PlanetFileSize = 3000;

// The table as the 3000 bytes of a planet file (x, y, a third word 0), and back: every record into
// the table as it is stored, the third word into `fixed`; StarCount is left alone.
void EncodePlanetRecords(unsigned char* bytes);
void DecodePlanetRecords(const unsigned char* bytes);

// The name of the map file last loaded or saved is the current map context's files.CurrentFileName
// (planets/map_context.h), which the loads and saves below set.

// A typed name as the file system sees it: '\' is a directory separator, and where no file has the
// exact name, a file in that directory whose name differs only in letter case stands for it.
// Writes the resolved path into out (at most size bytes, terminated). False, with out empty, when the
// name or the path found for it has size bytes or more: a path is refused (ENAMETOOLONG), never cut.
bool ResolveFileName(const char* name, char* out, int32_t size);

// True when the name is an existing file that is not a directory.
bool FileExists(const char* name);
// True when the name is a directory that could be made current; the current directory is not changed.
bool IsDirectory(const char* name);
// True when the named file can be opened and is exactly size bytes long.
bool FileHasSize(const char* name, int32_t size);

// The two ways of a load and a save: the game directory's xyplan.dat at start and on leaving with
// 'x', or a file the user names (F2, F3).
enum class LoadMode { Start, Named };
enum class SaveMode { End, Named };

// Start: loads "xyplan.dat" (name ignored); when it is missing or of the wrong size, fills the
// placeholder map and says so in the result (placeholder, wrongSize, bakInTheWay): the caller tells
// the user. A file of the wrong size is kept as "xyplan.dat.bak" before a save first replaces it
// (KeepBeforeFirstReplace). Named: loads `name`. StarCount becomes 500 first, even when the load then
// fails; a failed load leaves the entries alone.
FileResult LoadPlanetFile(LoadMode mode, const char* name);

// The editor's reader of planet files: the first PlanetFileSize bytes of the file at path (resolved),
// however it is reached (a plain file, a FIFO, a device), and its length in bytes, a stream's read to
// its end, at most longestStream bytes (a longer stream is refused with EFBIG).
struct InputFile;
struct PlanetFileBytes {
    int error;    // 0, or the errno of the failure (the refusals of platform/input_file.h among them)
    int64_t size; // the file's length in bytes
    int32_t got;  // the bytes read into bytes
    unsigned char bytes[PlanetFileSize];
};
PlanetFileBytes ReadPlanetFileBytes(const char* path, int64_t longestStream);

// kosmiq-map's one rule for a file named as a planet file, in every command: it is a map when it has
// exactly PlanetFileSize bytes that are not text; text (text_table.h: IsText) is a text table whatever
// its length, which the import reads; anything else is no planet file, whatever the game would make of
// its first bytes. A stream is read to its end, at most LongestPlanetInput bytes; of a longer plain
// file the first LongestPlanetInput bytes are looked at for text. The input is closed.
enum class PlanetFileKind : uint8_t { Map, TextTable, NotAPlanetFile };
constexpr int64_t LongestPlanetInput = int64_t{1} << 20;
struct PlanetFileRead {
    int error; // 0, or the errno of the failure (the refusals of platform/input_file.h among them)
    PlanetFileKind kind;
    int64_t size; // the file's length in bytes; -1 for a stream longer than LongestPlanetInput
    int32_t got;  // the first bytes, in bytes: the records as the game reads them
    unsigned char bytes[PlanetFileSize];
};
PlanetFileRead ReadPlanetFileInput(InputFile& in);

// End: saves "xyplan.dat"; Named: saves `name` (empty -> EmptyName, nothing written). Clears the fixed
// marks first. The old file stays intact when the write fails. A caller that found no file there
// passes mayReplace false: a file that came since is not replaced (Failed, EEXIST).
FileResult SavePlanetFile(SaveMode mode, const char* name, bool mayReplace = true);

// Whether name is the very file the map was loaded from or last saved to (through any name or link),
// which a save writes over without a question.
bool IsTheMapsOwnFile(const char* name);

// True when x or y of any entry differs from the table as last loaded from or saved to a planet
// file (true when none was).
bool TableDiffersFromStored();

// The table as it stands counts as unchanged from here on, as if it had been loaded: the placeholder
// map after its normalisation, which nobody made.
void TakeTableAsUnchanged();

// Writes the table in planet file format to path, safely; does not clear marks or touch CurrentFileName.
// mayReplace false: only where no file is at the moment of the rename (Failed, EEXIST when one came).
FileResult WriteRecoveryFile(const char* path, bool mayReplace);
