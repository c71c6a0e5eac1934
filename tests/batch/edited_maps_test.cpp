// A map edited by a host stays fit for the game: the newcomer's spiral of 300 stars, planet 1 moved
// by its text table and by the editor, is normalised without moving a parked entry, then hides to a
// map that check calls fit, its 200 unused entries as generate left them until hide moves them.
#include "program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

int16_t Word(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The entries of the planet file on x = 0 or x = 4000, and whether each other entry stands where the
// other file has it.
struct Compared {
    int32_t parked = 0;
    int32_t parkedMoved = 0; // parked in the first file, elsewhere in the second
    int32_t planetsMoved = 0;
};

Compared Compare(const std::string& before, const std::string& after) {
    Compared c;
    for (size_t k = 0; k < 500; ++k) {
        const int16_t x = Word(before, 6 * k), y = Word(before, 6 * k + 2);
        const bool same = Word(after, 6 * k) == x && Word(after, 6 * k + 2) == y;
        if (x == 0 || x == 4000) {
            ++c.parked;
            if (!same) ++c.parkedMoved;
        } else if (!same) {
            ++c.planetsMoved;
        }
    }
    return c;
}

// The edited file normalised, then hidden and checked as a host would.
void ExpectHidesToAFitMap(const TempDir& dir, const std::string& edited, const std::string& made) {
    const Compared c = Compare(FileBytes(dir / made), FileBytes(dir / edited));
    EXPECT_EQ(c.parked, 200);
    EXPECT_EQ(c.parkedMoved, 0) << "the normalisation moved parked entries";
    const ProgramRun hide = RunMap({"hide", edited, "-o", "hidden.dat", "--force"}, dir.path);
    ASSERT_EQ(hide.status, 0) << hide.err;
    EXPECT_NE(hide.out.find("200 unused entries"), std::string::npos) << hide.out;
    const ProgramRun check = RunMap({"check", "hidden.dat"}, dir.path);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("planets in use:      300 "), std::string::npos) << check.out;
}

TEST(EditedMaps, APlanetMovedInTheTableKeepsTheParkedEntriesWhereTheyAre) {
    TempDir dir;
    ASSERT_EQ(
        RunMap({"generate", "spiral", "--stars", "300", "--seed", "1", "-o", "map.dat", "--text", "t.txt"},
               dir.path)
            .status,
        0);
    std::string table = FileBytes(dir / "t.txt");
    const std::string line = "  1 1988 2369\r\n";
    ASSERT_EQ(table.substr(13, line.size()), line);
    table.replace(13, line.size(), "  1 2000 2000\r\n");
    PutFile(dir / "t.txt", table);
    const ProgramRun import = RunMap({"import", "t.txt", "-o", "edited.dat"}, dir.path);
    ASSERT_EQ(import.status, 0) << import.err;
    ExpectHidesToAFitMap(dir, "edited.dat", "map.dat");
}

TEST(EditedMaps, APlanetMovedInTheEditorKeepsTheParkedEntriesWhereTheyAre) {
    TempDir dir;
    ASSERT_EQ(
        RunMap({"generate", "spiral", "--stars", "300", "--seed", "1", "-o", "map.dat"}, dir.path).status, 0);
    const ProgramRun editor =
        RunEditor("t9<Enter>s300<Enter>np1<Enter>2000<Enter>2000<Enter>x", dir.path, {"--seed=1"});
    ASSERT_EQ(editor.status, 0) << editor.err;
    const std::string saved = FileBytes(dir / "game/xyplan.dat");
    ASSERT_EQ(saved.size(), 3000u);
    // Planet 1 where it was put, but for the share of the sums' shift that 'x' gives it.
    EXPECT_LE(std::abs(Word(saved, 0) - 2000), 2);
    EXPECT_LE(std::abs(Word(saved, 2) - 2000), 2);
    ExpectHidesToAFitMap(dir, "game/xyplan.dat", "map.dat");
}

TEST(EditedMaps, AHiddenMapEditedInTheEditorStaysHiddenAndItsPlanetsStay) {
    TempDir dir;
    mkdir((dir / "game").c_str(), 0755);
    ASSERT_EQ(RunMap({"generate", "spiral", "--stars", "300", "--seed", "1", "--hide-unused", "-o",
                      "game/xyplan.dat"},
                     dir.path)
                  .status,
              0);
    const std::string hidden = FileBytes(dir / "game/xyplan.dat");
    // Which entry is a planet, and its new place: moved by about 100 in each direction.
    size_t planet = 0;
    while (Word(hidden, 6 * planet) < 1 || Word(hidden, 6 * planet) > 3999)
        ++planet;
    const int16_t x =
        static_cast<int16_t>(Word(hidden, 6 * planet) + 100 > 3999 ? Word(hidden, 6 * planet) - 100
                                                                   : Word(hidden, 6 * planet) + 100);
    const int16_t y = static_cast<int16_t>(Word(hidden, 6 * planet + 2) + 90);
    const ProgramRun editor = RunEditor("p" + std::to_string(planet + 1) + "<Enter>" + std::to_string(x) +
                                            "<Enter>" + std::to_string(y) + "<Enter>x",
                                        dir.path);
    ASSERT_EQ(editor.status, 0) << editor.err;
    const std::string saved = FileBytes(dir / "game/xyplan.dat");
    EXPECT_EQ(Word(saved, 6 * planet), x);
    EXPECT_EQ(Word(saved, 6 * planet + 2), y);
    int32_t moved = 0;
    for (size_t k = 0; k < 500; ++k) {
        const int16_t was = Word(hidden, 6 * k);
        if (k != planet && was >= 1 && was <= 3999 &&
            (Word(saved, 6 * k) != was || Word(saved, 6 * k + 2) != Word(hidden, 6 * k + 2)))
            ++moved;
    }
    EXPECT_EQ(moved, 0) << "planets the host did not touch moved";
    const ProgramRun check = RunMap({"check", "game/xyplan.dat"}, dir.path);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

} // namespace
