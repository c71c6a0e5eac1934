// Key scripts: a file (or a text) of key presses read in place of the keyboard. Each character stands for
// itself except line breaks and the tokens in angle brackets; <shot:FILE> saves the screen as a PNG.
#include "platform/keyscript.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/input_file.h"
#include "platform/keyboard.h"
#include "platform/keysource.h"
#include "platform/platform_state.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One step of a script: a key (0..255), a shot (shot is its index in the script's file names) or a hold.
// Kept small, as a script may have millions of them.
constexpr int32_t ShotItem = -1;
constexpr int32_t HoldItem = -2;
struct ScriptItem {
    int32_t key;
    int32_t shot;
};

struct NamedKey {
    const char* name;
    int first, second; // second -1: a plain key
};
const NamedKey NamedKeys[] = {
    {"enter", 13, -1},    {"bs", 8, -1},          {"esc", 27, -1},      {"tab", 9, -1},
    {"space", ' ', -1},   {"lt", '<', -1},        {"f1", 0, KeyF1},     {"f2", 0, KeyF2},
    {"f3", 0, KeyF3},     {"f4", 0, KeyF4},       {"f5", 0, KeyF5},     {"f6", 0, KeyF6},
    {"f7", 0, KeyF7},     {"f8", 0, KeyF8},       {"f9", 0, KeyF9},     {"f10", 0, KeyF10},
    {"f11", 0, KeyF11},   {"f12", 0, KeyF12},     {"up", 0, KeyUp},     {"down", 0, KeyDown},
    {"left", 0, KeyLeft}, {"right", 0, KeyRight}, {"pgup", 0, KeyPgUp}, {"pgdn", 0, KeyPgDn},
    {"home", 0, KeyHome}, {"end", 0, KeyEnd},     {"ins", 0, KeyIns},   {"del", 0, KeyDel},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower((unsigned char)c));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool SameWord(const std::string& token, const char* name) {
    if (token.size() != std::strlen(name)) return false;
    for (size_t i = 0; i < token.size(); ++i)
        if (std::tolower((unsigned char)token[i]) != name[i]) return false;
    return true;
}

// The items of one token (the text between '<' and '>'); false if it is not a known token.
bool ParseToken(const std::string& token, std::vector<ScriptItem>& items, std::vector<std::string>& shots) {
    for (const NamedKey& k : NamedKeys) {
        if (SameWord(token, k.name)) {
            items.push_back({k.first, 0});
            if (k.second >= 0) items.push_back({k.second, 0});
            return true;
        }
    }
    if (token.size() == 4 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X') &&
        HexDigit(token[2]) >= 0 && HexDigit(token[3]) >= 0) {
        items.push_back({HexDigit(token[2]) * 16 + HexDigit(token[3]), 0});
        return true;
    }
    if (SameWord(token, "hold")) {
        items.push_back({HoldItem, 0});
        return true;
    }
    if (token.size() > 5 && SameWord(token.substr(0, 5), "shot:")) {
        items.push_back({ShotItem, static_cast<int32_t>(shots.size())});
        shots.push_back(token.substr(5));
        return true;
    }
    return false;
}

bool Parse(const char* name, const std::string& text, std::vector<ScriptItem>& items,
           std::vector<std::string>& shots, char* error, int errorSize) {
    int line = 1, column = 1;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            ++line, column = 1, ++i;
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c != '<') {
            items.push_back({(unsigned char)c, 0});
            ++i, ++column;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && text[end] != '>' && text[end] != '\n' && text[end] != '\r')
            ++end;
        bool closed = end < text.size() && text[end] == '>';
        if (!closed || !ParseToken(text.substr(i + 1, end - i - 1), items, shots)) {
            std::string shown = text.substr(i, (closed ? end + 1 : end) - i);
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            std::snprintf(error, size_t(errorSize), "%s:%d:%d: unknown key token %s", name, line, column,
                          shown.c_str());
            return false;
        }
        column += int(end + 1 - i);
        i = end + 1;
    }
    return true;
}

