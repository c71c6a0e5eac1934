// ReadKey and KeyPressed over the current key source; the keyboard source takes the characters that the
// window's key events put into the key queue, as DOS's keyboard buffer delivered them.
#include "platform/keyboard.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/keysource.h"

namespace {

// The key queue: 0 and the scan code of an extended key are two entries.
constexpr int QueueSize = 256;
int queue[QueueSize];
int head = 0, count = 0;

int Pop() {
    int key = queue[head];
    head = (head + 1) % QueueSize;
    --count;
    return key;
}

class Keyboard final : public KeySource {
  public:
    int Read() override {
        ServiceDisplay(true); // the picture is up to date while the user decides
        while (count == 0) {
            if (!DisplayDeliversKeys())
                ThrowQuitRequest(ExitNoKeyboard, "no keyboard in the headless display");
            WaitForDisplayInput(100);
        }
        return Pop();
    }
    bool Pressed() override {
        ServiceDisplay(false);
        return count > 0;
    }
};

Keyboard keyboard;
KeySource* source = &keyboard;

} // namespace

void PushKeyByte(int key) {
    if (count == QueueSize) return; // a full buffer drops the key, as the BIOS did
    queue[(head + count) % QueueSize] = key & 0xFF;
    ++count;
}

void PushExtendedKey(int scan) {
    if (count > QueueSize - 2) return;
    PushKeyByte(0);
    PushKeyByte(scan);
}

void TypeKey(int key) {
    PushKeyByte(key);
}

void ClearKeyQueue() {
    head = count = 0;
}

KeySource* KeyboardSource() {
    return &keyboard;
}
void UseKeySource(KeySource* s) {
    source = s ? s : &keyboard;
}

int ReadKey() {
    return source->Read();
}
bool KeyPressed() {
    return source->Pressed();
}
