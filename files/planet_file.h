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

// kosmiq-map's load: as LoadPlanetFile(LoadMode::Named, name), and a FIFO or a device is read as a
// stream (platform/input_file.h: refused when nothing writes to it), a socket refused.
FileResult LoadPlanetInput(const char* name);
// The same from an input that is open (standard input, say): a planet file is exactly 3000 bytes.
struct InputFile;
FileResult LoadPlanetFromInput(InputFile& in);

// The one reader of planet files: the first PlanetFileSize bytes of the file at path (resolved),
// however it is reached (a plain file, a FIFO, a device), and its length in bytes, a stream's read to
// its end, at most longestStream bytes (a longer stream is refused with EFBIG).
struct PlanetFileBytes {
    int error;    // 0, or the errno of the failure (the refusals of platform/input_file.h among them)
    int64_t size; // the file's length in bytes
    int32_t got;  // the bytes read into bytes
    unsigned char bytes[PlanetFileSize];
};
PlanetFileBytes ReadPlanetFileBytes(const char* path, int64_t longestStream);
// The same from an input that is open (standard input, say); it is closed as CloseInputFile closes it.
PlanetFileBytes ReadPlanetInputBytes(InputFile& in, int64_t longestStream);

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

// Writes the table in planet file format to path, safely; does not clear marks or touch CurrentFileName.
FileResult WriteRecoveryFile(const char* path);
