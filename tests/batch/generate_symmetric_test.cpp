// kosmiq-map generate symmetric through the built programs: every player's measures the same as
// homeworlds --assign reads them back from the written file, the map fit for the game, the turns of 2
// and 4 players exact, the same bytes from the same seed, the block and its configuration file, and
// refusals that leave no file.
#include "files/planet_file.h"
#include "planets/map_context.h"
#include "program.h"
#include "rules/readers.h"
#include "support/json_read.h"
#include "support/png_read.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The homeworlds' planet numbers of the block on standard output: the first players of its list.
std::vector<int> BlockHomeworlds(const std::string& out, int players) {
    // The result is shorter than players when the list is short, and empty when the key is
    // missing, so callers check the size before indexing.
    std::vector<int> planets;
    const size_t at = out.find("Homeworlds=");
    if (at == std::string::npos) return planets;
    // The key with its equals sign is 11 characters, so the list starts at at + 11 and runs up to
    // the newline. The equals sign in the search keeps HomeworldsRadius from matching.
    std::istringstream list(out.substr(at + 11, out.find('\n', at) - at - 11));
    std::string item;
    // The size is tested before the next item is read, so with 3 players the entries after the
    // third are never converted. stoi skips leading blanks, so a list written with ", " reads the
    // same as one with ",".
    while (static_cast<int>(planets.size()) < players && std::getline(list, item, ','))
        planets.push_back(std::stoi(item));
    return planets;
}

// A comma goes in only once text holds something: {3, 10, 23} gives "3,10,23", the form that
// --near and --assign take, and an empty vector gives an empty string.
std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (int v : values)
        text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

struct NearSetting {
    std::vector<std::string> option; // none: the default
    // The counts expected within 81, 162 and 243 ly, in that order. They are cumulative, so none
    // is smaller than the one before it.
    int near[3];
};
// The first row passes no option, so it pins the default to 3,10,23. The other two ask for sparser
// and denser surroundings.
const NearSetting NearSettings[] = {
    {{}, {3, 10, 23}}, {{"--near", "1,5,12"}, {1, 5, 12}}, {{"--near", "6,18,40"}, {6, 18, 40}}};

// The most planets that fit for the players: the largest multiple of them up to 494.
int MostPlanets(int players) {
    // The division has to come first, as it drops the remainder: 494 / 11 is 44, and 44 * 11 is
    // 484. For 7 players it gives 70 * 7 = 490.
    return 494 / players * players;
}

// The parameter is the number of players.
class SymmetricMeasures : public testing::TestWithParam<int> {};

