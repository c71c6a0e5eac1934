// The bash completion of kosmiq-map with the words of the shape table in it: the type menu's numbers
// and every shape's name as the command line takes it, in place of @SHAPE_WORDS@ in the template.
//   complete_shapes TEMPLATE OUT
#include "batch/shape_words.h"
#include "generators/shapes.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUT\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string words;
    for (int32_t n = 1; n <= MenuShapeCount(); ++n) {
        if (n > 1) words += ' ';
        words += std::to_string(n);
    }
    for (const ShapeRow& shape : AllShapes()) {
        words += ' ';
        words += CommandLineWord(shape);
    }
    const std::string mark = "@SHAPE_WORDS@";
    const size_t at = text.find(mark);
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "%s: no %s to fill in\n", argv[1], mark.c_str());
        return 1;
    }
    text.replace(at, mark.size(), words);
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
