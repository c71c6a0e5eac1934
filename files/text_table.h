// The plain text table of planet coordinates: export of the whole table and import of any table
// that follows the token rules.
#pragma once
#include "files/planet_file.h"

// Writes the header, the 500 entry lines and the closing line (CR LF each). Empty name -> EmptyName.
// The replace question and the directory refusal belong to the caller.
FileResult ExportTextTable(const char* name);

// NotFound (also for an empty name), WrongFormat (exactly 3000 bytes: a planet file), Failed (a bad
// token, with its line in `line` and `reason`, or a read error). On Ok the entries are filled,
// StarCount is set, the rest are parked and the map is normalised. On failure nothing changes.
FileResult ImportTextTable(const char* name);
