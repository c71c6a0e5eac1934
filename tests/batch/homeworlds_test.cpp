// kosmiq-map homeworlds run as a program: the configuration lines it prints, a host's own list and
// the master program's circle measured, the wrap-around game, its refusals, its JSON and its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/game_view.h"
#include "batch/generate.h"
#include "batch/hide_plan.h"
#include "planets/map_context.h"
#include "program.h"
#include "screen/editor_state.h"
#include "support/json_read.h"
#include "support/png_read.h"
#include "table_file.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The planet numbers of "Homeworlds=p1, p2, ...", or none when the line is not one.
std::vector<int32_t> HomeworldNumbers(const std::string& line) {
    const std::string head = "Homeworlds=";
    if (line.compare(0, head.size(), head) != 0) return {};
    std::vector<int32_t> numbers;
    std::istringstream in(line.substr(head.size()));
    for (std::string item; std::getline(in, item, ',');) {
        size_t used = 0;
        numbers.push_back(std::stoi(item, &used));
        if (used != item.size()) return {};
    }
    return numbers;
}

// A map as kosmiq-map generate makes it, optionally with its unused entries hidden, written as FILE.
void WriteShape(const TempDir& dir, const std::string& name, int32_t type, int32_t stars, bool hide) {
    MakeMap(ShapeAtDefaults(type), stars, 1);
    if (hide) HideUnusedPlanets();
    PutFile(dir / name, TableFile());
}

// A map of the given planets, every other record at (0, 0), which no reader counts.
void WritePlanets(const TempDir& dir, const std::string& name,
                  const std::vector<std::pair<int16_t, int16_t>>& at) {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    for (size_t k = 0; k < at.size(); ++k)
        CurrentMap().PlanetTable[k + 1] = Planet{at[k].first, at[k].second, 0};
    PutFile(dir / name, TableFile());
}

// A planet in use for every reader of the game: on the field, off the editor's parking lines.
bool InUse(int32_t planet) {
    const Planet& p = CurrentMap().PlanetTable[planet];
    return p.x > 0 && p.x < 4000 && p.y > 0 && p.y <= 4000;
}

TEST(HomeworldsCommand, TheConfigurationLineNamesDistinctPlanetsInUse) {
    struct Case {
        int32_t type, stars, players;
        bool hide;
    } cases[] = {
        {TypeNamed("spiral"), 300, 11, false}, // the parked entries at x = 0 and 4000 are never chosen
        {TypeNamed("clusters"), 500, 5, false},
        {TypeNamed("rings (equal dist.)"), 150, 2, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteShape(dir, "map.dat", c.type, c.stars, c.hide);
        const ProgramRun run =
            RunMap({"homeworlds", "map.dat", "--players", std::to_string(c.players)}, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 2u);
        const std::vector<int32_t> numbers = HomeworldNumbers(lines[0]);
        EXPECT_EQ(static_cast<int32_t>(numbers.size()), c.players) << lines[0];
        EXPECT_EQ(std::set<int32_t>(numbers.begin(), numbers.end()).size(), numbers.size()) << lines[0];
        for (int32_t n : numbers)
            EXPECT_TRUE(n >= 1 && n <= 500 && InUse(n)) << "planet " << n << " in " << lines[0];
        EXPECT_EQ(lines[1], "HomeworldsRadius=0");
        // The same map and seed, the same answer.
        EXPECT_EQ(RunMap({"homeworlds", "map.dat", "--players", std::to_string(c.players)}, dir.path).out,
                  run.out);
    }
}

TEST(HomeworldsCommand, AssigningItsOwnAnswerGivesItsNumbersAndItsTable) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("spiral"), 500, false);
    const ProgramRun found = RunMap({"homeworlds", "map.dat", "--seed", "4"}, dir.path);
    ASSERT_EQ(found.status, 0) << found.err;
    const std::vector<std::string> ours = Lines(found.out);
    std::string list;
    for (int32_t n : HomeworldNumbers(ours[0]))
        list += (list.empty() ? "" : ",") + std::to_string(n);
    const ProgramRun assigned = RunMap({"homeworlds", "map.dat", "--assign", list}, dir.path);
    ASSERT_EQ(assigned.status, 0) << assigned.err;
    const std::vector<std::string> theirs = Lines(assigned.out);
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t k = 0; k < ours.size(); ++k) {
        if (k == 3) { // the heading says where the placement comes from
            EXPECT_NE(theirs[k].find("the 11 homeworlds given"), std::string::npos) << theirs[k];
            continue;
        }
        EXPECT_EQ(theirs[k], ours[k]) << "line " << k + 1;
    }
}

