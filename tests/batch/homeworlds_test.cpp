// kosmiq-map homeworlds run as a program: the configuration lines it prints, a host's own list and
// the master program's circle measured, the wrap-around game, its refusals, its JSON and its picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generators/shapes.h"
#include "planets/map_context.h"
#include "program.h"
#include "rules/hide_plan.h"
#include "rules/map_recipe.h"
#include "rules/readers.h"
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

// The configuration as the host kit's master program reads it: the section's header matched with
// letter case and blanks aside, the lines before any header its own in its own file, of a key given
// twice the last; Homeworlds exactly 11 values, each 1..500, race r in slot r; RaceIsPlaying 11 Yes or
// No. ok false, with the reason, where the master stops with a parameter error.
struct MasterView {
    bool ok = false;
    std::string why;
    std::map<std::string, std::string> keys; // keys and values in capitals
    std::vector<int32_t> homeworlds;         // by slot
    std::vector<bool> playing;               // by slot
};

std::string Squeeze(const std::string& text, bool inner) {
    std::string out;
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t' || text[b - 1] == '\r'))
        --b;
    for (size_t k = a; k < b; ++k)
        if (!inner || (text[k] != ' ' && text[k] != '\t'))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    return out;
}

MasterView ReadAsMaster(const std::string& text, const std::string& section, bool ownFile) {
    MasterView v;
    bool in = ownFile;
    for (const std::string& raw : Lines(text)) {
        const std::string line = Squeeze(raw, false);
        if (!line.empty() && line[0] == '%') {
            in = Squeeze(line.substr(1), true) == section;
            continue;
        }
        if (!in || line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            v.why = "a line without '=': " + raw;
            return v;
        }
        v.keys[Squeeze(line.substr(0, equals), false)] = Squeeze(line.substr(equals + 1), false);
    }
    std::istringstream list(v.keys["HOMEWORLDS"]);
    for (std::string item; std::getline(list, item, ',');) {
        size_t used = 0;
        const std::string value = Squeeze(item, false);
        const int32_t n = value.empty() ? 0 : std::stoi(value, &used);
        if (used != value.size() || n < 1 || n > 500) {
            v.why = "Homeworlds value '" + item + "'";
            return v;
        }
        v.homeworlds.push_back(n);
    }
    std::istringstream races(v.keys["RACEISPLAYING"]);
    for (std::string item; std::getline(races, item, ',');)
        v.playing.push_back(Squeeze(item, false) == "YES");
    if (v.homeworlds.size() != 11 || v.playing.size() != 11) {
        v.why = "Not enough elements in assignment";
        return v;
    }
    v.ok = true;
    return v;
}

// A row of the report's table: the race, its planet, the distance to the nearest other homeworld.
struct Row {
    int32_t race, planet;
    double nearest;
};

std::vector<Row> TableRows(const std::string& out) {
    std::vector<Row> rows;
    bool in = false;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("  race  planet", 0) == 0) {
            in = true;
            continue;
        }
        if (!in) continue;
        std::istringstream words(line);
        Row r{};
        int32_t x = 0, y = 0;
        if (!(words >> r.race >> r.planet >> x >> y >> r.nearest)) break;
        rows.push_back(r);
    }
    return rows;
}

