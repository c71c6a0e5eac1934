// The file commands as the user meets them: the name entry, the replace question and the messages
// in light red on the prompt lines. A failure leaves the map as it was and the editor goes on.
#include "shell/file_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files/planet_file.h"
#include "files/text_table.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/prompts.h"

namespace {

int32_t MessageX() {
    return (GetMaxY() * 15) / 16;
}
int32_t LineA() {
    return (GetMaxY() * 27) / 32;
}
int32_t LineB() {
    return (GetMaxY() * 28) / 32;
}

// Writes text at (x, y), cut so that it ends at the right edge of the screen (8 pixels a character).
void PutFitting(int32_t x, int32_t y, const char* text) {
    char cut[128];
    int32_t room = (GetMaxX() + 1 - x) / 8;
    if (room < 0) room = 0;
    if (room > static_cast<int32_t>(sizeof cut) - 1) room = sizeof cut - 1;
    std::snprintf(cut, static_cast<size_t>(room) + 1, "%s", text);
    MoveTo(x, y);
    OutText(cut);
}

// One or two message lines in light red; the colour stays light red for the caller's answer.
void PutMessage(const char* lineA, const char* lineB) {
    SetColor(12);
    PutFitting(MessageX(), LineA(), lineA);
    if (lineB != nullptr) PutFitting(MessageX(), LineB(), lineB);
}

// Clears where the message lines were, so that the next message does not mingle with them.
void ClearMessage(const char* lineA, const char* lineB) {
    SetFillStyle(SolidFill, 0);
    Bar(MessageX(), LineA(), MessageX() + TextWidth(lineA) - 1, LineA() + TextHeight(lineA) - 1);
    Bar(MessageX(), LineB(), MessageX() + TextWidth(lineB) - 1, LineB() + TextHeight(lineB) - 1);
}

// A message, then one key press, then the normal colour again.
void ShowMessage(const char* lineA, const char* lineB) {
    PutMessage(lineA, lineB);
    WaitForKey();
    SetColor(7);
}

// The table's own refusals in fewer words, for the narrowest prompt line.
const struct {
    const char* words;
    const char* fewer;
} FewerWords[] = {
    {"control byte", "byte"},
    {"no planet line in the table", "no planet line"},
    {"Ctrl-Z before the end of the file", "early Ctrl-Z"},
};

// The reason of a failure as short as the prompt line needs it: for a bad token of a text table its
// line and what is wrong with it ("line 7: not a number"), without the token itself.
void ShortReason(const FileResult& result, char* out, size_t size) {
    if (result.line <= 0) {
        std::snprintf(out, size, "%s", result.reason);
        return;
    }
    const char* what = result.reason;
    if (std::strncmp(what, "line", 4) == 0) {
        const char* colon = std::strchr(what, ':');
        what = colon != nullptr ? colon + 1 : what;
    }
    for (const auto& f : FewerWords) {
        const char* at = std::strstr(what, f.words);
        if (at != nullptr) {
            std::snprintf(out, size, "line %d: %s%s", static_cast<int>(result.line), f.fewer,
                          at + std::strlen(f.words));
            return;
        }
    }
    const char* open = std::strchr(what, '\'');
    const char* close = open != nullptr ? std::strrchr(open + 1, '\'') : nullptr;
    if (close != nullptr) what = close + 1;
    while (*what == ' ')
        what++;
    if (std::strncmp(what, "is ", 3) == 0) what += 3;
    // A number beyond its range: which end it passed, in a line that fits the narrowest screen.
    int low = 0, high = 0;
    if (open != nullptr && std::sscanf(what, "outside %d..%d", &low, &high) == 2) {
        const bool below = open[1] == '-';
        if (high <= 99999)
            std::snprintf(out, size, "line %d: %s %d", static_cast<int>(result.line),
                          below ? "under" : "over", below ? low : high);
        else
            std::snprintf(out, size, "line %d: ID too %s", static_cast<int>(result.line),
                          below ? "small" : "large");
        return;
    }
    std::snprintf(out, size, "line %d: %s", static_cast<int>(result.line), what);
}

// A failure the file layer reported: its kind on line A, the reason on line B.
void ShowFailure(const char* kind, const FileResult& result) {
    char reason[128];
    ShortReason(result, reason, sizeof reason);
    ShowMessage(kind, reason);
}

// A write that failed: the file's name as typed on line A, the reason in a few words on line B.
// "NOT SAVED: " and a name of 12 characters fill the narrowest prompt line (640 wide, H = 479).
void ShowNotSaved(const FileResult& result, const char* name) {
    if (result.status == FileStatus::EmptyName) {
        ShowMessage("NO FILE NAME!", " (file not saved)");
    } else if (result.status != FileStatus::Ok) {
        char lineA[64];
        char lineB[128];
        std::snprintf(lineA, sizeof lineA, "NOT SAVED: %s", name);
        std::snprintf(lineB, sizeof lineB, " %s", result.reason);
        ShowMessage(lineA, lineB);
    }
}

// Reads key presses until a plain 'y' or 'n'; extended keys are taken whole and ignored.
bool AskReplace() {
    for (;;) {
        const int key = ReadKey();
        if (key == 0) {
            ReadKey();
        } else if (key == 'y') {
            return true;
        } else if (key == 'n') {
            return false;
        }
    }
}

// The messages of a load or an import: a missing file, a file of the other format, or a failure.
// A failure with a line number is a malformed text table.
void ShowReadOutcome(const FileResult& result, const char* wrongFormat) {
    switch (result.status) {
    case FileStatus::Ok:
        break;
    case FileStatus::WrongFormat:
        ShowMessage(wrongFormat, nullptr);
        break;
    case FileStatus::NotFound:
    case FileStatus::EmptyName:
        ShowMessage("FILE NOT FOUND", nullptr);
        break;
    case FileStatus::Failed:
        ShowFailure(result.line > 0 ? "BAD TEXT TABLE!" : "CANNOT READ FILE!", result);
        break;
    }
}

} // namespace

void RunLoadCommand() {
    const std::string name = ReadFileName();
    ShowReadOutcome(LoadPlanetFile("norm", name.c_str()), "WRONG FORMAT! Use I!");
}

void RunSaveCommand() {
    const std::string name = ReadFileName();
    ShowNotSaved(SavePlanetFile("norm", name.c_str()), name.c_str());
}

void RunExportCommand() {
    const std::string name = ReadFileName();
    if (name.empty()) {
        ShowMessage("NO FILE NAME!", " (file not saved)");
        return;
    }
    bool save = true;
    if (FileExists(name.c_str())) {
        PutMessage("FILE ALREADY EXISTS!", " replace? [y/n]");
        save = AskReplace();
        SetColor(7);
        // Replace: a message about the write would take the question's place.
        if (save) ClearMessage("FILE ALREADY EXISTS!", " replace? [y/n]");
    }
    if (IsDirectory(name.c_str())) {
        save = false;
        ShowMessage("THIS IS A DIRECTORY!", " (file not saved)");
    }
    if (save) ShowNotSaved(ExportTextTable(name.c_str()), name.c_str());
}

void RunImportCommand() {
    const std::string name = ReadFileName();
    ShowReadOutcome(ImportTextTable(name.c_str()), "WRONG FORMAT! Use F2!");
}

bool RunExitSave() {
    const FileResult result = SavePlanetFile("end", "");
    if (result.status == FileStatus::Ok) return true;
    ShowNotSaved(result, CurrentFileName);
    return false;
}
