// The options of kosmiq-map's commands read, shown and described from their tables: getopt_long's table
// and short options made from the rows, each value read by its kind, and the usage lines and help lists
// written from the rows.
#include "batch/option_table.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <strings.h>

#include "batch/options.h"
#include "rules/readers.h"

namespace {

// getopt_long's code of a row: its letter, else a number above every letter.
constexpr int FirstCode = 1000;
// A row without a letter and with id 5 gets 1005, which no char can equal. Codes must differ
// within a command, because ReadOptions finds the row by its code alone.
int CodeOf(const OptionRow& row) {
    return row.letter != 0 ? row.letter : FirstCode + row.id;
}

// Wrap counts as taking a value here, although its value may be left out; the callers that care
// test for Wrap first.
bool TakesValue(ValueKind kind) {
    return kind != ValueKind::None && kind != ValueKind::Help;
}

int ArgumentOf(ValueKind kind) {
    return kind == ValueKind::Wrap ? optional_argument : TakesValue(kind) ? required_argument : no_argument;
}

// "a, b or c".
std::string Alternatives(const char* const* words) {
    // Three words give "a, b or c", two give "a or b". The first word is tested for first, so a
    // list of one word gets no "or".
    std::string text;
    for (int32_t i = 0; words[i] != nullptr; ++i)
        text += std::string(i == 0 ? "" : words[i + 1] == nullptr ? " or " : ", ") + words[i];
    return text;
}

// The result is the index of the word in row.words, not the word itself, so the order of a row's
// words must match what the command makes of the number.
bool TakeWord(const char* command, const std::string& option, const OptionRow& row, const char* text,
              OptionValue& value) {
    std::vector<std::string> words;
    for (int32_t i = 0; row.words[i] != nullptr; ++i) {
        // Each word is collected before it is compared, so when none matches the list is complete
        // for the hint.
        words.push_back(row.words[i]);
        if ((row.anyCase ? strcasecmp(text, row.words[i]) : std::strcmp(text, row.words[i])) != 0) continue;
        value.number = i;
        return true;
    }
    const std::string hint = DidYouMean(NearestWords(text, words));
    UsageError(command, "%s takes %s%s%s", option.c_str(), Alternatives(row.words).c_str(),
               hint.empty() ? "" : "; ", hint.c_str());
    return false;
}

// The first corner is held against low and the second against high, which is enough only with the
// corners in that order, as ParseRectangle fills them.
bool TakeRectangle(const char* command, const std::string& option, const OptionRow& row, const char* text,
                   OptionValue& value) {
    int32_t* r = value.numbers;
    if (!ParseRectangle(command, option.c_str(), text, r)) return false;
    if (r[0] >= row.low && r[1] >= row.low && r[2] <= row.high && r[3] <= row.high) return true;
    UsageError(command, "%s %s reaches outside the field's %d..%d", option.c_str(), text, row.low, row.high);
    return false;
}

// CountsTaken whole numbers "A,B,C", each within the row's range; false after the usage error.
bool TakeCounts(const char* command, const std::string& option, const OptionRow& row, const char* text,
                int32_t* numbers) {
    const char* s = text;
    bool ok = true;
    for (int32_t i = 0; ok && i < CountsTaken; ++i) {
        // The last number runs to the end of the text instead of to a comma. In "1,2,3,4" with
        // three counts the last piece is "3,4", where strtol stops at the comma and the text is
        // refused.
        const char* end = i + 1 < CountsTaken ? std::strchr(s, ',') : s + std::strlen(s);
        char number[32];
        // A missing comma, an empty piece and a piece of 32 characters or more are refused here,
        // so the copy below is never cut short.
        ok = end != nullptr && end > s && end - s < static_cast<long>(sizeof number);
        if (!ok) break;
        std::snprintf(number, sizeof number, "%.*s", static_cast<int>(end - s), s);
        char* after = nullptr;
        errno = 0;
        const long v = std::strtol(number, &after, 10);
        // errno catches a number too large for long, and the test of *after catches letters behind
        // the digits as well as a piece with no digits.
        ok = errno == 0 && *after == '\0' && v >= row.low && v <= row.high;
        numbers[i] = static_cast<int32_t>(v);
        // After the last number this points behind the terminator, but the loop ends before it is
        // read.
        s = end + 1;
    }
    if (ok) return true;
    UsageError(command, "%s takes %d whole numbers %s from %d to %d", option.c_str(),
               static_cast<int>(CountsTaken), row.value, row.low, row.high);
    return false;
}

// The value of the row's option, read by its kind into value; false after the usage error.
bool TakeValue(const char* command, const OptionRow& row, const char* text, OptionValue& value) {
    const std::string option = std::string("--") + row.name;
    // The text is kept as given for every kind, and for File and Picture it is the whole result.
    // It is null for a Wrap option without a value.
    value.text = text;
    switch (row.kind) {
    case ValueKind::None:
    case ValueKind::Help:
    case ValueKind::File:
        return true;
    case ValueKind::Number:
        return ParseNumber(command, option.c_str(), text, row.low, row.high, value.number);
    case ValueKind::Seed:
        return ParseSeed(command, option.c_str(), text, value.seed);
    case ValueKind::Decimal:
        return ParsePositive(command, option.c_str(), text, value.decimal);
    case ValueKind::Picture:
        // Only an empty name is refused here; whether the file can be read shows later.
        if (text[0] != '\0') return true;
        UsageError(command, "%s needs a file name ('-' for standard input)", option.c_str());
        return false;
    case ValueKind::Word:
        return TakeWord(command, option, row, text, value);
    case ValueKind::Pair:
        return ParsePair(command, option.c_str(), text, row.low, row.high, value.numbers[0],
                         value.numbers[1]);
    case ValueKind::Rectangle:
        return TakeRectangle(command, option, row, text, value);
    case ValueKind::Wrap:
        // The game's rectangle is set first, so a bare option is complete without any parsing.
        value.wrap = GameWrap;
        return text == nullptr || ParseWrap(command, text, value.wrap);
    case ValueKind::PlayerList:
        return ParsePlayerList(command, option.c_str(), row.words[0], text, row.low, row.high, value.numbers,
                               value.number);
    case ValueKind::Counts:
        return TakeCounts(command, option, row, text, value.numbers);
    }
    return false;
}

// The option as the usage line writes it: the letter for an option with a value and a letter, else the
// name.
std::string UsageForm(const OptionRow& row) {
    // Wrap comes before the letter is looked at, because its value must be joined to the long
    // name.
    if (row.kind == ValueKind::Wrap) return std::string("--") + row.name + "[=" + row.value + "]";
    if (row.letter != 0 && TakesValue(row.kind)) return std::string("-") + row.letter + " " + row.value;
    std::string form = std::string("--") + row.name;
    if (TakesValue(row.kind)) form += std::string(" ") + row.value;
    return form;
}

// The row's help line with {range} as "low..high" and {wrap} as the rectangles every --wrap takes.
std::string HelpLine(const OptionRow& row) {
    // The row must have a help text; PrintOptionList passes over rows without one. Only the first
    // of each placeholder is replaced.
    std::string text = row.help;
    const size_t at = text.find("{range}");
    if (at != std::string::npos)
        text.replace(at, 7, std::to_string(row.low) + ".." + std::to_string(row.high));
    const size_t wrap = text.find("{wrap}");
    if (wrap != std::string::npos) {
        // The "~" marks are blanks at which PrintWrapped must not break the line, so an inequality
        // stays in one piece.
        char rule[200];
        std::snprintf(
            rule, sizeof rule,
            "X1~<=~x~<~X2, Y1~<=~y~<~Y2; each value %d..%d, each side at least %d, the centre within "
            "%d..%d, as the readers take it; without a value %d,%d,%d,%d",
            static_cast<int>(WrapValueLow), static_cast<int>(WrapValueHigh), static_cast<int>(WrapLeastSide),
            static_cast<int>(WrapCentreLow), static_cast<int>(WrapCentreHigh), static_cast<int>(GameWrap.x1),
            static_cast<int>(GameWrap.y1), static_cast<int>(GameWrap.x2), static_cast<int>(GameWrap.y2));
        text.replace(wrap, 6, rule);
    }
    return text;
}

// Whether the word is four whole numbers separated by commas, as a rectangle is written.
bool LooksLikeRectangle(const char* word) {
    // "-5,0,20,30" gives true; "1,2,3" ends after three numbers and "1,2,3,4," has no digit after
    // its last comma, so both give false. Blanks and plus signs aren't taken either.
    int32_t numbers = 0;
    for (const char* at = word;; ++at) {
        if (*at == '-') ++at;
        if (!std::isdigit(static_cast<unsigned char>(*at))) return false;
        while (std::isdigit(static_cast<unsigned char>(*at)))
            ++at;
        ++numbers;
        if (*at == '\0') return numbers == 4;
        if (*at != ',') return false;
    }
}

} // namespace