// The homeworlds of the report, in player order.
std::vector<int32_t> HomeworldNumbers(const std::string& out) {
    std::vector<int32_t> numbers;
    for (const Row& r : TableRows(out))
        numbers.push_back(r.planet);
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

TEST(HomeworldsCommand, TheBlockHoldsElevenValuesInRaceSlotsForEitherMaster) {
    struct Case {
        int32_t type, stars;
        bool hide;
        std::vector<std::string> players;
        std::vector<int32_t> races;
    } cases[] = {
        // the parked entries at x = 0 and 4000 are never chosen
        {TypeNamed("spiral"), 300, false, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {TypeNamed("clusters"), 500, false, {"--players", "2"}, {1, 2}},
        {TypeNamed("rings (equal dist.)"), 150, true, {"--races", "3,1,7,5"}, {3, 1, 7, 5}},
        {TypeNamed("square"), 500, false, {"--races", "1,2,8,9,10,11"}, {1, 2, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteShape(dir, "map.dat", c.type, c.stars, c.hide);
        for (const char* master : {"pmaster", "amaster"}) {
            std::vector<std::string> args = {"homeworlds", "map.dat", "--master", master, "--effort", "1"};
            args.insert(args.end(), c.players.begin(), c.players.end());
            const ProgramRun run = RunMap(args, dir.path);
            SCOPED_TRACE(testing::Message() << master << " " << c.races.size() << " races");
            ASSERT_EQ(run.status, 0) << run.err;
            const bool pmaster = std::string(master) == "pmaster";
            const std::vector<std::string> lines = Lines(run.out);
            ASSERT_GE(lines.size(), 8u);
            EXPECT_EQ(lines[0], pmaster ? "% PMASTER" : "%AMASTER");
            // The block, up to the blank line before the report.
            const std::string block = run.out.substr(0, run.out.find("\n\n") + 1);
            const MasterView view = ReadAsMaster(block, pmaster ? "PMASTER" : "AMASTER", false);
            ASSERT_TRUE(view.ok) << view.why << "\n" << run.out;
            const std::vector<Row> rows = TableRows(run.out);
            ASSERT_EQ(rows.size(), c.races.size()) << run.out;
            std::set<int32_t> homeworlds;
            double least = 1e9;
            for (size_t k = 0; k < rows.size(); ++k) {
                EXPECT_EQ(rows[k].race, c.races[k]) << "players are given to the races in their order";
                EXPECT_EQ(view.homeworlds[rows[k].race - 1], rows[k].planet) << "race " << rows[k].race;
                EXPECT_TRUE(view.playing[rows[k].race - 1]) << "race " << rows[k].race;
                EXPECT_TRUE(InUse(rows[k].planet)) << "planet " << rows[k].planet;
                homeworlds.insert(rows[k].planet);
                least = std::min(least, rows[k].nearest);
            }
            EXPECT_EQ(homeworlds.size(), rows.size());
            // Every other slot: a planet in use that is no homeworld, its race not playing.
            int32_t others = 0;
            for (int32_t slot = 0; slot < 11; ++slot) {
                if (std::find(c.races.begin(), c.races.end(), slot + 1) != c.races.end()) continue;
                ++others;
                EXPECT_FALSE(view.playing[slot]) << "slot " << slot + 1;
                EXPECT_TRUE(InUse(view.homeworlds[slot])) << "slot " << slot + 1;
                EXPECT_EQ(homeworlds.count(view.homeworlds[slot]), 0u) << "slot " << slot + 1;
            }
            EXPECT_EQ(others, 11 - static_cast<int32_t>(c.races.size()));
            if (pmaster) {
                EXPECT_EQ(view.keys.at("HOMEWORLDSRADIUS"), "0");
                EXPECT_EQ(view.keys.size(), 3u);
            } else {
                EXPECT_EQ(view.keys.at("CREATEMAP"), "NO");
                EXPECT_EQ(view.keys.at("FIXMAPCHECKSUMS"), "NO");
                EXPECT_EQ(view.keys.at("PROVIDEHOMEWORLDS"), "YES");
                // The least distance kept, rounded down (the table rounds it to a tenth).
                const int32_t radius = std::stoi(view.keys.at("HOMEWORLDSRADIUS"));
                EXPECT_LE(radius, least + 0.05);
                EXPECT_GT(radius, least - 1.05);
            }
            // The same map and seed, the same answer.
            args.insert(args.end(), {"--seed", "9"});
            EXPECT_EQ(RunMap(args, dir.path).out, RunMap(args, dir.path).out);
        }
    }
}

TEST(HomeworldsCommand, AssigningItsOwnAnswerGivesItsBlockAndItsTable) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("spiral"), 500, false);
    const ProgramRun found =
        RunMap({"homeworlds", "map.dat", "--seed", "4", "--effort", "1", "--races", "2,9,4"}, dir.path);
    ASSERT_EQ(found.status, 0) << found.err;
    const std::vector<std::string> ours = Lines(found.out);
    std::string list;
    for (int32_t n : HomeworldNumbers(found.out))
        list += (list.empty() ? "" : ",") + std::to_string(n);
    const ProgramRun assigned =
        RunMap({"homeworlds", "map.dat", "--assign", list, "--races", "2,9,4"}, dir.path);
    ASSERT_EQ(assigned.status, 0) << assigned.err;
    const std::vector<std::string> theirs = Lines(assigned.out);
    // The same lines but the heading, which says where the placement comes from, and the search's
    // count of equally fair placements.
    ASSERT_EQ(theirs.size() + 1, ours.size());
    for (size_t k = 0, m = 0; k < ours.size(); ++k, ++m) {
        if (ours[k].find("equally fair") != std::string::npos ||
            ours[k].find("placement found this fair") != std::string::npos) {
            --m;
            continue;
        }
        if (k == 5) {
            EXPECT_NE(theirs[m].find("the 3 homeworlds given"), std::string::npos) << theirs[m];
            continue;
        }
        EXPECT_EQ(theirs[m], ours[k]) << "line " << k + 1;
    }
}

TEST(HomeworldsCommand, RefusesTooFewPlanetsAndADistanceThatCannotBeKept) {
    TempDir dir;
    WritePlanets(dir, "five.dat", {{1500, 1500}, {2500, 1500}, {2000, 2000}, {1500, 2500}, {2500, 2500}});
    const ProgramRun few = RunMap({"homeworlds", "five.dat", "--seed", "1"}, dir.path);
    EXPECT_EQ(few.status, 1);
    EXPECT_EQ(few.out, "");
    EXPECT_EQ(
        few.err,
        "kosmiq-map homeworlds: five.dat: 5 planets in use, fewer than the 11 homeworlds of 11 players\n");

    // Five players: every two of these planets stand at least 707.1 apart, never 800.
    const ProgramRun far = RunMap(
        {"homeworlds", "five.dat", "--players", "5", "--min-distance", "800", "--seed", "1"}, dir.path);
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
    const ProgramRun seven =
        RunMap({"homeworlds", "seven.dat", "--players", "7", "--seed", "1", "--effort", "1"}, dir.path);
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
        {"homeworlds", "map.dat", "--races", "1,2", "--players", "3"},
        {"homeworlds", "map.dat", "--races", "0,1"},
        {"homeworlds", "map.dat", "--races", "1,12"},
        {"homeworlds", "map.dat", "--races", "3,3"},
        {"homeworlds", "map.dat", "--races", "4"},
        {"homeworlds", "map.dat", "--races", "1,2,3", "--assign", "1,2"},
        {"homeworlds", "map.dat", "--master", "pmastr"},
        {"homeworlds", "map.dat", "--dry-run"},
        {"homeworlds", "map.dat", "--config", "-"},
        {"homeworlds", "map.dat", "--config="},
        {"homeworlds", "map.dat", "--effort", "0"},
        {"homeworlds", "map.dat", "--effort", "101"},
        {"homeworlds", "map.dat", "--jobs", "0"},
        {"homeworlds", "map.dat", "--jobs", "1025"},
        {"homeworlds", "map.dat", "--assign", "1,2", "--effort", "3"},
        {"homeworlds", "map.dat", "--circle", "500", "--jobs", "3"},
        {"homeworlds", "map.dat", "--config", "map.dat"},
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
    const ProgramRun search = RunMap({"homeworlds", "edge.dat", "--players", "3",
                                      "--wrap=1000,1000,3000,3000", "--min-distance", "400", "--effort", "1"},
                                     dir.path);
    ASSERT_EQ(search.status, 0) << search.err;
    const std::vector<int32_t> numbers = HomeworldNumbers(search.out);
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
        const std::vector<int32_t> numbers = HomeworldNumbers(run.out);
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
    const ProgramRun text = RunMap(
        {"homeworlds", "map.dat", "--races", "1,3,5,7,9,11", "--effort", "1", "--seed", "2"}, dir.path);
    const ProgramRun json =
        RunMap({"homeworlds", "map.dat", "--races", "1,3,5,7,9,11", "--effort", "1", "--seed", "2", "--json"},
               dir.path);
    ASSERT_EQ(json.status, 0) << json.err;
    const Json j = ParseJson(json.out);
    const std::vector<std::string> lines = Lines(text.out);
    EXPECT_EQ(j["schema"].number, 2);
    EXPECT_EQ(j["file"].text, "map.dat");
    EXPECT_EQ(j["players"].number, 6);
    EXPECT_EQ(j["placement"].text, "search");
    ASSERT_EQ(j["configuration"].items.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(j["configuration"].items[k].text, lines.at(k));
    EXPECT_EQ(j["master"].text, "pmaster");
    EXPECT_EQ(j["search"]["effort"].number, 1);
    EXPECT_EQ(j["search"]["starts"].number, 30); // one round
    EXPECT_GE(j["search"]["equally_fair"].number, 1);
    EXPECT_EQ(j["search"]["guessable"].boolean, j["search"]["equally_fair"].number < 10);
    const int32_t inRegions = 500 - static_cast<int32_t>(j["shared"].number);
    EXPECT_EQ(j["least_region_spread"].number, inRegions % 6 == 0 ? 0 : 1);
    EXPECT_TRUE(j["min_distance"]["kept"].boolean);
    EXPECT_EQ(j["min_distance"]["from"].text, "default");
    ASSERT_EQ(j["homeworlds"].items.size(), 6u);
    const std::vector<int32_t> numbers = HomeworldNumbers(text.out);
    double least = 1e9, greatest = 0;
    int32_t regions = 0;
    for (size_t k = 0; k < 6; ++k) {
        const Json& h = j["homeworlds"].items[k];
        EXPECT_EQ(h["player"].number, k + 1);
        EXPECT_EQ(h["race"].number, 2 * k + 1);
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
    const ProgramRun run =
        RunMap({"homeworlds", "map.dat", "--players", "4", "--png", "fair.png", "--effort", "1"}, dir.path);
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
    const ProgramRun bad =
        RunMap({"homeworlds", "map.dat", "--png", "nowhere/fair.png", "--effort", "1"}, dir.path);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("cannot write the picture"), std::string::npos) << bad.err;
}

// The block of a placement given by --assign, as the host's files hold it after --config.
TEST(HomeworldsCommand, ConfigPutsTheBlockIntoTheHostsFileKeepingEveryOtherByte) {
    TempDir dir;
    WritePlanets(dir, "map.dat", {{1000, 1000}, {3000, 1000}, {2000, 3000}, {2000, 2000}});
    const std::vector<std::string> assign = {"homeworlds", "map.dat", "--assign",
                                             "1,2,3",      "--races", "2,9,4"};
    auto withConfig = [&](const std::string& file, std::vector<std::string> more) {
        std::vector<std::string> args = assign;
        args.insert(args.end(), {"--config", file});
        args.insert(args.end(), more.begin(), more.end());
        return RunMap(args, dir.path);
    };
    // Slots: race 2 planet 1, race 9 planet 2, race 4 planet 3, the rest planet 4 (no homeworld).
    const std::string races = "No, Yes, No, Yes, No, No, No, No, Yes, No, No";
    const std::string planets = "4, 1, 4, 3, 4, 4, 4, 4, 2, 4, 4";

    // The host's file, CR LF, its own keys before any header (a Homeworlds of PHOST's left alone), the
    // section with one key present twice and the others missing, and a section after it.
    const std::string host = "# PHost\r\nGameName = Test\r\nHomeworlds = 1\r\n\r\n% pmaster\r\n"
                             "Homeworlds = 7, 8\r\nStarbaseCost = 300\r\nhomeworlds=9\r\n\r\n% PCONTROL\r\n"
                             "x = 1\r\n";
    PutFile(dir / "pconfig.src", host);
    chmod((dir / "pconfig.src").c_str(), 0640);
    const ProgramRun run = withConfig("pconfig.src", {});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "pconfig.src"),
              "# PHost\r\nGameName = Test\r\nHomeworlds = 1\r\n\r\n% pmaster\r\nHomeworlds = " + planets +
                  "\r\nStarbaseCost = 300\r\nhomeworlds=" + planets + "\r\nRaceIsPlaying=" + races +
                  "\r\nHomeworldsRadius=0\r\n\r\n% PCONTROL\r\nx = 1\r\n");
    EXPECT_EQ(run.err, "kosmiq-map homeworlds: pconfig.src (the host's configuration file): % PMASTER: "
                       "Homeworlds set at line 6, Homeworlds set at line 8, RaceIsPlaying added at line 9, "
                       "HomeworldsRadius added at line 10\n");
    struct stat st;
    ASSERT_EQ(stat((dir / "pconfig.src").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // As the master reads it: the block's values.
    const MasterView view = ReadAsMaster(FileBytes(dir / "pconfig.src"), "PMASTER", false);
    ASSERT_TRUE(view.ok) << view.why;
    EXPECT_EQ(view.homeworlds, (std::vector<int32_t>{4, 1, 4, 3, 4, 4, 4, 4, 2, 4, 4}));

    // The other master's section in the same file: added at the end.
    ASSERT_EQ(withConfig("pconfig.src", {"--master", "amaster"}).status, 0);
    const std::string both = FileBytes(dir / "pconfig.src");
    EXPECT_NE(both.find("x = 1\r\n\r\n%AMASTER\r\nRaceIsPlaying = " + races +
                        "\r\nCreateMap = No\r\nFixMapChecksums = No\r\nProvideHomeworlds = Yes\r\n"
                        "Homeworlds = " +
                        planets + "\r\nHomeworldsRadius = 2000\r\n"),
              std::string::npos)
        << both;

    // A line the master refuses in its section: named by its number, the file left as it was. The same
    // in another section is not read.
    const std::string refused = "% PHOST\nno equals in PHost\n% PMASTER\nHomeworlds = 1\nRaceIsPlaying Yes\n";
    PutFile(dir / "host.src", refused);
    const ProgramRun bad = withConfig("host.src", {});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "kosmiq-map homeworlds: host.src: line 5, in its % PMASTER section, has no '=': the "
                       "master program refuses such a line; the file is left as it was\n");
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(FileBytes(dir / "host.src"), refused);

    // The master's own file: its keys before any header are its section.
    PutFile(dir / "pmaster.cfg", "HomeworldsRadius = 250\nRaceIsPlaying = Yes\n");
    ASSERT_EQ(withConfig("pmaster.cfg", {}).status, 0);
    EXPECT_EQ(FileBytes(dir / "pmaster.cfg"),
              "HomeworldsRadius = 0\nRaceIsPlaying = " + races + "\nHomeworlds=" + planets + "\n");

    // --dry-run: said, not written; a file that is not there yet is made, holding the block.
    const ProgramRun dry = withConfig("pmaster.cfg", {"--master", "amaster", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.err.find("; nothing written (--dry-run)"), std::string::npos) << dry.err;
    EXPECT_EQ(FileBytes(dir / "pmaster.cfg"),
              "HomeworldsRadius = 0\nRaceIsPlaying = " + races + "\nHomeworlds=" + planets + "\n");
    EXPECT_EQ(withConfig("new.cfg", {"--dry-run"}).status, 0);
    EXPECT_FALSE(PathExists(dir / "new.cfg"));
    ASSERT_EQ(withConfig("new.cfg", {"--png", "new.png"}).status, 0);
    EXPECT_EQ(FileBytes(dir / "new.cfg"),
              "% PMASTER\nRaceIsPlaying=" + races + "\nHomeworlds=" + planets + "\nHomeworldsRadius=0\n");
    EXPECT_TRUE(PathExists(dir / "new.png"));

    // A file that cannot be written (its folder is missing) is not said to have a key added.
    const ProgramRun unwritten = withConfig("missing/pmaster.cfg", {});
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.err.find("added at line"), std::string::npos) << unwritten.err;
}

TEST(HomeworldsCommand, TheSeedIsSecretUnlessGivenAndRepeatsTheRun) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("spiral"), 500, false);
    const std::vector<std::string> base = {"homeworlds", "map.dat", "--effort", "2"};
    auto run = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return RunMap(args, dir.path);
    };
    // The same seed, the same lists, whatever --jobs.
    const ProgramRun one = run({"--seed", "12", "--jobs", "1"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.err, "");
    for (const char* jobs : {"2", "7"})
        EXPECT_EQ(run({"--seed", "12", "--jobs", jobs}).out, one.out) << jobs << " jobs";
    // Without --seed: a seed at random, said on stderr; two runs differ, and the seed repeats the first.
    const ProgramRun first = run({}), second = run({});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.err.rfind("seed ", 0), 0u) << first.err;
    EXPECT_EQ(first.err.back(), '\n');
    EXPECT_NE(first.err, second.err);
    EXPECT_NE(HomeworldNumbers(first.out), HomeworldNumbers(second.out));
    const std::string seed = first.err.substr(5, first.err.size() - 6);
    EXPECT_EQ(run({"--seed", seed}).out, first.out);
    EXPECT_NE(first.out.find("; seed " + seed), std::string::npos);
}

