// What the process shows on and reads from, in one plain record, as the map context holds one map: the
// display, the quit requests, the keys and the key script (used only inside platform/). A process has
// one screen and one keyboard, so there is one record, Platform; the graphics device (platform/device.h)
// is a record of its own.
#pragma once
#include <chrono>
#include <csignal>

#include "platform/display.h"
#include "platform/exit_status.h"

class DisplayDevice;
class KeySource;

constexpr int KeyQueueSize = 256;

struct PlatformState {
    // The display: the kind the process shows on, the window once one is connected, the one open.
    DisplayKind kind = DisplayKind::Window;
    DisplayDevice* window = nullptr;
    DisplayDevice* current = nullptr;
    char failure[256] = "";                              // why the display could not be opened
    char title[160] = "";                                // the window's title; "" for DefaultWindowTitle
    std::chrono::steady_clock::time_point lastPresent{}; // paces the presents

    // The quit requests: the note of a quit signal (set by its handler), and the display's request
    // with the status it asks for (the first failure is kept), and the words of an X error.
    volatile std::sig_atomic_t signalled = 0;
    const char* quitWhy = nullptr;
    int quitStatus = ExitQuitByUser;
    char displayError[160] = "";
    // The window's X connection (an Xlib Display), null when the window is not on X11, and whether
    // Xlib's exit handler of that connection is ours (platform/display_x11.cpp).
    void* x11Connection = nullptr;
    bool x11ExitHandler = false;

    // The keys that the window delivered and nothing read yet: an extended key is two, 0 and its scan
    // code. A full queue drops the key, as the keyboard's buffer did.
    int keys[KeyQueueSize] = {};
    int keyHead = 0;
    int keyCount = 0;
    // The key source in use: the keyboard when null, else the key script.
    KeySource* source = nullptr;
    // The directory the program started in, which the key script's file names are relative to.
    char startDirectory[4096] = "";
};

extern PlatformState Platform;
