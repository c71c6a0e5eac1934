// The exit statuses of kosmiq and kosmiq-map, in one table: the programs' entries, the quit requests of
// the display and the key sources, and the command lines all take them from here. (mapcheck, which
// stands alone, ends with 0 or 1 of its own.)
#pragma once

enum ExitStatus : int {
    // Both programs.
    ExitOk = 0,
    ExitUsage = 2, // wrong options or operands, the message on standard error

    // kosmiq, the editor. A quit request (platform/display.h) ends it with its status.
    ExitQuitByUser = 0,       // the window closed, or a quit signal
    ExitGraphicsFailed = 1,   // no display to open the window on; a driver or font not registered
    ExitOutOfMemory = 1,      // memory ran out: a message, never an abort
    ExitScreenshotFailed = 1, // the screen shot of --screenshot could not be written
    ExitScriptEnded = 3,      // a key was wanted and the key script had none left
    ExitNoKeyboard = 4,       // a key was wanted in the headless display without a key script
    ExitRecoveryFailed = 5,   // told to quit, the unsaved map could not be written to its recovery file
    ExitDisplayLost = 6,      // the window destroyed from outside, an X error, the display connection broken

    // kosmiq-map, every command.
    MapExitOk = ExitOk,
    MapExitFinding = 1, // a finding or a failure, named on standard error
    MapExitUsage = ExitUsage,
};
