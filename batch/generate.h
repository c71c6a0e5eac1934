// kosmiq-map generate's own pieces that tests and benchmarks use: the shape from a word of the command
// line, and one map from one seed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct EditorState;
struct HidePlan;
struct PicturePlan;

// Fills the planet table as the editor's t, parameter keys, s, n and x do with --seed=seed: StarCount
// stars of shape.galaxyType with the shape's parameters, generated, parked, normalised, shuffled,
// normalised again.
void MakeMap(const EditorState& shape, int32_t stars, uint64_t seed);

// generate picture: the map of the plan from one seed, made as MakeMap makes a shape's. False, with the
// table as it was and the number of planets that found room in placed, when the picture has no room
// for stars planets.
bool MakePictureMap(const PicturePlan& plan, int32_t stars, uint64_t seed, int32_t& placed);

// generate --until-stable: MakeMap with the seeds first, first + 1, ... (at most tries of them), with
// hide the unused entries hidden, until the game sees the map stable; every try is reported to reporter
// (none when nullptr) as it ends. True with that map in the table and its seed in seed; false with the
// last seed tried in seed. The last try's hiding goes to hidden (when not nullptr). With a picture,
// MakePictureMap makes the maps, and a seed without room is a failed try.
struct TryReporter;
bool MakeStableMap(const EditorState& shape, int32_t stars, bool hide, uint64_t first, int32_t tries,
                   const TryReporter* reporter, uint64_t& seed, HidePlan* hidden = nullptr,
                   const PicturePlan* picture = nullptr);

// The galaxy type named by word: a number 1..19, or the shape's name as the type menu spells it,
// in any letter case, where blanks, '-' and '_' are alike and '(', ')' and '.' may be left out
// ("rings (equal dist.)", "rings-equal-dist", "RINGS_EQUAL_DIST"); the name before its bracket
// stands alone when no other shape shares it ("square" for "square (standard)"). 0 when word names
// no shape, with the reason in why.
int32_t GalaxyTypeFromWord(const char* word, char* why, size_t size);
