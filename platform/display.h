// The display behind the graphics library (a window or a headless framebuffer) and the run's quit requests.
#pragma once

enum class DisplayKind { Window, Headless };
void SetDisplayKind(DisplayKind kind); // before InitGraph; default Window
const char* DisplayFailureReason();    // why the window could not be opened ("" if none)
void RefreshDisplay(); // throttled present + event pump, for drawing loops that do not wait for keys

// Status values handed to the quit handler.
enum QuitStatus : int {
    QuitByUser = 0,      // window closed, SIGINT, SIGTERM or SIGHUP
    QuitScriptEnded = 3, // a key was wanted and the key script had none left
    QuitNoKeyboard = 4,  // a key was wanted in the headless display without a key script
};
// Called from ReadKey, KeyPressed or RefreshDisplay, in normal program context; it is expected not to
// return (the editor ends, or a test throws). If it returns, or no handler is set, the program exits with
// the status.
using QuitHandler = void (*)(int status, const char* why);
void SetQuitHandler(QuitHandler handler);
void InstallQuitSignals(); // SIGINT, SIGTERM, SIGHUP -> quit handler at the next key wait / refresh
