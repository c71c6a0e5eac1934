// kosmiq-map hide run as a program: the planets in use keep their records, the sums come out exact,
// a file it cannot hide is left alone, and the editor takes the result like any other map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/planet_file.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "program.h"
#include "rules/readers.h"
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
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    for (int32_t k = 1; k <= stars; ++k)
        CurrentMap().PlanetTable[k] = Planet{static_cast<int16_t>(1000 + (137 * k) % 2000),
                                             static_cast<int16_t>(1000 + (91 * k) % 2000), 0};
    CurrentMap().StarCount = static_cast<int16_t>(stars);
    ParkUnusedPlanets();
    NormaliseChecksum();
    // the editor shuffles the planet numbers; a swap or two shows that no order is assumed
    std::swap(CurrentMap().PlanetTable[2], CurrentMap().PlanetTable[300]);
    std::swap(CurrentMap().PlanetTable[5], CurrentMap().PlanetTable[499]);
    return TableFile();
}

// What the readers make of the planet file bytes: no reader but the host kit shows an entry that is
// no planet in use, and the host kit shows no more of them than the fewest carriers the sums need.
void ExpectOnlyCarriersShown(const std::string& bytes) {
    int32_t sumX = 0, sumY = 0, carriers = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet p{Word(bytes, k, 0), Word(bytes, k, 1), 0};
        if (IsPlanetInUse(p)) {
            sumX += p.x;
            sumY += p.y;
            continue;
        }
        for (Reader r : {Reader::CppSuite, Reader::PythonClient, Reader::FormatNotes})
            EXPECT_FALSE(ReaderCounts(r, p.x, p.y)) << "entry " << k;
        if (ReaderCounts(Reader::HostKit, p.x, p.y)) ++carriers;
    }
    const int32_t restX = 998681 - sumX, restY = 1002633 - sumY;
    const int32_t fewest =
        restX == 0 && restY == 0 ? 0 : std::max((restX + 32766) / 32767, (restY + 32766) / 32767);
    EXPECT_EQ(carriers, fewest) << "the rests " << restX << ", " << restY;
}

