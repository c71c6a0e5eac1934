// Configuration files edited in place, as their readers take them (see config_file.h).
#include "batch/config_file.h"

#include <cctype>

namespace {

// One line of the file: where it starts, its text without the line end, and its end ("\r\n", "\n" or
// "" for a last line without one).
struct Line {
    size_t start;
    std::string text;
    std::string end;
};

std::vector<Line> SplitLines(const std::string& bytes) {
    std::vector<Line> lines;
    for (size_t at = 0; at < bytes.size();) {
        const size_t newline = bytes.find('\n', at);
        const size_t stop = newline == std::string::npos ? bytes.size() : newline;
        const bool cr = stop > at && bytes[stop - 1] == '\r' && newline != std::string::npos;
        Line line{at, bytes.substr(at, stop - at - (cr ? 1 : 0)), ""};
        line.end = newline == std::string::npos ? "" : cr ? "\r\n" : "\n";
        lines.push_back(line);
        at = newline == std::string::npos ? bytes.size() : newline + 1;
    }
    return lines;
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// The text without blanks anywhere, in capitals: how a header's name is matched.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!Blank(c)) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The text without the blanks around it, in capitals: how a key is matched.
std::string Trimmed(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && Blank(text[a]))
        ++a;
    while (b > a && Blank(text[b - 1]))
        --b;
    std::string out;
    for (size_t k = a; k < b; ++k)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    return out;
}

// The first character after blanks, or '\0' on a blank line.
char FirstMark(const std::string& text) {
    for (char c : text)
        if (!Blank(c)) return c;
    return '\0';
}

// The section a header line opens ("" when the line is no header), squeezed.
bool IsHeader(const std::string& text, std::string& name) {
    if (FirstMark(text) != '%') return false;
    name = Squeezed(text.substr(text.find('%') + 1));
    return true;
}

enum class Kind { Blank, Comment, Setting, Refused };

Kind KindOf(const std::string& text) {
    const char mark = FirstMark(text);
    if (mark == '\0') return Kind::Blank;
    if (mark == '#') return Kind::Comment;
    return text.find('=') != std::string::npos ? Kind::Setting : Kind::Refused;
}

} // namespace

bool HoldsSection(const std::string& bytes, const std::string& section) {
    std::string name;
    for (const Line& line : SplitLines(bytes))
        if (IsHeader(line.text, name) && name == Squeezed(section)) return true;
    return false;
}

ConfigEditResult EditConfiguration(const std::string& bytes, const ConfigEdit& edit) {
    ConfigEditResult result{false, 0, false, "", {}};
    const std::vector<Line> lines = SplitLines(bytes);
    const std::string section = Squeezed(edit.section);
    const std::string newline = lines.empty() || lines[0].end.empty() ? "\n" : lines[0].end;

    // Which lines are the section's; of each setting its lines; where the section's last place ends
    // with a key line (or its header).
    std::vector<std::vector<size_t>> at(edit.settings.size());
    bool inSection = Squeezed(edit.unheaded) == section, present = false;
    size_t insertAfter = 0;         // the line after which missing keys go
    bool insertAtStart = inSection; // the lines before any header, while no key line of them is seen
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string name;
        if (IsHeader(lines[k].text, name)) {
            inSection = name == section;
            if (inSection) {
                present = true;
                insertAfter = k;
                insertAtStart = false;
            }
            continue;
        }
        if (!inSection) continue;
        switch (KindOf(lines[k].text)) {
        case Kind::Blank:
        case Kind::Comment:
            break;
        case Kind::Refused:
            result.refusedLine = static_cast<int32_t>(k + 1);
            return result;
        case Kind::Setting: {
            present = true;
            insertAfter = k;
            insertAtStart = false;
            const std::string key = Trimmed(lines[k].text.substr(0, lines[k].text.find('=')));
            for (size_t s = 0; s < edit.settings.size(); ++s)
                if (key == Trimmed(edit.settings[s].key)) at[s].push_back(k);
            break;
        }
        }
    }

    // The new value of a line: its text up to the blanks after '=' kept.
    auto valued = [&](const Line& line, const std::string& value) {
        size_t v = line.text.find('=') + 1;
        while (v < line.text.size() && Blank(line.text[v]))
            ++v;
        return line.text.substr(0, v) + value;
    };
    auto added = [&](const ConfigSetting& s) { return s.key + edit.equals + s.value; };

    std::vector<std::string> missing;
    std::vector<int32_t> missingIndex;
    for (size_t s = 0; s < edit.settings.size(); ++s)
        if (at[s].empty()) {
            missing.push_back(added(edit.settings[s]));
            missingIndex.push_back(static_cast<int32_t>(s));
        }

    std::string out;
    int32_t lineNumber = 0;
    auto emit = [&](const std::string& text, const std::string& end) {
        out += text;
        out += end;
        ++lineNumber;
    };
    auto emitMissing = [&] {
        for (size_t m = 0; m < missing.size(); ++m) {
            emit(missing[m], newline);
            result.changes.push_back({missingIndex[m], lineNumber, true});
        }
    };
    if (present && insertAtStart) emitMissing();
    for (size_t k = 0; k < lines.size(); ++k) {
        int32_t setting = -1;
        for (size_t s = 0; s < at.size() && setting < 0; ++s)
            for (size_t i : at[s])
                if (i == k) setting = static_cast<int32_t>(s);
        // A last line without its end gets one when lines follow it.
        const bool more = present && !insertAtStart && k == insertAfter && !missing.empty();
        const std::string end = lines[k].end.empty() && more ? newline : lines[k].end;
        if (setting >= 0) {
            emit(valued(lines[k], edit.settings[static_cast<size_t>(setting)].value), end);
            result.changes.push_back({setting, lineNumber, false});
        } else {
            emit(lines[k].text, end);
        }
        if (more) emitMissing();
    }
    if (!present) {
        result.sectionAdded = true;
        if (!out.empty() && out.back() != '\n') out += newline;
        const bool blankBefore =
            out.size() >= 2 * newline.size() &&
            out.compare(out.size() - 2 * newline.size(), std::string::npos, newline + newline) == 0;
        if (!out.empty() && !blankBefore) emit("", newline);
        emit(edit.header, newline);
        for (size_t s = 0; s < edit.settings.size(); ++s) {
            emit(added(edit.settings[s]), newline);
            result.changes.push_back({static_cast<int32_t>(s), lineNumber, true});
        }
    }
    result.ok = true;
    result.bytes = out;
    return result;
}
