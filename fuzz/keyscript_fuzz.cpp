// Fuzzes the key-script reader: any bytes as a --keys file. The keys read back must be the ones the
// notation names, a refused script must name the line and column of its bad token, and <shot:FILE>
// must write its picture.
#include "fuzz_support.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"

#include <cctype>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool Same(const std::string& token, const char* word) {
    if (token.size() != std::strlen(word)) return false;
    for (size_t i = 0; i < token.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(token[i])) != word[i]) return false;
    return true;
}

int Hex(char c) {
    const char* digits = "0123456789abcdef";
    const char* at = std::strchr(digits, std::tolower(static_cast<unsigned char>(c)));
    return c != '\0' && at != nullptr ? static_cast<int>(at - digits) : -1;
}

// What the notation says a script holds, written down once more from the --help text: every character
// is its key except line ends; <Name> tokens in any letter case; <0xNN>; <shot:FILE> (-1 and its file).
struct Expected {
    bool ok = true;
    int line = 1, column = 1; // of the first bad token
    std::vector<int> keys;
    std::vector<std::string> shots;
};

Expected ReadTheNotation(const std::string& text) {
    static const struct {
        const char* name;
        int first, second;
    } names[] = {
        {"enter", 13, -1},    {"bs", 8, -1},          {"esc", 27, -1},      {"tab", 9, -1},
        {"space", ' ', -1},   {"lt", '<', -1},        {"f1", 0, KeyF1},     {"f2", 0, KeyF2},
        {"f3", 0, KeyF3},     {"f4", 0, KeyF4},       {"f5", 0, KeyF5},     {"f6", 0, KeyF6},
        {"f7", 0, KeyF7},     {"f8", 0, KeyF8},       {"f9", 0, KeyF9},     {"f10", 0, KeyF10},
        {"f11", 0, KeyF11},   {"f12", 0, KeyF12},     {"up", 0, KeyUp},     {"down", 0, KeyDown},
        {"left", 0, KeyLeft}, {"right", 0, KeyRight}, {"pgup", 0, KeyPgUp}, {"pgdn", 0, KeyPgDn},
        {"home", 0, KeyHome}, {"end", 0, KeyEnd},     {"ins", 0, KeyIns},   {"del", 0, KeyDel},
    };
    Expected e;
    int line = 1, column = 1;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            if (c == '\n') ++line, column = 1;
            ++i;
            continue;
        }
        if (c != '<') {
            e.keys.push_back(static_cast<unsigned char>(c));
            ++i, ++column;
            continue;
        }
        const size_t close = text.find_first_of(">\r\n", i + 1);
        bool known = false;
        if (close != std::string::npos && text[close] == '>') {
            const std::string token = text.substr(i + 1, close - i - 1);
            for (const auto& n : names) {
                if (Same(token, n.name)) {
                    e.keys.push_back(n.first);
                    if (n.second >= 0) e.keys.push_back(n.second);
                    known = true;
                }
            }
            if (token.size() == 4 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X') &&
                Hex(token[2]) >= 0 && Hex(token[3]) >= 0) {
                e.keys.push_back(Hex(token[2]) * 16 + Hex(token[3]));
                known = true;
            }
            if (token.size() > 5 && Same(token.substr(0, 5), "shot:")) {
                e.keys.push_back(-1);
                e.shots.push_back(token.substr(5));
                known = true;
            }
        }
        if (!known) {
            e.ok = false;
            e.line = line, e.column = column;
            return e;
        }
        column += static_cast<int>(close + 1 - i);
        i = close + 1;
    }
    return e;
}

// A picture may only be written into the scratch directory, under a plain name.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 40 || name == "." || name == "..") return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FUZZ_CHECK(chdir(ScratchDirectory("keyscript").c_str()) == 0);
    RememberStartDirectory();
    SetDisplayKind(DisplayKind::Headless);
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    FUZZ_CHECK(GraphResult() == grOk);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Expected expected = ReadTheNotation(text);
    // Pictures go to the scratch directory only, and few of them: each is a whole screen.
    if (expected.shots.size() > 3) return -1;
    for (const std::string& shot : expected.shots)
        if (!PlainName(shot)) return -1;

    WriteBytes("in.keys", data, size);
    char error[512] = "";
    const bool used = UseKeyScriptFile("in.keys", error, sizeof error);
    FUZZ_CHECK(used == expected.ok);
    if (!used) {
        const std::string where =
            "in.keys:" + std::to_string(expected.line) + ":" + std::to_string(expected.column) + ": ";
        FUZZ_CHECK(std::strncmp(error, where.c_str(), where.size()) == 0);
        FUZZ_CHECK(!KeyScriptActive());
        return 0;
    }
    FUZZ_CHECK(KeyScriptActive());
    std::vector<int> keys;
    try {
        for (;;)
            keys.push_back(ReadKey());
    } catch (const QuitRequest&) {}
    std::vector<int> plain;
    for (int k : expected.keys)
        if (k >= 0) plain.push_back(k);
    FUZZ_CHECK(keys == plain);
    FUZZ_CHECK(!KeyPressed());
    for (const std::string& shot : expected.shots) {
        struct stat st;
        FUZZ_CHECK(stat(shot.c_str(), &st) == 0 && st.st_size > 0);
    }
    for (const std::string& shot : expected.shots)
        unlink(shot.c_str());
    StopKeyScript();
    return 0;
}
