// The text console before and after graphics: lines to standard output, a line read from standard input.
#pragma once

void ConsoleWriteLine(const char* text);
// Reads and discards one line; the end of input counts as Return. It calls the wait check
// (platform/wait_check.h) while it waits.
void ConsoleReadLine();
// Reads and discards one line of standard input (its end counts as Return), calling each (when not
// null) before every wait of at most everyMs milliseconds: the console's line and the key script's
// hold both wait so.
void ConsoleWaitForLine(void (*each)(), int everyMs);
