// Command-line helpers shared by the subcommands of kosmiq-map.
#include "batch/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <random>
#include <strings.h>

#include "platform/command_line.h"
#include "rules/homeworlds_search.h"
#include "rules/readers.h"

namespace {

// The name that opens each message, so Complain and UsageError report alike: "generate" gives
// "kosmiq-map generate".
std::string Who(const char* command) {
    return std::string("kosmiq-map ") + command;
}

// strtoll over the whole text; false on an empty text, trailing characters or overflow.
bool WholeNumber(const char* text, long long& value) {
    if (text == nullptr || text[0] == '\0') return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so an old error left here
    // would refuse a good number. Leading blanks and a '+' pass, since strtoll skips them;
    // trailing ones fail the test of *end.
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

} // namespace

// Only 1 takes the singular; 0 and negative counts take the plural.
const char* Plural(int64_t n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

std::string Printable(const char* text) {
    std::string out;
    // Read as unsigned, since bytes from 0x80 up could be negative as plain char, would then fall
    // below 0x20 and be escaped; this way UTF-8 names pass through unchanged. Line ends and tabs
    // stay too, while an escape byte 0x1B comes out as the four characters \x1b.
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s != 0; ++s) {
        if ((*s < 0x20 && *s != '\n' && *s != '\t') || *s == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(*s));
            out += escape;
        } else {
            out += static_cast<char>(*s);
        }
    }
    return out;
}

namespace {

// The message formatted, its control bytes escaped (a file name may hold any byte).
std::string PrintableMessage(const char* format, va_list args) {
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and args stays
    // fresh for the pass that writes.
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size counts one more than the text, for the terminator, which lands on the string's own
    // closing zero. A failed measurement leaves the message empty.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return Printable(text.c_str());
}

// Makes a va_list out of plain arguments, the form WriteCommandMessage takes, so that a finished
// message can be passed as an argument of "%s".
void WriteMessage(const char* who, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteCommandMessage(who, format, args);
    va_end(args);
}

} // namespace

void Complain(const char* command, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = PrintableMessage(format, args);
    va_end(args);
    // The finished message goes in as an argument, never as the format: a '%' from a file name
    // would otherwise be read as a conversion.
    WriteMessage(Who(command).c_str(), "%s", message.c_str());
}

// Like Complain, but adds the line that points to the command's help and returns the status from
// ReportUsageError. The parsers below drop that status and signal failure by false, nullptr or
// OptionRefused, so their callers must not report the same error again.
int UsageError(const char* command, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = PrintableMessage(format, args);
    va_end(args);
    const std::string hint = "Try 'kosmiq-map help " + std::string(command) + "'.\n";
    return ReportUsageError(Who(command).c_str(), hint.c_str(), "%s", message.c_str());
}

// Call this before scanning a new argv: getopt keeps its position in globals, so a second scan
// would otherwise go on from where the first ended. With opterr at 0 getopt prints nothing itself,
// which leaves the wording to NextOption.
void ResetOptionParsing() {
    optind = 0; // glibc: 0 re-initialises the scanner, not just the index
    opterr = 0;
}

