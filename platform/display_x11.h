// The window display's watch on its X11 connection (used only inside platform/; nothing for the other
// video drivers of SDL).
#pragma once
struct SDL_Window;

// Installs Xlib's error and I/O error handlers. SDL's video start sets its own: call after it.
void InstallX11Handlers();
// Watches the window's connection with Xlib's exit handler, where the library has one (libX11 1.7 and
// later); until then, and on SDL's other connections, a lost connection ends the program at once.
void WatchX11Connection(SDL_Window* window);
// The connection is closed or lost: nothing of it is used any more.
void ForgetX11Connection();

// The file descriptor of the window's X connection, -1 when the window is not on X11.
int X11ConnectionDescriptor();