TEST(HomeworldsCommand, RefusesTooFewPlanetsAndADistanceThatCannotBeKept) {
    TempDir dir;
    WritePlanets(dir, "five.dat", {{1500, 1500}, {2500, 1500}, {2000, 2000}, {1500, 2500}, {2500, 2500}});
    const ProgramRun few = RunMap({"homeworlds", "five.dat"}, dir.path);
    EXPECT_EQ(few.status, 1);
    EXPECT_EQ(few.out, "");
    EXPECT_EQ(
        few.err,
        "kosmiq-map homeworlds: five.dat: 5 planets in use, fewer than the 11 homeworlds of 11 players\n");

    // Five players: every two of these planets stand at least 707.1 apart, never 800.
    const ProgramRun far =
        RunMap({"homeworlds", "five.dat", "--players", "5", "--min-distance", "800"}, dir.path);
    EXPECT_EQ(far.status, 1);
    EXPECT_EQ(far.out, "");
    EXPECT_EQ(far.err,
              "kosmiq-map homeworlds: five.dat: 5 homeworlds cannot stand every two 800 ly apart; the "
              "greatest distance found is 707.1 ly\n");
    EXPECT_EQ(RunMap({"homeworlds", "five.dat", "--players", "5", "--min-distance", "700"}, dir.path).status,
              0);

    // The default that cannot be kept (300: the hull is large), the greatest distance found, with a
    // note: seven players need all seven planets, three of them 50 apart in the middle.
    WritePlanets(
        dir, "seven.dat",
        {{1000, 1000}, {3000, 1000}, {1000, 3000}, {3000, 3000}, {2000, 2000}, {2050, 2000}, {2000, 2050}});
    const ProgramRun seven = RunMap({"homeworlds", "seven.dat", "--players", "7"}, dir.path);
    EXPECT_EQ(seven.status, 0) << seven.err;
    EXPECT_EQ(seven.err,
              "kosmiq-map homeworlds: seven.dat: note: the default distance 300.0 ly cannot be kept; "
              "the homeworlds stand at least 50.0 ly apart, the greatest distance found\n");
    EXPECT_NE(seven.out.find(
                  "at least 50.0 ly apart (the greatest distance found; the default 300.0 cannot be kept)"),
              std::string::npos)
        << seven.out;

    PutFile(dir / "short.dat", std::string(2999, '\0'));
    const ProgramRun shorter = RunMap({"homeworlds", "short.dat"}, dir.path);
    EXPECT_EQ(shorter.status, 1);
    EXPECT_NE(shorter.err.find("(2,999 bytes; a planet file has 3000)"), std::string::npos) << shorter.err;
    const ProgramRun missing = RunMap({"homeworlds", "none.dat"}, dir.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("none.dat: FILE NOT FOUND"), std::string::npos) << missing.err;
}