TEST_P(SymmetricMeasures, EveryPlayerGetsTheSameFromTheWrittenMap) {
    const int players = GetParam();
    TempDir dir;
    for (const NearSetting& setting : NearSettings)
        for (int seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("--near " + Joined({setting.near[0], setting.near[1], setting.near[2]}) +
                         " --seed " + std::to_string(seed));
            // The 60 runs for one number of players share a directory and write the same map.dat,
            // so each run passes -f.
            std::vector<std::string> args{"generate",  "symmetric",
                                          "--players", std::to_string(players),
                                          "--seed",    std::to_string(seed),
                                          "-q",        "-f",
                                          "-o",        "map.dat"};
            args.insert(args.end(), setting.option.begin(), setting.option.end());
            const ProgramRun made = RunMap(args, dir.path);
            ASSERT_EQ(made.status, 0) << made.err;
            // With -q a successful run leaves stderr empty, so a stray warning fails here too.
            EXPECT_EQ(made.err, "");
            const std::vector<int> homeworlds = BlockHomeworlds(made.out, players);
            ASSERT_EQ(static_cast<int>(homeworlds.size()), players) << made.out;

            // The measuring is done by another command, from the written file and the planet
            // numbers in the block. A block that names the wrong planets therefore shows up as
            // wrong counts below.
            const Json j = ParseJson(
                RunMap({"homeworlds", "map.dat", "--assign", Joined(homeworlds), "--json"}, dir.path).out);
            // No --stars is given, so the map must hold the largest number that fits.
            EXPECT_EQ(j["planets_in_use"].number, MostPlanets(players));
            const std::vector<Json>& measured = j["homeworlds"].items;
            ASSERT_EQ(static_cast<int>(measured.size()), players);
            // Starting values that the first homeworld replaces on both sides. The difference of
            // the two is the spread over the players.
            double nearestLeast = 1e9, nearestMost = 0;
            for (const Json& h : measured) {
                EXPECT_EQ(h["within_81"].number, setting.near[0]) << "player " << h["player"].number;
                EXPECT_EQ(h["within_162"].number, setting.near[1]) << "player " << h["player"].number;
                EXPECT_EQ(h["within_243"].number, setting.near[2]) << "player " << h["player"].number;
                // Every region is an equal share of the planets: 484 / 11 = 44 for 11 players, 494
                // / 2 = 247 for 2.
                EXPECT_EQ(h["region"].number, MostPlanets(players) / players)
                    << "player " << h["player"].number;
                nearestLeast = std::min(nearestLeast, h["nearest"].number);
                nearestMost = std::max(nearestMost, h["nearest"].number);
            }
            // The report rounds to a tenth: within 1 ly, and exactly equal where the turns are exact.
            EXPECT_LE(nearestMost - nearestLeast, players == 2 || players == 4 ? 0.0 : 1.0);

            // The verdict is read from the JSON field and not from the exit status, so a failure
            // prints the whole report.
            const ProgramRun checked = RunMap({"check", "map.dat", "--json"}, dir.path);
            EXPECT_TRUE(ParseJson(checked.out)["fit"].boolean) << checked.out;
        }
}

