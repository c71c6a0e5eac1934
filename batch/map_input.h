// The planet file that a kosmiq-map command reads, by the one rule of every command, with the editor's
// messages on stderr.
#pragma once
#include <cstdint>

struct CommandFile;

// How a command takes a file longer than a planet file: refused, as every command but check refuses it,
// or read to its first 3000 bytes as the game reads it (check, which reports it as not fit).
enum class LongerFile : uint8_t { Refused, ReadAsTheGameReadsIt };

// The one rule for a planet file named to a command (files/planet_file.h, ReadPlanetFileInput): exactly
// 3000 bytes that are not text, read into the current map's table as stored (the owner words into the
// fixed marks) with the star count the editor's load gives it. Its size in bytes, or -1 after naming
// the refusal on stderr: a text table ("WRONG FORMAT! Use I!", as the editor's F2 says, and what the
// import takes), any other size ("not a planet file (75,123 bytes; a planet file has 3000)"), or a file
// that cannot be read. A refused file leaves the table as it was.
int64_t ReadMapInput(const char* command, const CommandFile& input, LongerFile longer = LongerFile::Refused);
