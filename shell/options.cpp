// The command line of the editor: PATH stays the one positional argument; the options choose the
// display, the adapter, a key script instead of the keyboard, a final screenshot and the random seed.
#include "shell/options.h"

#include "planets/map_context.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"
#include "platform/keyscript.h"
#include "screen/graphics_start.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <unistd.h>

namespace {

// Turns the editor's command line into an Options value and then puts that value into effect.
// ParseOptions runs first: it checks each word, lets KOSMIQ_VIDEO stand in for a missing --video,
// and refuses a headless run without keys. ApplyOptions then takes the filled Options and hands
// the key script, adapter, seed and display kind to the platform layer, whose state it changes.
// Both return -1 to go on and otherwise a status to end with, after the message has been written.
const char* const usageLine = "usage: kosmiq [--video=window|headless] [--driver=WORD] [--keys=FILE]\n"
                              "              [--screenshot=FILE] [--seed=N] [PATH]\n";

// The exit statuses are written out here as plain numbers, while the program takes them from
// ExitStatus in options.h, so a change to one has to be made in the other.
const char* const helpText =
    "kosmiq: the star map editor for a turn-based strategy game.\n"
    "\n"
    "PATH is the game directory: it is created when missing and becomes the working\n"
    "directory; xyplan.dat is loaded from it at start and written into it by the\n"
    "key 'x'. Without PATH the editor works in the current directory.\n"
    "\n"
    "options:\n"
    "  --video=window|headless  draw in a window (the default) or in memory only;\n"
    "                 headless needs --keys. The environment variable KOSMIQ_VIDEO\n"
    "                 does the same; the option wins. The window needs an X11 or\n"
    "                 Wayland display (DISPLAY or WAYLAND_DISPLAY).\n"
    "  --driver=WORD  the adapter to emulate: cga (640x200), ega (640x350),\n"
    "                 vga (640x480, the default), herc, att or pc3270\n"
    "  --keys=FILE    take the key presses from FILE instead of the keyboard\n"
    "  --screenshot=FILE  write the last screen as a PNG to FILE when the editor\n"
    "                 ends (a relative FILE is taken from the directory kosmiq was\n"
    "                 started in)\n"
    "  --seed=N       make the random generator of the run reproducible\n"
    "  -h, --help     this text\n"
    "  --version      the version\n"
    "\n"
    "key scripts: the file is read as a sequence of key presses. Every character\n"
    "stands for its own key, a blank too; line ends are ignored, so a script can be\n"
    "laid out on lines. Other keys are tokens in angle brackets, in any letter case:\n"
    "<Enter> <BS> <Esc> <Tab> <Space> <lt> (a '<'), <F1> .. <F12>, <Up> <Down>\n"
    "<Left> <Right> <PgUp> <PgDn> <Home> <End> <Ins> <Del>, <0xNN> (the character\n"
    "with hex code NN), and <shot:FILE>, which writes the screen as it stands to\n"
    "FILE as a PNG (a relative FILE is taken from the directory kosmiq was started\n"
    "in), and <hold>, which waits for a line on standard input (or its end) before\n"
    "the script goes on; a hold is also taken where a generation looks whether a\n"
    "key is waiting. A script with an unknown token, or larger than 4 MiB (4194304\n"
    "bytes), is refused before the editor starts.\n"
    "\n"
    "exit status:\n"
    "  0  the editor ended with 'x' or 'q', by closing the window, or on a quit\n"
    "     signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT, and every other signal that\n"
    "     would end it, save SIGKILL and the signals of a program fault; SIGPIPE is\n"
    "     ignored), also at the start-up notice, or PATH named an existing file\n"
    "     (the refusal message)\n"
    "  1  the graphics could not be started (no display to open the window on; a\n"
    "     driver or font could not be registered)\n"
    "  2  wrong options, headless without --keys, or a key script that cannot be\n"
    "     read, has an unknown token or is larger than 4 MiB\n"
    "  3  the key script ran out of keys before the editor ended\n"
    "  4  a key was wanted in the headless display without a key script\n"
    "  1  also: memory ran out, or the screen shot of --screenshot could not be\n"
    "     written (the reason on standard error)\n"
    "  5  the editor was told to quit and the unsaved map could not be written to\n"
    "     its recovery file\n"
    "  6  the window was lost: destroyed from outside, an X error, or the display\n"
    "     connection broke\n"
    "  other  a file or directory operation failed at start-up; the status is the\n"
    "     system's error number\n"
    "\n"
    "When the editor is ended from outside (window closed or lost, a signal, the key\n"
    "script ran out, memory ran out), also after an exit save that failed, and the\n"
    "map has changes that were never saved, it is written first to a recovery file\n"
    "in the game directory, in the planet file format: recover.dat, or recover1.dat\n"
    "to recover9.dat when that is taken; with all ten there, the oldest is replaced.\n"
    "During a generation the file holds the map as it was before the generation. At\n"
    "start the editor names the newest recovery file (on standard error and in the\n"
    "window title); F2, then its name and Enter, loads it.\n";

// The message travels as an argument of "%s" and not as the format itself, because it can quote a
// word of the command line: a percent sign typed by the user is then printed as it is.
int UsageError(const char* message) {
    const std::string hint = std::string(usageLine) + "Try 'kosmiq --help' for more information.\n";
    return ReportUsageError("kosmiq", hint.c_str(), message == nullptr ? nullptr : "%s", message);
}

// "window" or "headless"; false for anything else.
bool VideoWord(const char* word, bool& headless) {
    // The comparison is exact, so "Window" is refused. On a refusal headless keeps the value it
    // had.
    if (std::strcmp(word, "window") == 0) {
        headless = false;
        return true;
    }
    if (std::strcmp(word, "headless") == 0) {
        headless = true;
        return true;
    }
    return false;
}

// PATH becomes the working directory later in the run, so a relative name has to be tied to the
// present one now: with "/tmp/a" as the current directory, "shot.png" becomes "/tmp/a/shot.png".
// If the directory cannot be read or does not fit the buffer, the name stays relative.
std::string FromStartDirectory(const char* file) {
    if (file[0] == '/') return file;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return file;
    return std::string(cwd) + "/" + file;
}

} // namespace