namespace {

// The long options' names, each with "--" before it.
std::vector<std::string> LongNames(const struct option* longOptions) {
    std::vector<std::string> names;
    for (const struct option* o = longOptions; o->name != nullptr; ++o)
        names.push_back(std::string("--") + o->name);
    return names;
}

// The long options that a word "--abbrev" could stand for, as getopt_long takes abbreviations.
std::vector<std::string> Abbreviated(const std::string& name, const struct option* longOptions) {
    std::vector<std::string> fits;
    for (const struct option* o = longOptions; o->name != nullptr; ++o) {
        // Tested before the prefix, and returned alone even when longer names have already been
        // gathered: with options "wrap" and "wrap-all", the word "wrap" means the first only.
        if (name == o->name) return {std::string("--") + o->name}; // a whole name is never ambiguous
        if (std::strncmp(o->name, name.c_str(), name.size()) == 0)
            fits.push_back(std::string("--") + o->name);
    }
    return fits;
}

// A word of its own that getopt_long would read as an option; '-' alone and negative numbers are not.
bool LooksLikeOption(const char* value) {
    // "-x" and "--force" look like options; "-5", "-.5" and "-" do not. An empty value stops at
    // the first test, so value[1] is never read past its end.
    return value[0] == '-' && value[1] != '\0' && !std::isdigit(static_cast<unsigned char>(value[1])) &&
           value[1] != '.';
}

// The long option of the word "--name[=value]" when getopt_long took it for the one with code val.
bool IsLongWord(const char* word, int val, const struct option* longOptions) {
    if (std::strncmp(word, "--", 2) != 0) return false;
    const char* equals = std::strchr(word, '=');
    // The name without its dashes and value: in "--stars=5" the '=' stands at index 7, which
    // leaves 5 characters, "stars".
    const std::string name(word + 2, equals == nullptr ? std::strlen(word + 2) : equals - word - 2);
    // Prefixes count, because getopt_long accepts abbreviations; the code must match as well, so
    // that a long word does not claim a short letter's error.
    for (const struct option* o = longOptions; o->name != nullptr; ++o)
        if (o->val == val && std::strncmp(o->name, name.c_str(), name.size()) == 0) return true;
    return false;
}

// The usage error for a long option word that getopt_long refused: unknown, ambiguous, given a value it
// does not take, or (code ':') without its value.
int RefuseLong(const char* command, int code, const char* word, const struct option* longOptions) {
    const char* equals = std::strchr(word, '=');
    const std::string name(word + 2, equals == nullptr ? std::strlen(word + 2) : equals - word - 2);
    const std::vector<std::string> fits = Abbreviated(name, longOptions);
    // The order of the cases matters: a missing value is known from the code alone, while the
    // others are told apart by how many options the name fits and whether a '=' follows.
    if (code == ':') {
        UsageError(command, "option %s needs a value", fits.size() == 1 ? fits[0].c_str() : word);
    } else if (fits.size() == 1 && equals != nullptr) {
        UsageError(command, "option %s takes no value", fits[0].c_str());
    } else if (fits.size() > 1) {
        std::string list;
        // Joins the names as a sentence would: "--a or --b" for two, "--a, --b or --c" for three.
        for (size_t i = 0; i < fits.size(); ++i)
            list += (i == 0 ? "" : i + 1 == fits.size() ? " or " : ", ") + fits[i];
        UsageError(command, "option --%s is ambiguous: %s", name.c_str(), list.c_str());
    } else {
        // Both sides carry their dashes, so these cost no edits in the comparison.
        const std::string hint = DidYouMean(NearestWords("--" + name, LongNames(longOptions)), "");
        UsageError(command, "unknown option --%s%s%s", name.c_str(), hint.empty() ? "" : "; ", hint.c_str());
    }
    return OptionRefused;
}

// The usage error for a short option that getopt_long refused, from the word it stands in. A long
// option written with one dash ("-stars") reads as a cluster of short ones: the long one is named.
int RefuseShort(const char* command, int code, const char* word, const struct option* longOptions) {
    if (code == ':') {
        UsageError(command, "option -%c needs a value", optopt);
        return OptionRefused;
    }
    std::string hint;
    // Only a word of more than one letter can be a long option short of a dash; "-s" alone gets no
    // suggestion. For "-stars=5" the name looked up is "--stars".
    if (word[0] == '-' && word[1] != '-' && std::strlen(word) > 2) {
        const char* equals = std::strchr(word, '=');
        const std::string name(word + 1, equals == nullptr ? std::strlen(word + 1) : equals - word - 1);
        hint = DidYouMean(NearestWords("--" + name, LongNames(longOptions)), "");
    }
    UsageError(command, "unknown option -%c%s%s", optopt, hint.empty() ? "" : "; ", hint.c_str());
    return OptionRefused;
}

// The fewest edits from a to b: a letter added, dropped or changed, or two neighbours swapped; case
// ignored.
int32_t Edits(const std::string& a, const std::string& b) {
    const size_t n = a.size(), m = b.size();
    // d[i][j] holds the fewest edits from the first i letters of a to the first j of b. The first
    // column and row are the cost of dropping or adding every letter, which also covers an empty
    // word.
    std::vector<std::vector<int32_t>> d(n + 1, std::vector<int32_t>(m + 1));
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = static_cast<int32_t>(i);
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = static_cast<int32_t>(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // The last two letters of each side are the same pair crossed over, so one swap
            // replaces two changes: "tsars" to "stars" costs 1, not 2. The tests of i and j come
            // first to keep the indexes from going below 0.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

} // namespace

int NextOption(const char* command, int argc, char** argv, const char* shortOptions,
               const struct option* longOptions) {
    // Returns -1 at the end of the options, OptionRefused once an error has been written, else the
    // option's code with its value in optarg. The index of the long option is not asked for, so
    // errors are traced back from the word itself.
    const int code = getopt_long(argc, argv, shortOptions, longOptions, nullptr);
    if (code == -1) return -1;
    // getopt_long has moved past a long option's word; a short option in the middle of its cluster
    // leaves optind on the cluster.
    const char* last = optind >= 1 && optind - 1 < argc ? argv[optind - 1] : "";
    if (code == '?' || code == ':') {
        // getopt_long leaves optopt at 0 for an unknown or ambiguous long option, and sets it to
        // the option's code when a value is missing or not wanted. That code may equal a short
        // letter, so the word decides which kind was meant.
        if (optopt == 0 || IsLongWord(last, optopt, longOptions))
            return RefuseLong(command, code, last, longOptions);
        // While letters of a cluster remain, optind still points at its word: when 'a' is refused
        // in "-ab", the word is argv[optind]. After the last letter it has moved on, and the word
        // is last.
        const bool inCluster =
            optind < argc && argv[optind][0] == '-' && std::strchr(argv[optind], optopt) != nullptr;
        return RefuseShort(command, code, inCluster ? argv[optind] : last, longOptions);
    }
    // A value that was a word of its own: the word before it named the option.
    if (optarg != nullptr && optind >= 2 && optarg == argv[optind - 1] && LooksLikeOption(optarg)) {
        const char* option = argv[optind - 2];
        const bool isLong = std::strncmp(option, "--", 2) == 0;
        UsageError(command,
                   "%s takes a value, and '%s' is an option; a value that begins with '-' is joined to its "
                   "option: %s%s%s",
                   option, optarg, option, isLong ? "=" : "", optarg);
        return OptionRefused;
    }
    return code;
}

std::vector<std::string> NearestWords(const std::string& word, const std::vector<std::string>& candidates) {
    std::vector<std::string> nearest;
    const int32_t most = std::max<int32_t>(2, static_cast<int32_t>(word.size()) / 3);
    int32_t fewest = most + 1;
    for (const std::string& c : candidates) {
        int32_t edits = Edits(word, c);
        // A candidate that begins with the word, in any letter case, counts as one edit at most;
        // otherwise the missing letters would count against it, four of them from "bright" to
        // "brightness".
        if (word.size() >= 2 && c.size() > word.size() &&
            strncasecmp(c.c_str(), word.c_str(), word.size()) == 0)
            edits = std::min(edits, 1);
        // A closer candidate discards those kept so far; equal ones stay together in the order of
        // candidates, each once.
        if (edits < fewest) {
            fewest = edits;
            nearest.clear();
        }
        if (edits == fewest && std::find(nearest.begin(), nearest.end(), c) == nearest.end())
            nearest.push_back(c);
    }
    return nearest;
}

// No words give an empty text, which callers test to leave out the "; " before the hint. With a
// quote of "'" two words read: did you mean 'a' or 'b'?
std::string DidYouMean(const std::vector<std::string>& words, const char* quote) {
    if (words.empty()) return "";
    std::string text = "did you mean ";
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(quote) + words[i] + quote;
    return text + "?";
}

bool ParseNumber(const char* command, const char* option, const char* text, int32_t low, int32_t high,
                 int32_t& value) {
    long long v = 0;
    // A null text is stopped here, so the range message below, which prints text, has a real
    // string.
    if (!WholeNumber(text, v)) {
        UsageError(command, "%s takes a whole number (%d..%d)", option, low, high);
        return false;
    }
    // The range is checked on the 64-bit value before it is narrowed: 4294967297 is refused, where
    // a cast first would turn it into 1. On failure value keeps what it held.
    if (v < low || v > high) {
        UsageError(command, "%s %s is outside the range (%d..%d)", option, text, low, high);
        return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseSeed(const char* command, const char* option, const char* text, uint64_t& value) {
    if (SeedFromText(text, value)) return true;
    UsageError(command, "%s takes a whole number from 0 up", option);
    return false;
}

uint64_t DrawSeed() {
    std::random_device device;
    // The first draw is widened before the shift, or its high bits would be lost. It fills bits 16
    // to 47, the second is mixed into bits 0 to 31, and the mask keeps the low 40 bits: a seed
    // from 0 to 1099511627775.
    return (static_cast<uint64_t>(device()) << 16 ^ device()) & 0xFFFFFFFFFFull;
}

bool ParsePair(const char* command, const char* option, const char* text, int32_t low, int32_t high,
               int32_t& a, int32_t& b) {
    long long x = 0, y = 0;
    char first[32];
    const char* comma = text == nullptr ? nullptr : std::strchr(text, ',');
    // The first number must fit with its terminator, 31 characters at most; a longer one would be
    // cut short by snprintf and could read as another number.
    bool ok = comma != nullptr && comma - text < static_cast<long>(sizeof first);
    if (ok) {
        std::snprintf(first, sizeof first, "%.*s", static_cast<int>(comma - text), text);
        // The text is split at the first comma, so "3,4,5" leaves "4,5" as the second number and
        // fails. The results are stored only after both have passed.
        ok = WholeNumber(first, x) && WholeNumber(comma + 1, y) && x >= low && x <= high && y >= low &&
             y <= high;
    }
    if (!ok) {
        UsageError(command, "%s takes two whole numbers X,Y from %d to %d", option, low, high);
        return false;
    }
    a = static_cast<int32_t>(x);
    b = static_cast<int32_t>(y);
    return true;
}

namespace {

// Four whole numbers "A,B,C,D", each within low..high.
bool FourNumbers(const char* text, long long low, long long high, long long* v) {
    const char* s = text;
    bool ok = text != nullptr;
    for (int i = 0; ok && i < 4; ++i) {
        // The first three numbers end at a comma, the fourth at the end of the text. A fifth
        // therefore stays in the last piece: "1,2,3,4,5" ends with "4,5", which is no whole
        // number.
        const char* comma = i < 3 ? std::strchr(s, ',') : s + std::strlen(s);
        char number[32];
        ok = comma != nullptr && comma - s < static_cast<long>(sizeof number);
        if (!ok) break;
        std::snprintf(number, sizeof number, "%.*s", static_cast<int>(comma - s), s);
        ok = WholeNumber(number, v[i]) && v[i] >= low && v[i] <= high;
        // After the fourth number this points just past the terminator, and the loop ends before
        // it is read. Numbers before a bad one are already in v, so callers must use v only on
        // true.
        s = comma + 1;
    }
    return ok;
}

} // namespace

bool ParseWrap(const char* command, const char* text, Wrap& wrap) {
    long long v[4] = {};
    // The limits are wider than the 0..10000 of the message below, so that a value such as -1 or
    // 10001 reaches CheckWrapRectangle and gets its specific reason.
    const bool numbers = FourNumbers(text, -32768, 65535, v);
    // Filled in before the check, which takes a Wrap: after a false return wrap holds the refused
    // values, not its earlier ones.
    wrap = {true, static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]),
            static_cast<int32_t>(v[3])};
    const WrapFault fault = numbers ? CheckWrapRectangle(wrap) : WrapFault::Value;
    if (fault == WrapFault::None) return true;
    // What a reader would do with it, then the rule.
    const char* why = !numbers                    ? "four whole numbers are needed"
                      : fault == WrapFault::Value ? "the host kit stops on a value outside 0..10000"
                      : fault == WrapFault::Side
                          ? "the C++ client replaces a side under 500 by its default"
                          : "the C++ client puts a centre outside 500..4000 back to 2000";
    UsageError(command,
               "--wrap=%s: %s; --wrap takes X1,Y1,X2,Y2 as the readers take them: each %d..%d, X2 - X1 and "
               "Y2 - Y1 at least %d, the centre (X1 + X2) / 2, (Y1 + Y2) / 2 within %d..%d",
               text == nullptr ? "" : text, why, static_cast<int>(WrapValueLow),
               static_cast<int>(WrapValueHigh), static_cast<int>(WrapLeastSide),
               static_cast<int>(WrapCentreLow), static_cast<int>(WrapCentreHigh));
    return false;
}

bool ParseRectangle(const char* command, const char* option, const char* text, int32_t* corners) {
    long long v[4] = {};
    const bool ok = FourNumbers(text, -32768, 32767, v);
    // Equal corners are refused as well, so a rectangle always has width and height: "5,5,5,9"
    // fails. The numbers are tested first, and corners, which needs room for four, is written only
    // on success.
    if (!ok || v[0] >= v[2] || v[1] >= v[3]) {
        UsageError(command, "%s takes X1,Y1,X2,Y2: whole numbers from -32768 to 32767, X1 < X2 and Y1 < Y2",
                   option);
        return false;
    }
    for (int i = 0; i < 4; ++i)
        corners[i] = static_cast<int32_t>(v[i]);
    return true;
}

bool ParsePositive(const char* command, const char* option, const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    const double v = text == nullptr ? 0 : std::strtod(text, &end);
    // strtod also reads "inf" and "nan", which isfinite refuses, and sets errno when a number such
    // as 1e999 is too large. The null test comes first because end is then still null.
    if (text == nullptr || end == text || *end != '\0' || errno != 0 || !std::isfinite(v) || !(v > 0)) {
        UsageError(command, "%s takes a number above 0", option);
        return false;
    }
    value = v;
    return true;
}

bool ParsePlayerList(const char* command, const char* option, const char* what, const char* text, int32_t low,
                     int32_t high, int32_t* values, int32_t& count) {
    count = 0;
    const char* s = text;
    for (;;) {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(s, &end, 10);
        // Blanks after a number are skipped here and those before it by strtol, so "1 , 2" is
        // accepted. Without a number, end stays at s and the test below refuses the list, as it
        // does after a trailing comma in "1,2,".
        while (end != s && (*end == ' ' || *end == '\t'))
            ++end;
        if (end == s || errno != 0 || v < low || v > high || (*end != ',' && *end != '\0')) {
            UsageError(command, "%s takes %s %d..%d separated by commas", option, what, low, high);
            return false;
        }
        // Tested before the number is stored, so values needs room for MaxPlayers numbers and no
        // more.
        if (count == MaxPlayers) {
            UsageError(command, "%s takes at most %d %s, one for each player", option, MaxPlayers, what);
            return false;
        }
        for (int32_t k = 0; k < count; ++k) {
            if (values[k] == v) {
                UsageError(command, "%s names %ld twice", option, v);
                return false;
            }
        }
        values[count++] = static_cast<int32_t>(v);
        if (*end == '\0') break;
        s = end + 1;
    }
    // Too few players can be told only at the end of the list. On this and the other errors,
    // values and count may already hold part of the list.
    if (count < MinPlayers) {
        UsageError(command, "%s takes at least %d %s, one for each player", option, MinPlayers, what);
        return false;
    }
    return true;
}

// Call it after NextOption has returned -1, when optind stands at the first operand. The result
// points into argv; nullptr means that the error has been written.
const char* OneOperand(const char* command, const char* what, int argc, char** argv) {
    if (optind >= argc) {
        UsageError(command, "%s is missing", what);
        return nullptr;
    }
    if (optind + 1 < argc) {
        UsageError(command, "unexpected '%s' after %s", argv[optind + 1], what);
        return nullptr;
    }
    return argv[optind];
}
