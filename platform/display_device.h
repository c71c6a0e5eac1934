// The display seam: the framebuffer shown in a window or kept headless (used only inside platform/).
#pragma once
#include "platform/display.h"

#include <cstdint>

class DisplayDevice {
  public:
    virtual ~DisplayDevice() = default;
    // false + a reason when the display cannot be opened.
    virtual bool Open(int width, int height, char* reason, int reasonSize) = 0;
    virtual void Close() = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Hide() = 0;
    virtual void Present(const uint8_t* pixels, int width, int height) = 0;
    // Handles pending events without waiting: keys go to the key queue, a close asks to quit.
    virtual void Pump() = 0;
    // Waits up to ms for an event, then pumps.
    virtual void Wait(int ms) = 0;
    virtual bool HasKeyboard() = 0;
    // The connection to the display is gone: Close must not touch it any more.
    virtual void Lost() {}
};

DisplayDevice* HeadlessDisplay();
// The display that DisplayKind::Window opens. The window lives in a library of its own (only the
// editor links SDL and X11): ConnectWindowDisplay hands it over; until then no window can open.
void UseWindowDisplay(DisplayDevice* window);

// Set by a display when the user closes it (or it fails); the next key wait or refresh calls the quit
// handler.
void RequestQuit(const char* why, int status = ExitQuitByUser);
