// mapcheck end to end: the built program on small planet files, whole output and exit code.
#include <gtest/gtest.h>

#include "mapcheck/mapcheck_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Program() {
    return MAPCHECK_BIN;
}

struct Point {
    int x, y;
};

std::string MapBytes(const std::vector<Point>& points) {
    std::string bytes;
    for (const Point& p : points) {
        for (int w : {p.x, p.y, 7}) {
            bytes += static_cast<char>(w & 0xFF);
            bytes += static_cast<char>((w >> 8) & 0xFF);
        }
    }
    return bytes;
}

// 450 or 449 planets in small stacks on a 700-unit grid, and a cluster of n planets at (1850, 1150)
// that no window shares with a stack.
std::vector<Point> ClusterMap(int n) {
    std::vector<Point> points;
    for (int k = 0; k < n; ++k)
        points.push_back({1850 + k % 10, 1150 + k / 10});
    for (int k = 0; points.size() < 500; ++k)
        points.push_back({100 + 700 * (k % 6), 100 + 700 * (k / 6 % 6)});
    return points;
}

// The progress line for columns minX..lastX, as the program writes it.
std::string Progress(int minX, int lastColumn, int stopAt) {
    std::string s;
    char text[64];
    std::snprintf(text, sizeof text, "Testing X=%4d;  Max X=%4d", minX + 165, lastColumn + 165);
    s = text + std::string(13, '\b');
    for (int x0 = minX; x0 <= stopAt; ++x0) {
        if (x0 % 100 == 0 || x0 == lastColumn) {
            std::snprintf(text, sizeof text, "\b\b\b\b%4d", x0 + 165);
            s += text;
        }
    }
    return s;
}

class Mapcheck : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kosmiq-mapcheck-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string dir_;
};

TEST_F(Mapcheck, UsageAndInputErrors) {
    RunResult r = RunMapcheck("");
    EXPECT_EQ(r.out, "usage: " + Program() + " mapname\n");
    EXPECT_EQ(r.code, 1);

    r = RunMapcheck(" " + dir_ + "/none.dat");
    EXPECT_EQ(r.out, "cannot open " + dir_ + "/none.dat for reading\n");
    EXPECT_EQ(r.code, 1);

    // A directory opens on Linux but cannot be read: it is reported like a file that cannot be opened.
    r = RunMapcheck(" " + dir_);
    EXPECT_EQ(r.out, "cannot open " + dir_ + " for reading\n");
    EXPECT_EQ(r.code, 1);

    struct Case {
        size_t size;
        const char* out;
    } cases[] = {{2999, "file not 3000 bytes!  read 2999 so far.\n"},
                 {0, "file not 3000 bytes!  read 0 so far.\n"},
                 {1000, "file not 3000 bytes!  read 1000 so far.\n"}};
    for (const Case& c : cases) {
        r = RunMapcheck(" " + Write("short.dat", std::string(c.size, '\x10')));
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.code, 1);
    }
}

TEST_F(Mapcheck, HelpAndVersionNeverOpenAFile) {
    // Files of those names stand in the directory: none of them is opened for the help or version.
    const std::string crowded = MapBytes(ClusterMap(51));
    for (const char* name : {"--help", "-h", "--version", "--"})
        Write(name, crowded);
    for (const char* word : {" --help", " -h", " --help xyplan.dat"}) {
        RunResult r = RunMapcheck(word, dir_);
        EXPECT_EQ(r.out.rfind("usage: mapcheck [--] mapname\n", 0), 0u) << word << ": " << r.out;
        EXPECT_NE(r.out.find("--version"), std::string::npos) << word;
        EXPECT_EQ(r.code, 0) << word;
    }
    RunResult r = RunMapcheck(" --version", dir_);
    EXPECT_EQ(r.out, "mapcheck 2.1\n");
    EXPECT_EQ(r.code, 0);

    // After "--" the next word is the file, whatever its name; "--" alone names none.
    const std::string verdict = "Sorry, this map won't work!\n";
    for (const char* words : {" -- --help", " ./--help", " -- --", " -- -h extra"}) {
        r = RunMapcheck(words, dir_);
        ASSERT_GE(r.out.size(), verdict.size()) << words;
        EXPECT_EQ(r.out.substr(r.out.size() - verdict.size()), verdict) << words;
        EXPECT_EQ(r.code, 0) << words;
    }
    r = RunMapcheck(" --");
    EXPECT_EQ(r.out, "usage: " + Program() + " mapname\n");
    EXPECT_EQ(r.code, 1);
    // Any other word is a file name, as it always was.
    r = RunMapcheck(" -x", dir_);
    EXPECT_EQ(r.out, "cannot open -x for reading\n");
    EXPECT_EQ(r.code, 1);
}

