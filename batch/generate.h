// kosmiq-map generate's own pieces that the tests look at: the shape from a word of the command line.
#pragma once
#include <cstddef>
#include <cstdint>

// The galaxy type named by word: a number 1..19, or the shape's name as the type menu spells it,
// in any letter case, where blanks, '-' and '_' are alike and '(', ')' and '.' may be left out
// ("rings (equal dist.)", "rings-equal-dist", "RINGS_EQUAL_DIST"); the name before its bracket
// stands alone when no other shape shares it ("square" for "square (standard)"). 0 when word names
// no shape, with the reason in why.
int32_t GalaxyTypeFromWord(const char* word, char* why, size_t size);
