// The game's eye on the planet table: which records each of the game's readers takes for planets,
// whether the planets they show are stable, and where the unused entries go so that none shows them.
#pragma once
#include <cstdint>

// The readers of a planet file that the game comes with, each with its own rule for a planet:
// the C++ client and host suite: 0 < x <= 9000 and 0 < y <= 9000, words read signed;
// the C host kit: every record except (0, 0), words read unsigned;
// the Python client: 0 < x <= 9000, words read unsigned;
// the format notes: both coordinates within 1..8999 (anything else is non-existent).
enum class Reader : int32_t { CppSuite = 0, HostKit = 1, PythonClient = 2, FormatNotes = 3 };
constexpr int32_t ReaderCount = 4;
extern const char* const ReaderNames[ReaderCount]; // "C++ suite", "host kit", "Python client", "format notes"
extern const char* const ReaderKeys[ReaderCount];  // the same as JSON keys: "cpp_suite", ...

// The sums that the game expects over all 500 records: x (the DOS client refuses another) and y.
constexpr int32_t TargetSumX = 998681;
constexpr int32_t TargetSumY = 1002633;

// True when the reader takes the record with these two words for a planet.
bool ReaderCounts(Reader reader, int16_t x, int16_t y);
// Where the reader puts a record: the words as signed or as unsigned numbers.
int32_t ReaderCoordinate(Reader reader, int16_t word);

// No reader puts the record on the map: both coordinates outside 1..9000, read signed and unsigned.
bool IsHiddenRecord(int16_t x, int16_t y);

// The ship-screen check of one reader's planets (the records it counts, where it puts them).
struct ScreenVerdict {
    int32_t planets; // the records the reader counts
    bool crowded;    // a 330 by 290 window holds more than 50 of them
    int32_t count;   // the first crowded window's count, else the fullest window's (0 with no planet)
    int32_t centerX; // that window's centre, in the reader's coordinates
    int32_t centerY;
};

// The check of one reader's planets on the global PlanetTable.
ScreenVerdict CheckReaderScreens(Reader reader);

// The checks of all readers, in the order of Reader.
void CheckEveryReader(ScreenVerdict* verdicts);

// The planets the game shows are every record some reader counts (which is every record except
// (0, 0)), each where that reader puts it. True when no reader's planets crowd a ship screen.
bool GameSeesStableMap();

// Moves the unused entries of the global PlanetTable (x = 0 or x = 4000) where no reader counts or
// reaches them: both coordinates outside 1..9000 read signed and unsigned (each -6001 or less or
// 10000 or more, so never on x = 0 or 4000 and outside the editor's widest view of the field),
// no two in one ship screen, far from every planet in use, in pairs on opposite sides of the field,
// and so that the x and y sums over all 500 records are exactly TargetSumX and TargetSumY. The
// planets in use keep their positions exactly; all fixed marks are cleared. Returns false, with the
// table as it was, when that cannot be done (sums off and no unused entry, or a single unused entry
// that cannot carry the whole difference); true otherwise, also when there is nothing to hide.
bool HideUnusedPlanets();

// A planet file as the game's readers take it: the first 3000 bytes, 500 records of x, y and the owner
// word, into the global PlanetTable (the owner word in `fixed`); StarCount is left alone. A longer
// file is read to 3000 bytes; a shorter one is refused (error EINVAL) and the table is left as it was.
// A FIFO or a device is read as a stream (platform/input_file.h; at most 1 MiB, else EFBIG).
struct GameFileRead {
    bool ok;
    int error;    // errno when not ok
    int64_t size; // the file's size in bytes (when it could be measured)
};
GameFileRead ReadGameFile(const char* path);