// The result is -1 when the command is to go on, else its exit status. Reading stops at the first
// error or help option, so an error before --help wins and anything after --help is not looked at.
int ReadOptions(const Command& command, int argc, char** argv, OptionValues& values) {
    values = OptionValues{};
    // The one entry more than MostOptions stays zero and ends the table for getopt_long.
    struct option longOptions[MostOptions + 1] = {};
    // The leading colon makes getopt report a missing value by a code of its own and print no
    // message itself.
    std::string shortOptions = ":";
    int32_t n = 0;
    for (const OptionRow& row : command.options) {
        longOptions[n++] = {row.name, ArgumentOf(row.kind), nullptr, CodeOf(row)};
        if (row.letter == 0) continue;
        shortOptions += row.letter;
        if (TakesValue(row.kind)) shortOptions += ':';
    }
    // getopt keeps its place in globals, so a second reading in the same process would otherwise
    // start where the last one ended.
    ResetOptionParsing();
    for (int code; (code = NextOption(command.name, argc, argv, shortOptions.c_str(), longOptions)) != -1;) {
        if (code == OptionRefused) return MapExitUsage;
        for (const OptionRow& row : command.options) {
            if (CodeOf(row) != code) continue;
            if (row.kind == ValueKind::Help) {
                command.help(stdout);
                return MapExitOk;
            }
            // The values are indexed by the row's id, not by its place in the table, so rows can
            // be reordered for the help without touching the commands.
            OptionValue& value = values.of[row.id];
            // Only a row with most above 1 has a limit. Any other option may be repeated, and its
            // later value replaces the earlier one.
            if (row.most > 1 && value.count == row.most) {
                UsageError(command.name, "--%s is given at most %d times", row.name,
                           static_cast<int>(row.most));
                return MapExitUsage;
            }
            if (!TakeValue(command.name, row, optarg, value)) return MapExitUsage;
            // An optional value is joined to its option; the rectangle as the next word would be taken
            // for the operand (the planet file, the shape) and the option for the game's rectangle.
            if (row.kind == ValueKind::Wrap && optarg == nullptr && optind < argc &&
                LooksLikeRectangle(argv[optind])) {
                UsageError(command.name,
                           "--%s takes its rectangle joined to it: --%s=%s (without one it is the game's "
                           "%d,%d,%d,%d)",
                           row.name, row.name, argv[optind], static_cast<int>(GameWrap.x1),
                           static_cast<int>(GameWrap.y1), static_cast<int>(GameWrap.x2),
                           static_cast<int>(GameWrap.y2));
                return MapExitUsage;
            }
            // Past MostRepeats the texts are dropped, but count goes on, so count can be greater
            // than the number of texts kept.
            if (value.count < MostRepeats) value.texts[value.count] = optarg;
            ++value.count;
            // values.read numbers the options as they come. For "--a --b --a", a gets first 0 and
            // order 2, and b gets 1 for both.
            if (!value.given) value.first = values.read;
            value.given = true;
            value.order = values.read++;
        }
    }
    return -1;
}

