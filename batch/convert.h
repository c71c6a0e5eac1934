// The map files as kosmiq-map reads and writes them: the editor's load, save and text table, with the
// editor's messages on stderr.
#pragma once
#include <cstdint>

// Loads a planet file into the table as the editor's F2 does ("-": from standard input). False after
// naming the failure ("FILE NOT FOUND", "WRONG FORMAT! Use I!", "CANNOT READ FILE!") on stderr.
bool LoadMapFile(const char* command, const char* name);

// Reads the planet file at path (the resolved name; name "-" is standard input) as the game's readers
// take it, for check and hide (batch/game_view.h). False after naming the refusal on stderr: a text table
// ("WRONG FORMAT! Use I!", as the editor's F2 says), a file shorter than 3000 bytes, or a file that cannot be
// read. size is the file's size in bytes.
bool ReadGameMapFile(const char* command, const char* name, const char* path, int64_t& size);
