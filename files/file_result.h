// The outcome of every file operation of this folder: a status, the system's error number and a
// short reason for the prompt lines, with the helpers that make one.
#pragma once
#include <cstdint>

enum class FileStatus { Ok, NotFound, WrongFormat, EmptyName, Failed };

struct FileResult {
    FileStatus status;
    int error;       // errno when status is Failed, else 0
    int32_t line;    // text-table line of a bad token, else 0
    char reason[96]; // short text: strerror, or e.g. "line 7: 'abc' is not a number"
};

FileResult OkResult();
FileResult StatusResult(FileStatus status);
// Failed, with errno and its text.
FileResult FailedResult(int error);
// Failed, with errno and a reason of the caller's own words.
FileResult FailedResultWith(int error, const char* reason);
