// Start-up of the graphics library with its compiled-in drivers and fonts, and the banner below the map.
#pragma once

// The adapter that detection settles on (the editor's --driver option); 0 for the default, VGA.
void ChooseGraphicsDriver(int driver, int mode);

// The one-line console message for graphics that cannot start, with the reason (most often no
// display) and what to do about it: set DISPLAY, or run headless. The caller ends with exit code 1.
void WriteGraphicsFailure(const char* reason);

// Registers the drivers and fonts, enters the detected mode with a black background; ends the program
// with a one-line message and exit code 1 when that cannot be done.
void StartGraphics();

// The title and credit line under the map square; draws over the screen, clears nothing, leaves font 0
// size 1.
void DrawBanner();
