// The window's X11 connection failing: Xlib's own handlers end the program with status 1 at once, so an
// X error or a lost connection would lose the map. Ours hand both to the editor's quit path instead.
#include "platform/display_x11.h"

#include <X11/Xlib.h>
#include <cstdio>

namespace {

void (*onLost)(const char*) = nullptr;
void (*onError)(const char*) = nullptr;
char errorText[160];

// An X error (BadWindow when the window was destroyed from outside, for one): noted for the next key
// wait or refresh. Xlib goes on after this returns; no request may be made here.
int OnXError(::Display* display, XErrorEvent* event) {
    char name[96] = "";
    XGetErrorText(display, event->error_code, name, sizeof name);
    std::snprintf(errorText, sizeof errorText, "X error %s (request %d)", name, int(event->request_code));
    if (onError) onError(errorText);
    return 0;
}

// The connection to the X server is gone (the window's client was killed, the server ended). Xlib
// ends the program if this returns, so the quit runs from here.
int OnXIOError(::Display*) {
    if (onLost) onLost("the connection to the X display was lost");
    return 0;
}

} // namespace

void InstallX11FailureHandlers(void (*lost)(const char* why), void (*error)(const char* why)) {
    onLost = lost;
    onError = error;
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}
