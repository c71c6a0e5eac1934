// The window display's watch on its X11 connection (used only inside platform/; does nothing for other
// video drivers of SDL).
#pragma once

// Installs Xlib's error and IO error handlers: an X error calls error (which should note it and return),
// a lost connection calls lost (which must not return). Call after SDL's video start, which sets its own.
void InstallX11FailureHandlers(void (*lost)(const char* why), void (*error)(const char* why));
