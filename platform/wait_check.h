// What the waits outside the key waits call to honour a quit request: the console's wait for Return
// before graphics, and a wait for an input that is slow to come (a key script from a pipe). One hook
// for both, which the program installs while such a wait must give way to a quit signal.
#pragma once

// Called again and again while such a wait lasts (and when a signal wakes it); it may throw a quit
// request (platform/display.h). nullptr: the waits wait on, and a quit is taken at the next key wait.
using WaitCheck = void (*)();
void SetWaitCheck(WaitCheck check);
WaitCheck CurrentWaitCheck();
