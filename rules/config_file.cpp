// Configuration files edited in place, as their readers take them (see config_file.h).
#include "rules/config_file.h"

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

namespace {

// Where the section stands in the file: the lines of each setting, where missing keys go, and the
// first line its reader refuses (0: none).
struct SectionPlaces {
    std::vector<std::vector<size_t>> at; // by setting
    bool present = false;                // a header of it, or a key line of it before any header
    bool atStart = false;                // missing keys go first (lines before any header, none a key)
    size_t after = 0;                    // else after this line
    int32_t refused = 0;
};

SectionPlaces Find(const std::vector<Line>& lines, const ConfigEdit& edit) {
    SectionPlaces places;
    places.at.resize(edit.settings.size());
    const std::string section = Squeezed(edit.section);
    bool inSection = Squeezed(edit.unheaded) == section;
    places.atStart = inSection;
    for (size_t k = 0; k < lines.size(); ++k) {
        std::string name;
        if (IsHeader(lines[k].text, name)) {
            inSection = name == section;
            if (inSection) {
                places.present = true;
                places.after = k;
                places.atStart = false;
            }
            continue;
        }
        if (!inSection) continue;
        const Kind kind = KindOf(lines[k].text);
        if (kind == Kind::Refused) {
            places.refused = static_cast<int32_t>(k + 1);
            return places;
        }
        if (kind != Kind::Setting) continue;
        places.present = true;
        places.after = k;
        places.atStart = false;
        const std::string key = Trimmed(lines[k].text.substr(0, lines[k].text.find('=')));
        for (size_t s = 0; s < edit.settings.size(); ++s)
            if (key == Trimmed(edit.settings[s].key)) places.at[s].push_back(k);
    }
    return places;
}

// The line with its value replaced: its text up to the blanks after '=' kept.
std::string Valued(const Line& line, const std::string& value) {
    size_t v = line.text.find('=') + 1;
    while (v < line.text.size() && Blank(line.text[v]))
        ++v;
    return line.text.substr(0, v) + value;
}

} // namespace

ConfigEditResult EditConfiguration(const std::string& bytes, const ConfigEdit& edit) {
    ConfigEditResult result{false, 0, false, "", {}};
    const std::vector<Line> lines = SplitLines(bytes);
    const std::string newline = lines.empty() || lines[0].end.empty() ? "\n" : lines[0].end;
    const SectionPlaces places = Find(lines, edit);
    if (places.refused > 0) {
        result.refusedLine = places.refused;
        return result;
    }
    // The setting of each line that takes a new value (-1: none), and the keys the section lacks.
    std::vector<int32_t> setting(lines.size(), -1);
    std::vector<int32_t> missing;
    for (size_t s = 0; s < edit.settings.size(); ++s) {
        for (size_t k : places.at[s])
            setting[k] = static_cast<int32_t>(s);
        if (places.at[s].empty()) missing.push_back(static_cast<int32_t>(s));
    }

    std::string& out = result.bytes;
    int32_t lineNumber = 0;
    auto emit = [&](const std::string& text, const std::string& end) {
        out += text;
        out += end;
        ++lineNumber;
    };
    auto emitAdded = [&](int32_t s) {
        const ConfigSetting& c = edit.settings[static_cast<size_t>(s)];
        emit(c.key + edit.equals + c.value, newline);
        result.changes.push_back({s, lineNumber, true});
    };
    if (places.present && places.atStart)
        for (int32_t s : missing)
            emitAdded(s);
    for (size_t k = 0; k < lines.size(); ++k) {
        // A last line without its end gets one when lines follow it.
        const bool more = places.present && !places.atStart && k == places.after && !missing.empty();
        const std::string end = lines[k].end.empty() && more ? newline : lines[k].end;
        if (setting[k] >= 0) {
            emit(Valued(lines[k], edit.settings[static_cast<size_t>(setting[k])].value), end);
            result.changes.push_back({setting[k], lineNumber, false});
        } else {
            emit(lines[k].text, end);
        }
        if (more)
            for (int32_t s : missing)
                emitAdded(s);
    }
    if (!places.present) {
        result.sectionAdded = true;
        if (!out.empty() && out.back() != '\n') out += newline;
        const bool blankBefore =
            out.size() >= 2 * newline.size() &&
            out.compare(out.size() - 2 * newline.size(), std::string::npos, newline + newline) == 0;
        if (!out.empty() && !blankBefore) emit("", newline);
        emit(edit.header, newline);
        for (size_t s = 0; s < edit.settings.size(); ++s)
            emitAdded(static_cast<int32_t>(s));
    }
    result.ok = true;
    return result;
}
