// The editor's words for the outcome of a file operation, in full and in the few words of the
// narrowest prompt line (640 pixels wide, H = 479: "NOT SAVED: " and a name of 12 characters fill it).
#include "files/file_message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// As much of text as out holds (size bytes, its end included): the short reason is cut to the room the
// prompt line gives it.
void CopyWhatFits(char* out, size_t size, const char* text) {
    const size_t n = std::min(std::strlen(text), size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// A refused text table in few words: its line and what is wrong, without the token itself.
void ShortTableReason(const FileResult& r, char* out, size_t size) {
    const int line = static_cast<int>(r.line);
    switch (r.fault) {
    case TableFault::ControlByte:
        std::snprintf(out, size, "line %d: byte 0x%02X", line, static_cast<unsigned>(r.byte));
        return;
    case TableFault::NoPlanetLine:
        std::snprintf(out, size, "line %d: no planet line", line);
        return;
    case TableFault::EarlyEndMark:
        std::snprintf(out, size, "line %d: early Ctrl-Z", line);
        return;
    case TableFault::Missing:
        std::snprintf(out, size, "line %d: %s is missing", line, r.field);
        return;
    case TableFault::NotANumber:
        std::snprintf(out, size, "line %d: not a number", line);
        return;
    case TableFault::OutOfRange:
        // Which end a coordinate passed; an ID's range is too wide to name.
        if (std::strcmp(r.field, "ID") == 0)
            std::snprintf(out, size, "line %d: ID too %s", line, r.below ? "small" : "large");
        else
            std::snprintf(out, size, "line %d: %s %d", line, r.below ? "under" : "over",
                          static_cast<int>(r.bound));
        return;
    case TableFault::WrongId:
        // The ID found may be long; the one wanted fits the narrowest prompt line.
        std::snprintf(out, size, "line %d: wants ID %d", line, static_cast<int>(r.bound));
        return;
    case TableFault::None:
        break;
    }
    CopyWhatFits(out, size, r.reason);
}

} // namespace

FileMessage DescribeFileResult(const FileResult& r, FileAction action, const char* name) {
    FileMessage m{};
    m.failed = r.status != FileStatus::Ok;
    if (!m.failed) return m;
    if (action == FileAction::Write) {
        if (r.status == FileStatus::EmptyName) {
            std::snprintf(m.headline, sizeof m.headline, "NO FILE NAME!");
            std::snprintf(m.reason, sizeof m.reason, "(file not saved)");
        } else {
            std::snprintf(m.headline, sizeof m.headline, "NOT SAVED: %s", name == nullptr ? "" : name);
            std::snprintf(m.reason, sizeof m.reason, "%s", r.reason);
        }
        CopyWhatFits(m.shortReason, sizeof m.shortReason, m.reason);
        return m;
    }
    switch (r.status) {
    case FileStatus::WrongFormat:
        // The other format belongs to the other key.
        std::snprintf(m.headline, sizeof m.headline, "%s",
                      action == FileAction::Load ? "WRONG FORMAT! Use I!" : "WRONG FORMAT! Use F2!");
        return m;
    case FileStatus::NotFound:
    case FileStatus::EmptyName:
        std::snprintf(m.headline, sizeof m.headline, "FILE NOT FOUND");
        return m;
    case FileStatus::Failed:
    case FileStatus::Ok:
        break;
    }
    // A failure with a line number is a text table refused.
    std::snprintf(m.headline, sizeof m.headline, "%s", r.line > 0 ? "BAD TEXT TABLE!" : "CANNOT READ FILE!");
    std::snprintf(m.reason, sizeof m.reason, "%s", r.reason);
    if (r.line > 0)
        ShortTableReason(r, m.shortReason, sizeof m.shortReason);
    else
        CopyWhatFits(m.shortReason, sizeof m.shortReason, r.reason);
    return m;
}