// <hold>: the script waits until a line arrives on standard input (or it ends), while the window is
// kept up to date and quit requests are taken as at any key wait.
void Hold() {
    std::fputs("kosmiq: the key script holds until a line arrives on standard input\n", stderr);
    std::fflush(stderr);
    ConsoleWaitForLine([] { ServiceDisplay(false); }, 50);
}

class Script final : public KeySource {
  public:
    std::vector<ScriptItem> items;
    std::vector<std::string> shots;
    size_t next = 0;

    int Read() override {
        ServiceDisplay(false);
        for (;;) {
            if (next >= items.size()) ThrowQuitRequest(ExitScriptEnded, "key script ended");
            const ScriptItem item = items[next++];
            if (item.key == ShotItem)
                TakeShot(shots[static_cast<size_t>(item.shot)]);
            else if (item.key == HoldItem)
                Hold();
            else
                return item.key;
        }
    }
    // Keys of a script arrive only when read: none is ever waiting. A hold that comes next is kept
    // here too, so that a script can stop the editor where it only looks for a key (inside a
    // generation that checks the keyboard).
    bool Pressed() override {
        ServiceDisplay(false);
        if (next < items.size() && items[next].key == HoldItem) {
            ++next;
            Hold();
        }
        return false;
    }

  private:
    static void TakeShot(const std::string& file) {
        std::string path = file;
        if (file[0] != '/') path = std::string(StartDirectory()) + "/" + file;
        if (!WriteScreenshot(path.c_str()))
            std::fprintf(stderr, "kosmiq: cannot write the screen shot %s: %s\n", path.c_str(),
                         std::strerror(errno));
    }
};

Script script;

bool Use(const char* name, const std::string& text, char* error, int errorSize) {
    std::vector<ScriptItem> items;
    std::vector<std::string> shots;
    if (!Parse(name, text, items, shots, error, errorSize)) return false;
    if (!Platform.startDirectory[0]) RememberStartDirectory();
    script.items = std::move(items);
    script.shots = std::move(shots);
    script.next = 0;
    UseKeySource(&script);
    return true;
}

} // namespace

void RememberStartDirectory() {
    if (!getcwd(Platform.startDirectory, sizeof Platform.startDirectory))
        std::strcpy(Platform.startDirectory, ".");
}

const char* StartDirectory() {
    if (!Platform.startDirectory[0]) RememberStartDirectory();
    return Platform.startDirectory;
}

bool UseKeyScriptFile(const char* path, char* error, int errorSize) {
    // A FIFO is read as a stream, as a pipe is (--keys=<(...)), and refused when nothing writes to it.
    InputFile in = OpenInputFile(path);
    if (in.fd < 0) {
        std::snprintf(error, size_t(errorSize), "%s: %s", path, InputErrorText(in.error));
        return false;
    }
    // Read at most one byte beyond the limit, so that an endless file (/dev/zero) is refused at once.
    std::string text;
    char buf[65536];
    int64_t n = 0;
    while (text.size() <= size_t(MaxKeyScriptBytes) &&
           (n = ReadInput(in, buf, std::min(sizeof buf, size_t(MaxKeyScriptBytes) + 1 - text.size()))) > 0)
        text.append(buf, size_t(n));
    const int readError = errno;
    CloseInputFile(in);
    if (n < 0) {
        std::snprintf(error, size_t(errorSize), "%s: %s", path, std::strerror(readError));
        return false;
    }
    if (text.size() > size_t(MaxKeyScriptBytes)) {
        std::snprintf(error, size_t(errorSize), "%s: a key script may hold at most %ld bytes (4 MiB)", path,
                      MaxKeyScriptBytes);
        return false;
    }
    return Use(path, text, error, errorSize);
}

bool UseKeyScriptText(const char* text, char* error, int errorSize) {
    return Use("keys", text ? text : "", error, errorSize);
}

bool KeyScriptActive() {
    return Platform.source == &script;
}

void StopKeyScript() {
    UseKeySource(nullptr);
}
