// kosmiq-map hide run as a program: the planets in use keep their records, the sums come out exact,
// a file it cannot hide is left alone, and the editor takes the result like any other map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/game_view.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "program.h"
#include "support/png_read.h"
#include "table_file.h"

namespace {

int16_t Word(const std::string& bytes, int32_t planet, int32_t word) {
    const size_t at = static_cast<size_t>(6 * (planet - 1) + 2 * word);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                      (static_cast<unsigned char>(bytes[at + 1]) << 8)));
}

// A map as the editor leaves it: planets 1..stars spread over 1000..3000, no two on one x (each its
// own pixel in every view of a small map), the rest parked, numbers shuffled by hand, sums on target.
std::string SmallMap(int32_t stars) {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        PlanetTable[k] = Planet{0, 0, 0};
    for (int32_t k = 1; k <= stars; ++k)
        PlanetTable[k] = Planet{static_cast<int16_t>(1000 + (137 * k) % 2000),
                                static_cast<int16_t>(1000 + (91 * k) % 2000), 0};
    StarCount = static_cast<int16_t>(stars);
    ParkUnusedPlanets();
    NormaliseChecksum();
    // the editor shuffles the planet numbers; a swap or two shows that no order is assumed
    std::swap(PlanetTable[2], PlanetTable[300]);
    std::swap(PlanetTable[5], PlanetTable[499]);
    return TableFile();
}

TEST(HideCommand, KeepsThePlanetsInUseAndBringsTheSums) {
    TempDir dir;
    for (int32_t stars : {11, 250, 498}) {
        SCOPED_TRACE(stars);
        std::string original = SmallMap(stars);
        // an owner word on a planet in use, and sums the file misses
        original[6 * (300 - 1) + 4] = 7;
        original[6 * (1 - 1)] = static_cast<char>(original[0] + 3);
        PutFile(dir / "map.dat", original);
        const ProgramRun run = RunMap({"hide", "map.dat", "-o", "hidden.dat"}, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(std::to_string(500 - stars) + " unused entries hidden"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("1 owner word set to 0"), std::string::npos) << run.out;
        EXPECT_EQ(FileBytes(dir / "map.dat"), original) << "-o leaves the input alone";
        const std::string hidden = FileBytes(dir / "hidden.dat");
        ASSERT_EQ(hidden.size(), 3000u);
        int32_t sumX = 0, sumY = 0;
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            const int16_t x = Word(original, k, 0), y = Word(original, k, 1);
            const int16_t hx = Word(hidden, k, 0), hy = Word(hidden, k, 1);
            sumX += hx;
            sumY += hy;
            EXPECT_EQ(Word(hidden, k, 2), 0);
            if (x == 0 || x == 4000) {
                EXPECT_TRUE(IsHiddenRecord(hx, hy)) << k;
            } else {
                EXPECT_EQ(hx, x) << k;
                EXPECT_EQ(hy, y) << k;
            }
        }
        EXPECT_EQ(sumX, 998681);
        EXPECT_EQ(sumY, 1002633);
        EXPECT_EQ(RunMap({"check", "hidden.dat"}, dir.path).status, 0);
        // hiding again changes nothing: there is nothing left to hide
        ASSERT_EQ(RunMap({"hide", "hidden.dat"}, dir.path).status, 0);
        EXPECT_EQ(FileBytes(dir / "hidden.dat"), hidden);
    }
    // Without -o the file itself is replaced.
    PutFile(dir / "inplace.dat", SmallMap(11));
    ASSERT_EQ(RunMap({"hide", "inplace.dat"}, dir.path).status, 0);
    EXPECT_EQ(RunMap({"check", "inplace.dat"}, dir.path).status, 0);
}

