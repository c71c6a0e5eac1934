// kosmiq-map generate picture through the built program: the drawing as the shifted map shows it,
// the same bytes for the same seed from a file or standard input, the shape with the other options of
// generate, and every refusal with nothing written.
#include "program.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// A plain PGM of the values 0..255, row by row from the top.
std::string Pgm(int width, int height, const std::vector<int>& values) {
    // Values are not counted against width * height here, so the caller must pass exactly that
    // many for a well-formed picture.
    std::string text = "P2\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int v : values)
        text += std::to_string(v) + "\n";
    return text;
}

// The records of a planet file that are planets: neither parked on x = 0 or 4000 nor hidden.
std::vector<std::pair<int, int>> Planets(const std::string& bytes) {
    std::vector<std::pair<int, int>> planets;
    // A record is six bytes: x, y and a third word that is not read here. Stopping at i + 6 leaves
    // out an incomplete tail, and an empty string gives an empty list.
    for (size_t i = 0; i + 6 <= bytes.size(); i += 6) {
        // Low byte first: D0 07 is 0x07D0, or 2000. The bytes go through uint8_t because a signed
        // char of 0x80 or more would fill the upper bits with ones; the int16_t cast then restores
        // negative coordinates, so FF FF is -1.
        const int x = static_cast<int16_t>(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        const int y = static_cast<int16_t>(uint8_t(bytes[i + 2]) | uint8_t(bytes[i + 3]) << 8);
        if (x > 0 && x < 4000 && y > 0 && y < 4000) planets.push_back({x, y});
    }
    return planets;
}

// Width and height count whole units with both ends included; left and bottom are the smallest x
// and y.
struct Extent {
    int width, height, left, bottom;
};
Extent ExtentOf(const std::vector<std::pair<int, int>>& planets) {
    // The starting bounds lie beyond the range of 16 bits, so the first planet replaces all four.
    // An empty list leaves them as they are and gives a width of -2097151.
    int x0 = 1 << 20, x1 = -(1 << 20), y0 = 1 << 20, y1 = -(1 << 20);
    for (const auto& [x, y] : planets) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // The + 1 counts both ends: planets from 1000 to 3000 span 2001 units, and a single planet
    // spans 1.
    return {x1 - x0 + 1, y1 - y0 + 1, x0, y0};
}

// Two by two is the smallest picture the shape accepts, and with every pixel equally bright only
// the rectangle and the aspect limit the drawing.
const std::string White = Pgm(2, 2, {255, 255, 255, 255});

// The shift to the sums moves the map as a whole (each planet by the same amount, give or take one
// unit), so the drawing is measured by its extent, wherever the shift has put it.
TEST(GeneratePicture, TheDrawingKeepsItsShapeThroughTheShiftToTheSums) {
    TempDir dir;
    PutFile(dir / "white.pgm", White);
    PutFile(dir / "half.pgm", Pgm(2, 2, {0, 255, 0, 255}));
    PutFile(dir / "wide.pgm", Pgm(4, 2, {255, 255, 255, 255, 255, 255, 255, 255}));
    struct Case {
        std::vector<std::string> args;
        // Each upper bound is the full span plus the one unit the shift may add, as in 2001 + 1 =
        // 2002. The lower bounds leave slack because random planets need not touch the edges.
        int widthLow, widthHigh, heightLow, heightHigh;
    } cases[] = {
        {{"--image", "white.pgm"}, 1950, 2002, 1950, 2002},
        // Black left: the planets fill the right half only, 2000..3000 before the shift.
        {{"--image", "half.pgm"}, 950, 1002, 1950, 2002},
        // Twice as wide as high: 2001 by 1000.5 units.
        {{"--image", "wide.pgm"}, 1950, 2002, 950, 1002},
        // Fitted into a tall rectangle keeping its aspect: 401 by 401.
        {{"--image", "white.pgm", "--rect", "1000,1000,1400,3000"}, 380, 402, 380, 402},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"generate", "picture", "--seed", "3", "-o", "map.dat", "--force"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunMap(args, dir.path);
        // A failed run must end the test here, or the map.dat of the case before would be measured
        // instead.
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::pair<int, int>> planets = Planets(FileBytes(dir / "map.dat"));
        // Without --stars all 500 records of the 3000 bytes are planets, so none may be filtered
        // out. This also keeps an empty list from reaching ExtentOf.
        ASSERT_EQ(planets.size(), 500u);
        const Extent e = ExtentOf(planets);
        SCOPED_TRACE(c.args.back());
        EXPECT_GE(e.width, c.widthLow);
        EXPECT_LE(e.width, c.widthHigh);
        EXPECT_GE(e.height, c.heightLow);
        EXPECT_LE(e.height, c.heightHigh);
    }
    // A picture placed in a corner comes to the middle of the field with the shift.
    ASSERT_EQ(RunMap({"generate", "picture", "--image", "white.pgm", "--rect", "100,100,500,500", "--seed",
                      "3", "-o", "corner.dat"},
                     dir.path)
                  .status,
              0);
    const Extent corner = ExtentOf(Planets(FileBytes(dir / "corner.dat")));
    EXPECT_LE(corner.width, 402);
    // The rectangle's own middle is 300, so a map left unshifted would miss by far. With left 1800
    // and width 401 the middle is 1800 + 200 = 2000.
    EXPECT_NEAR(corner.left + corner.width / 2, 2000, 30);
    EXPECT_NEAR(corner.bottom + corner.height / 2, 2000, 30);
}

TEST(GeneratePicture, TheSameSeedWritesTheSameBytesFromAFileOrFromStandardInput) {
    TempDir dir;
    const std::string picture = Pgm(3, 2, {10, 200, 90, 255, 0, 40});
    PutFile(dir / "p.pgm", picture);
    const std::vector<std::string> common = {"generate", "picture", "--stars", "250", "--min-distance", "20"};
    // Calls RunProgram directly because RunMap has no way to pass standard input. Only the run
    // with "-" as its image hands over the picture's bytes.
    auto run = [&](const std::string& image, const std::string& seed, const std::string& out,
                   const std::string& input = "") {
        std::vector<std::string> args = common;
        args.insert(args.end(), {"--image", image, "--seed", seed, "-o", out});
        return RunProgram(KOSMIQ_MAP_BIN, args, dir.path, input).status;
    };
    ASSERT_EQ(run("p.pgm", "5", "a.dat"), 0);
    ASSERT_EQ(run("p.pgm", "5", "b.dat"), 0);
    ASSERT_EQ(run("-", "5", "c.dat", picture), 0);
    ASSERT_EQ(run("p.pgm", "6", "d.dat"), 0);
    const std::string a = FileBytes(dir / "a.dat");
    // The file keeps its full 500 records of 6 bytes even for 250 stars; the rest are entries that
    // Planets filters out below.
    EXPECT_EQ(a.size(), 3000u);
    EXPECT_EQ(FileBytes(dir / "b.dat"), a);
    EXPECT_EQ(FileBytes(dir / "c.dat"), a);
    // Without this, a program that ignored --seed would pass the comparisons above.
    EXPECT_NE(FileBytes(dir / "d.dat"), a);
    EXPECT_EQ(Planets(a).size(), 250u);
}

TEST(GeneratePicture, TakesTheOptionsOfEveryShapeAndMakesAMapFitForTheGame) {
    TempDir dir;
    // The middle pixel is black, so the planets must go round a hole, with the corners a little
    // darker than the sides.
    PutFile(dir / "ring.pgm", Pgm(3, 3, {200, 255, 200, 255, 0, 255, 200, 255, 200}));
    const ProgramRun run = RunMap({"generate", "picture", "--image", "ring.pgm", "--stars", "300", "--seed",
                                   "1", "--min-distance", "40", "--until-stable", "--hide-unused", "-o",
                                   "map.dat", "--png", "map.png", "--text", "map.txt"},
                                  dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    // Searching back from position 0 can match only at the very start, so this checks that the
    // error output begins with the seed.
    EXPECT_EQ(run.err.rfind("seed ", 0), 0u) << run.err;
    EXPECT_TRUE(PathExists(dir / "map.png"));
    EXPECT_TRUE(PathExists(dir / "map.txt"));
    const std::vector<std::pair<int, int>> planets = Planets(FileBytes(dir / "map.dat"));
    ASSERT_EQ(planets.size(), 300u); // the 200 unused entries hidden off the field
    for (size_t i = 0; i < planets.size(); ++i)
        for (size_t j = i + 1; j < planets.size(); ++j) {
            // Squares are compared to avoid a root: 24 and 32 give 576 + 1024 = 1600, just enough
            // for a distance of 40. Both differences stay below 4000, so the sum fits an int.
            const int dx = planets[i].first - planets[j].first, dy = planets[i].second - planets[j].second;
            ASSERT_GE(dx * dx + dy * dy, 40 * 40);
        }
    const ProgramRun check = RunMap({"check", "map.dat"}, dir.path);
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST(GeneratePicture, RefusesAPictureThatDoesNotServeAndWritesNothing) {
    TempDir dir;
    PutFile(dir / "white.pgm", White);
    PutFile(dir / "notes.txt", "a picture of a galaxy\n");
    // The header promises four pixels and three follow, which is the count the message must give.
    PutFile(dir / "cut.pgm", "P2 2 2 255\n0 1 2");
    // A header alone is enough: 5000 x 5000 is 25,000,000 pixels, and the size must be refused
    // before the absent pixels are noticed.
    PutFile(dir / "huge.pgm", "P5 5000 5000 255\n");
    PutFile(dir / "thin.pgm", Pgm(1, 5, {255, 255, 255, 255, 255}));
    PutFile(dir / "black.pgm", Pgm(2, 2, {0, 0, 0, 0}));
    std::vector<int> spot(100 * 100, 0);
    // Index 5050 is row 50, column 50. One pixel of 100 across 2000 units is about 20 units wide,
    // so it holds 21 x 21 = 441 whole positions, too few for 500 planets.
    spot[5050] = 255;
    PutFile(dir / "spot.pgm", Pgm(100, 100, spot));
    struct Case {
        std::vector<std::string> args;
        // 1 when the picture or the map cannot be used, 2 when the command line itself is refused.
        int status;
        const char* message;
    } cases[] = {
        {{"--image", "missing.png"}, 1, "missing.png: cannot read the picture: No such file or directory"},
        {{"--image", "."}, 1, ".: cannot read the picture: Is a directory"},
        {{"--image", "notes.txt"}, 1, "notes.txt: not a PNG, PGM or PBM picture"},
        {{"--image", "cut.pgm"}, 1, "cut.pgm: a damaged picture: the file ends after 3 of its 2 x 2 pixels"},
        {{"--image", "huge.pgm"}, 1, "huge.pgm: too large a picture: 5000 x 5000 pixels; at most 16777216"},
        {{"--image", "thin.pgm"}, 1, "a picture of 1 x 5 pixels; the picture shape needs at least 2 x 2"},
        {{"--image", "black.pgm"}, 1, "black.pgm: no pixel of the picture is bright"},
        {{"--image", "white.pgm", "--invert"}, 1, "no pixel of the picture is bright"},
        {{"--image", "spot.pgm"}, 1, "bright part has room for only 441 of the 500 planets"},
        {{"--image", "white.pgm", "--min-distance", "400"},
         1,
         "of the 500 planets at --min-distance 400 with seed 2"},
        {{"--image", "white.pgm", "--min-distance", "400", "--until-stable", "--tries", "2"},
         1,
         "no stable map in 2 tries (seeds 2 to 3)"},
        {{}, 2, "picture needs --image FILE"},
        {{"--image", ""}, 2, "--image needs a file name"},
        {{"--image", "white.pgm", "--radius1", "500"},
         2,
         "picture takes no --radius1; it takes: --image FILE"},
        {{"--image", "white.pgm", "--empty"}, 2, "picture takes no --empty"},
        {{"--image", "white.pgm", "--gamma", "0"}, 2, "--gamma takes a number above 0"},
        {{"--image", "white.pgm", "--gamma", "nan"}, 2, "--gamma takes a number above 0"},
        {{"--image", "white.pgm", "--rect", "0,1,2,3"},
         2,
         "--rect 0,1,2,3 reaches outside the field's 1..3999"},
        {{"--image", "white.pgm", "--rect", "1,1,2,4000"}, 2, "outside the field's 1..3999"},
        {{"--image", "white.pgm", "--rect", "5,5,5,9"}, 2, "X1 < X2 and Y1 < Y2"},
        {{"--image", "white.pgm", "--rect", "1,2,3"}, 2, "--rect takes X1,Y1,X2,Y2"},
        {{"--image", "white.pgm", "--min-distance", "4001"}, 2, "(0..4000)"},
    };
    for (const Case& c : cases) {
        // All three outputs are requested so that a refusal has to hold back each of them. Seed 2
        // appears in some expected messages, so changing it means changing those too.
        std::vector<std::string> args = {"generate", "picture", "--seed",  "2",      "-o",
                                         "map.dat",  "--png",   "map.png", "--text", "map.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The directory is shared by all cases, so a file left by one also fails the cases after
        // it.
        EXPECT_FALSE(PathExists(dir / "map.dat")) << c.message;
        EXPECT_FALSE(PathExists(dir / "map.png")) << c.message;
        EXPECT_FALSE(PathExists(dir / "map.txt")) << c.message;
    }
    // The picture's options belong to the picture.
    const ProgramRun square = RunMap({"generate", "square", "--rect", "1,1,9,9"}, dir.path);
    EXPECT_EQ(square.status, 2);
    EXPECT_NE(square.err.find("square (standard) takes no --rect; it takes: --length1 2000"),
              std::string::npos)
        << square.err;
}

} // namespace
