// Key scripts: the key presses of a run taken from a file (the editor's --keys=FILE) instead of the keyboard.
#pragma once

void RememberStartDirectory(); // call before the editor changes directory; relative shot files are taken from
                               // it
// The largest key script file that is taken; a larger one is refused unread beyond this.
constexpr long MaxKeyScriptBytes = 4L * 1024 * 1024;

// Replace the keyboard by the script. false + message "FILE:line:col: unknown key token <...>", the open or
// read failure, or a file larger than MaxKeyScriptBytes; nothing changes then. The token <hold> makes the
// script wait for a line on standard input, at the next read of a key or look for one.
bool UseKeyScriptFile(const char* path, char* error, int errorSize);
bool UseKeyScriptText(const char* text, char* error, int errorSize); // the same from a string (tests)
bool KeyScriptActive();
// Back to the keyboard (tests).
void StopKeyScript();
