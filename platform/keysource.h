// The key source seam: the keys come from the keyboard or from a key script (used only inside platform/).
#pragma once

class KeySource {
  public:
    virtual ~KeySource() = default;
    virtual int Read() = 0; // waits for the next character
    virtual bool Pressed() = 0;
};

KeySource* KeyboardSource();
void UseKeySource(KeySource* source);
