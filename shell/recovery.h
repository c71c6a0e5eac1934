// Leaving the editor when it is told to (window closed, a quit signal, the display lost, the key script
// ran out, memory ran out): the map is kept in a recovery file when it has changes that were never saved.
#pragma once
#include <cstdint>

#include "planets/planets.h"

struct QuitRequest;

// The table as it stood before a change that a quit request may cut off (a generation, an import),
// while that change runs: such a request leaves no half-made map behind, but the map before it.
struct TableGuard {
    const char* change = nullptr; // "generation", "import"; nullptr while nothing is guarded
    Planet before[PlanetCount + 1];
    int16_t starsBefore = 0;
};
// Keeps the current table before the change begins; released once the change has ended.
void GuardTable(TableGuard& guard, const char* change);
void ReleaseTable(TableGuard& guard);
// After a quit request: puts the table back as it stood before the change that was cut off. The
// change, or nullptr when none was running (nothing is put back then).
const char* RestoreGuardedTable(TableGuard& guard);

// The recovery files in the order they are taken, each a name that F2 takes (at most 12 characters):
// recover.dat, then recover1.dat .. recover9.dat. Once all ten are there, the oldest is replaced.
constexpr int32_t RecoveryFileCount = 10;
extern const char* const RecoveryFileNames[RecoveryFileCount];

// The recovery file the next unsaved map goes to, in the working directory: the first of the ten
// that is not there (free is set), else the one changed longest ago (free is cleared).
const char* NextRecoveryFileName(bool& free);

// At start, in the game directory: when recovery files of earlier runs are there, says so on standard
// error and in the window's title (the newest of them, and that F2 loads it). A recovery file whose map
// has been saved since (its bytes those of a planet file in the folder that is no recovery file) is
// left out.
void AnnounceRecoveryFiles();

// Before the map is loaded (the start-up notice waits for Return, a key script may come from a pipe):
// a quit signal is thrown as a quit request from those waits too.
void InstallStartupQuitHandling();

// Once the map is opened: the quit signals are taken at the key waits and refreshes alone.
void InstallQuitHandling();

// A quit request before the map was opened: its message; the status to end with (nothing was written).
int LeaveBeforeTheMap(const QuitRequest& request);

// Ends the editor's run as 'q' would, after writing the recovery file when the table differs from what
// was last loaded or saved; the change that was cut off (cutOff, nullptr for none: RestoreGuardedTable)
// has already put the map before it back. The final screenshot is written (finalScreenshot, "" for none)
// and graphics are closed; a second quit request while that happens changes nothing. Returns the exit
// status: the request's, or that of a recovery file or a screenshot that could not be written.
int LeaveOnRequest(const QuitRequest& request, const char* cutOff, const char* finalScreenshot);

// Writes the screen as it stands to path as a PNG ("" for none). False after saying why on stderr.
bool WriteFinalScreenshot(const char* path);

// Returns the screen to text mode and closes graphics as the editor ends; a quit request that comes
// meanwhile (the window failing as it is closed) changes nothing.
void CloseGraphicsOnLeaving();
