// ReadKey and KeyPressed over the current key source; the keyboard source takes the characters that the
// window's key events put into the key queue, as DOS's keyboard buffer delivered them.
#include "platform/keyboard.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/keysource.h"
#include "platform/platform_state.h"

namespace {

int Pop() {
    const int key = Platform.keys[Platform.keyHead];
    Platform.keyHead = (Platform.keyHead + 1) % KeyQueueSize;
    --Platform.keyCount;
    return key;
}

class Keyboard final : public KeySource {
  public:
    int Read() override {
        ServiceDisplay(true); // the picture is up to date while the user decides
        while (Platform.keyCount == 0) {
            if (!DisplayDeliversKeys())
                ThrowQuitRequest(ExitNoKeyboard, "no keyboard in the headless display");
            WaitForDisplayInput(100);
        }
        return Pop();
    }
    bool Pressed() override {
        ServiceDisplay(false);
        return Platform.keyCount > 0;
    }
};

Keyboard keyboard;

KeySource& Source() {
    return Platform.source != nullptr ? *Platform.source : keyboard;
}

} // namespace

void PushKeyByte(int key) {
    if (Platform.keyCount == KeyQueueSize) return; // a full buffer drops the key, as the BIOS did
    Platform.keys[(Platform.keyHead + Platform.keyCount) % KeyQueueSize] = key & 0xFF;
    ++Platform.keyCount;
}

void PushExtendedKey(int scan) {
    if (Platform.keyCount > KeyQueueSize - 2) return;
    PushKeyByte(0);
    PushKeyByte(scan);
}

void TypeKey(int key) {
    PushKeyByte(key);
}

void ClearKeyQueue() {
    Platform.keyHead = Platform.keyCount = 0;
}

void UseKeySource(KeySource* s) {
    Platform.source = s;
}

int ReadKey() {
    return Source().Read();
}
bool KeyPressed() {
    return Source().Pressed();
}