TEST(HideCommand, KeepsThePlanetsInUseAndBringsTheSums) {
    TempDir dir;
    for (int32_t stars : {11, 250, 490}) {
        SCOPED_TRACE(stars);
        std::string original = SmallMap(stars);
        // an owner word on a planet in use, and sums the file misses
        original[6 * (300 - 1) + 4] = 7;
        original[6 * (1 - 1)] = static_cast<char>(original[0] + 3);
        PutFile(dir / "map.dat", original);
        const ProgramRun run = RunMap({"hide", "map.dat", "-o", "hidden.dat", "--force"}, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(std::to_string(500 - stars) + " unused entries: "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("the planets in use unmoved"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("1 owner word set to 0"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(FileBytes(dir / "map.dat"), original) << "-o leaves the input alone";
        const std::string hidden = FileBytes(dir / "hidden.dat");
        ASSERT_EQ(hidden.size(), 3000u);
        int32_t sumX = 0, sumY = 0, origin = 0;
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            const int16_t x = Word(original, k, 0), y = Word(original, k, 1);
            const int16_t hx = Word(hidden, k, 0), hy = Word(hidden, k, 1);
            sumX += hx;
            sumY += hy;
            EXPECT_EQ(Word(hidden, k, 2), 0);
            if (x == 0 || x == 4000) {
                EXPECT_TRUE(IsHiddenRecord(hx, hy)) << k;
                if (hx == 0 && hy == 0) ++origin;
            } else {
                EXPECT_EQ(hx, x) << k;
                EXPECT_EQ(hy, y) << k;
            }
        }
        EXPECT_EQ(sumX, 998681);
        EXPECT_EQ(sumY, 1002633);
        EXPECT_GT(origin, 500 - stars - 31);
        ExpectOnlyCarriersShown(hidden);
        EXPECT_EQ(RunMap({"check", "hidden.dat"}, dir.path).status, 0);
        // hiding again changes nothing
        ASSERT_EQ(RunMap({"hide", "hidden.dat"}, dir.path).status, 0);
        EXPECT_EQ(FileBytes(dir / "hidden.dat"), hidden);
    }
    // Without -o the file itself is replaced.
    PutFile(dir / "inplace.dat", SmallMap(11));
    ASSERT_EQ(RunMap({"hide", "inplace.dat"}, dir.path).status, 0);
    EXPECT_EQ(RunMap({"check", "inplace.dat"}, dir.path).status, 0);
}

TEST(HideCommand, ShiftsThePlanetsInUseWhereNoCarriersCanMakeTheSums) {
    TempDir dir;
    // 499 stars: the entry parked at (0, 250) leaves 0 and 250 to the sums, less than a carrier adds.
    // Nothing unused: the sums 7 off. Both are made by the fewest units of shift, named on stderr.
    std::string full = SmallMap(499);
    full[6 * (500 - 1)] = static_cast<char>(7); // the parked entry 500 becomes a planet at (7, 250)
    for (const std::string& original : {SmallMap(499), full}) {
        PutFile(dir / "map.dat", original);
        const ProgramRun run = RunMap({"hide", "map.dat", "-o", "hidden.dat", "--force"}, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("hidden.dat: the planets in use shifted by "), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("the planets in use shifted"), std::string::npos) << run.out;
        const std::string hidden = FileBytes(dir / "hidden.dat");
        int32_t moved = 0;
        for (int32_t k = 1; k <= PlanetCount; ++k) {
            const Planet before{Word(original, k, 0), Word(original, k, 1), 0};
            if (!IsPlanetInUse(before)) continue;
            const int32_t dx = Word(hidden, k, 0) - before.x, dy = Word(hidden, k, 1) - before.y;
            EXPECT_LE(std::abs(dx) + std::abs(dy), 2) << k;
            if (dx != 0 || dy != 0) ++moved;
        }
        EXPECT_EQ(moved, original == full ? 7 : 250);
        ExpectOnlyCarriersShown(hidden);
        EXPECT_EQ(RunMap({"check", "hidden.dat"}, dir.path).status, 0);
    }
}

TEST(HideCommand, WhatItCannotHideIsLeftAsItWas) {
    TempDir dir;
    // Nothing unused, the x sum one short: only the normalisation's shift could make it, and that
    // would move the first planet in use onto x = 4000.
    SmallMap(500);
    int32_t rest = 3999 - CurrentMap().PlanetTable[1].x + 1;
    CurrentMap().PlanetTable[1].x = 3999;
    for (int32_t k = 10; rest > 0; ++k) {
        const int32_t take = std::min(rest, 300);
        CurrentMap().PlanetTable[k].x = static_cast<int16_t>(CurrentMap().PlanetTable[k].x - take);
        rest -= take;
    }
    const std::string stuck = TableFile();
    PutFile(dir / "stuck.dat", stuck);
    const ProgramRun r = RunMap({"hide", "stuck.dat", "-o", "out.dat"}, dir.path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kosmiq-map hide: stuck.dat: the sums cannot be carried: 0 unused entries, and every "
                     "shift that the x sum needs takes a planet in use out of its range (1..8999 on the map) "
                     "or onto x = 4000\n");
    EXPECT_FALSE(PathExists(dir / "out.dat"));
    ASSERT_EQ(RunMap({"hide", "stuck.dat"}, dir.path).status, 1);
    EXPECT_EQ(FileBytes(dir / "stuck.dat"), stuck);
    PutFile(dir / "short.dat", std::string(100, '\0'));
    const ProgramRun s = RunMap({"hide", "short.dat"}, dir.path);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("short.dat: not a planet file (100 bytes; a planet file has 3000)"),
              std::string::npos)
        << s.err;
    EXPECT_EQ(RunMap({"hide", "none.dat"}, dir.path).status, 1);
    EXPECT_EQ(RunMap({"hide"}, dir.path).status, 2);
    EXPECT_EQ(RunMap({"hide", "stuck.dat", "-o"}, dir.path).status, 2);
    PutFile(dir / "eleven.dat", SmallMap(11));
    const ProgramRun w = RunMap({"hide", "eleven.dat", "-o", "no/such/dir/x.dat"}, dir.path);
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("no/such/dir/x.dat"), std::string::npos) << w.err;
}

// Every star count can be hidden, on every shape: generate --until-stable --hide-unused makes a map
// (the one that hide makes of the seed's plain map) that no reader but the host kit shows an unused
// entry of, with no more carriers than the sums need, and check calls it fit.
TEST(HideCommand, EveryStarCountOfEveryShapeHidesFit) {
    TempDir dir;
    for (const char* shape : {"square", "circle", "ellipse", "spiral", "wheel"}) {
        for (int32_t stars : {11, 12, 50, 150, 300, 489, 490, 499, 500}) {
            SCOPED_TRACE(testing::Message() << shape << ", " << stars << " stars");
            const ProgramRun g =
                RunMap({"generate", shape, "--stars", std::to_string(stars), "--seed", "1", "--until-stable",
                        "--tries", "20", "--hide-unused", "-o", "map.dat", "--force"},
                       dir.path);
            ASSERT_EQ(g.status, 0) << g.err;
            ASSERT_EQ(g.err.rfind("seed ", 0), 0u) << g.err;
            const std::string bytes = FileBytes(dir / "map.dat");
            // The same seed's plain map, hidden by the command, is the very same file.
            ASSERT_EQ(RunMap({"generate", shape, "--stars", std::to_string(stars), "--seed",
                              g.err.substr(5, g.err.find('\n') - 5), "-o", "plain.dat", "--force"},
                             dir.path)
                          .status,
                      0);
            ASSERT_EQ(RunMap({"hide", "plain.dat"}, dir.path).status, 0);
            EXPECT_EQ(FileBytes(dir / "plain.dat"), bytes);
            ExpectOnlyCarriersShown(bytes);
            int32_t inUse = 0;
            for (int32_t k = 1; k <= PlanetCount; ++k)
                if (IsPlanetInUse(Planet{Word(bytes, k, 0), Word(bytes, k, 1), 0})) ++inUse;
            EXPECT_EQ(inUse, stars);
            const ProgramRun c = RunMap({"check", "map.dat"}, dir.path);
            EXPECT_EQ(c.status, 0) << c.out << c.err;
        }
    }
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
// shows them on the unhidden map; at the widest view the entries at (0, 0) are on the field's
// corner, and no carrier is in sight.
TEST(HideCommand, TheEditorTakesTheHiddenFileLikeAnyOther) {
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "game").c_str(), 0755), 0);
    // 11 stars, 30 carriers; 499 stars shifted, no carrier.
    for (int32_t stars : {11, 499}) {
        SCOPED_TRACE(stars);
        SmallMap(stars);
        std::swap(CurrentMap().PlanetTable[3],
                  CurrentMap().PlanetTable[500]); // an unused entry among the first numbers
        PutFile(dir / "parked.dat", TableFile());
        ASSERT_EQ(RunMap({"hide", "parked.dat", "-o", "hidden.dat", "--force"}, dir.path).status, 0);
        const std::string hidden = FileBytes(dir / "hidden.dat");
        // The editor counts the entries off x = 0 and 4000 as its stars: the planets in use and the
        // carriers. Entries at (0, 0) stand among its entries 1..stars, which its 'x' shifts.
        ASSERT_EQ(LoadPlanetFile(LoadMode::Named, (dir / "hidden.dat").c_str()).status, FileStatus::Ok);
        EXPECT_EQ(CurrentMap().StarCount, stars == 11 ? 41 : 499);
        int32_t originsAmongStars = 0;
        for (int32_t k = 1; k <= CurrentMap().StarCount; ++k)
            if (CurrentMap().PlanetTable[k].x == 0 && CurrentMap().PlanetTable[k].y == 0) ++originsAmongStars;
        EXPECT_GT(originsAmongStars, 0);

        PutFile(dir / "game/xyplan.dat", hidden);
        const ProgramRun exit = RunEditor("<shot:hidden1.png>-----<shot:hidden4.png>x", dir.path);
        ASSERT_EQ(exit.status, 0) << exit.out << exit.err;
        EXPECT_EQ(exit.out.find("No xyplan.dat found"), std::string::npos) << exit.out;
        EXPECT_EQ(FileBytes(dir / "game/xyplan.dat"), hidden)
            << "normalised and saved by 'x': the same bytes";

        PutFile(dir / "game/other.dat", hidden);
        std::remove((dir / "game/copy.dat").c_str());
        ASSERT_EQ(RunEditor("<f2>other.dat<enter><f3>copy.dat<enter>q", dir.path).status, 0);
        EXPECT_EQ(FileBytes(dir / "game/copy.dat"), hidden);
    }
    const std::string parked = SmallMap(11);
    PutFile(dir / "parked.dat", parked);
    ASSERT_EQ(RunMap({"hide", "parked.dat", "-o", "hidden.dat", "--force"}, dir.path).status, 0);
    PutFile(dir / "game/xyplan.dat", FileBytes(dir / "hidden.dat"));
    ASSERT_EQ(RunEditor("<shot:hidden1.png>-----<shot:hidden4.png>q", dir.path).status, 0);
    PutFile(dir / "game/xyplan.dat", parked);
    ASSERT_EQ(RunEditor("<shot:parked1.png>-----<shot:parked4.png>q", dir.path).status, 0);
    EXPECT_TRUE(SameMapSquare(dir / "hidden1.png", dir / "parked1.png"));
    // The entries at (0, 0) lie under the crossing of the view's axis lines.
    EXPECT_EQ(DotsInMapSquare(dir / "hidden4.png"), 11);
    EXPECT_GT(DotsInMapSquare(dir / "parked4.png"), 11) << "the parked entries show at the widest view";
}

} // namespace
