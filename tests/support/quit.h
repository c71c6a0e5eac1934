// Quit handlers for tests: the editor's quit request (a key script that ran out, a closed window)
// becomes an exception that a test can catch and look at.
#pragma once
#include <stdexcept>
#include <string>

// A dialog wanted more keys than the script held.
struct KeysRanOut : std::runtime_error {
    KeysRanOut() : std::runtime_error("the key script ran out") {}
};

inline void ThrowWhenKeysRunOut(int, const char*) {
    throw KeysRanOut();
}

// Any quit request, with its status and reason.
struct Quit {
    int status;
    std::string why;
};

inline void ThrowQuit(int status, const char* why) {
    throw Quit{status, why};
}