TEST(HomeworldsCommand, ASearchShowsItsProgressOnATerminalAndAQuitSignalEndsItWritingNothing) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("spiral"), 500, false);
    const std::vector<std::string> words = {"homeworlds", "map.dat",  "--seed",      "3",      "--effort",
                                            "100",        "--config", "pconfig.src", "--jobs", "2"};
    for (const int sig : {SIGINT, SIGTERM}) {
        ProgramSetup setup;
        setup.dir = dir.path;
        setup.terminal = 2;
        setup.seconds = 60;
        RunningProgram program(KOSMIQ_MAP_BIN, words, setup);
        // The line rewrites itself: "kosmiq-map homeworlds: 12 of 3030 starts, at most 9 s to go".
        ASSERT_TRUE(program.WaitForOutput(" of 3030 starts")) << program.Err();
        program.Signal(sig);
        const ProgramRun run = program.Wait();
        EXPECT_EQ(run.status, -1) << run.err;
        EXPECT_EQ(run.signal, sig);
        EXPECT_NE(run.err.find("\rkosmiq-map homeworlds: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string("kosmiq-map homeworlds: stopped by SIG") + sigabbrev_np(sig) +
                               "; nothing written"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(PathExists(dir / "pconfig.src"));
    }
    // In a script, no line: stderr holds the seed alone.
    const ProgramRun quiet = RunMap({"homeworlds", "map.dat", "--effort", "1"}, dir.path);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find('\r'), std::string::npos) << quiet.err;
    EXPECT_EQ(quiet.err.rfind("seed ", 0), 0u) << quiet.err;
}

