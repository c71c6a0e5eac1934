// The shapes' words on kosmiq-map's command line: the shape from a word, and the word of a shape (the
// completion's maker and the tests use them too).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "generators/shapes.h"

// The shape named by word: a number of the type menu (1..19), or the shape's name as the table spells
// it, in any letter case, where blanks, '-' and '_' are alike and '(', ')' and '.' may be left out
// ("rings (equal dist.)", "rings-equal-dist", "RINGS_EQUAL_DIST"); the name before its bracket stands
// alone when no other shape shares it ("square" for "square (standard)"). nullptr when word names no
// shape, with the reason in why.
const ShapeRow* ShapeFromWord(const char* word, char* why, size_t size);

// The word the command line takes for the shape, without blanks: its name before the bracket where no
// other shape shares that, else its whole name ("square", "rings-random", "clusters-in-a-circle").
std::string CommandLineWord(const ShapeRow& shape);