int ParseOptions(int argc, char** argv, Options& options) {
    // The values start at 1000, above every character code, so a long option cannot be mistaken
    // for a short one such as 'h'. The default case below relies on OptVideo being the lowest of
    // them.
    enum { OptVideo = 1000, OptDriver, OptKeys, OptScreenshot, OptSeed, OptHelp, OptVersion };
    static const option longOptions[] = {
        {"video", required_argument, nullptr, OptVideo},
        {"driver", required_argument, nullptr, OptDriver},
        {"keys", required_argument, nullptr, OptKeys},
        {"screenshot", required_argument, nullptr, OptScreenshot},
        {"seed", required_argument, nullptr, OptSeed},
        {"help", no_argument, nullptr, OptHelp},
        {"version", no_argument, nullptr, OptVersion},
        {nullptr, 0, nullptr, 0},
    };
    // Remembers that --video was seen, since options.headless being false could mean either
    // --video=window or no option at all.
    bool videoGiven = false;
    // Keeps getopt_long from printing its own messages; the default case words them instead.
    opterr = 0;
    optind = 1;
    for (;;) {
        const int c = getopt_long(argc, argv, "h", longOptions, nullptr);
        if (c == -1) break;
        switch (c) {
        case OptVideo:
            if (!VideoWord(optarg, options.headless)) return UsageError("--video takes window or headless");
            videoGiven = true;
            break;
        // The lookup only tests the word here, and its two numbers are dropped. Options keeps the
        // word, and ApplyOptions looks it up again.
        case OptDriver: {
            int driver = 0;
            int mode = 0;
            if (!DriverFromName(optarg, &driver, &mode))
                return UsageError("--driver takes cga, ega, vga, herc, att or pc3270");
            options.driver = optarg;
            break;
        }
        case OptKeys:
            options.keys = optarg;
            break;
        case OptScreenshot:
            // An empty name has to be caught before FromStartDirectory, which would turn it into
            // the start directory with a slash. An empty options.screenshot is also how "no
            // screenshot" is expressed.
            if (optarg[0] == '\0') return UsageError("--screenshot needs a file name");
            options.screenshot = FromStartDirectory(optarg);
            break;
        case OptSeed:
            if (!SeedFromText(optarg, options.seed))
                return UsageError("--seed takes a whole number from 0 up");
            // A separate flag is needed because 0 is a valid seed and also the default value of
            // the field.
            options.haveSeed = true;
            break;
        // The scan ends here, so words after --help are not checked, whereas a wrong option before
        // it has already ended in a usage error.
        case 'h':
        case OptHelp:
            std::fputs(usageLine, stdout);
            std::fputs("\n", stdout);
            std::fputs(helpText, stdout);
            return ExitOk;
        case OptVersion:
            std::puts("kosmiq " KOSMIQ_VERSION);
            return ExitOk;
        default: {
            char message[160];
            // optopt tells the cases apart: for -x it holds the character, 120, which is below
            // 1000; for --seed as the last word it holds OptSeed, 1004, so the value is missing;
            // for an unknown long option it is 0. The long forms quote argv[optind - 1], the word
            // just scanned. Longer text is cut to fit the buffer.
            if (optopt != 0 && optopt < OptVideo)
                std::snprintf(message, sizeof message, "unknown option -%c", optopt);
            else if (optopt != 0)
                std::snprintf(message, sizeof message, "option %s needs a value", argv[optind - 1]);
            else
                std::snprintf(message, sizeof message, "unknown option %s", argv[optind - 1]);
            return UsageError(message);
        }
        }
    }
    // The first word after the options is the game directory; further words are ignored.
    if (optind < argc) options.path = argv[optind];

    // The variable is read only when --video was absent, so a bad value in it does no harm beside
    // the option. An empty value counts as unset.
    if (!videoGiven) {
        const char* env = std::getenv("KOSMIQ_VIDEO");
        if (env != nullptr && env[0] != '\0' && !VideoWord(env, options.headless))
            return UsageError("KOSMIQ_VIDEO takes window or headless");
    }
    // This waits until both sources of headless have been read, so the variable is held to the
    // same rule as the option.
    if (options.headless && options.keys.empty())
        return UsageError("--video=headless has no keyboard: give the keys with --keys=FILE");
    // Going on needs a value that is no exit status; 0 would be ExitOk, the result of --help.
    return -1;
}

