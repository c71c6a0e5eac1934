// The game's eye on the planet table: which records each of the game's readers takes for planets and
// where it puts them, and whether the planets they show are stable.
#pragma once
#include <cstdint>
#include <vector>

#include "planets/checksum.h"
#include "planets/planets.h"
#include "planets/wrap.h"
#include "rules/ship_screens.h"

// The readers of a planet file that the game comes with. Their rules are the rows of ReaderRules;
// every count, report line, JSON field and help line reads them there.
enum class Reader : int32_t { CppSuite = 0, HostKit = 1, PythonClient = 2, FormatNotes = 3 };
constexpr int32_t ReaderCount = 4;

// How a reader takes the two 16-bit words of a record: as signed (-32768..32767) or unsigned
// (0..65535) numbers, or unstated where that makes no difference to the reader (taken as signed).
enum class Words : int32_t { Signed, Unsigned, Unstated };

// Which coordinates decide that a record is a planet.
enum class PlanetTest : int32_t {
    BothAxes,    // x and y both within low..high
    EitherAxis,  // x within low..high, or else y within low..high
    NotTheOrigin // every record except (0, 0)
};

struct ReaderRule {
    const char* name;  // "C++ suite", as reports name it
    const char* key;   // "cpp_suite", as JSON names it
    const char* about; // what the reader is, for the help
    Words testWords;   // the words as the planet test reads them
    PlanetTest test;
    int32_t low, high; // the range of BothAxes and EitherAxis
    Words placeWords;  // the words as the reader places a planet (and measures distances)
    bool wraps;        // in a wrap-around game it keeps a planet only when x1 <= x < x2 and
                       // y1 <= y < y2, the words read as placeWords
};
extern const ReaderRule ReaderRules[ReaderCount];

// A game without wrap-around, and the wrap-around rectangle of the game unless the host configures
// another.
constexpr Wrap NoWrap = {false, 0, 0, 0, 0};
constexpr Wrap GameWrap = {true, 1000, 1000, 3000, 3000};

// The rectangles that the readers that wrap take as written: the host kit stops on a value outside
// 0..10000 ("outside allowed range"); the C++ client plays the centre (X1 + X2) / 2 and the side X2 - X1
// (and so for y), and puts a centre outside 500..4000 back to 2000 and a side under 500 to its default.
constexpr int32_t WrapValueLow = 0, WrapValueHigh = 10000;
constexpr int32_t WrapLeastSide = 500;
constexpr int32_t WrapCentreLow = 500, WrapCentreHigh = 4000;
enum class WrapFault : int32_t {
    None,
    Value,  // a value outside WrapValueLow..WrapValueHigh
    Side,   // a side under WrapLeastSide
    Centre, // a centre outside WrapCentreLow..WrapCentreHigh (the exact half, so that either rounding holds)
};
// The first fault of the rectangle (x, then y), or None.
WrapFault CheckWrapRectangle(const Wrap& wrap);

// True when the reader takes the record with these two words for a planet (no wrap-around game).
bool ReaderCounts(Reader reader, int16_t x, int16_t y);
// The same in a game with the wrap rectangle wrap (when wrap.on). A reader that knows no wrap mode keeps
// its plain rule.
bool ReaderShowsPlanet(Reader reader, const Planet& p, const Wrap& wrap);
// Where the reader puts the record.
Spot ReaderPosition(Reader reader, const Planet& p);
// The reader's planet test in words, e.g. "x and y within 1..9000" (at most 40 characters).
void DescribePlanetTest(Reader reader, char* out, int32_t size);

// No reader but one that counts every record counts it: both coordinates outside the readers'
// ranges (1..9000), read signed and unsigned. (0, 0) is one.
bool IsHiddenRecord(int16_t x, int16_t y);

// A planet the host put on the map: off the editor's lines x = 0 and x = 4000, where it parks the
// unused entries, and a planet for some reader that tests its coordinates (not only the host kit,
// which counts every record but (0, 0)). Every other record is an unused entry.
bool IsPlanetInUse(const Planet& p);

// The sums that the game expects, TargetSumX and TargetSumY, are the checksum's (planets/checksum.h).

// The reader's planets on the current map's table, in record order, where the reader puts them (planets
// is set to their number). In a wrap-around game (wrap.on) the planets of a reader that wraps
// near the rectangle's low edges come again beyond its high edges, so that a window across an edge
// holds what the ship screen there shows.
std::vector<Spot> ReaderSpots(Reader reader, const Wrap& wrap, int32_t& planets);

// The check of one reader's planets on the current map's table; in a wrap-around game (wrap.on, the
// rectangle at least a ship screen wide and high) a reader that wraps sees across the rectangle's edges.
ScreenVerdict CheckReaderScreens(Reader reader, const Wrap& wrap);

// The checks of all readers, in the order of Reader.
void CheckEveryReader(const Wrap& wrap, ScreenVerdict* verdicts);

// True when no reader's planets crowd a ship screen: in a wrap-around game (wrap.on) those of the readers
// that wrap across the rectangle's edges, the others' flat, as CheckEveryReader sees them.
bool GameSeesStableMap(const Wrap& wrap = NoWrap);

// The same, with the fullest ship screen of the map (the most planets any reader shows in one) where it
// holds fewer than below: fullest is that count, else 0. A map with a screen of below planets or more
// costs what GameSeesStableMap costs (the test is for more than below - 1 instead of 50, and the cells of
// fewer blocks can hold that many); the fullest is counted only where the map beats below.
struct GameVerdict {
    bool stable;
    int32_t fullest;
};
GameVerdict GameVerdictBelow(int32_t below, const Wrap& wrap = NoWrap);
