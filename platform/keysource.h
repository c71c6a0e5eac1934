// The key source seam: the keys come from the keyboard or from a key script (used only inside platform/).
#pragma once

class KeySource {
  public:
    virtual ~KeySource() = default;
    virtual int Read() = 0; // waits for the next character
    virtual bool Pressed() = 0;
};

// The keys from source from now on; nullptr: from the keyboard again.
void UseKeySource(KeySource* source);