// The later of two options that override each other, by the place of its last use: with a at 0 and
// 2 and b at 1, the answer is a. It is -1 when neither was given.
int32_t GivenLast(const OptionValues& values, int32_t a, int32_t b) {
    const OptionValue &va = values.of[a], &vb = values.of[b];
    if (!va.given && !vb.given) return -1;
    return !vb.given || (va.given && va.order > vb.order) ? a : b;
}

// The help shows both forms, as in "-x, --name VALUE", where UsageForm picks one.
std::string OptionHead(const OptionRow& row) {
    std::string head = row.letter != 0 ? std::string("-") + row.letter + ", " : "";
    head += std::string("--") + row.name;
    if (row.kind == ValueKind::Wrap)
        head += std::string("[=") + row.value + "]";
    else if (TakesValue(row.kind))
        head += std::string(" ") + row.value;
    return head;
}

void PrintOptionList(std::FILE* out, const Command& command, const RowFilter& include) {
    const std::span<const OptionRow> rows = command.options;
    const int32_t column = command.helpColumn;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row without help belongs to the nearest row above that has one, and the filter is
        // asked about that row alone: those that share its line come and go with it.
        if (rows[i].help == nullptr || (include && !include(rows[i]))) continue;
        // The rows after it that share its line.
        std::string head = OptionHead(rows[i]);
        for (size_t j = i + 1; j < rows.size() && rows[j].help == nullptr; ++j)
            head += ", " + OptionHead(rows[j]);
        // With the help at column 24 the room is 21: two blanks and a field of 22 fill the 24
        // columns. A longer head gets a line of its own, and the help starts on the next one at
        // the same column.
        const int32_t room = column - 3; // two blanks before the head, one at least after it
        if (static_cast<int32_t>(head.size()) <= room) {
            std::fprintf(out, "  %-*s", room + 1, head.c_str());
        } else {
            std::fprintf(out, "  %s\n%*s", head.c_str(), static_cast<int>(column), "");
        }
        PrintWrapped(out, HelpLine(rows[i]), column, column, 78);
    }
}

