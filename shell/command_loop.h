// The interactive command loop of the editor: redraw, one key, one command, until 'x' or 'q'.
#pragma once

// Starts graphics, runs the loop from the default editor state, saves xyplan.dat on 'x', and returns
// with graphics closed.
void RunCommandLoop();

// A PNG of the last screen is written to path as the editor ends (nullptr or "" for none).
void SetFinalScreenshot(const char* path);

// Writes the final screenshot if one was asked for; safe to call more than once, writes once. False
// when it was asked for and could not be written (the reason is on standard error).
bool WriteFinalScreenshot();
bool FinalScreenshotFailed();