// Expects options that ParseOptions has accepted. The key script comes first, so a refused one
// ends the run before the adapter, seed or display is touched.
int ApplyOptions(const Options& options) {
    if (!options.keys.empty()) {
        char error[512];
        if (!UseKeyScriptFile(options.keys.c_str(), error, sizeof error)) {
            std::fprintf(stderr, "kosmiq: %s\n", error);
            return ExitUsage;
        }
    }
    if (!options.driver.empty()) {
        int driver = 0;
        int mode = 0;
        // The result is not tested because ParseOptions has already accepted this word; whoever
        // fills options.driver in another way must check it first.
        DriverFromName(options.driver.c_str(), &driver, &mode);
        SetDetectedDriver(driver, mode);
    }
    // Without --seed the generator is left as it is, rather than being given the field's default
    // 0.
    if (options.haveSeed) SetRunSeed(options.seed);
    SetDisplayKind(options.headless ? DisplayKind::Headless : DisplayKind::Window);
    // Without a display the editor could only wait for keys nobody can press: it ends here, before
    // the start-up notice would ask for Return and before the game directory is made.
    char reason[256];
    // A headless run skips the connection altogether, so it needs no display server. The reason is
    // used only after a failure.
    if (!options.headless && !ConnectWindowDisplay(reason, sizeof reason)) {
        char line[600];
        DescribeGraphicsFailure(reason, line, sizeof line);
        ConsoleWriteLine(line);
        return ExitGraphicsFailed;
    }
    return -1;
}
