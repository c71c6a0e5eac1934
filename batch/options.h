// What every kosmiq-map subcommand shares on its command line: exit statuses, messages on stderr,
// numbers within ranges, the options read with their complaints, and the nearest words of a slip.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/exit_status.h"

struct option;
struct Wrap;

// one where n is 1, else many: "1 record", "2 records" in a message.
const char* Plural(int64_t n, const char* one, const char* many);

// The text with its control bytes (but line ends and tabs) as \x1b and the like, so that a crafted
// file name cannot drive the terminal that a message or report shows it on.
std::string Printable(const char* text);

// Writes "kosmiq-map COMMAND: message" and a newline to stderr, control bytes escaped as Printable
// escapes them.
void Complain(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A usage error: the message as Complain writes it, then a pointer to the subcommand's help.
// Returns MapExitUsage.
int UsageError(const char* command, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Makes getopt_long start afresh at argv[1] and keep its own messages to itself; call before
// the option loop of each subcommand, whose short-option string starts with ':'.
void ResetOptionParsing();

// The next option as getopt_long reads it: its code, -1 after the last one, or OptionRefused after the
// usage error is written. Refused: an unknown option (with "did you mean --stars?" when one of
// longOptions is near it), an abbreviation that fits several options (they are named), an option
// without its value, a value given to an option that takes none, and a value that looks like an
// option when it stands as a word of its own ("-o --help"): such a value is taken only when it is
// joined to its option ("--output=--help", "-o--help"). '-' alone and negative numbers are values.
constexpr int OptionRefused = -2;
int NextOption(const char* command, int argc, char** argv, const char* shortOptions,
               const struct option* longOptions);

// The words of candidates nearest to word, when they are near enough to be what was meant: the
// fewest edits (a letter added, dropped, changed, or two neighbours swapped; letter case ignored), at
// most a third of word's length and at least 2; a candidate that word begins counts as one edit. All
// candidates at the fewest edits, in their order; none when nothing is near.
std::vector<std::string> NearestWords(const std::string& word, const std::vector<std::string>& candidates);

// "did you mean 'generate'?", "did you mean 'spiral' or 'star'?" (each word in quote); "" when words
// is empty.
std::string DidYouMean(const std::vector<std::string>& words, const char* quote = "'");

// A whole decimal number within low..high (spaces and signs as strtol takes them, nothing after).
// Otherwise a usage message naming the option and the range, e.g. "--stars 5 is outside the range
// (11..500)", and false.
bool ParseNumber(const char* command, const char* option, const char* text, int32_t low, int32_t high,
                 int32_t& value);

// A whole number from 0 up, as --seed takes it.
bool ParseSeed(const char* command, const char* option, const char* text, uint64_t& value);

// A seed drawn from the system's random device, for a run without --seed (40 bits: short enough to
// type back as --seed).
uint64_t DrawSeed();

// Two whole numbers "A,B", each within low..high.
bool ParsePair(const char* command, const char* option, const char* text, int32_t low, int32_t high,
               int32_t& a, int32_t& b);

// A rectangle "X1,Y1,X2,Y2": four whole numbers within -32768..32767 with X1 < X2 and Y1 < Y2, into
// corners. Otherwise a usage message naming the option, and false.
bool ParseRectangle(const char* command, const char* option, const char* text, int32_t* corners);

// A decimal number above 0 (as strtod takes it, finite, nothing after).
bool ParsePositive(const char* command, const char* option, const char* text, double& value);

// "N1,N2,...": one whole number low..high for each player, blanks around them allowed, MinPlayers to
// MaxPlayers of them, none twice; what names them in the messages ("race numbers", "planet numbers").
// Otherwise the usage message, and false.
bool ParsePlayerList(const char* command, const char* option, const char* what, const char* text, int32_t low,
                     int32_t high, int32_t* values, int32_t& count);

// The one operand after the options (a file name): a usage error when it is missing or when more follow.
// Returns nullptr after writing the message.
const char* OneOperand(const char* command, const char* what, int argc, char** argv);

// The rectangle of --wrap=X1,Y1,X2,Y2 (every command that takes --wrap; wrap.on set): four whole numbers
// that the readers that wrap take as written (CheckWrapRectangle, rules/readers.h). Otherwise the usage
// message, the same for every command, and false.
bool ParseWrap(const char* command, const char* text, Wrap& wrap);
