// Start-up of the graphics library with its compiled-in drivers and fonts, and the banner below the map.
#pragma once

// The one-line console message for graphics that cannot start, with the reason (most often no
// display) and what to do about it: set DISPLAY, or run headless. The caller ends with exit code 1.
void DescribeGraphicsFailure(const char* reason, char* line, int size);

// Registers the drivers and fonts and enters the detected mode (platform/graphics.h: SetDetectedDriver
// chooses it) with a black background. False, with the one-line message for the console in failure,
// when that cannot be done.
bool StartGraphics(char* failure, int size);

// The title and credit line under the map square; draws over the screen, clears nothing, leaves font 0
// size 1.
void DrawBanner();