TEST(HomeworldsCommand, NotesHomeworldsThatShareAPosition) {
    TempDir dir;
    // Every planet on one spot: no distance can be kept, and the players start on one spot.
    WritePlanets(dir, "spot.dat", std::vector<std::pair<int16_t, int16_t>>(11, {2000, 2000}));
    const ProgramRun spot = RunMap({"homeworlds", "spot.dat", "--seed", "1", "--effort", "1"}, dir.path);
    EXPECT_EQ(spot.status, 0) << spot.err;
    EXPECT_EQ(spot.err, "kosmiq-map homeworlds: spot.dat: note: 11 homeworlds stand on a position another "
                        "homeworld shares (least distance 0): their players start on one spot\n");
    // Two of a host's own list on one position.
    WritePlanets(dir, "two.dat", {{1000, 1000}, {3000, 3000}, {1000, 1000}});
    const ProgramRun two = RunMap({"homeworlds", "two.dat", "--assign", "1,2,3"}, dir.path);
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.err, "kosmiq-map homeworlds: two.dat: note: 2 homeworlds stand on a position another "
                       "homeworld shares (least distance 0): their players start on one spot\n");
    EXPECT_EQ(RunMap({"homeworlds", "two.dat", "--assign", "1,2"}, dir.path).err, "");
}

} // namespace

