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

// The name of the map file last loaded or saved (at most 40 characters).
extern char CurrentFileName[41];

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

// mode "start": loads "xyplan.dat" (name ignored); when it is missing or of the wrong size, writes the
// console notice, reads a line and fills the placeholder map. A file of the wrong size is kept as
// "xyplan.dat.bak" before a save first replaces it, which the notice says (KeepBeforeFirstReplace).
// Any other mode: loads `name`.
// StarCount becomes 500 first, even when the load then fails; a failed load leaves the entries alone.
FileResult LoadPlanetFile(const char* mode, const char* name);

// kosmiq-map's load: as LoadPlanetFile("norm", name), and a FIFO or a device is read as a stream
// (platform/input_file.h: refused when nothing writes to it), a socket refused.
FileResult LoadPlanetInput(const char* name);
// The same from an input that is open (standard input, say): a planet file is exactly 3000 bytes.
struct InputFile;
FileResult LoadPlanetFromInput(InputFile& in);

// mode "end": saves "xyplan.dat"; any other mode: saves `name` (empty -> EmptyName, nothing written).
// Clears the fixed marks first. The old file stays intact when the write fails.
FileResult SavePlanetFile(const char* mode, const char* name);

// True when x or y of any entry differs from the table as last loaded from or saved to a planet
// file (true when none was).
bool TableDiffersFromStored();

// Writes the table in planet file format to path, safely; does not clear marks or touch CurrentFileName.
FileResult WriteRecoveryFile(const char* path);