TEST(HomeworldsCommand, UsageErrors) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("square (standard)"), 100, true);
    const std::vector<std::vector<std::string>> cases = {
        {"homeworlds"},
        {"homeworlds", "map.dat", "--players", "1"},
        {"homeworlds", "map.dat", "--players", "12"},
        {"homeworlds", "map.dat", "--assign", "1,2,2"},
        {"homeworlds", "map.dat", "--assign", "1"},
        {"homeworlds", "map.dat", "--assign", "1,2,501"},
        {"homeworlds", "map.dat", "--assign", "1,2,x"},
        {"homeworlds", "map.dat", "--assign", "1,2,3", "--players", "4"},
        {"homeworlds", "map.dat", "--assign", "1,2", "--circle", "500"},
        {"homeworlds", "map.dat", "--circle", "500", "--min-distance", "200"},
        {"homeworlds", "map.dat", "--circle", "1001"},
        {"homeworlds", "map.dat", "--min-distance", "0"},
        {"homeworlds", "map.dat", "--wrap=1000,1000,3000"},
        {"homeworlds", "map.dat", "--wrap=3000,1000,1000,3000"},
        {"homeworlds", "map.dat", "--seed", "-1"},
        {"homeworlds", "map.dat", "other.dat"},
    };
    for (const auto& args : cases) {
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, 2) << args.back() << ": " << run.err;
        EXPECT_NE(run.err.find("Try 'kosmiq-map help homeworlds'."), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(HomeworldsCommand, WrapMeasuresAcrossTheEdgesAndLeavesOutWhatLiesOutside) {
    TempDir dir;
    // Planets 1 and 2 near the left and right edges of 1000..3000; planet 4 on its right edge, outside.
    WritePlanets(dir, "edge.dat", {{1010, 2000}, {2990, 2000}, {2000, 1500}, {3000, 2000}, {2000, 2500}});
    const ProgramRun plain = RunMap({"homeworlds", "edge.dat", "--assign", "1,2"}, dir.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("     1       1   1010   2000   1980.0"), std::string::npos) << plain.out;
    const ProgramRun wrapped = RunMap({"homeworlds", "edge.dat", "--assign", "1,2", "--wrap"}, dir.path);
    ASSERT_EQ(wrapped.status, 0) << wrapped.err;
    EXPECT_NE(wrapped.out.find("     1       1   1010   2000     20.0"), std::string::npos) << wrapped.out;
    EXPECT_NE(wrapped.out.find("4 planets in use; the 2 homeworlds given; distances across the edges of "
                               "1000,1000,3000,3000, 1 planet outside them not in the game"),
              std::string::npos)
        << wrapped.out;
    const ProgramRun outside = RunMap({"homeworlds", "edge.dat", "--assign", "1,4", "--wrap"}, dir.path);
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.err,
              "kosmiq-map homeworlds: edge.dat: planet 4 is not a planet in use inside the wrap rectangle\n");
    // The search keeps the distance across the edges: planets 1 and 2 are never both homeworlds.
    const ProgramRun search = RunMap(
        {"homeworlds", "edge.dat", "--players", "3", "--wrap=1000,1000,3000,3000", "--min-distance", "400"},
        dir.path);
    ASSERT_EQ(search.status, 0) << search.err;
    const std::vector<int32_t> numbers = HomeworldNumbers(Lines(search.out)[0]);
    EXPECT_EQ(numbers.size(), 3u);
    EXPECT_FALSE(std::set<int32_t>(numbers.begin(), numbers.end()).count(1) == 1 &&
                 std::set<int32_t>(numbers.begin(), numbers.end()).count(2) == 1)
        << search.out;
}

TEST(HomeworldsCommand, TheCircleGivesEachPointTheNearestPlanet) {
    // Eleven planets on a ring of radius 600 around (2000, 2000), and a crowd within 80 of the centre:
    // the master program's circle of radius 600 takes the ring, whatever its starting angle.
    std::vector<std::pair<int16_t, int16_t>> at;
    for (int32_t k = 0; k < 11; ++k)
        at.push_back({static_cast<int16_t>(2000 + std::lround(600 * std::cos(2 * M_PI * k / 11))),
                      static_cast<int16_t>(2000 + std::lround(600 * std::sin(2 * M_PI * k / 11)))});
    for (int32_t k = 0; k < 30; ++k)
        at.push_back({static_cast<int16_t>(1950 + 3 * k), static_cast<int16_t>(1960 + (k * 7) % 80)});
    TempDir dir;
    WritePlanets(dir, "ring.dat", at);
    for (const char* seed : {"1", "2"}) {
        const ProgramRun run =
            RunMap({"homeworlds", "ring.dat", "--circle", "600", "--seed", seed}, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<int32_t> numbers = HomeworldNumbers(Lines(run.out)[0]);
        EXPECT_EQ(std::set<int32_t>(numbers.begin(), numbers.end()),
                  (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}))
            << run.out;
        EXPECT_NE(run.out.find("the master program's circle of radius 600 around (2000, 2000)"),
                  std::string::npos);
    }
}

