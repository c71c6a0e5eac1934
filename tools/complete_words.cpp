// The bash completion of kosmiq-map with the words of its tables filled into the template: the
// commands, each command's options and which of them take a value, a file, a picture or one of some
// words (the option tables, batch/option_table.h), and the shapes' numbers and words (the shape table).
//   complete_words TEMPLATE OUT
#include "batch/commands.h"
#include "batch/shape_words.h"
#include "generators/shapes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

bool TakesValue(ValueKind kind) {
    return kind != ValueKind::None && kind != ValueKind::Help;
}

// "a | b | c", a pattern of a case in bash.
std::string Pattern(const std::map<std::string, std::string>& names) {
    std::string text;
    for (const auto& entry : names)
        text += (text.empty() ? "" : " | ") + entry.first;
    return text;
}

// The words of bash's case on the option before the word completed, and of the one on the command.
struct Words {
    std::map<std::string, std::string> valued, files, pictures, others; // the options, in order of name
    std::string wordCases, commandCases, commands;
};

// One option into the words; false (with the message) where another command's option of the name takes
// another kind of value: the completion knows an option by its name alone.
bool Take(const OptionRow& row, Words& w, std::map<std::string, ValueKind>& kinds) {
    const std::string name = std::string("--") + row.name;
    const auto known = kinds.find(name);
    if (known != kinds.end() && known->second != row.kind) {
        std::fprintf(stderr, "complete_words: %s takes values of two kinds\n", name.c_str());
        return false;
    }
    if (known != kinds.end()) return true;
    kinds[name] = row.kind;
    // A value of its own word: an optional value (--wrap) is joined to its option.
    if (!TakesValue(row.kind) || row.kind == ValueKind::Wrap) return true;
    w.valued[name] = name;
    if (row.letter != 0) w.valued[std::string("-") + row.letter] = name;
    switch (row.kind) {
    case ValueKind::File:
        w.files[name] = name;
        if (row.letter != 0) w.files[std::string("-") + row.letter] = name;
        break;
    case ValueKind::Picture:
        w.pictures[name] = name;
        break;
    case ValueKind::Word: {
        std::string words;
        for (int32_t i = 0; row.words[i] != nullptr; ++i)
            words += (i == 0 ? "" : " ") + std::string(row.words[i]);
        w.wordCases += "    " + name + ")\n        COMPREPLY=($(compgen -W '" + words +
                       "' -- \"$cur\"))\n        return\n        ;;\n";
        break;
    }
    default:
        w.others[name] = name;
        break;
    }
    return true;
}

bool Gather(Words& w) {
    std::map<std::string, ValueKind> kinds;
    for (const Command* c : AllCommands()) {
        w.commands += std::string(c->name) + " ";
        std::string options;
        for (const OptionRow& row : c->options) {
            if (!Take(row, w, kinds)) return false;
            options += (options.empty() ? "" : " ") + std::string("--") + row.name;
            if (row.kind == ValueKind::Wrap) options += std::string(" --") + row.name + "=";
        }
        w.commandCases += std::string("    ") + c->name + ") options='" + options + "' ;;\n";
    }
    w.commands += "help";
    return true;
}

std::string ShapeWords() {
    std::string words;
    for (int32_t n = 1; n <= MenuShapeCount(); ++n)
        words += (n > 1 ? " " : "") + std::to_string(n);
    for (const ShapeRow& shape : AllShapes())
        words += " " + CommandLineWord(shape);
    return words;
}

bool Fill(std::string& text, const std::string& mark, const std::string& words) {
    const std::string at = "@" + mark + "@";
    const size_t where = text.find(at);
    if (where == std::string::npos) return false;
    text.replace(where, at.size(), words);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Words w;
    if (!in || !Gather(w)) return 1;
    const std::pair<const char*, std::string> marks[] = {
        {"COMMANDS", w.commands},
        {"VALUE_OPTIONS", Pattern(w.valued)},
        {"FILE_OPTIONS", Pattern(w.files)},
        {"PICTURE_OPTIONS", Pattern(w.pictures)},
        {"WORD_OPTIONS", w.wordCases},
        {"OTHER_VALUE_OPTIONS", Pattern(w.others)},
        {"COMMAND_OPTIONS", w.commandCases},
        {"SHAPE_WORDS", ShapeWords()},
    };
    for (const auto& [mark, words] : marks) {
        if (Fill(text, mark, words)) continue;
        std::fprintf(stderr, "%s: no @%s@ to fill in\n", argv[1], mark);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
