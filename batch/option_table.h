// The options of a kosmiq-map command as one declarative table, a row per option: its name, its letter,
// the kind and range of its value, its line in the help, its place on the usage line and, for generate,
// the shapes that take it. The parser, the usage lines, the help's list of options, the bash completion
// (tools/complete_words.cpp) and the test of the manual page all read the rows: a new option is one row
// and its use in the command.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "planets/wrap.h"
#include "rules/homeworlds_search.h" // MaxPlayers: the longest list of values one for each player

struct ShapeRow;

// What an option's value is, how it is read, and how the completion offers it.
enum class ValueKind : uint8_t {
    None,       // no value: a switch (--force)
    Help,       // no value: the command's help, written to standard output, and the command ends with 0
    Number,     // a whole number low..high
    Seed,       // a whole number from 0 up, as --seed takes it (64 bits)
    Decimal,    // a number above 0
    File,       // a file's name; '-' is standard input or output
    Picture,    // the name of a picture to read (PNG, PGM, PBM); never empty
    Word,       // one of words (in any letter case where anyCase)
    Pair,       // X,Y: two whole numbers low..high
    Rectangle,  // X1,Y1,X2,Y2: whole numbers -32768..32767, X1 < X2 and Y1 < Y2, within low..high
    Wrap,       // an optional =X1,Y1,X2,Y2: a wrap rectangle as the readers take it; without it the game's
    PlayerList, // N1,N2,...: one whole number low..high for each player (MinPlayers..MaxPlayers), none twice
    Counts,     // A,B,C: CountsTaken whole numbers low..high
};
constexpr int32_t CountsTaken = 3;

// Where an option stands on the command's usage line.
enum class Usage : uint8_t {
    Optional,  // [--name VALUE]
    Required,  // --name VALUE
    Or,        // in the bracket of the row before: [--quiet | --verbose]
    Within,    // inside the bracket of the row before: [--until-stable [--tries K]]
    EveryLine, // [--name VALUE], also on the usage line of each shape with options of its own (generate)
    Hidden,    // not on the usage line (--help)
};

struct OptionRow {
    int32_t id;       // the command's number for the option: the index of its row
    const char* name; // --name
    char letter;      // -l; 0 for none
    ValueKind kind;
    int32_t low, high; // Number, Pair, PlayerList: the range of each value; Rectangle: the range it lies in
    const char* value; // the value's name on the usage line and in the help ("N", "FILE"); "" for none
    // Its line in the help, wrapped to the width (PrintWrapped); "{range}" stands for "low..high", "{wrap}"
    // for the rectangles that every --wrap takes and its default. nullptr:
    // the option shares the line of the row before, whose head names both ("--radius1 R, --radius2 R").
    const char* help;
    Usage usage = Usage::Optional;
    const char* const* words = nullptr; // Word: the words, ending with nullptr; PlayerList: its noun
    bool anyCase = false;               // Word: the words in any letter case
    // generate: whether a shape takes the option; nullptr: every shape.
    bool (*takenBy)(const ShapeRow& shape) = nullptr;
    // How many times the option may be given, each value kept (up to MostRepeats); 1: the last counts.
    int32_t most = 1;
};
constexpr int32_t MostRepeats = 2;

constexpr int32_t MostOptions = 40;

// Whether each row's id is its index, as ReadOptions takes it, and the rows are few enough.
template <size_t N> constexpr bool RowsInOrder(const OptionRow (&rows)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (rows[i].id != static_cast<int32_t>(i)) return false;
    return N <= MostOptions;
}

// A command of kosmiq-map: its name, its line in the list of commands, what follows its name on the
// usage line, its table of options, the column of its help's list of options, and its entry and help.
struct Command {
    const char* name;
    const char* summary;
    const char* operands; // "FILE", "TYPE"
    std::span<const OptionRow> options;
    int32_t helpColumn; // where an option's help line starts
    int (*run)(int argc, char** argv);
    void (*help)(std::FILE* out);
};

// The values of the options read, by the rows' ids.
struct OptionValue {
    bool given;
    int32_t first, order;           // when it was first and last given: 0 for the command line's first option
    int32_t number;                 // Number; Word: the word's index; PlayerList: how many values
    uint64_t seed;                  // Seed
    double decimal;                 // Decimal
    const char* text;               // the value as given (the last); nullptr for none (a Wrap without one)
    const char* texts[MostRepeats]; // an option given several times: each value, in their order
    int32_t count;                  // and how many times it was given
    int32_t numbers[MaxPlayers];    // Pair: X, Y; Rectangle: X1, Y1, X2, Y2; PlayerList, Counts: the values
    ::Wrap wrap;                    // Wrap: the rectangle (the game's without a value)
};

struct OptionValues {
    OptionValue of[MostOptions];
    int32_t read; // the options read
};

// Reads the command's options from argv (argv[0] the command's name) as getopt_long reads them, with
// NextOption's rules (batch/options.h): -1 to go on (optind at the first operand), else the exit status:
// 0 after the help, 2 after a usage error on standard error (an unknown option, a value refused).
int ReadOptions(const Command& command, int argc, char** argv, OptionValues& values);

// Of the options a and b, the one given last; -1 when neither was given.
int32_t GivenLast(const OptionValues& values, int32_t a, int32_t b);

// Which rows a list or a usage line takes; an empty filter takes every row.
using RowFilter = std::function<bool(const OptionRow& row)>;

// The option's head in the help: "-o, --output FILE", "--wrap[=X1,Y1,X2,Y2]".
std::string OptionHead(const OptionRow& row);

// The help's list of the rows that include takes, each head with its line wrapped after the command's
// help column (on a line of its own after a head too long for the column).
void PrintOptionList(std::FILE* out, const Command& command, const RowFilter& include = {});

// The usage line's items of the rows that include takes, in their order: "[--stars N]",
// "[--quiet | --verbose]", "[--until-stable [--tries K] [--jobs N]]", "-o PNG".
std::vector<std::string> UsageItems(const Command& command, const RowFilter& include = {});
// lead, then the items, wrapped at 80 columns (a line breaks between items only), the lines after the
// first indented by 11.
void PrintUsageItems(std::FILE* out, const std::string& lead, const std::vector<std::string>& items);
// "usage: kosmiq-map NAME OPERANDS" and the items of every row.
void PrintUsage(std::FILE* out, const Command& command);

// Words wrapped at width columns: the first line after first columns that the caller has written, the
// lines after it indented by indent; each line ends with a line end. A line end in text breaks there; a
// '~' is a blank where the line never breaks ("1~-~brightness").
void PrintWrapped(std::FILE* out, const std::string& text, int32_t first, int32_t indent, int32_t width = 80);