TEST(HomeworldsCommand, JsonHoldsTheSameFindings) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("wheel"), 500, false);
    const ProgramRun text = RunMap({"homeworlds", "map.dat", "--players", "6"}, dir.path);
    const ProgramRun json = RunMap({"homeworlds", "map.dat", "--players", "6", "--json"}, dir.path);
    ASSERT_EQ(json.status, 0) << json.err;
    const Json j = ParseJson(json.out);
    const std::vector<std::string> lines = Lines(text.out);
    EXPECT_EQ(j["schema"].number, 1);
    EXPECT_EQ(j["file"].text, "map.dat");
    EXPECT_EQ(j["players"].number, 6);
    EXPECT_EQ(j["placement"].text, "search");
    EXPECT_EQ(j["configuration"].items.at(0).text, lines.at(0));
    EXPECT_EQ(j["configuration"].items.at(1).text, "HomeworldsRadius=0");
    EXPECT_TRUE(j["min_distance"]["kept"].boolean);
    EXPECT_EQ(j["min_distance"]["from"].text, "default");
    ASSERT_EQ(j["homeworlds"].items.size(), 6u);
    const std::vector<int32_t> numbers = HomeworldNumbers(lines[0]);
    double least = 1e9, greatest = 0;
    int32_t regions = 0;
    for (size_t k = 0; k < 6; ++k) {
        const Json& h = j["homeworlds"].items[k];
        EXPECT_EQ(h["player"].number, k + 1);
        EXPECT_EQ(h["planet"].number, numbers[k]);
        EXPECT_EQ(h["x"].number, CurrentMap().PlanetTable[numbers[k]].x);
        EXPECT_EQ(h["y"].number, CurrentMap().PlanetTable[numbers[k]].y);
        EXPECT_LE(h["within_81"].number, h["within_162"].number);
        EXPECT_LE(h["within_162"].number, h["within_243"].number);
        least = std::min(least, h["region"].number);
        greatest = std::max(greatest, h["region"].number);
        regions += static_cast<int32_t>(h["region"].number);
    }
    EXPECT_EQ(j["measures"]["region"]["least"].number, least);
    EXPECT_EQ(j["measures"]["region"]["spread"].number, greatest - least);
    EXPECT_EQ(regions + j["shared"].number, j["planets_in_use"].number);
    EXPECT_EQ(j["planets_in_use"].number, 500);
    const Json& circle = j["fairest_circle"];
    if (circle.kind != Json::Null) {
        EXPECT_GE(circle["radius"].number, 100);
        EXPECT_EQ(circle["planets"].items.size(), 6u);
    }
}

TEST(HomeworldsCommand, ThePictureShowsThePlayersInGame) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("rings (random)"), 300, true);
    const ProgramRun run = RunMap({"homeworlds", "map.dat", "--players", "4", "--png", "fair.png"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    PngPicture png;
    ASSERT_TRUE(ReadPng(dir / "fair.png", png));
    EXPECT_EQ(png.width, 840u);
    EXPECT_EQ(png.height, 600u);
    // The palette's player colours follow its seven drawing colours: the four players' are drawn, the
    // other seven not.
    std::vector<int32_t> used(256, 0);
    for (uint8_t index : png.indices)
        ++used[index];
    for (int32_t player = 0; player < 11; ++player) {
        if (player < 4)
            EXPECT_GT(used[7 + player], 0) << "player " << player + 1;
        else
            EXPECT_EQ(used[7 + player], 0) << "player " << player + 1;
    }
    const ProgramRun bad = RunMap({"homeworlds", "map.dat", "--png", "nowhere/fair.png"}, dir.path);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("cannot write the picture"), std::string::npos) << bad.err;
}

} // namespace

namespace {

// check and homeworlds take one --wrap: the same rectangles, refused with the same words.
TEST(WrapOption, CheckAndHomeworldsTakeTheSameRectangles) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("square (standard)"), 100, true);
    const std::string refusal = "--wrap takes X1,Y1,X2,Y2 (whole numbers, a rectangle at least 330 by 290: "
                                "X2 - X1 >= 330, Y2 - Y1 >= 290)\n";
    struct Case {
        const char* wrap;
        bool good;
    };
    const Case cases[] = {
        {"--wrap", true},
        {"--wrap=0,0,3001,4000", true},
        {"--wrap=0,0,330,290", true}, // one ship screen each way, the least
        {"--wrap=-32768,-32768,65535,65535", true},
        {"--wrap=1000,1000,1001,1001", false}, // a planet would be in one screen many times
        {"--wrap=0,0,329,4000", false},
        {"--wrap=0,0,4000,289", false},
        {"--wrap=3000,1000,1000,3000", false},
        {"--wrap=1000,1000,3000", false},
        {"--wrap=1,2,3,4,", false},
        {"--wrap=a,b,c,d", false},
        {"--wrap=0,0,65536,4000", false},
        {"--wrap=-32769,0,0,4000", false},
    };
    for (const Case& c : cases) {
        for (const char* command : {"check", "homeworlds"}) {
            SCOPED_TRACE(testing::Message() << command << " " << c.wrap);
            const ProgramRun run = RunMap({command, "map.dat", c.wrap}, dir.path);
            if (c.good) {
                EXPECT_NE(run.status, 2) << run.err;
                EXPECT_EQ(run.err.find("--wrap"), std::string::npos) << run.err;
                continue;
            }
            EXPECT_EQ(run.status, 2);
            const std::string first = run.err.substr(0, run.err.find('\n') + 1);
            EXPECT_EQ(first, "kosmiq-map " + std::string(command) + ": " + refusal);
        }
    }
}

} // namespace
