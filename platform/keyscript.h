// Key scripts: the key presses of a run taken from a file (the editor's --keys=FILE) instead of the keyboard.
#pragma once

void RememberStartDirectory(); // call before the editor changes directory; relative shot files are taken from
                               // it
// Replace the keyboard by the script. false + message "FILE:line:col: unknown key token <...>" or the open
// failure; nothing changes then.
bool UseKeyScriptFile(const char* path, char* error, int errorSize);
bool UseKeyScriptText(const char* text, char* error, int errorSize); // the same from a string (tests)
bool KeyScriptActive();
// Back to the keyboard (tests).
void StopKeyScript();
