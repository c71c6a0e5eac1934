// The outcome of every file operation of this folder: a status, the system's error number, a short
// reason, and for a refused text table what is wrong where, in parts; with the helpers that make one.
#pragma once
#include <cstdint>

enum class FileStatus { Ok, NotFound, WrongFormat, EmptyName, Failed };

// What is wrong with a text table the import refused.
enum class TableFault : int32_t {
    None,
    ControlByte,  // a control byte other than tab, CR and LF
    NoPlanetLine, // not one planet line in the table
    EarlyEndMark, // a Ctrl-Z with more than Ctrl-Z after it
    Missing,      // a planet line ends before its X or Y
    NotANumber,   // a token where a number belongs is no whole number
    OutOfRange,   // a whole number beyond its range
    WrongId,      // a planet line whose ID is not the next number
};

struct FileResult {
    FileStatus status;
    int error;       // errno when status is Failed, else 0
    int32_t line;    // text-table line of a refused table, else 0
    char reason[96]; // short text: strerror, or e.g. "line 7: 'abc' is not a number"
    // A refused text table in parts.
    TableFault fault;
    char field[4]; // Missing, NotANumber, OutOfRange: "ID", "X" or "Y"
    int32_t bound; // OutOfRange: the end of the range that the number passed; WrongId: the ID expected
    bool below;    // OutOfRange: the number lay below its range
    int32_t byte;  // ControlByte: the byte
    // The start-up load: xyplan.dat is no map, and the placeholder map took its place. wrongSize is the
    // size of the file there (-1 when there is none); such a file is kept as ".bak" before the first
    // save replaces it, unless a ".bak" is there already (bakInTheWay).
    bool placeholder;
    int64_t wrongSize;
    bool bakInTheWay;
};

FileResult OkResult();
FileResult StatusResult(FileStatus status);
// Failed, with errno and its text.
FileResult FailedResult(int error);
// Failed, with errno and a reason of the caller's own words.
FileResult FailedResultWith(int error, const char* reason);
