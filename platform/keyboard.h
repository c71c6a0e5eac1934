// The keyboard as DOS delivered it: ReadKey waits for one character; an extended key is a 0
// followed by its scan code. KeyPressed tells whether a key is waiting, without taking it.
#pragma once

int ReadKey(); // 0..255
bool KeyPressed();
// Puts a character into the keyboard buffer as if it had been typed (tests). A running key script takes no
// notice of it: keys of a script arrive only when read, so KeyPressed stays false then.
void TypeKey(int key);

// Scan codes of the extended keys.
enum ScanCode : int {
    KeyF1 = 59,
    KeyF2 = 60,
    KeyF3 = 61,
    KeyF4 = 62,
    KeyF5 = 63,
    KeyF6 = 64,
    KeyF7 = 65,
    KeyF8 = 66,
    KeyF9 = 67,
    KeyF10 = 68,
    KeyF11 = 133,
    KeyF12 = 134,
    KeyHome = 71,
    KeyUp = 72,
    KeyPgUp = 73,
    KeyLeft = 75,
    KeyRight = 77,
    KeyEnd = 79,
    KeyDown = 80,
    KeyPgDn = 81,
    KeyIns = 82,
    KeyDel = 83,
};
