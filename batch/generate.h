// kosmiq-map generate's own pieces that tests and benchmarks use: the shape from a word of the command
// line, and maps from seeds, each in the current map context (one per thread where they are made side
// by side).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "generators/shapes.h"

struct EditorState;
struct PicturePlan;

// What generate makes its maps of: a shape of the table with the values it is made from, or, for the
// picture, the plan of the picture; and the star count.
struct MapRecipe {
    const ShapeRow* shape = nullptr;
    ShapeValues values{};
    const PicturePlan* picture = nullptr; // the picture shape's plan, else nullptr
    int32_t stars = 500;                  // the editor's StarCount after a start without xyplan.dat
};

// The recipe of an editor state whose galaxyType is a shape of the type menu.
MapRecipe RecipeOf(const EditorState& state, int32_t stars);

// One map from one seed in the current map's table, as the editor's t, parameter keys, s, n and x make
// it with --seed=seed: generated, parked, normalised, shuffled, normalised again. False, with the table
// as it was and the number of planets that found room in placed, when a picture has no room for the
// stars.
bool MakeRecipeMap(const MapRecipe& recipe, uint64_t seed, int32_t& placed);

// The same for an editor state of a menu shape.
void MakeMap(const EditorState& shape, int32_t stars, uint64_t seed);

// The shape named by word: a number of the type menu (1..19), or the shape's name as the table spells
// it, in any letter case, where blanks, '-' and '_' are alike and '(', ')' and '.' may be left out
// ("rings (equal dist.)", "rings-equal-dist", "RINGS_EQUAL_DIST"); the name before its bracket stands
// alone when no other shape shares it ("square" for "square (standard)"). nullptr when word names no
// shape, with the reason in why.
const ShapeRow* ShapeFromWord(const char* word, char* why, size_t size);

// The word the command line takes for the shape, without blanks: its name before the bracket where no
// other shape shares that, else its whole name ("square", "rings-random", "clusters-in-a-circle").
std::string CommandLineWord(const ShapeRow& shape);
