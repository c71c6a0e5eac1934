// kosmiq-map render: the map square of the editor's screen, pixel for pixel, for zooms, centres,
// grids, planet numbers, fixed marks and adapters; larger pictures in blocks of pixels.
#include "planets/map_context.h"
#include "program.h"
#include "support/png_read.h"
#include "table_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct View {
    const char* driver; // the editor's --driver word, "" for its default
    const char* keys;   // view keys typed in the editor after the load
    std::vector<std::string> options;
    uint32_t side; // the square's side in pixels with its frame: Round(H * 7 / 8) + 1
};

// An explicit zoom or centre gives the editor's view; its start is zoom 1 at (2000, 2000).
const View Views[] = {
    {"", "", {"--zoom", "1"}, 420},
    {"ega", "++66", {"--zoom", "3", "--center", "2200,2000", "--driver", "ega"}, 306},
    {"cga", "-g", {"--zoom", "0", "--no-grid", "--driver", "cga"}, 175},
    {"herc",
     "+++>>d8",
     {"--zoom", "4", "--grid", "4", "--no-ids", "--center", "2000,2058", "--driver", "herc"},
     305},
    {"att", "--<lt>", {"--zoom", "-1", "--grid", "1", "--driver", "ATT"}, 350},
    {"pc3270", "<Up><Up>4", {"--center=1500,3000", "--driver=pc3270"}, 306},
    {"", "+++++++++++c", {"--zoom", "11"}, 420},
};

class RenderTest : public ::testing::Test {
  protected:
    // A generated map of 200 planets, some with a fixed mark (a third word other than 0), in game/.
    void SetUp() override {
        mkdir((dir / "game").c_str(), 0755);
        ASSERT_EQ(RunMap({"generate", "circle", "--stars", "200", "--seed", "5", "-o", dir / "game/map.dat"},
                         dir.path)
                      .status,
                  0);
        std::string bytes = FileBytes(dir / "game/map.dat");
        for (size_t record : {0, 7, 100, 301, 499})
            bytes[record * 6 + 4] = 1;
        PutFile(dir / "game/map.dat", bytes);
    }

    PngPicture EditorScreen(const View& v) {
        std::vector<std::string> options;
        if (v.driver[0] != '\0') options.push_back(std::string("--driver=") + v.driver);
        const ProgramRun run =
            RunEditor(std::string("<F2>map.dat<enter>") + v.keys + "<shot:" + (dir / "shot.png") + ">q",
                      dir.path, options);
        EXPECT_EQ(run.status, 0) << run.err;
        PngPicture screen;
        EXPECT_EQ(PathExists(dir / "shot.png"), true);
        EXPECT_TRUE(ReadPng(dir / "shot.png", screen));
        return screen;
    }

    TempDir dir;
};

