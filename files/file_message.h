// What the editor and kosmiq-map say about the outcome of a file operation: the one place where a
// FileResult becomes the editor's words. Each program lays the words out its own way (the prompt lines
// of the panel, a line on standard error).
#pragma once
#include "files/file_result.h"

// What was done: a planet file loaded (F2), a text table imported ('i'), a file written (F3, 'x', 'e').
enum class FileAction { Load, Import, Write };

struct FileMessage {
    bool failed;       // false: all went well, nothing to say
    char headline[64]; // "FILE NOT FOUND", "WRONG FORMAT! Use I!", "BAD TEXT TABLE!", "NOT SAVED: NAME" ...
    char reason[112];  // the reason in full, "" when the headline says it all
    char shortReason[64]; // the reason in as few words as the narrowest prompt line needs
};

// name is the file's name as the user typed it (the headline of a failed write names it).
FileMessage DescribeFileResult(const FileResult& result, FileAction action, const char* name);
