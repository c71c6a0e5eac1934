// Leaving the editor when it is told to (window closed, a quit signal, the display lost, the key script
// ran out): the map is kept in a recovery file when it has changes that were never saved.
#pragma once
#include <cstdint>

// The recovery files in the order they are taken, each a name that F2 takes (at most 12 characters):
// recover.dat, then recover1.dat .. recover9.dat. Once all ten are there, the oldest is replaced.
constexpr int32_t RecoveryFileCount = 10;
extern const char* const RecoveryFileNames[RecoveryFileCount];

// The recovery file the next unsaved map goes to, in the working directory: the first of the ten
// that is not there, else the one changed longest ago.
const char* NextRecoveryFileName();

// At start, in the game directory: when recovery files of earlier runs are there, says so on standard
// error and in the window's title (the newest of them, and that F2 loads it).
void AnnounceRecoveryFiles();

// Before the map is loaded (the start-up notice waits for Return): a quit request ends the program at
// once with its status, nothing written, as no map has been opened yet.
void InstallStartupQuitHandling();

// Connects the quit requests of the display and keyboard to LeaveOnRequest.
void InstallQuitHandling();

// Ends the editor as 'q' would, after writing the recovery file when the table differs from what was
// last loaded or saved. status is the exit status; why says what happened, for standard error.
[[noreturn]] void LeaveOnRequest(int status, const char* why);

// Memory ran out: a message and exit status 1, never an abort. Once the map is opened it ends as
// LeaveOnRequest does, so that a map with changes goes to a recovery file first.
[[noreturn]] void LeaveOutOfMemory();

// Around a generation: the table as it stood before is kept, and a quit request that comes while the
// generation runs restores it before the recovery file is written, so that the file never holds a
// half-generated map.
void BeginGeneration();
void EndGeneration();
