// The shapes' words on kosmiq-map's command line: the shape a word names, in the forgiving spellings the
// help lists, and the word of each shape that the help, the suggestions and the completion show.
#include "batch/shape_words.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "batch/options.h"

namespace {

// Lower case; blanks, '-' and '_' as one blank between words; brackets and points dropped.
std::string Simplified(const char* text) {
    std::string out;
    bool gap = false;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '(' || c == ')' || c == '.') continue;
        if (c == ' ' || c == '-' || c == '_' || c == '\t') {
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back(' ');
        gap = false;
        out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

// The menu name up to its bracket ("square" of "square (standard)"), simplified.
std::string BeforeBracket(const char* name) {
    const char* bracket = std::strchr(name, '(');
    return Simplified(bracket == nullptr ? name : std::string(name, bracket).c_str());
}

// The shapes' words as the command line takes them (CommandLineWord), as a slip is held against them.
std::vector<std::string> NearestShapes(const std::string& wanted) {
    std::vector<std::string> names;
    for (const ShapeRow& shape : AllShapes())
        names.push_back(CommandLineWord(shape));
    std::string typed = wanted;
    std::replace(typed.begin(), typed.end(), ' ', '-');
    return NearestWords(typed, names);
}

} // namespace

std::string CommandLineWord(const ShapeRow& shape) {
    // The name before its bracket where no other shape shares it, else the whole name.
    const std::string before = BeforeBracket(shape.name);
    int32_t sharing = 0;
    for (const ShapeRow& other : AllShapes())
        if (BeforeBracket(other.name) == before) ++sharing;
    std::string word = sharing == 1 ? before : Simplified(shape.name);
    std::replace(word.begin(), word.end(), ' ', '-');
    return word;
}

const ShapeRow* ShapeFromWord(const char* word, char* why, size_t size) {
    const int32_t menu = MenuShapeCount();
    if (word[0] >= '0' && word[0] <= '9') {
        char* end = nullptr;
        const long n = std::strtol(word, &end, 10);
        if (*end == '\0' && n >= 1 && n <= menu) return ShapeOfType(static_cast<int32_t>(n));
        std::snprintf(why, size, "TYPE takes a number (1..%d) or a shape's name", static_cast<int>(menu));
        return nullptr;
    }
    const std::string wanted = Simplified(word);
    for (const ShapeRow& shape : AllShapes())
        if (!wanted.empty() && Simplified(shape.name) == wanted) return &shape;
    const ShapeRow* found = nullptr;
    int32_t count = 0;
    std::string candidates;
    for (const ShapeRow& shape : AllShapes()) {
        if (wanted.empty() || BeforeBracket(shape.name) != wanted) continue;
        found = &shape;
        ++count;
        char piece[48];
        std::snprintf(piece, sizeof piece, "%s%d \"%s\"", candidates.empty() ? "" : " or ",
                      static_cast<int>(shape.menuNumber), shape.name);
        candidates += piece;
    }
    if (count == 1) return found;
    if (count > 1) {
        std::snprintf(why, size, "'%s' could be %s", word, candidates.c_str());
        return nullptr;
    }
    // The nearest names where some are near; without one the hint is left out.
    const std::string hint = wanted.empty() ? "" : DidYouMean(NearestShapes(wanted));
    std::snprintf(why, size, "no shape is called '%s'%s%s (kosmiq-map help generate lists them)", word,
                  hint.empty() ? "" : "; ", hint.c_str());
    return nullptr;
}
