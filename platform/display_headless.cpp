// The headless display: the framebuffer with no window and no keyboard (tests, scripted runs).
#include "platform/display_device.h"

namespace {

class Headless final : public DisplayDevice {
  public:
    bool Open(int, int, char*, int) override { return true; }
    void Close() override {}
    void Resize(int, int) override {}
    void Hide() override {}
    void Present(const uint8_t*, int, int) override {}
    void Pump() override {}
    void Wait(int) override {}
    bool HasKeyboard() override { return false; }
};

} // namespace

DisplayDevice* HeadlessDisplay() {
    static Headless display;
    return &display;
}
