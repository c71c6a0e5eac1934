// Leaving the editor when it is told to (window closed, a quit signal, the display lost, the key script
// ran out): the map is kept in a recovery file when it has changes that were never saved.
#pragma once

constexpr const char* RecoveryFileName = "kosmiq-recovery.dat";

// Before the map is loaded (the start-up notice waits for Return): a quit request ends the program at
// once with its status, nothing written, as no map has been opened yet.
void InstallStartupQuitHandling();

// Connects the quit requests of the display and keyboard to LeaveOnRequest.
void InstallQuitHandling();

// Ends the editor as 'q' would, after writing the recovery file when the table differs from what was
// last loaded or saved. status is the exit status; why says what happened, for standard error.
[[noreturn]] void LeaveOnRequest(int status, const char* why);

// Around a generation: the table as it stood before is kept, and a quit request that comes while the
// generation runs restores it before the recovery file is written, so that the file never holds a
// half-generated map.
void BeginGeneration();
void EndGeneration();