// Range leaves out its end, so this runs 2 to 11 players. The lambda puts the number of players
// itself into the test's name in place of an index.
INSTANTIATE_TEST_SUITE_P(Players, SymmetricMeasures, testing::Range(2, 12),
                         [](const testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

// The planets in use of a planet file, by position.
std::set<std::pair<int, int>> PlanetsOf(const std::string& bytes) {
    // The decoder takes no map as an argument. Its records land in this local map because the
    // scope is alive, so the scope has to be made before the decoding and outlive it.
    MapContext map;
    const MapScope scope(map);
    // No length is passed, so bytes must hold a complete planet file.
    DecodePlanetRecords(reinterpret_cast<const unsigned char*>(bytes.data()));
    std::set<std::pair<int, int>> planets;
    // Planet numbers start at 1. Two planets at one position collapse into one entry of the set,
    // so a caller that compares the size with the number of planets also catches duplicates.
    for (int k = 1; k <= PlanetCount; ++k)
        if (IsPlanetInUse(map.PlanetTable[k])) planets.insert({map.PlanetTable[k].x, map.PlanetTable[k].y});
    return planets;
}

TEST(GenerateSymmetric, TheTurnOfTwoAndFourPlayersTakesEveryPlanetOntoAPlanet) {
    TempDir dir;
    for (int players : {2, 4})
        for (int seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            ASSERT_EQ(RunMap({"generate", "symmetric", "--players", std::to_string(players), "--seed",
                              std::to_string(seed), "-q", "-f"},
                             dir.path)
                          .status,
                      0);
            const std::set<std::pair<int, int>> planets = PlanetsOf(FileBytes(dir / "xyplan.dat"));
            // Checked before the turn, since an empty set would pass the loop below without
            // testing anything.
            ASSERT_EQ(static_cast<int>(planets.size()), MostPlanets(players));
            for (const auto& [x, y] : planets) {
                // Both turns are about the centre (2000, 2000). For 2 players (2100, 1900) goes to
                // (1900, 2100), a half turn. For 4 it goes to (2100, 2100), a quarter turn, and
                // four of these lead back to the start.
                const std::pair<int, int> turned =
                    players == 2 ? std::pair{4000 - x, 4000 - y} : std::pair{4000 - y, x};
                // One turn is enough to test. It takes different points to different points, so if
                // every planet lands on a planet the whole set maps onto itself, and so do the
                // repeated turns.
                EXPECT_TRUE(planets.count(turned) == 1) << x << "," << y;
            }
        }
}

TEST(GenerateSymmetric, TheSameSeedGivesTheSameBytesAndTheBlockGoesWhereTheMapDoesNot) {
    // Two directories, so the second run starts without any file of the first, above all without
    // an amaster.cfg to edit.
    TempDir one, two;
    // The options common to the file runs and the piped run. The seed must stay the same in both
    // for the comparison of the map's bytes below.
    const std::vector<std::string> args{"generate", "symmetric", "--players", "6", "--seed", "9", "-f"};
    std::vector<std::string> files = args;
    files.insert(files.end(), {"-o", "map.dat", "--config", "amaster.cfg", "--png", "map.png"});
    const ProgramRun a = RunMap(files, one.path), b = RunMap(files, two.path);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    for (const char* name : {"map.dat", "amaster.cfg", "map.png"})
        EXPECT_TRUE(FileBytes(one / name) == FileBytes(two / name)) << name;
    EXPECT_EQ(a.out, b.out);
    // The block on stdout is what the new configuration file got.
    EXPECT_EQ(a.out.substr(0, a.out.find('\n')), "% PMASTER");
    EXPECT_EQ(FileBytes(one / "amaster.cfg"), a.out);
    // With the map on standard output, the block goes to stderr; the map's bytes are the file's, and its
    // homeworlds go to the races in their order.
    std::vector<std::string> piped = args;
    // Player 1 gets race 2, player 2 race 3, and so on to player 6 with race 11. The chosen master
    // changes the section's name and puts blanks around the equals sign.
    piped.insert(piped.end(), {"-o", "-", "--races", "2,3,5,7,9,11", "--master", "amaster"});
    const ProgramRun p = RunMap(piped, one.path);
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_TRUE(p.out == FileBytes(one / "map.dat"));
    // Eleven flags, one per race, with Yes at places 2, 3, 5, 7, 9 and 11.
    EXPECT_NE(p.err.find("%AMASTER\nRaceIsPlaying = No, Yes, Yes, No, Yes, No, Yes, No, Yes, No, Yes\n"),
              std::string::npos)
        << p.err;
    // The search text is 14 characters with its leading newline, so the list starts at at + 14.
    // The search for the end of the line starts at at + 1, or it would find that same leading
    // newline.
    const size_t at = p.err.find("\nHomeworlds = ");
    ASSERT_NE(at, std::string::npos) << p.err;
    const std::string list = p.err.substr(at + 14, p.err.find('\n', at + 1) - at - 14);
    // The list is put behind the key spelling that BlockHomeworlds looks for. Asking for 11 reads
    // the slots of the races that don't play as well.
    const std::vector<int> slots = BlockHomeworlds("Homeworlds=" + list + "\n", 11);
    const std::vector<int> own = BlockHomeworlds(a.out, 6);
    ASSERT_EQ(slots.size(), 11u);
    const int raceSlots[6] = {2, 3, 5, 7, 9, 11};
    // Races count from 1 and slots from 0. For j = 2 the race is 5, so slots[4] must be the third
    // homeworld of the unassigned block.
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(slots[static_cast<size_t>(raceSlots[j] - 1)], own[static_cast<size_t>(j)])
            << "player " << j + 1;
}

TEST(GenerateSymmetric, TwoConfigurationFilesGetTheBlockWhereTheMasterReadsIt) {
    // The two hosts differ only in whether a % PMASTER section is already there, which decides
    // where the block goes.
    const std::string host = "% PHOST\nGameName = x\n",
                      hostWithSection = host + "% PMASTER\nHomeworlds = 1\n";
    struct Case {
        std::string hostBefore;
        bool masterFile; // the master's own file named too
        bool hostGetsBlock;
    };
    // With both files named, the host's file gets the block only if it already has the section.
    // Named alone, it gets the block without having one.
    const Case cases[] = {{host, true, false}, {hostWithSection, true, true}, {host, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostBefore + (c.masterFile ? "with pmaster.cfg" : "alone"));
        TempDir dir;
        PutFile(dir / "pconfig.src", c.hostBefore);
        std::vector<std::string> args{"generate", "symmetric", "--players", "3",          "--seed",
                                      "2",        "-q",        "--config",  "pconfig.src"};
        if (c.masterFile) args.insert(args.end(), {"--config", "pmaster.cfg"});
        const ProgramRun run = RunMap(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        // The list of the block's homeworlds, as the host's file holds it after its key.
        const size_t at = run.out.find("Homeworlds=") + 11;
        const std::string list = run.out.substr(at, run.out.find('\n', at) - at);
        const std::string after = FileBytes(dir / "pconfig.src");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(after.rfind(host, 0), 0u) << after; // the host's own lines kept
        // Only the list is looked for, so the result doesn't depend on how the key before it is
        // spelled: the second host already writes it with blanks.
        EXPECT_EQ(after.find(list) != std::string::npos, c.hostGetsBlock) << after;
        if (c.masterFile) {
            EXPECT_EQ(FileBytes(dir / "pmaster.cfg"), run.out);
        }
    }
}

// --dry-run makes the map and its block, prints the block and where each key would go, and writes nothing:
// the run without it then writes that very block.
TEST(GenerateSymmetric, ADryRunPrintsTheBlockAndWhereEachKeyWouldGoAndWritesNothing) {
    TempDir dir;
    const std::string host = "% PHOST\nGameName = x\n";
    PutFile(dir / "pconfig.src", host);
    // Besides the two configuration files, this asks for a picture, a text table and the default
    // xyplan.dat, so the dry run has an output of each kind to hold back.
    std::vector<std::string> args{"generate", "symmetric",   "--players", "4",          "--seed",
                                  "5",        "--png",       "map.png",   "--text",     "map.txt",
                                  "--config", "pconfig.src", "--config",  "pmaster.cfg"};
    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    const ProgramRun said = RunMap(dry, dir.path);
    ASSERT_EQ(said.status, 0) << said.err;
    // Comparing the whole listing also catches files that no option named, such as xyplan.dat or a
    // leftover temporary file.
    EXPECT_EQ(DirectoryNames(dir.path), std::set<std::string>{"pconfig.src"});
    EXPECT_EQ(FileBytes(dir / "pconfig.src"), host);
    for (const char* where :
         {"pconfig.src (the host's configuration file): % PHOST: AllowWraparoundMap added at "
          "line 3; nothing written (--dry-run)",
          "pmaster.cfg (a new file): % PMASTER: RaceIsPlaying added at line 2, Homeworlds "
          "added at line 3, HomeworldsRadius added at line 4; nothing written (--dry-run)"})
        EXPECT_NE(said.err.find(where), std::string::npos) << said.err;
    EXPECT_EQ(said.out.rfind("% PMASTER\nRaceIsPlaying=Yes, Yes, Yes, Yes, No,", 0), 0u) << said.out;
    // Same directory and same options, without -f.
    const ProgramRun done = RunMap(args, dir.path);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, said.out);
    EXPECT_EQ(FileBytes(dir / "pmaster.cfg"), said.out);
}

// The pixels of a colour in a picture.
int Pixels(const std::string& path, int r, int g, int b) {
    PngPicture png;
    EXPECT_TRUE(ReadPng(path, png)) << path;
    int n = 0;
    // Only an exact match of all three channels counts, so a blended edge pixel is left out.
    for (uint32_t y = 0; y < png.height; ++y)
        for (uint32_t x = 0; x < png.width; ++x)
            n += png.Rgb(x, y)[0] == r && png.Rgb(x, y)[1] == g && png.Rgb(x, y)[2] == b ? 1 : 0;
    return n;
}

TEST(GenerateSymmetric, ThePictureIsTheHomeworldsPictureWithTheSectorBorders) {
    TempDir dir;
    const ProgramRun made = RunMap(
        {"generate", "symmetric", "--players", "5", "--seed", "3", "-q", "--png", "sym.png"}, dir.path);
    ASSERT_EQ(made.status, 0) << made.err;
    // The same map and the same homeworlds are drawn by the other command, which leaves the
    // borders as the difference under test.
    const ProgramRun plain = RunMap(
        {"homeworlds", "xyplan.dat", "--assign", Joined(BlockHomeworlds(made.out, 5)), "--png", "plain.png"},
        dir.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The borders' grey is the symmetric picture's alone; the regions' tints are the same in both.
    EXPECT_GT(Pixels(dir / "sym.png", 200, 200, 200), 5 * 100);
    EXPECT_EQ(Pixels(dir / "plain.png", 200, 200, 200), 0);
    EXPECT_GT(Pixels(dir / "plain.png", 230, 25, 75), 0); // player 1's colour
    // Equal counts also show that no border paints over pixels of this pure colour.
    EXPECT_EQ(Pixels(dir / "sym.png", 230, 25, 75), Pixels(dir / "plain.png", 230, 25, 75));
}

TEST(GenerateSymmetric, TheStarsAreRoundedToThePlayersAndTheMostIsTheDefault) {
    TempDir dir;
    struct Case {
        int players;
        std::vector<std::string> stars;
        int planets;
        const char* said; // on stderr, "" for nothing
    };
    // The rows without --stars expect the largest multiple up to 494. With 100 stars for 11
    // players, 100 / 11 is 9, so 99 planets remain and the rounding is said; 300 divides by 3 and
    // passes silently.
    const Case cases[] = {
        {2, {}, 494, ""},
        {11, {}, 484, ""},
        {7, {}, 490, ""},
        {11, {"--stars", "100"}, 99, "--stars 100 rounded down to 99, a multiple of the 11 players"},
        {3, {"--stars", "300"}, 300, ""},
    };
    for (const Case& c : cases) {
        // The low near counts are needed by the 99-planet row: each player has 9 planets there,
        // too few for the default 23. All rows write the same xyplan.dat, hence -f.
        std::vector<std::string> args{"generate", "symmetric", "--players", std::to_string(c.players),
                                      "--seed",   "4",         "-f",        "--near",
                                      "1,2,3"};
        args.insert(args.end(), c.stars.begin(), c.stars.end());
        const ProgramRun run = RunMap(args, dir.path);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(static_cast<int>(PlanetsOf(FileBytes(dir / "xyplan.dat")).size()), c.planets) << c.players;
        if (c.said[0] != '\0') {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        } else {
            // Without -q other messages may stand on stderr, so only the word about rounding is
            // ruled out.
            EXPECT_EQ(run.err.find("rounded"), std::string::npos) << run.err;
        }
    }
}

TEST(GenerateSymmetric, UntilStableTakesTheFirstSeedWhoseMapIsStable) {
    // Seed 215 crowds a ship screen at the centre for 11 players; 216 is stable.
    TempDir dir;
    const ProgramRun run = RunMap(
        {"generate", "symmetric", "--players", "11", "--seed", "215", "--until-stable", "-f"}, dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("seed 216\n"), std::string::npos) << run.err;
    // Read now, because the next run overwrites xyplan.dat.
    const std::string stable = FileBytes(dir / "xyplan.dat");
    ASSERT_EQ(RunMap({"generate", "symmetric", "--players", "11", "--seed", "216", "-f"}, dir.path).status,
              0);
    EXPECT_EQ(FileBytes(dir / "xyplan.dat"), stable);
    // Without --until-stable the crowded seed is still written, with status 0. It is check, below,
    // that fails the map with status 1, which shows that the search had a reason to pass over seed
    // 215.
    ASSERT_EQ(RunMap({"generate", "symmetric", "--players", "11", "--seed", "215", "-f", "-o", "crowded.dat"},
                     dir.path)
                  .status,
              0);
    EXPECT_EQ(RunMap({"check", "crowded.dat"}, dir.path).status, 1);
    // A seed whose construction finds no room is a failed try; the last one's refusal is said.
    TempDir none;
    // The third count, 80, is still within the 82 planets of a sector for 6 players, so the
    // request itself is accepted and it is the placing that fails, for seeds 1 and 2 alike.
    const ProgramRun crowded = RunMap({"generate", "symmetric", "--players", "6", "--near", "40,60,80",
                                       "--seed", "1", "--until-stable", "--tries", "2", "--verbose"},
                                      none.path);
    EXPECT_EQ(crowded.status, 1);
    EXPECT_NE(crowded.err.find("try 2 of 2: seed 2: no room for the planets as asked\n"), std::string::npos)
        << crowded.err;
    EXPECT_NE(crowded.err.find("symmetric, 6 players, seed 2: room for only"), std::string::npos)
        << crowded.err;
    EXPECT_TRUE(DirectoryNames(none.path).empty());
}

TEST(GenerateSymmetric, EveryRefusalLeavesNoFile) {
    struct Case {
        std::vector<std::string> options;
        int status;
        const char* said;
    };
    // Status 1 goes with values no map can be made from, status 2 with a command line that is
    // wrong in itself. 495 is a multiple of 11 and is refused only for being over 484.
    const Case cases[] = {
        {{"--players", "11", "--stars", "495"},
         1,
         "at most 484 planets fit for 11 players: the carriers off the map must make the rest of the game's "
         "sums (--stars 495)"},
        {{"--players", "2", "--stars", "496"}, 1, "at most 494 planets fit for 2 players"},
        {{"--players", "6", "--near", "3,2,5"}, 1, "the near counts 3,2,5 must not fall"},
        {{"--players", "6", "--near", "9,200,400"}, 1, "and a sector holds 82"},
        {{"--players", "6", "--min-distance", "100"}, 1, "at the least distance 100"},
        {{"--players", "6", "--home-distance", "30"}, 1, "(--home-distance 30, --near 3,10,23)"},
        {{"--players", "3", "--home-distance", "1500"}, 1, "outside the disc"},
        {{"--players", "6", "--near", "1,2"}, 2, "--near takes 3 whole numbers A,B,C from 0 to 500"},
        {{"--players", "6", "--races", "1,2,3"}, 2, "--races names 3 races for --players 6"},
        {{"--stars", "100"}, 2, "symmetric needs --players N"},
        {{"--players", "4", "--radius1", "300"}, 2, "symmetric takes no --radius1"},
        {{"--players", "3", "--wrap"}, 2, "symmetric with --wrap takes --players 2, or 4 on a square"},
        {{"--players", "4", "--config", "-"}, 2, "--config edits a file in place"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Map, picture and table are all asked for, so the empty directory at the end speaks for
        // each of them.
        std::vector<std::string> args{"generate", "symmetric", "--seed",  "1",      "-o",
                                      "map.dat",  "--png",     "map.png", "--text", "map.txt"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // The row that tests --config keeps its own value. Every other row gets a new
        // configuration file, one more output that must not appear.
        if (std::find(args.begin(), args.end(), "--config") == args.end())
            args.insert(args.end(), {"--config", "new.cfg"});
        const ProgramRun run = RunMap(args, dir.path);
        EXPECT_EQ(run.status, c.status) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // A refused run prints no block either, so a script can't pick up homeworlds of a map that
        // doesn't exist.
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(DirectoryNames(dir.path).empty()) << c.said;
    }
    // A configuration file whose section the master refuses: nothing written, the file as it was.
    TempDir dir;
    // The section is there but its key has no equals sign, so the block can't be merged into it.
    PutFile(dir / "pconfig.src", "% PMASTER\nHomeworlds\n");
    const ProgramRun run = RunMap(
        {"generate", "symmetric", "--players", "4", "--config", "pconfig.src", "--png", "p.png"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("pconfig.src: line 2, in its % PMASTER section, has no '='"), std::string::npos)
        << run.err;
    // Neither the default xyplan.dat nor p.png may be there: the bad section has to stop the run
    // before any output is left behind.
    EXPECT_EQ(DirectoryNames(dir.path), std::set<std::string>{"pconfig.src"});
    EXPECT_EQ(FileBytes(dir / "pconfig.src"), "% PMASTER\nHomeworlds\n");
}

} // namespace
