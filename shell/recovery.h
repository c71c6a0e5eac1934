// Leaving the editor when it is told to (window closed, a quit signal, the display lost, the key script
// ran out, memory ran out): the map is kept in a recovery file when it has changes that were never saved.
#pragma once
#include <cstdint>

struct QuitRequest;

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

// Before the map is loaded (the start-up notice waits for Return, a key script may come from a pipe):
// a quit signal is thrown as a quit request from those waits too.
void InstallStartupQuitHandling();

// Once the map is opened: the quit signals are taken at the key waits and refreshes alone.
void InstallQuitHandling();

// A quit request before the map was opened: its message; the status to end with (nothing was written).
int LeaveBeforeTheMap(const QuitRequest& request);

// Ends the editor's run as 'q' would, after writing the recovery file when the table differs from what
// was last loaded or saved; a generation that was cut off (cutOff) has already put the map before it
// back. The final screenshot is written (finalScreenshot, "" for none) and graphics are closed; a second
// quit request while that happens changes nothing. Returns the exit status: the request's, or that of a
// recovery file or a screenshot that could not be written.
int LeaveOnRequest(const QuitRequest& request, bool cutOff, const char* finalScreenshot);