TEST_F(Mapcheck, MapsOutsideTheFieldAreRefused) {
    for (Point outside : {Point{4000, 10}, Point{10, 4000}, Point{-1, 10}, Point{10, -300}}) {
        std::vector<Point> points = ClusterMap(10);
        points[77] = outside;
        RunResult r = RunMapcheck(" " + Write("big.dat", MapBytes(points)));
        EXPECT_EQ(r.out, "map bigger than 4000 - cannot check\n");
        EXPECT_EQ(r.code, 0);
    }
}

TEST_F(Mapcheck, FiftyPassAndFiftyOneFail) {
    // The cluster first fits whole at x0 = 1530 (x 1850..1859) and y0 = 865 (50: y 1150..1154) or
    // y0 = 866 (51: one more planet at y 1155). The stacks are at most 13 high.
    RunResult r = RunMapcheck(" " + Write("fifty.dat", MapBytes(ClusterMap(50))));
    EXPECT_EQ(
        r.out,
        Progress(100, 3269, 3269) +
            "\n\nThe map is stable!\ntightest area was 50 planets in rectangle centered at 1695 1010\n");
    EXPECT_EQ(r.code, 0);

    r = RunMapcheck(" " + Write("fiftyone.dat", MapBytes(ClusterMap(51))));
    EXPECT_EQ(r.out, Progress(100, 3269, 1530) +
                         "\b\b\b\b1695\n\nFound 51 planets in ship screen centered at x=1695 y=1011 !\n"
                         "Sorry, this map won't work!\n");
    EXPECT_EQ(r.code, 0);

    // Bytes after the first 3000 are ignored.
    r = RunMapcheck(" " + Write("long.dat", MapBytes(ClusterMap(51)) + "tail"));
    EXPECT_EQ(r.out.substr(r.out.size() - 28), "Sorry, this map won't work!\n");
}

TEST_F(Mapcheck, NarrowMapsGetTheOneWindowAtTheirCorner) {
    // x extent 99 leaves no room for the sweep: the single column at the least x is checked.
    std::vector<Point> sparse, crowded;
    for (int k = 0; k < 500; ++k) {
        sparse.push_back({1000 + k % 100, 8 * k});
        crowded.push_back({1000 + k % 10, 1000 + k / 10});
    }
    RunResult r = RunMapcheck(" " + Write("sparse.dat", MapBytes(sparse)));
    EXPECT_EQ(r.out,
              Progress(1000, 1000, 1000) +
                  "\n\nThe map is stable!\ntightest area was 37 planets in rectangle centered at 1165 145\n");
    EXPECT_EQ(r.code, 0);

    r = RunMapcheck(" " + Write("crowded.dat", MapBytes(crowded)));
    EXPECT_EQ(r.out, Progress(1000, 1000, 1000) +
                         "\b\b\b\b1165\n\nFound 500 planets in ship screen centered at x=1165 y=1145 !\n"
                         "Sorry, this map won't work!\n");
    EXPECT_EQ(r.code, 0);
}

TEST_F(Mapcheck, NoVisitedWindowHoldingAPlanetIsSaid) {
    // The sweep never reaches x = maxX nor y above maxY - 2, so these planets fall in no window.
    std::vector<Point> points;
    for (int k = 0; k < 500; ++k)
        points.push_back(k % 2 ? Point{0, 3999} : Point{3999, 0});
    RunResult r = RunMapcheck(" " + Write("edges.dat", MapBytes(points)));
    EXPECT_EQ(r.out,
              Progress(0, 3668, 3668) + "\n\nThe map is stable!\nno ship screen window held a planet\n");
    EXPECT_EQ(r.code, 0);
}

} // namespace