TEST_F(RenderTest, EqualsTheEditorsMapSquare) {
    for (const View& v : Views) {
        SCOPED_TRACE(std::string("driver '") + v.driver + "', keys " + v.keys);
        const PngPicture screen = EditorScreen(v);
        unlink((dir / "shot.png").c_str());
        std::vector<std::string> args{"render", dir / "game/map.dat", "-o", dir / "map.png", "--force"};
        args.insert(args.end(), v.options.begin(), v.options.end());
        const ProgramRun run = RunMap(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        PngPicture picture;
        ASSERT_TRUE(ReadPng(dir / "map.png", picture));
        EXPECT_EQ(picture.bitDepth, 4);
        EXPECT_EQ(picture.palette, screen.palette);
        ASSERT_EQ(picture.width, v.side);
        ASSERT_EQ(picture.height, v.side);
        ASSERT_GE(screen.width, v.side);
        int32_t differ = 0, lit = 0;
        for (uint32_t y = 0; y < v.side; ++y)
            for (uint32_t x = 0; x < v.side; ++x) {
                const uint8_t p = picture.indices[y * v.side + x];
                differ += p != screen.indices[y * screen.width + x];
                lit += p != 0;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(lit, 4 * int32_t(v.side)); // the frame at least: a picture, not an empty square
    }
}

TEST_F(RenderTest, ScaleMakesEveryPixelABlock) {
    ASSERT_EQ(RunMap({"render", dir / "game/map.dat", "-o", dir / "one.png", "--zoom", "3"}, dir.path).status,
              0);
    ASSERT_EQ(RunMap({"render", dir / "game/map.dat", "-o", dir / "three.png", "--zoom", "3", "--scale", "3"},
                     dir.path)
                  .status,
              0);
    PngPicture one, three;
    ASSERT_TRUE(ReadPng(dir / "one.png", one));
    ASSERT_TRUE(ReadPng(dir / "three.png", three));
    ASSERT_EQ(three.width, 3 * one.width);
    ASSERT_EQ(three.height, 3 * one.height);
    int32_t differ = 0;
    for (uint32_t y = 0; y < three.height; ++y)
        for (uint32_t x = 0; x < three.width; ++x)
            differ += three.indices[y * three.width + x] != one.indices[(y / 3) * one.width + x / 3];
    EXPECT_EQ(differ, 0);
}

// The square of a render with the options, or an empty picture when it fails.
PngPicture Render(const TempDir& dir, const std::string& map, std::vector<std::string> options) {
    std::vector<std::string> args{"render", map, "-o", "-"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun run = RunMap(args, dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    PutFile(dir / "render.png", run.out);
    PngPicture picture;
    EXPECT_TRUE(ReadPng(dir / "render.png", picture));
    return picture;
}

bool SamePixels(const PngPicture& a, const PngPicture& b) {
    return a.width == b.width && a.height == b.height && a.indices == b.indices;
}

// Without --zoom and --center the view holds every planet in use: the editor's view with the zoom
// that fits them, centred on the field where that holds them, else on their middle; the numbers
// that would pile up from zoom 3 on are left off unless asked for.
TEST_F(RenderTest, TheViewHoldsEveryPlanetInUseByDefault) {
    // A spiral's arms reach past 1000..3000: the field 500..3500 of zoom 0 holds them, as the
    // editor shows it after F2 and '-'. Hidden, its far carriers do not widen the view.
    ASSERT_EQ(
        RunMap({"generate", "spiral", "--stars", "300", "--seed", "1", "-o", "spiral.dat"}, dir.path).status,
        0);
    ASSERT_EQ(RunMap({"hide", "spiral.dat", "-o", "hidden.dat"}, dir.path).status, 0);
    for (const char* map : {"spiral.dat", "hidden.dat"}) {
        SCOPED_TRACE(map);
        PutFile(dir / "game/" + map, FileBytes(dir / map));
        const ProgramRun editor =
            RunEditor(std::string("<F2>") + map + "<enter>-<shot:" + (dir / "shot.png") + ">q", dir.path);
        ASSERT_EQ(editor.status, 0) << editor.err;
        PngPicture screen;
        ASSERT_TRUE(ReadPng(dir / "shot.png", screen));
        const PngPicture fitted = Render(dir, map, {});
        const PngPicture zoom0 = Render(dir, map, {"--zoom", "0"});
        EXPECT_TRUE(SamePixels(fitted, zoom0));
        int32_t differ = 0;
        for (uint32_t y = 0; y < fitted.height; ++y)
            for (uint32_t x = 0; x < fitted.width; ++x)
                differ += fitted.indices[y * fitted.width + x] != screen.indices[y * screen.width + x];
        EXPECT_EQ(differ, 0);
    }
    // A ball of radius 400 fits zoom 3's 888 units round the centre, where the numbers are left off.
    ASSERT_EQ(
        RunMap({"generate", "ball", "--radius1", "400", "--stars", "100", "--seed", "2", "-o", "ball.dat"},
               dir.path)
            .status,
        0);
    EXPECT_TRUE(
        SamePixels(Render(dir, "ball.dat", {}), Render(dir, "ball.dat", {"--zoom", "3", "--no-ids"})));
    EXPECT_TRUE(SamePixels(Render(dir, "ball.dat", {"--ids"}), Render(dir, "ball.dat", {"--zoom", "3"})));
    // Planets in use off the centre: the view is centred on their middle.
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] =
            k <= 40 ? Planet{static_cast<int16_t>(3000 + 11 * k), static_cast<int16_t>(300 + 11 * k), 0}
                    : Planet{static_cast<int16_t>(k % 2 == 0 ? 0 : 4000), static_cast<int16_t>(k), 0};
    PutFile(dir / "corner.dat", TableFile());
    // 3011..3440 by 311..740: more than zoom 5's 394 units, within zoom 4's 592.
    EXPECT_TRUE(SamePixels(Render(dir, "corner.dat", {}),
                           Render(dir, "corner.dat", {"--zoom", "4", "--center", "3225,525", "--no-ids"})));
}

// --axes: the square as drawn inside a border with the coordinates, in the editor's font.
TEST_F(RenderTest, AxesFrameTheSquareAsItIsDrawn) {
    const PngPicture plain = Render(dir, "game/map.dat", {"--zoom", "1"});
    const PngPicture axes = Render(dir, "game/map.dat", {"--zoom", "1", "--axes"});
    ASSERT_GT(axes.width, plain.width);
    ASSERT_GT(axes.height, plain.height);
    // Where the square stands in the picture: at its frame's corner.
    uint32_t left = 0, top = 0;
    bool found = false;
    for (top = 0; top + plain.height <= axes.height && !found; ++top)
        for (left = 0; left + plain.width <= axes.width && !found; ++left) {
            found = true;
            for (uint32_t y = 0; y < plain.height && found; ++y)
                for (uint32_t x = 0; x < plain.width && found; ++x)
                    found =
                        axes.indices[(top + y) * axes.width + left + x] == plain.indices[y * plain.width + x];
        }
    ASSERT_TRUE(found) << "the square is not in the picture as it is drawn";
    --top, --left;
    // The labels: light grey on the left of the square and below it, nothing else around it.
    int32_t leftInk = 0, belowInk = 0, otherColours = 0;
    for (uint32_t y = 0; y < axes.height; ++y)
        for (uint32_t x = 0; x < axes.width; ++x) {
            const bool inSquare = x >= left && x < left + plain.width && y >= top && y < top + plain.height;
            const uint8_t p = axes.indices[y * axes.width + x];
            if (inSquare || p == 0) continue;
            otherColours += p != 7;
            leftInk += x < left;
            belowInk += y >= top + plain.height;
        }
    EXPECT_GT(leftInk, 100);
    EXPECT_GT(belowInk, 100);
    EXPECT_EQ(otherColours, 0);
    // Scaled as a whole.
    const PngPicture twice = Render(dir, "game/map.dat", {"--zoom", "1", "--axes", "--scale", "2"});
    EXPECT_EQ(twice.width, 2 * axes.width);
    EXPECT_EQ(twice.height, 2 * axes.height);
}

// FNV-1a over the picture as decoded: its size, bit depth, palette and every pixel.
uint64_t PictureHash(const PngPicture& p) {
    uint64_t h = 14695981039346656037ull;
    auto take = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    take(p.width), take(p.height), take(static_cast<uint32_t>(p.bitDepth));
    for (uint8_t b : p.palette)
        take(b);
    for (uint8_t b : p.indices)
        take(b);
    return h;
}

// The pictures of a fixed table (the field's planets, fixed marks among them, far ones off every
// view, parked entries), as render drew them when it drew on the device's framebuffer: every change
// to how it draws must leave each of them as it was.
TEST_F(RenderTest, PicturesStayAsTheyWere) {
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        Planet& p = CurrentMap().PlanetTable[k];
        if (k <= 380)
            p = Planet{static_cast<int16_t>(1000 + (k * 37) % 2000),
                       static_cast<int16_t>(1000 + (k * 91) % 2000),
                       static_cast<int16_t>(k % 23 == 0 ? 1 : 0)};
        else if (k <= 400)
            p = Planet{static_cast<int16_t>(-20000 + 1700 * (k - 380)),
                       static_cast<int16_t>(26000 - 2300 * (k - 380)), static_cast<int16_t>(k % 2)};
        else
            p = Planet{static_cast<int16_t>(k % 2 == 0 ? 0 : 4000), static_cast<int16_t>(k), 0};
    }
    PutFile(dir / "fixed.dat", TableFile());
    const struct {
        std::vector<std::string> options;
        uint64_t hash;
    } cases[] = {
        {{}, 16773091777461916838u},
        {{"--zoom", "1"}, 7773732918040430750u},
        {{"--zoom", "3"}, 14091882485268412021u},
        {{"--zoom", "5", "--center", "1500,2500", "--ids"}, 16059164829028607057u},
        {{"--zoom", "7", "--center", "1185,1091", "--no-ids"}, 12203950333992770737u},
        {{"--zoom", "-4"}, 15408678924769681886u},
        {{"--zoom", "11", "--center", "1370,1910"}, 12297358008180959153u},
        {{"--zoom", "2", "--grid", "5"}, 6340840229083018102u},
        {{"--zoom", "0", "--no-grid"}, 2866949384982795750u},
        {{"--axes"}, 753364323135334266u},
        {{"--axes", "--zoom", "4", "--center", "2100,1900"}, 15464207950288526033u},
        {{"--scale", "3", "--zoom", "3"}, 13253682046969983565u},
        {{"--scale", "2", "--axes", "--zoom", "6", "--center", "2600,1400"}, 7028887455247035974u},
        {{"--driver", "cga"}, 1047592825156100541u},
        {{"--driver", "ega", "--zoom", "3", "--axes"}, 5236202062682073813u},
        {{"--driver", "vga", "--zoom", "4", "--center", "2000,2100"}, 3676595909211744026u},
        {{"--driver", "herc", "--zoom", "5", "--ids", "--grid", "3"}, 16788747158675299386u},
        {{"--driver", "att", "--zoom", "-1", "--axes", "--scale", "2"}, 12362360100655297129u},
        {{"--driver", "pc3270", "--zoom", "3", "--center", "1700,2300"}, 13899743380194963954u},
        {{"--driver", "cga", "--zoom", "6", "--center", "1185,1091", "--ids", "--axes"},
         11297604367801818029u},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& o : c.options)
            shown += " " + o;
        const PngPicture picture = Render(dir, "fixed.dat", c.options);
        EXPECT_EQ(PictureHash(picture), c.hash) << "render" << shown;
    }
}

TEST_F(RenderTest, RefusalsAndFailuresAreNamed) {
    PutFile(dir / "table.txt", "ID   X    Y\r\n  1 1000 1000\r\n  0\r\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"render", dir / "none.dat", "-o", dir / "p.png"}, 1, "FILE NOT FOUND"},
        {{"render", dir / "table.txt", "-o", dir / "p.png"}, 1, "WRONG FORMAT! Use I!"},
        {{"render", dir / "game/map.dat", "-o", dir / "none/p.png"}, 1, "cannot write the picture"},
        {{"render", dir / "game/map.dat"}, 2, "-o PNG names the picture to write"},
        {{"render", "-o", dir / "p.png"}, 2, "the map FILE is missing"},
        {{"render", dir / "game/map.dat", "-o", dir / "p.png", "--zoom", "12"},
         2,
         "--zoom 12 is outside the range (-4..11)"},
        {{"render", dir / "game/map.dat", "-o", dir / "p.png", "--grid", "0"}, 2, "(1..5)"},
        {{"render", dir / "game/map.dat", "-o", dir / "p.png", "--center", "2000"},
         2,
         "--center takes two whole numbers"},
        {{"render", dir / "game/map.dat", "-o", dir / "p.png", "--driver", "mda"},
         2,
         "--driver takes cga, ega"},
        {{"render", dir / "game/map.dat", "-o", dir / "p.png", "--scale", "17"}, 2, "(1..16)"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(PathExists(dir / "p.png"));
}

// The pictures that kosmiq-map render and the editor's shot write: a read-only picture and a pipe are
// refused and stay as they were (also for root), a link is written through and stays a link, and no
// temporary file is left beside any of them.
class PictureTargets : public RenderTest {
  protected:
    void MakeTargets(const std::string& out) {
        ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
        ASSERT_EQ(mkdir((out + "/pics").c_str(), 0755), 0);
        PutFile(out + "/ro.png", "old picture");
        ASSERT_EQ(chmod((out + "/ro.png").c_str(), 0444), 0);
        PutFile(out + "/pics/real.png", "old picture");
        ASSERT_EQ(chmod((out + "/pics/real.png").c_str(), 0640), 0);
        ASSERT_EQ(symlink("pics/real.png", (out + "/link.png").c_str()), 0);
        ASSERT_EQ(mkfifo((out + "/pipe.png").c_str(), 0644), 0);
    }

    void ExpectTargetsKept(const std::string& out) {
        struct stat st;
        EXPECT_TRUE(FileBytes(out + "/ro.png") == "old picture") << "the read-only picture was replaced";
        ASSERT_EQ(stat((out + "/ro.png").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        ASSERT_EQ(lstat((out + "/link.png").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a plain file";
        PngPicture picture;
        EXPECT_TRUE(ReadPng(out + "/pics/real.png", picture)) << "the link's target was not written";
        ASSERT_EQ(stat((out + "/pics/real.png").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        ASSERT_EQ(lstat((out + "/pipe.png").c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced by a plain file";
        for (const std::string& folder : {out, out + "/pics"}) {
            DIR* d = opendir(folder.c_str());
            ASSERT_NE(d, nullptr);
            while (const dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                EXPECT_TRUE(name == "." || name == ".." || name[0] != '.')
                    << "left behind: " << folder << "/" << name;
            }
            closedir(d);
        }
    }
};

TEST_F(PictureTargets, RenderRefusesReadOnlyAndPipeAndWritesThroughALink) {
    const std::string out = dir / "out";
    MakeTargets(out);
    const struct {
        const char* name;
        int status;
        const char* message;
    } cases[] = {{"ro.png", 1, "cannot write the picture: file is read-only"},
                 {"link.png", 0, ""},
                 {"pipe.png", 1, "pipe.png: a pipe, not a file"}};
    for (const auto& c : cases) {
        const ProgramRun run =
            RunMap({"render", dir / "game/map.dat", "-o", out + "/" + c.name, "--force"}, dir.path);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    ExpectTargetsKept(out);
}

TEST_F(PictureTargets, EditorShotRefusesReadOnlyAndPipeAndWritesThroughALink) {
    const std::string out = dir / "out";
    MakeTargets(out);
    const ProgramRun run = RunEditor(
        "<shot:" + out + "/ro.png><shot:" + out + "/link.png><shot:" + out + "/pipe.png>q", dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("cannot write the screen shot " + out + "/ro.png"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot write the screen shot " + out + "/pipe.png"), std::string::npos)
        << run.err;
    ExpectTargetsKept(out);
}

} // namespace
