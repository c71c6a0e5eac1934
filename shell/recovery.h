// Leaving the editor when it is told to (window closed, a quit signal, the key script ran out):
// the map is kept in a recovery file when it has changes that were never saved.
#pragma once

constexpr const char* RecoveryFileName = "kosmiq-recovery.dat";

// Connects the quit requests of the display and keyboard to LeaveOnRequest.
void InstallQuitHandling();

// Ends the editor as 'q' would, after writing the recovery file when the table differs from what was
// last loaded or saved. status is the exit status; why says what happened, for standard error.
[[noreturn]] void LeaveOnRequest(int status, const char* why);