TEST(HideCommand, WhatItCannotHideIsLeftAsItWas) {
    TempDir dir;
    // One unused entry would have to stand where the sums put it, inside the field.
    const std::string one = SmallMap(499);
    PutFile(dir / "one.dat", one);
    const ProgramRun r = RunMap({"hide", "one.dat", "-o", "out.dat"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("1 unused entry cannot"), std::string::npos) << r.err;
    EXPECT_FALSE(PathExists(dir / "out.dat"));
    ASSERT_EQ(RunMap({"hide", "one.dat"}, dir.path).status, 1);
    EXPECT_EQ(FileBytes(dir / "one.dat"), one);
    // Nothing unused and the sums off.
    std::string full = SmallMap(499);
    full[6 * (500 - 1)] = static_cast<char>(7); // the parked entry 500 becomes a planet, the sums off
    PutFile(dir / "full.dat", full);
    const ProgramRun f = RunMap({"hide", "full.dat"}, dir.path);
    EXPECT_EQ(f.status, 1);
    EXPECT_NE(f.err.find("no unused entry"), std::string::npos) << f.err;
    PutFile(dir / "short.dat", std::string(100, '\0'));
    EXPECT_EQ(RunMap({"hide", "short.dat"}, dir.path).status, 1);
    EXPECT_EQ(RunMap({"hide", "none.dat"}, dir.path).status, 1);
    EXPECT_EQ(RunMap({"hide"}, dir.path).status, 2);
    EXPECT_EQ(RunMap({"hide", "one.dat", "-o"}, dir.path).status, 2);
    PutFile(dir / "eleven.dat", SmallMap(11));
    const ProgramRun w = RunMap({"hide", "eleven.dat", "-o", "no/such/dir/x.dat"}, dir.path);
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("no/such/dir/x.dat"), std::string::npos) << w.err;
}

// The white pixels inside the editor's map square of a 640 by 480 screenshot: the planets' dots.
int32_t DotsInMapSquare(const std::string& path) {
    PngPicture p;
    if (!ReadPng(path, p)) return -1;
    const uint32_t s = 479 * 7 / 8;
    int32_t dots = 0;
    for (uint32_t y = 1; y < s; ++y)
        for (uint32_t x = 1; x < s; ++x)
            if (p.Rgb(x, y)[0] == 255 && p.Rgb(x, y)[1] == 255 && p.Rgb(x, y)[2] == 255) ++dots;
    return dots;
}

bool SameMapSquare(const std::string& a, const std::string& b) {
    PngPicture p, q;
    if (!ReadPng(a, p) || !ReadPng(b, q) || p.width != q.width || p.height != q.height) return false;
    const uint32_t s = 479 * 7 / 8;
    for (uint32_t y = 0; y <= s; ++y)
        for (uint32_t x = 0; x <= s; ++x)
            if (p.indices[y * p.width + x] != q.indices[y * q.width + x]) return false;
    return true;
}

// "Like any other": the editor starts on the file without a notice, its start-up shift moves
// nothing, 'x' and F2/F3 write the very bytes, and the map square shows the planets in use as it
// shows them on the unhidden map, with no hidden entry in sight even at the widest view.
TEST(HideCommand, TheEditorTakesTheHiddenFileLikeAnyOther) {
    TempDir dir;
    const std::string parked = SmallMap(11);
    PutFile(dir / "parked.dat", parked);
    ASSERT_EQ(RunMap({"hide", "parked.dat", "-o", "hidden.dat"}, dir.path).status, 0);
    const std::string hidden = FileBytes(dir / "hidden.dat");
    ASSERT_EQ(mkdir((dir / "game").c_str(), 0755), 0);

    PutFile(dir / "game/xyplan.dat", hidden);
    const ProgramRun exit = RunEditor("<shot:hidden1.png>-----<shot:hidden4.png>x", dir.path);
    ASSERT_EQ(exit.status, 0) << exit.out << exit.err;
    EXPECT_EQ(exit.out.find("No xyplan.dat found"), std::string::npos) << exit.out;
    EXPECT_EQ(FileBytes(dir / "game/xyplan.dat"), hidden) << "normalised and saved by 'x': the same bytes";

    PutFile(dir / "game/other.dat", hidden);
    ASSERT_EQ(RunEditor("<f2>other.dat<enter><f3>copy.dat<enter>q", dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "game/copy.dat"), hidden);

    PutFile(dir / "game/xyplan.dat", parked);
    ASSERT_EQ(RunEditor("<shot:parked1.png>-----<shot:parked4.png>q", dir.path).status, 0);
    EXPECT_TRUE(SameMapSquare(dir / "hidden1.png", dir / "parked1.png"));
    EXPECT_EQ(DotsInMapSquare(dir / "hidden4.png"), 11);
    EXPECT_GT(DotsInMapSquare(dir / "parked4.png"), 11) << "the parked entries show at the widest view";
}

} // namespace
