// Wrap-around games end to end, held on the written bytes: the torus and the folded shapes inside the
// rectangle with the game's sums, the least distance and the ship screens the way round; the search's
// verdict across the seam; the host's keys written with the map; the seam drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/planet_file.h"
#include "generators/shapes.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "program.h"
#include "rules/readers.h"
#include "support/png_read.h"
#include "support/wrap_distance.h"

namespace {

struct Point {
    int32_t x, y;
};

// The planet file's records 1..500, loaded into the current map.
std::vector<Point> Records(const std::string& path) {
    EXPECT_EQ(LoadPlanetFile(LoadMode::Named, path.c_str()).status, FileStatus::Ok) << path;
    std::vector<Point> all;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        all.push_back({CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y});
    return all;
}

// The records a reader that wraps keeps: inside the rectangle, but the hidden entries at (0, 0).
std::vector<Point> InsideOf(const std::vector<Point>& all, const Wrap& w) {
    std::vector<Point> inside;
    for (const Point& p : all)
        if (InsideWrap(w, p.x, p.y) && (p.x != 0 || p.y != 0)) inside.push_back(p);
    return inside;
}

// The most planets of a 330 x 290 window (x0 <= x < x0 + 330, y0 <= y < y0 + 290) over the rectangle's
// 3 x 3 tiled copies, among the windows whose left edge passes through one planet and lower edge through
// another: the fullest window of the torus is among them (slid right and up until its edges meet planets).
int32_t FullestTiled(const Wrap& w, const std::vector<Point>& in) {
    std::vector<Point> tiled;
    for (int32_t i = -1; i <= 1; ++i)
        for (int32_t j = -1; j <= 1; ++j)
            for (const Point& p : in)
                tiled.push_back({p.x + i * (w.x2 - w.x1), p.y + j * (w.y2 - w.y1)});
    int32_t fullest = 0;
    for (const Point& left : in) {
        std::vector<int32_t> ys;
        for (const Point& t : tiled)
            if (t.x >= left.x && t.x < left.x + 330) ys.push_back(t.y);
        std::sort(ys.begin(), ys.end());
        for (const Point& low : in) {
            const auto from = std::lower_bound(ys.begin(), ys.end(), low.y);
            const auto to = std::lower_bound(ys.begin(), ys.end(), low.y + 290);
            fullest = std::max(fullest, static_cast<int32_t>(to - from));
        }
    }
    return fullest;
}

// What every map for a wrap-around game keeps in its written bytes: stars planets inside, none on the
// lines x = 0, x = 4000, y = 0, every two at least least apart the way round, the game's sums.
void ExpectFitted(const std::vector<Point>& all, const Wrap& w, int32_t stars, int32_t least) {
    const std::vector<Point> in = InsideOf(all, w);
    EXPECT_EQ(static_cast<int32_t>(in.size()), stars);
    for (const Point& p : in)
        EXPECT_TRUE(p.x != 0 && p.x != 4000 && p.y != 0) << p.x << "," << p.y;
    int64_t nearest = INT64_MAX;
    for (size_t i = 0; i < in.size(); ++i)
        for (size_t j = i + 1; j < in.size(); ++j)
            nearest = std::min(nearest, AroundSquared(w, in[i], in[j]));
    EXPECT_GE(nearest, int64_t{least} * least);
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
}

std::string WrapArgument(const Wrap& w) {
    return "--wrap=" + std::to_string(w.x1) + "," + std::to_string(w.y1) + "," + std::to_string(w.x2) + "," +
           std::to_string(w.y2);
}

TEST(WrapTorus, SpreadsEvenlyAcrossTheSeamAndIsStableThere) {
    TempDir dir;
    struct Case {
        int32_t stars;
        Wrap wrap;
        int32_t least; // the default distance: Round(0.7 sqrt(area / stars))
        bool hide;
    } cases[] = {
        {100, GameWrap, 140, true},
        {300, GameWrap, 81, true},
        {500, GameWrap, 63, false},
        // Too few unused entries for a carrier: the fit makes the sums exact, and hiding moves nothing.
        {497, GameWrap, 63, true},
        // A rectangle over the lines x = 0, x = 4000 and y = 0.
        {300, {true, 0, 0, 4200, 1200}, 91, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars on " << WrapArgument(c.wrap));
        std::vector<std::string> args{"generate", "torus", "--stars", std::to_string(c.stars), "--seed", "7",
                                      "-o",       "t.dat", "--force"};
        if (c.hide) args.push_back("--hide-unused");
        if (c.wrap.x1 != GameWrap.x1) args.push_back(WrapArgument(c.wrap));
        const ProgramRun run = RunMap(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<Point> all = Records(dir / "t.dat");
        ExpectFitted(all, c.wrap, c.stars, c.least);
        EXPECT_LE(FullestTiled(c.wrap, InsideOf(all, c.wrap)), MaxPerScreen);
        // check --wrap, the one test of every reader, agrees.
        const ProgramRun check = RunMap({"check", "t.dat", WrapArgument(c.wrap)}, dir.path);
        EXPECT_EQ(check.status, 0) << check.out;
    }
}

TEST(WrapTorus, ADistanceThatCannotBeKeptNamesTheCountThatFits) {
    TempDir dir;
    const ProgramRun run =
        RunMap({"generate", "torus", "--min-distance", "200", "--seed", "3", "-o", "t.dat"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(PathExists(dir / "t.dat"));
    int fits = 0;
    ASSERT_EQ(std::sscanf(run.err.c_str(), "kosmiq-map generate: room for only %d of the 500 planets", &fits),
              1)
        << run.err;
    ASSERT_GE(fits, 11);
    ASSERT_LT(fits, 500);
    // The count that fits does fit, with the same seed (the same draws), and one more does not.
    const auto stars = [&](int32_t n) {
        return RunMap({"generate", "torus", "--min-distance", "200", "--seed", "3", "--stars",
                       std::to_string(n), "--hide-unused", "-o", "t.dat", "--force"},
                      dir.path)
            .status;
    };
    EXPECT_EQ(stars(fits), 0);
    EXPECT_EQ(stars(fits + 1), 1);
    ExpectFitted(Records(dir / "t.dat"), GameWrap, fits, 200);
}

// Sums that no translation brings within reach are refused, saying what the sums need.
TEST(WrapTorus, SumsOutOfReachAreRefusedWithWhatTheyNeed) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        // 500 planets round 1000,1000: the game's sums put their mean at 1997.36, 2005.27.
        {{"--wrap=500,500,1500,1500"}, "the game's sums put the mean of 500 planets at x 1997.36, y 2005.27"},
        // Round 2100,600: what the planets miss of the x sum is far less than of the y sum, and each
        // carrier adds to both.
        {{"--wrap=0,0,4200,1200", "--stars", "400", "--hide-unused"},
         "where the carriers can make them up (each carrier adds 9001..32767 to both sums at once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args{"generate", "torus", "--seed", "1", "-o", "t.dat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
        EXPECT_FALSE(PathExists(dir / "t.dat"));
    }
}

// Every editor shape folded into a rectangle far smaller than it: every planet in use inside, none
// doubled (a fold onto another is an error naming both), the sums the game's.
TEST(WrapFold, EveryShapeFoldsIntoASmallRectangle) {
    TempDir dir;
    struct Case {
        int32_t stars;
        Wrap wrap;
        bool hide;
    } cases[] = {
        {500, {true, 1700, 1700, 2300, 2300}, false},
        {200, {true, 1500, 1500, 2100, 2100}, true},
    };
    for (int32_t type = 1; type <= MenuShapeCount(); ++type) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << c.stars << " stars");
            bool made = false;
            for (int32_t seed = 1; seed <= 8 && !made; ++seed) {
                std::vector<std::string> args{"generate",
                                              std::to_string(type),
                                              "--stars",
                                              std::to_string(c.stars),
                                              "--seed",
                                              std::to_string(seed),
                                              WrapArgument(c.wrap),
                                              "-o",
                                              "f.dat",
                                              "--force"};
                if (c.hide) args.push_back("--hide-unused");
                const ProgramRun run = RunMap(args, dir.path);
                if (run.status == 1) {
                    EXPECT_NE(run.err.find("the fold into the wrap rectangle puts planets"),
                              std::string::npos)
                        << run.err;
                    continue;
                }
                ASSERT_EQ(run.status, 0) << run.err;
                made = true;
                ExpectFitted(Records(dir / "f.dat"), c.wrap, c.stars, 1);
            }
            EXPECT_TRUE(made);
        }
    }
}

// Without --wrap every map is the flat one; with the game's rectangle a map that already lies inside
// it with the sums the game's is left as it is.
TEST(WrapFold, AMapInsideTheRectangleIsLeftAsItIs) {
    TempDir dir;
    int32_t compared = 0;
    const std::vector<std::vector<std::string>> shapes = {
        {"square", "--length1", "1800"}, {"circle", "--radius1", "900"}, {"ball", "--radius1", "900"}};
    for (const std::vector<std::string>& shape : shapes) {
        SCOPED_TRACE(shape[0]);
        std::vector<std::string> flat{"generate", "--seed", "4", "-o", "flat.dat", "--force"};
        flat.insert(flat.begin() + 1, shape.begin(), shape.end());
        std::vector<std::string> wrap = flat;
        wrap[wrap.size() - 2] = "wrap.dat";
        wrap.push_back("--wrap");
        ASSERT_EQ(RunMap(flat, dir.path).status, 0);
        const std::vector<Point> all = Records(dir / "flat.dat");
        if (InsideOf(all, GameWrap).size() != all.size()) continue; // a map reaching beyond it
        ASSERT_EQ(RunMap(wrap, dir.path).status, 0);
        EXPECT_EQ(FileBytes(dir / "wrap.dat"), FileBytes(dir / "flat.dat"));
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The picture is fitted into the rectangle (a square picture fills its height), or into --rect.
TEST(WrapFold, APictureIsFittedIntoTheRectangleUnlessARectIsGiven) {
    TempDir dir;
    PutFile(dir / "grey.pgm", "P2\n2 2\n255\n200 200\n200 200\n");
    const Wrap wide{true, 0, 0, 4200, 1200};
    const std::vector<std::string> base{"generate", "picture", "--image",         "grey.pgm",
                                        "--stars",  "300",     "--hide-unused",   "--seed",
                                        "5",        "--force", WrapArgument(wide)};
    struct Case {
        const char* rect; // nullptr: none
        int32_t side;     // of the square the picture fills
    } cases[] = {{nullptr, 1200}, {"1800,200,2200,600", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect == nullptr ? "the rectangle's" : c.rect);
        std::vector<std::string> args = base;
        args.insert(args.end(), {"-o", "p.dat"});
        if (c.rect != nullptr) args.insert(args.end(), {"--rect", c.rect});
        const ProgramRun run = RunMap(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<Point> all = Records(dir / "p.dat");
        ExpectFitted(all, wide, 300, 1);
        // The extent of the planets: the square's sides (the field's 2000 had it not been fitted), the
        // whole moved by the shift to the sums alone.
        Point low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
        for (const Point& p : InsideOf(all, wide)) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        EXPECT_NEAR(high.x - low.x, c.side, 20);
        EXPECT_NEAR(high.y - low.y, c.side, 20);
    }
}

// A picture of two bright stripes at the rectangle's left and right edges: 30 planets in each, a
// screen apart on the flat map and within one screen across the seam. --until-stable takes it flat
// and refuses it with --wrap, as check does.
TEST(WrapStable, AMapStableOnlyFlatIsRefusedAcrossTheSeam) {
    TempDir dir;
    const std::string row = "255 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 255\n";
    PutFile(dir / "stripes.pgm", "P2\n20 2\n255\n" + row + row);
    const std::vector<std::string> base{
        "generate",       "picture", "--image", "stripes.pgm", "--stars", "60",       "--hide-unused",
        "--until-stable", "--tries", "5",       "--seed",      "1",       "--verbose"};
    std::vector<std::string> flat = base, wrap = base;
    flat.insert(flat.end(), {"-o", "flat.dat"});
    wrap.insert(wrap.end(), {"-o", "wrap.dat", "--wrap"});
    const ProgramRun flatRun = RunMap(flat, dir.path);
    ASSERT_EQ(flatRun.status, 0) << flatRun.err;
    EXPECT_NE(flatRun.err.find("try 1 of 5: seed 1 makes a stable map"), std::string::npos) << flatRun.err;
    const ProgramRun wrapRun = RunMap(wrap, dir.path);
    EXPECT_EQ(wrapRun.status, 1);
    EXPECT_NE(wrapRun.err.find("try 1 of 5: seed 1 unstable"), std::string::npos) << wrapRun.err;
    EXPECT_NE(wrapRun.err.find("no stable map in 5 tries"), std::string::npos) << wrapRun.err;
    EXPECT_FALSE(PathExists(dir / "wrap.dat"));
    EXPECT_EQ(RunMap({"check", "flat.dat"}, dir.path).status, 0);
    EXPECT_EQ(RunMap({"check", "flat.dat", "--wrap"}, dir.path).status, 1);
}

// A symmetric map for a wrap-around game: folded into a rectangle round the sectors' centre, the half
// turn (and the quarter turn of a square) maps it onto itself on the torus, every homeworld keeps the
// counts asked across the seam, the sums are the carriers', and the game sees it stable there.
TEST(WrapSymmetric, TurnsOntoItselfOnTheTorus) {
    TempDir dir;
    struct Case {
        int32_t players;
        Wrap wrap;
        std::vector<std::string> more;
    } cases[] = {
        {2, GameWrap, {}},
        {4, GameWrap, {}},
        // Discs wider than the rectangle: planets folded across the seam.
        {2, {true, 1000, 1250, 3000, 2750}, {"--disc-radius", "800", "--stars", "200"}},
        {4, {true, 1300, 1300, 2700, 2700}, {"--disc-radius", "760", "--stars", "200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players on " << WrapArgument(c.wrap));
        std::vector<std::string> args{"generate",
                                      "symmetric",
                                      "--players",
                                      std::to_string(c.players),
                                      "--until-stable",
                                      "--tries",
                                      "30",
                                      "--seed",
                                      "1",
                                      "-o",
                                      "s.dat",
                                      "--force",
                                      WrapArgument(c.wrap)};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const ProgramRun run = RunMap(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("every homeworld: 3, 10 and 23 other planets within 81, 162 and 243 ly"),
                  std::string::npos)
            << run.err;
        const std::vector<Point> all = Records(dir / "s.dat");
        const std::vector<Point> in = InsideOf(all, c.wrap);
        ASSERT_GT(in.size(), 0u);
        EXPECT_EQ(in.size() % static_cast<size_t>(c.players), 0u);
        EXPECT_EQ(SumDeviationX(), 0);
        EXPECT_EQ(SumDeviationY(), 0);
        const auto fold = [&](int32_t x, int32_t y) {
            return std::make_pair(FoldX(c.wrap, x), FoldY(c.wrap, y));
        };
        std::set<std::pair<int32_t, int32_t>> at;
        for (const Point& p : in)
            at.insert({p.x, p.y});
        EXPECT_EQ(at.size(), in.size()) << "none doubled";
        for (const Point& p : in) {
            EXPECT_TRUE(at.count(fold(4000 - p.x, 4000 - p.y))) << p.x << "," << p.y << " turned by half";
            if (c.players == 4) {
                EXPECT_TRUE(at.count(fold(4000 - p.y, p.x))) << p.x << "," << p.y << " turned by a quarter";
            }
        }
        EXPECT_EQ(RunMap({"check", "s.dat", WrapArgument(c.wrap)}, dir.path).status, 0);
    }
    // Only those turns map a torus onto itself, about the sectors' centre.
    const std::vector<std::vector<std::string>> refused = {
        {"--players", "3", "--wrap"},
        {"--players", "4", "--wrap=1000,1200,3000,2800"},
        {"--players", "2", "--wrap=1200,1000,3400,3000"},
    };
    for (const std::vector<std::string>& more : refused) {
        SCOPED_TRACE(more[1] + " " + more[2]);
        std::vector<std::string> args{"generate", "symmetric", "-o", "r.dat"};
        args.insert(args.end(), more.begin(), more.end());
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("symmetric with --wrap takes"), std::string::npos) << run.err;
        EXPECT_FALSE(PathExists(dir / "r.dat"));
    }
    // A disc wider than the rectangle overlaps itself across the seam: the refusal says what to change.
    const ProgramRun wide = RunMap({"generate", "symmetric", "-o", "w.dat", "--players", "2", "--seed", "1",
                                    "--wrap=1500,1500,2500,2500"},
                                   dir.path);
    EXPECT_EQ(wide.status, 1);
    EXPECT_NE(
        wide.err.find("nearer than the least distance across the seam; nothing written: another --seed, "
                      "a smaller --min-distance, or a map that fits the rectangle (for symmetric, a "
                      "smaller --disc-radius)"),
        std::string::npos)
        << wide.err;
    EXPECT_FALSE(PathExists(dir / "w.dat"));
}

// The host's keys written with the map: files made, edited, refused before any map, only printed.
TEST(WrapConfigFiles, AreWrittenWithTheMapAllOrNone) {
    TempDir dir;
    const std::string torus =
        "% PHOST\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1200,1000,3200,3000\n";
    // Two files not there yet: the host's and the master's.
    // (A rectangle off the game's centre: the carriers make the sums.)
    ProgramRun run = RunMap({"generate", "torus", "--seed", "2", "--stars", "300", "--hide-unused",
                             "--wrap=1200,1000,3200,3000", "--config", "pconfig.src", "--config",
                             "amaster.cfg", "--master", "amaster"},
                            dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(PathExists(dir / "xyplan.dat"));
    EXPECT_EQ(FileBytes(dir / "pconfig.src"), torus);
    EXPECT_EQ(FileBytes(dir / "amaster.cfg"),
              "%AMASTER\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1200,1000,3200,3000\n");
    EXPECT_NE(run.err.find("pconfig.src (a new file): % PHOST: AllowWraparoundMap added at line 2"),
              std::string::npos)
        << run.err;
    // A flat map turns the mode off and leaves the rectangle.
    run =
        RunMap({"generate", "square", "--seed", "2", "-o", "flat.dat", "--config", "pconfig.src"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "pconfig.src"),
              "% PHOST\nAllowWraparoundMap = No\nWraparoundRectangle = 1200,1000,3200,3000\n");
    // --dry-run says it and writes nothing.
    run = RunMap({"generate", "torus", "-o", "dry.dat", "--config", "pconfig.src", "--dry-run"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("nothing written (--dry-run)"), std::string::npos) << run.err;
    EXPECT_FALSE(PathExists(dir / "dry.dat"));
    EXPECT_EQ(FileBytes(dir / "pconfig.src").find("= Yes"), std::string::npos);
    // A line the host's programs refuse stops the run before a map is made; the file is left.
    const std::string refused = "GameName = Test\nthis line has no equals sign\n";
    std::filesystem::create_directory(dir / "bad");
    PutFile(dir / "bad/pconfig.src", refused);
    run = RunMap({"generate", "torus", "-o", "bad.dat", "--config", "bad/pconfig.src"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("bad/pconfig.src: line 2, in its % PHOST section, has no '='"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("seed"), std::string::npos) << "no map is made: " << run.err;
    EXPECT_FALSE(PathExists(dir / "bad.dat"));
    EXPECT_EQ(FileBytes(dir / "bad/pconfig.src"), refused);
    // A file no program reads the keys in is refused, and nothing written.
    PutFile(dir / "pmaster.cfg", "% PMASTER\n");
    run = RunMap({"generate", "torus", "-o", "pm.dat", "--config", "pmaster.cfg"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(PathExists(dir / "pm.dat"));
    // The map and the configuration are one set: a configuration that cannot be written (its folder is
    // missing) leaves no map.
    // It is not said to have a key added either.
    run = RunMap({"generate", "torus", "-o", "none.dat", "--config", "missing/pconfig.src"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(PathExists(dir / "none.dat"));
    EXPECT_EQ(run.err.find("added at line"), std::string::npos) << run.err;
}

// The seam drawn: the rectangle in cyan, and in the bands beyond its edges the planets of the other
// side in light grey, one copy for each side and corner a planet is within a screen of.
TEST(WrapRender, DrawsTheBandsWithThePlanetsOfTheOtherSide) {
    TempDir dir;
    CurrentMap() = MapContext{};
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    const Planet planets[] = {
        {1100, 2000, 0}, {2000, 1100, 0}, {1100, 1100, 0}, {2000, 2000, 0}, {2900, 2500, 0}};
    for (size_t i = 0; i < std::size(planets); ++i)
        CurrentMap().PlanetTable[1 + i] = planets[i];
    ASSERT_EQ(SavePlanetFile(SaveMode::Named, (dir / "map.dat").c_str()).status, FileStatus::Ok);
    struct Case {
        const char* driver;
        bool wrap;
        int32_t grey; // copies of the other side
    } cases[] = {{"vga", true, 6}, {"ega", true, 6}, {"cga", true, 6}, {"herc", true, 6}, {"vga", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver << (c.wrap ? " --wrap" : ""));
        std::vector<std::string> args{"render",  "map.dat",   "-o",       "map.png",
                                      "--force", "--no-grid", "--driver", c.driver};
        if (c.wrap) args.push_back("--wrap");
        ASSERT_EQ(RunMap(args, dir.path).status, 0);
        PngPicture picture;
        ASSERT_TRUE(ReadPng(dir / "map.png", picture));
        int32_t grey = 0, cyan = 0;
        uint32_t cyanLeft = picture.width, cyanRight = 0;
        for (uint32_t y = 0; y < picture.height; ++y)
            for (uint32_t x = 0; x < picture.width; ++x) {
                const uint8_t colour = picture.indices[y * picture.width + x];
                grey += colour == 7;
                if (colour != 3) continue;
                ++cyan;
                cyanLeft = std::min(cyanLeft, x), cyanRight = std::max(cyanRight, x);
            }
        EXPECT_EQ(grey, c.grey);
        EXPECT_EQ(cyan > 0, c.wrap);
        // The view holds the rectangle and its bands: their outer edge inside the square's frame.
        if (c.wrap) {
            EXPECT_TRUE(cyanLeft > 1 && cyanRight + 2 < picture.width) << cyanLeft << ".." << cyanRight;
        }
    }
}

} // namespace
