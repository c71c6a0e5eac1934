// The file commands as the user meets them: the name entry, the replace question and the messages
// in light red on the prompt lines. A failure leaves the map as it was and the editor goes on.
#include "shell/file_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/file_message.h"
#include "files/planet_file.h"
#include "files/text_table.h"
#include "planets/map_context.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/prompts.h"
#include "shell/recovery.h"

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

// A write that failed: the file's name as typed on line A, the reason in a few words on line B.
void ShowNotSaved(const FileResult& result, const char* name) {
    const FileMessage m = DescribeFileResult(result, FileAction::Write, name);
    if (!m.failed) return;
    char lineB[128];
    std::snprintf(lineB, sizeof lineB, " %s", m.shortReason);
    ShowMessage(m.headline, lineB);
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

// The messages of a load or an import: a missing file, a file of the other format, or a failure
// with its reason in few words (a malformed text table: its line and what is wrong).
void ShowReadOutcome(const FileResult& result, FileAction action) {
    const FileMessage m = DescribeFileResult(result, action, nullptr);
    if (m.failed) ShowMessage(m.headline, m.shortReason[0] != '\0' ? m.shortReason : nullptr);
}

} // namespace

void RunLoadCommand() {
    const std::string name = ReadFileName();
    ShowReadOutcome(LoadPlanetFile(LoadMode::Named, name.c_str()), FileAction::Load);
}

namespace {

// What a named write replaces without a question: for F3 the map's own file, for 'e' nothing.
enum class Asking { AboutEveryFile, NotAboutTheMapsOwnFile };

// A write to a name the user typed, as 'e' and F3 make it: a file that is there is replaced only after
// 'y' ("FILE ALREADY EXISTS!", " replace? [y/n]"), and one that came at the name since it was looked at
// is asked about in the same way; with refuseDirectory a directory is refused before anything is
// written ("THIS IS A DIRECTORY!"), else its write fails and says so.
void WriteAskingBeforeReplacing(const std::string& name,
                                FileResult (*write)(const char* name, bool mayReplace), Asking asking,
                                bool refuseDirectory) {
    for (;;) {
        const ExportTarget target = CheckExportTarget(name.c_str());
        if (target == ExportTarget::NoName) {
            ShowNotSaved(StatusResult(FileStatus::EmptyName), "");
            return;
        }
        if (target == ExportTarget::Directory && refuseDirectory) {
            ShowMessage("THIS IS A DIRECTORY!", " (file not saved)");
            return;
        }
        const bool replace = target == ExportTarget::ExistingFile;
        if (replace && !(asking == Asking::NotAboutTheMapsOwnFile && IsTheMapsOwnFile(name.c_str()))) {
            PutMessage("FILE ALREADY EXISTS!", " replace? [y/n]");
            const bool save = AskReplace();
            SetColor(7);
            if (!save) return;
            // Replace: a message about the write would take the question's place.
            ClearMessage("FILE ALREADY EXISTS!", " replace? [y/n]");
        }
        const FileResult result = write(name.c_str(), replace);
        // A file that came at the name since the look is asked about as one that was there.
        if (!replace && result.error == EEXIST && CheckExportTarget(name.c_str()) != ExportTarget::New)
            continue;
        ShowNotSaved(result, name.c_str());
        return;
    }
}

FileResult SaveNamed(const char* name, bool mayReplace) {
    return SavePlanetFile(SaveMode::Named, name, mayReplace);
}

} // namespace

void RunSaveCommand() {
    WriteAskingBeforeReplacing(ReadFileName(), SaveNamed, Asking::NotAboutTheMapsOwnFile, false);
}

void RunExportCommand() {
    WriteAskingBeforeReplacing(ReadFileName(), ExportTextTable, Asking::AboutEveryFile, true);
}

void RunImportCommand(TableGuard& guard) {
    const std::string name = ReadFileName();
    // The parking of the entries the table leaves out shows its progress, where a quit request is taken.
    GuardTable(guard, "import");
    const FileResult result = ImportTextTable(name.c_str());
    ReleaseTable(guard);
    ShowReadOutcome(result, FileAction::Import);
}

bool RunExitSave() {
    const FileResult result = SavePlanetFile(SaveMode::End, "");
    if (result.status == FileStatus::Ok) return true;
    ShowNotSaved(result, CurrentMap().files.CurrentFileName);
    return false;
}
