// The editor's command line: the game directory PATH and the options of the Linux port.
#pragma once
#include <cstdint>
#include <string>

#include "platform/command_line.h"
#include "platform/exit_status.h"

struct Options {
    std::string path;       // the game directory; empty when none was given
    bool headless = false;  // --video=headless (or KOSMIQ_VIDEO=headless)
    std::string driver;     // --driver word, empty for detection
    std::string keys;       // --keys file
    std::string screenshot; // --screenshot file, made absolute against the start directory
    bool haveSeed = false;  // --seed given
    uint64_t seed = 0;
};

// Reads the command line (and KOSMIQ_VIDEO). Returns -1 to go on, or the exit status to end with
// at once (after --help, --version or a usage error, whose messages it has written).
int ParseOptions(int argc, char** argv, Options& options);

// Applies the options to the display, keyboard and random generator (the screenshot is the command
// loop's). Returns -1 to
// go on, or the exit status after a refused key script or when no window can be opened (no
// display), whose messages it has written.
int ApplyOptions(const Options& options);