// Items come in table order, since Or and Within rows are written into the item made just before
// them.
std::vector<std::string> UsageItems(const Command& command, const RowFilter& include) {
    std::vector<std::string> items;
    for (const OptionRow& row : command.options) {
        if (row.usage == Usage::Hidden || (include && !include(row))) continue;
        const std::string form = UsageForm(row);
        switch (row.usage) {
        case Usage::Optional:
        case Usage::EveryLine:
            items.push_back("[" + form + "]");
            break;
        case Usage::Required:
            items.push_back(form);
            break;
        case Usage::Or:
            // The text goes in before the closing bracket: "[--a]" becomes "[--a | --b]". So such
            // a row must follow one in brackets that the filter also lets through; without an item
            // there is nothing to insert into.
            items.back().insert(items.back().size() - 1, " | " + form);
            break;
        case Usage::Within:
            items.back().insert(items.back().size() - 1, " [" + form + "]");
            break;
        case Usage::Hidden:
            break;
        }
    }
    return items;
}

// An item is never split, so its alternatives stay on one line even where that makes the line
// longer than 78.
void PrintUsageItems(std::FILE* out, const std::string& lead, const std::vector<std::string>& items) {
    constexpr size_t Width = 78, Indent = 11;
    std::string line = lead;
    bool itemOnLine = false; // an item stands on the line: it may break before the next
    for (const std::string& item : items) {
        // A line of 70 characters takes an item of 7, which makes 78 with its blank, but not one
        // of 8. The first item on a line is written whatever its length, so no line is left with
        // the lead or the indent alone.
        if (itemOnLine && line.size() + 1 + item.size() > Width) {
            std::fprintf(out, "%s\n", line.c_str());
            line = std::string(Indent, ' ') + item;
        } else {
            line += " " + item;
        }
        itemOnLine = true;
    }
    std::fprintf(out, "%s\n", line.c_str());
}

void PrintUsage(std::FILE* out, const Command& command) {
    PrintUsageItems(out, std::string("usage: kosmiq-map ") + command.name + " " + command.operands,
                    UsageItems(command));
}

// The caller has already written up to column first, so nothing is put before the first word;
// indent holds for the lines after it. Runs of blanks in the text shrink to one, and a newline in
// it forces a break.
void PrintWrapped(std::FILE* out, const std::string& text, int32_t first, int32_t indent, int32_t width) {
    int32_t at = first;
    bool lineStart = true;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            std::fprintf(out, "\n%*s", static_cast<int>(indent), "");
            at = indent, lineStart = true, ++i;
            continue;
        }
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        const int32_t length = static_cast<int32_t>(end - i);
        // A word longer than the whole width still gets printed, on a line of its own. Lengths are
        // counted in bytes, so a character of several bytes takes more room here than on the
        // screen.
        if (!lineStart && at + 1 + length > width) {
            std::fprintf(out, "\n%*s", static_cast<int>(indent), "");
            at = indent, lineStart = true;
        }
        if (!lineStart) std::fputc(' ', out), ++at;
        // The "~" is turned into a blank only now, after the word was measured and placed as one
        // piece.
        for (size_t k = i; k < end; ++k)
            std::fputc(text[k] == '~' ? ' ' : text[k], out);
        at += length, lineStart = false;
        i = end;
    }
    std::fputc('\n', out);
}
