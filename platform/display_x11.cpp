// The window's X11 connection failing. Xlib's own handlers end the program with status 1 at once, which
// would lose the map; ours note an X error and a lost connection as a quit request with the status of a
// lost display, which the next key wait or refresh throws in the program's own frames. Nothing here
// throws: C++ must not unwind through Xlib's C frames.
#include "platform/display_x11.h"
#include "platform/display_device.h"
#include "platform/exit_status.h"
#include "platform/platform_state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

namespace {

// An X error (BadWindow when the window was destroyed from outside, for one): noted. Xlib goes on after
// this returns; no request may be made here.
int OnXError(Display* display, XErrorEvent* event) {
    char name[96] = "";
    XGetErrorText(display, event->error_code, name, sizeof name);
    std::snprintf(Platform.displayError, sizeof Platform.displayError, "X error %s (request %d)", name,
                  int(event->request_code));
    RequestQuit(Platform.displayError, ExitDisplayLost);
    return 0;
}

#ifdef KOSMIQ_X_IO_ERROR_EXIT_HANDLER
// Where Xlib would end the program after the I/O error handler, the exit handler of the window's
// connection returns instead, and so does the call of Xlib that met the loss; every later call on the
// connection fails at once. The quit request then leaves the window alone.
void OnXIOErrorExit(Display*, void*) {}
#endif

// The connection to the X server is gone (the window's client was killed, the server ended): the quit is
// noted, and on the window's connection left to the exit handler above. On another connection (one of
// SDL's own, or any with a libX11 that has no exit handlers, before 1.7) Xlib would end the program with
// status 1 once this returns: the program ends here, with the status of a lost display. The map is not
// at stake there: the window polls its events itself, so that SDL's other connection is not written to
// while the editor runs (see Wait), and before the window is made no map has been changed.
int OnXIOError(Display* display) {
    RequestQuit("the connection to the X display was lost", ExitDisplayLost);
    if (display == static_cast<Display*>(Platform.x11Connection) && Platform.x11ExitHandler) return 0;
    static const char line[] = "kosmiq: the connection to the X display was lost\n";
    if (write(STDERR_FILENO, line, sizeof line - 1) < 0) {
        // Nothing more can be said.
    }
    _exit(ExitDisplayLost);
}

} // namespace

void InstallX11Handlers() {
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
}

void WatchX11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Platform.x11Connection = info.info.x11.display;
#ifdef KOSMIQ_X_IO_ERROR_EXIT_HANDLER
    XSetIOErrorExitHandler(info.info.x11.display, OnXIOErrorExit, nullptr);
    Platform.x11ExitHandler = true;
#endif
}

void ForgetX11Connection() {
    Platform.x11Connection = nullptr;
    Platform.x11ExitHandler = false;
}

int X11ConnectionDescriptor() {
    return Platform.x11Connection != nullptr ? ConnectionNumber(static_cast<Display*>(Platform.x11Connection))
                                             : -1;
}
