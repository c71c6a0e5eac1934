// The display behind the graphics library (a window or a headless framebuffer) and the run's quit requests.
#pragma once
#include "platform/exit_status.h"

enum class DisplayKind { Window, Headless };
void SetDisplayKind(DisplayKind kind); // before InitGraph; default Window
const char* DisplayFailureReason();    // why the window could not be opened ("" if none)
// Connects to the display of the window ahead of it (the window then opens on that connection): X11
// or Wayland, or the video driver that SDL_VIDEODRIVER names. false + the reason ("no display
// (DISPLAY is not set)") when there is none. It is part of the window's own library (kosmiq_window,
// SDL2 and X11), and makes the window the display of DisplayKind::Window: a program that never calls
// it draws headless only and links no display library.
bool ConnectWindowDisplay(char* reason, int reasonSize);
void RefreshDisplay(); // throttled present + event pump, for drawing loops that do not wait for keys

// The window's title: DefaultWindowTitle unless set (before the window opens) to say more.
constexpr const char* DefaultWindowTitle = "KOSMIQ " KOSMIQ_VERSION;
void SetWindowTitle(const char* title);
const char* WindowTitle();

// A request to end the program from outside it (the window closed or lost, a quit signal, the key
// script ran out): thrown from the key wait, key check or screen refresh that meets it, so that it
// unwinds to the program's own loop, which ends the program its way. Nothing here ends the program,
// but a lost X connection that Xlib gives no way back from (platform/display_x11.cpp).
struct QuitRequest {
    int status; // the exit status it asks for (platform/exit_status.h): ExitQuitByUser, ExitScriptEnded, ...
    const char* why;
};
// The quit signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT, and every other signal whose default action ends
// the program, except SIGKILL and the signals of a program fault) are noted and thrown as a quit request
// at the next key wait or refresh; SIGPIPE is ignored, so that a closed output only fails its write.
void InstallQuitSignals();
// Throws the pending quit request, if there is one. Any wait outside the key waits (the console before
// graphics, an input that is slow to come) calls it to honour the quit signals.
void CheckQuitRequests();