namespace {

// Every command that takes --wrap takes the same rectangles, the game's without a value, and refuses the
// ones the readers would not take as written with the same words: what a reader would do with it.
TEST(WrapOption, EveryCommandTakesTheSameRectangles) {
    TempDir dir;
    WriteShape(dir, "map.dat", TypeNamed("square (standard)"), 100, true);
    const char* const rule =
        "; --wrap takes X1,Y1,X2,Y2 as the readers take them: each 0..10000, X2 - X1 and "
        "Y2 - Y1 at least 500, the centre (X1 + X2) / 2, (Y1 + Y2) / 2 within 500..4000\n";
    const char* const value = "the host kit stops on a value outside 0..10000";
    const char* const side = "the C++ client replaces a side under 500 by its default";
    const char* const centre = "the C++ client puts a centre outside 500..4000 back to 2000";
    const char* const numbers = "four whole numbers are needed";
    struct Case {
        const char* wrap;
        const char* why; // nullptr: taken
    };
    const Case cases[] = {
        {"--wrap", nullptr},
        {"--wrap=1000,1000,3000,3000", nullptr},
        {"--wrap=750,0,1250,4000", nullptr},  // a side of 500, the least
        {"--wrap=0,0,1000,8000", nullptr},    // centres 500 and 4000, the ends
        {"--wrap=0,0,10000,8000", centre},    // a centre of 5000
        {"--wrap=0,0,999,8000", centre},      // 499.5: either rounding would be moved
        {"--wrap=0,0,1000,8001", centre},     // 4000.5
        {"--wrap=750,0,1249,4000", side},     // 499
        {"--wrap=1000,1000,1400,1400", side}, // the C++ client would play 200..2200
        {"--wrap=3000,1000,1000,3000", side}, // X2 below X1
        {"--wrap=-5000,-5000,9000,9000", value},
        {"--wrap=0,0,3000,10001", value},
        {"--wrap=1000,1000,3000", numbers},
        {"--wrap=1,2,3,4,", numbers},
        {"--wrap=a,b,c,d", numbers},
    };
    // Each command with the arguments it needs besides --wrap, and the file it writes ("" for none):
    // every shape of generate.
    PutFile(dir / "grey.pgm", "P2\n2 2\n255\n200 200\n200 200\n");
    struct Command {
        std::vector<std::string> args;
        std::string output;
        bool centred = false; // takes only a rectangle centred on 2000,2000 (the symmetric shape)
    };
    std::vector<Command> commands = {
        {{"check", "map.dat"}, ""},
        {{"homeworlds", "map.dat", "--seed", "1"}, ""},
        {{"render", "map.dat", "-o", "map.png", "--force"}, "map.png"},
    };
    for (const ShapeRow& shape : AllShapes()) {
        Command generate{{"generate", shape.name, "--seed", "1", "-o", "shape.dat", "--force"}, "shape.dat"};
        if (shape.source == ShapeSource::Image)
            generate.args.insert(generate.args.end(), {"--image", "grey.pgm"});
        if (shape.source == ShapeSource::Sectors) {
            generate.args.insert(generate.args.end(), {"--players", "2"});
            generate.centred = true;
        }
        commands.push_back(generate);
    }
    for (const Case& c : cases) {
        // Of the rectangles taken, those whose centre is 2000,2000.
        const bool centred = c.why != nullptr || std::string(c.wrap) == "--wrap" ||
                             std::string(c.wrap) == "--wrap=1000,1000,3000,3000";
        for (const Command& command : commands) {
            if (command.centred && !centred) continue;
            std::vector<std::string> args = command.args;
            args.push_back(c.wrap);
            SCOPED_TRACE(testing::Message() << args[0] << " " << args[1] << " " << c.wrap);
            const ProgramRun run = RunMap(args, dir.path);
            if (c.why == nullptr) {
                EXPECT_NE(run.status, 2) << run.err;
                EXPECT_EQ(run.err.find("--wrap"), std::string::npos) << run.err;
                continue;
            }
            EXPECT_EQ(run.status, 2);
            const std::string first = run.err.substr(0, run.err.find('\n') + 1);
            const char* given = std::strchr(c.wrap, '=') + 1;
            EXPECT_EQ(first, "kosmiq-map " + args[0] + ": --wrap=" + given + ": " + c.why + rule);
        }
    }
    // Without a value, the game's rectangle: the same report, the same file.
    for (const Command& command : commands) {
        SCOPED_TRACE(testing::Message() << command.args[0] << " " << command.args[1]);
        std::vector<std::string> bare = command.args, game = command.args;
        bare.push_back("--wrap");
        game.push_back("--wrap=1000,1000,3000,3000");
        const ProgramRun one = RunMap(bare, dir.path);
        const std::string written = command.output.empty() ? "" : FileBytes(dir / command.output);
        const ProgramRun other = RunMap(game, dir.path);
        EXPECT_EQ(one.status, other.status);
        EXPECT_EQ(one.out, other.out);
        // A rectangle as a word of its own is no operand: refused, with the form that takes it.
        std::vector<std::string> apart = command.args;
        apart.insert(apart.begin() + 1, {"--wrap", "1200,1000,3400,3000"});
        const ProgramRun refused = RunMap(apart, dir.path);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(
            refused.err.rfind("kosmiq-map " + command.args[0] +
                                  ": --wrap takes its rectangle joined to it: --wrap=1200,1000,3400,3000",
                              0),
            0u)
            << refused.err;
        if (!command.output.empty() && one.status == 0) {
            EXPECT_EQ(FileBytes(dir / command.output), written);
        }
    }
}

} // namespace
