// The interactive command loop of the editor: redraw, one key, one command, until 'x' or 'q', or until
// a quit request from outside (the window closed, a signal, the key script ran out) unwinds to it.
#pragma once
#include "platform/display.h"
#include "screen/editor_state.h"

// How the commands ended: 'x' (after a successful save) or 'q', or a quit request (memory that ran out
// is one too); cutOff names the change it came during (a generation, an import), whose map before it
// the loop has put back, nullptr when none.
struct CommandsEnd {
    bool onRequest;
    QuitRequest request;
    const char* cutOff;
};

// The loop itself, on graphics that are started: the commands from state s until the end. It writes
// nothing on its way out and leaves the screen as the last command left it.
CommandsEnd RunCommands(EditorState& s);

// How the editor's run of the loop ended: the exit status, and whether a quit request ended it.
struct LoopEnd {
    int status;
    bool onRequest;
};

// Starts graphics, runs the commands from the default editor state, and ends: after 'x' (which has
// saved xyplan.dat) or 'q' as the user asked, after a quit request as 'q' would, with an unsaved map
// kept in a recovery file (shell/recovery.h). The last screen goes to finalScreenshot as a PNG ("" for
// none); graphics are closed on return. Graphics that cannot start: the message on the console, status 1.
LoopEnd RunCommandLoop(const char* finalScreenshot);
