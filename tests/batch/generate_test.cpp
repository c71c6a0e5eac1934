// kosmiq-map generate: the very bytes the editor writes after t, the parameter keys, s, n and x
// with the same seed, for every shape; the shape's name on the command line; refused options; the
// retries over seeds until the game sees the map stable.
#include "batch/commands.h"
#include "batch/shape_words.h"
#include "files/planet_file.h"
#include "generators/generate.h"
#include "generators/shapes.h"
#include "planets/map_context.h"
#include "platform/random.h"
#include "program.h"
#include "rules/readers.h"
#include "screen/editor_state.h"
#include "screen/headless.h"
#include "support/json_read.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One parameter typed in: the editor's key and value, and kosmiq-map's option for it (none for a value
// the shape is not made from, which the editor prompts for all the same).
struct Typed {
    char key;
    const char* option;
    int value;
};

struct Generation {
    int type;
    int stars; // 500: the editor's count at start, no 's'
    std::vector<Typed> typed;
    bool toggleEmpty; // the editor's 'y'; kosmiq-map's --filled or --empty against the type's default
    bool defaultEmpty;
    unsigned seed;
};

void PrintTo(const Generation& g, std::ostream* os) {
    *os << "type " << g.type << ", " << g.stars << " stars, seed " << g.seed;
}

std::string Name(const ::testing::TestParamInfo<Generation>& info) {
    return "Type" + std::to_string(info.param.type) + (info.param.typed.empty() ? "Defaults" : "Typed") +
           std::to_string(info.param.stars);
}

std::vector<Generation> Generations() {
    std::vector<Generation> all;
    // Every shape at its defaults and 500 stars ...
    for (int t = 1; t <= 19; ++t)
        all.push_back({t, 500, {}, false, t != 15, 1000u + unsigned(t)});
    // ... and with parameters of its own and fewer stars.
    const std::vector<Generation> typed = {
        {1, 120, {{'l', "--length1", 1500}}, false, true, 7},
        {2, 200, {{'l', "--length1", 3000}, {'h', "--length2", 1500}}, false, true, 8},
        {3, 11, {{'r', "--radius1", 800}}, false, true, 9},
        {4, 300, {{'r', "--radius1", 900}}, false, true, 10},
        {5, 150, {{'r', "--radius1", 1500}, {'a', "--radius2", 500}}, false, true, 11},
        {6, 250, {{'r', "--radius1", 1200}, {'a', "--radius2", 600}}, false, true, 12},
        {7, 180, {{'r', "--radius1", 1500}, {'m', "--amount", 3}}, true, true, 13},
        {8, 200, {{'l', "--length1", 2500}, {'m', "--amount", 6}}, true, true, 14},
        {9, 220, {{'r', "--radius1", 1500}, {'a', "--radius2", 300}, {'m', "--amount", 3}}, false, true, 15},
        {10,
         260,
         {{'r', "--radius1", 1500},
          {'a', "--radius2", 400},
          {'l', "--length1", 200},
          {'h', "--length2", 300},
          {'m', "--amount", 4}},
         false,
         true,
         16},
        {11, 140, {{'r', "--radius1", 300}, {'l', "--length1", 1200}, {'m', "--amount", 6}}, false, true, 17},
        {12, 160, {{'r', nullptr, 500}, {'l', "--length1", 1400}, {'m', "--amount", 4}}, false, true, 18},
        {13,
         240,
         {{'r', "--radius1", 150}, {'l', "--length1", 3000}, {'h', "--length2", 3000}, {'m', "--amount", 8}},
         false,
         true,
         19},
        {14, 100, {{'l', "--length1", 3000}, {'h', "--length2", 2000}}, false, true, 20},
        {15,
         210,
         {{'r', "--radius1", 120}, {'a', "--radius2", 600}, {'l', "--length1", 1000}, {'m', "--amount", 7}},
         true,
         false,
         21},
        {16, 330, {{'r', "--radius1", 1200}, {'m', "--amount", 5}}, true, true, 22},
        {17, 170, {{'r', "--radius1", 1200}, {'l', "--length1", 800}, {'m', "--amount", 7}}, false, true, 23},
        {18, 400, {{'l', "--length1", 600}}, false, true, 24},
        {19, 90, {{'l', "--length1", 1000}}, false, true, 25},
    };
    all.insert(all.end(), typed.begin(), typed.end());
    return all;
}

class EditorAndGenerate : public ::testing::TestWithParam<Generation> {};

TEST_P(EditorAndGenerate, WriteTheSameBytes) {
    const Generation& g = GetParam();
    TempDir dir;
    std::string keys = "t" + std::to_string(g.type) + "<enter>";
    std::vector<std::string> args{"generate", std::to_string(g.type), "--seed", std::to_string(g.seed),
                                  "-o",       dir / "map.dat"};
    if (g.stars != 500) {
        keys += "s" + std::to_string(g.stars) + "<enter>";
        args.insert(args.end(), {"--stars", std::to_string(g.stars)});
    }
    for (const Typed& t : g.typed) {
        keys += std::string(1, t.key) + std::to_string(t.value) + "<enter>";
        if (t.option != nullptr) args.insert(args.end(), {t.option, std::to_string(t.value)});
    }
    if (g.toggleEmpty) {
        keys += "y";
        args.push_back(g.defaultEmpty ? "--filled" : "--empty");
    }
    keys += "nx";
    const ProgramRun editor = RunEditor(keys, dir.path, {"--seed=" + std::to_string(g.seed)});
    ASSERT_EQ(editor.status, 0) << editor.err;
    const ProgramRun map = RunMap(args, dir.path);
    ASSERT_EQ(map.status, 0) << map.err;
    EXPECT_EQ(map.out, "");
    const std::string expected = FileBytes(dir / "game/xyplan.dat");
    ASSERT_EQ(expected.size(), 3000u);
    EXPECT_TRUE(FileBytes(dir / "map.dat") == expected) << "keys " << keys;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, EditorAndGenerate, ::testing::ValuesIn(Generations()), Name);

TEST(GenerateCommand, SameSeedSameMapOtherSeedAnotherAndTheTextTableAndPictureAlong) {
    TempDir dir;
    ASSERT_EQ(RunMap({"generate", "spiral", "--seed=77", "-o", dir / "a.dat"}, dir.path).status, 0);
    ASSERT_EQ(RunMap({"generate", "9", "--seed", "77", "-o", dir / "b.dat", "--text", dir / "b.txt", "--png",
                      dir / "b.png"},
                     dir.path)
                  .status,
              0);
    ASSERT_EQ(RunMap({"generate", "9", "--seed", "78", "-o", dir / "c.dat"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "a.dat"), FileBytes(dir / "b.dat"));
    EXPECT_NE(FileBytes(dir / "a.dat"), FileBytes(dir / "c.dat"));
    // The text table is the one export writes of the same map; the picture, the one render draws.
    ASSERT_EQ(RunMap({"export", dir / "b.dat", "-o", dir / "e.txt"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "b.txt"), FileBytes(dir / "e.txt"));
    ASSERT_EQ(RunMap({"render", dir / "b.dat", "-o", dir / "r.png"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "b.png"), FileBytes(dir / "r.png"));
    // Without -o the map is xyplan.dat in the current directory; no display is needed for any of it.
    ASSERT_EQ(RunMap({"generate", "Spiral", "--seed=77"}, dir.path).status, 0);
    EXPECT_EQ(FileBytes(dir / "xyplan.dat"), FileBytes(dir / "a.dat"));
}

TEST(GenerateCommand, RefusesWhatTheEditorWouldNotTakeAndNamesTheRange) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"generate"}, "TYPE is missing"},
        {{"generate", "0"}, "(1..19)"},
        {{"generate", "20"}, "(1..19)"},
        {{"generate", "rings"}, "'rings' could be 7 \"rings (random)\" or 16 \"rings (equal dist.)\""},
        {{"generate", "hexagon"}, "no shape is called 'hexagon' (kosmiq-map help generate lists them)\n"},
        {{"generate", "1", "--until-stable", "--tries", "2", "--seed", "18446744073709551615"},
         "from this seed at most 1 try\n"},
        {{"generate", "1", "--stars", "10"}, "--stars 10 is outside the range (11..500)"},
        {{"generate", "1", "--stars", "501"}, "(11..500)"},
        {{"generate", "3", "--radius1", "50"}, "--radius1 50 is outside the range (51..2000)"},
        {{"generate", "5", "--radius2", "2001"}, "(51..2000)"},
        {{"generate", "1", "--length1", "99"}, "(100..3999)"},
        {{"generate", "2", "--length2", "4000"}, "(100..3999)"},
        {{"generate", "7", "--amount", "1"}, "--amount 1 is outside the range (2..50)"},
        {{"generate", "7", "--amount", "5x"}, "--amount takes a whole number (2..50)"},
        {{"generate", "1", "--radius1", "500"},
         "square (standard) takes no --radius1; it takes: --length1 2000"},
        {{"generate", "3", "--filled"}, "circle takes no --filled"},
        {{"generate", "prism", "--radius1", "51"},
         "prism takes no --radius1; it takes: --length1 1600 --amount 5"},
        {{"generate", "7", "--filled", "--empty"}, "exclude each other"},
        {{"generate", "1", "--seed", "-1"}, "--seed takes a whole number from 0 up"},
        {{"generate", "1", "--tries", "5"}, "--tries counts the seeds of --until-stable"},
        {{"generate", "1", "--until-stable", "--tries", "0"}, "(1..1000000)"},
        {{"generate", "1", "--bogus"}, "unknown option --bogus"},
        {{"generate", "1", "2"}, "unexpected '2' after TYPE"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Try 'kosmiq-map help generate'."), std::string::npos) << run.err;
    }
    EXPECT_FALSE(PathExists(dir / "xyplan.dat"));
}

TEST(GenerateCommand, EveryTypeTakesExactlyTheValuesItsShapeIsMadeOfAsItsHelpSays) {
    // The values each shape takes are the ones that change its map (tests/generators/shapes_test).
    TempDir dir;
    const std::string help = RunMap({"help", "generate"}, dir.path).out;
    for (const ShapeRow& shape : AllShapes()) {
        if (shape.source != ShapeSource::Values) continue;
        // A shape of the menu goes by its number, one of kosmiq-map's alone by its word.
        const std::string number = std::to_string(shape.menuNumber);
        const std::string type = shape.menuNumber > 0 ? number : CommandLineWord(shape);
        // The shape's block in the help: from its line to the next type's.
        const std::string line =
            shape.menuNumber > 0
                ? "  " + std::string(number.size() < 2 ? " " : "") + number + " " + shape.name + "\n"
                : "     " + std::string(shape.name) + " (no type of the editor's menu)\n";
        const size_t at = help.find(line);
        ASSERT_NE(at, std::string::npos) << shape.name;
        // The shape's line and its option lines below it.
        size_t end = help.find('\n', at) + 1;
        while (help.compare(end, 10, "        --") == 0)
            end = help.find('\n', end) + 1;
        const std::string block = help.substr(at, end - at);
        for (int32_t p = 0; p < ParameterCount; ++p) {
            const std::string option = std::string("--") + Parameters[p].name;
            const bool takes = ShapeTakes(shape, static_cast<Parameter>(p));
            SCOPED_TRACE(std::string(shape.name) + " " + option);
            EXPECT_EQ(block.find(option + " ") != std::string::npos, takes) << block;
            const std::string value = std::to_string(Parameters[p].range.low);
            const ProgramRun run = RunMap(
                {"generate", type, option, value, "--seed", "1", "--force", "-o", dir / "m.dat"}, dir.path);
            EXPECT_EQ(run.status, takes ? 0 : 2) << run.err;
            if (!takes) {
                EXPECT_NE(run.err.find(std::string(shape.name) + " takes no " + option), std::string::npos);
            }
        }
    }
}

// Each usage line names the options of the shapes it is for: the TYPE line those that a shape of the
// editor's menu takes, the line of each other shape those it takes beyond them and the ones every line
// repeats; and the help names each of those shapes as a TYPE.
TEST(GenerateCommand, EachUsageLineNamesTheOptionsOfTheShapesItIsFor) {
    TempDir dir;
    const std::string help = RunMap({"help", "generate"}, dir.path).out;
    // The usage lines by the word after "generate", each with the lines that continue it.
    std::map<std::string, std::string> lines;
    std::string word;
    for (size_t at = 0; at < help.size() && help[at] != '\n';) {
        const size_t end = help.find('\n', at);
        const std::string line = help.substr(at, end - at);
        const size_t named = line.find("kosmiq-map generate ");
        if (named != std::string::npos) {
            const size_t from = named + 20;
            word = line.substr(from, line.find(' ', from) - from);
        }
        lines[word] += line + " ";
        at = end + 1;
    }
    const auto names = [](const std::string& line, const OptionRow& row) {
        std::vector<std::string> forms{std::string("--") + row.name};
        if (row.letter != 0) forms.push_back(std::string("-") + row.letter);
        for (const std::string& form : forms) {
            for (size_t at = line.find(form); at != std::string::npos; at = line.find(form, at + 1)) {
                const char after = line[at + form.size()];
                if (after == ' ' || after == ']' || after == '[' || after == '=') return true;
            }
        }
        return false;
    };
    const auto menuTakes = [](const OptionRow& row) {
        if (row.takenBy == nullptr) return true;
        return std::any_of(AllShapes().begin(), AllShapes().end(),
                           [&](const ShapeRow& shape) { return shape.menuNumber > 0 && row.takenBy(shape); });
    };
    ASSERT_TRUE(lines.count("TYPE")) << help;
    for (const OptionRow& row : GenerateCommand.options) {
        if (row.usage == Usage::Hidden) continue;
        SCOPED_TRACE(std::string("--") + row.name);
        EXPECT_EQ(names(lines["TYPE"], row), menuTakes(row)) << lines["TYPE"];
        for (const ShapeRow& shape : AllShapes()) {
            if (shape.menuNumber > 0) continue;
            const std::string& line = lines[CommandLineWord(shape)];
            const bool beyond = !menuTakes(row) && row.takenBy(shape);
            EXPECT_EQ(names(line, row), beyond || row.usage == Usage::EveryLine) << line;
        }
    }
    const size_t from = help.find("TYPE is a number");
    std::string types = help.substr(from, help.find("options:\n") - from);
    std::replace(types.begin(), types.end(), '\n', ' ');
    for (const ShapeRow& shape : AllShapes())
        if (shape.menuNumber == 0) {
            EXPECT_NE(types.find(" " + CommandLineWord(shape)), std::string::npos)
                << shape.name << ": " << types;
        }
}

TEST(GenerateCommand, AWriteThatFailsIsNamedAndLeavesNoMap) {
    TempDir dir;
    const ProgramRun run = RunMap({"generate", "1", "--seed=1", "-o", dir / "none/map.dat"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NOT SAVED: " + std::string(dir / "none/map.dat") + ": "), std::string::npos)
        << run.err;
    EXPECT_FALSE(PathExists(dir / "none"));
}

TEST(GalaxyTypeWords, NumbersAndTheMenuNamesInTheirSpellings) {
    struct Case {
        const char* word;
        int type;
    } cases[] = {
        {"1", 1},
        {"19", 19},
        {"square (standard)", 1},
        {"square", 1},
        {"SQUARE-STANDARD", 1},
        {"rectangle", 2},
        {"rings (random)", 7},
        {"rings-random", 7},
        {"Rings_Random", 7},
        {"rings (equal dist.)", 16},
        {"rings-equal-dist", 16},
        {"rings equal dist.", 16},
        {"clusters", 13},
        {"clusters in a circle", 15},
        {"clusters-in-a-circle", 15},
        {"star", 11},
        {"starfish", 17},
        {"iterative triangles", 18},
        {"iterative_squares", 19},
        {"rings", 0},
        {"iterative", 0},
        {"circles", 0},
        {"", 0},
        {"-", 0},
        {"3x", 0},
        {"020", 0},
        {"20", 0},
        {"n/a", 0},
    };
    for (const Case& c : cases) {
        char why[200] = "";
        const ShapeRow* shape = ShapeFromWord(c.word, why, sizeof why);
        EXPECT_EQ(shape != nullptr ? shape->menuNumber : 0, c.type) << "'" << c.word << "'";
        if (c.type == 0) {
            EXPECT_EQ(shape, nullptr) << c.word;
            EXPECT_NE(why[0], '\0') << c.word;
        }
    }
    // The word of each shape that the completion offers names that shape.
    for (const ShapeRow& shape : AllShapes()) {
        char why[200] = "";
        EXPECT_EQ(ShapeFromWord(CommandLineWord(shape).c_str(), why, sizeof why), &shape) << shape.name;
    }
    // kosmiq-map's own shape, by its name alone.
    char why[200] = "";
    const ShapeRow* picture = ShapeFromWord("Picture", why, sizeof why);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->name, "picture");
    EXPECT_EQ(picture->menuNumber, 0);
}

} // namespace

namespace {

bool FileSeenStable(const std::string& path) {
    EXPECT_EQ(LoadPlanetFile(LoadMode::Named, path.c_str()).status, FileStatus::Ok) << path;
    return GameSeesStableMap();
}

TEST(GenerateUntilStable, TriesTheNextSeedsUntilTheGameSeesNoCrowdedShipScreen) {
    TempDir dir;
    const ProgramRun run = RunMap({"generate", "spiral", "--seed", "1", "--until-stable", "--tries", "40",
                                   "--verbose", "-o", dir / "map.dat"},
                                  dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The seed that made the map on a line of its own, the last one on stderr.
    const size_t last = run.err.rfind("\nseed ");
    ASSERT_NE(last, std::string::npos) << run.err;
    const unsigned long long seed = std::stoull(run.err.substr(last + 6));
    EXPECT_EQ(run.err.substr(last), "\nseed " + std::to_string(seed) + "\n");
    ASSERT_GT(seed, 1u) << "the spiral's first seed is crowded; pick a first seed that is";
    // With --verbose one line per try, the crowded ones named, the last one the seed that made the map.
    EXPECT_EQ(run.err.rfind("kosmiq-map generate: try 1 of 40: seed 1 unstable\n", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("seed " + std::to_string(seed) + " makes a stable map"), std::string::npos)
        << run.err;
    EXPECT_TRUE(FileSeenStable(dir / "map.dat"));
    // The map is the one of that seed alone; the seed before it is crowded.
    ASSERT_EQ(
        RunMap({"generate", "9", "--seed", std::to_string(seed), "-o", dir / "same.dat"}, dir.path).status,
        0);
    EXPECT_EQ(FileBytes(dir / "same.dat"), FileBytes(dir / "map.dat"));
    ASSERT_EQ(
        RunMap({"generate", "9", "--seed", std::to_string(seed - 1), "-o", dir / "before.dat"}, dir.path)
            .status,
        0);
    EXPECT_FALSE(FileSeenStable(dir / "before.dat"));
}

TEST(GenerateUntilStable, AFailedSearchNamesTheSeedThatCameNearestAndItsFullestScreen) {
    TempDir dir;
    // Each seed's map, and the most planets one reader shows in one ship screen of it, as check sees it.
    int32_t nearest = 0, fewest = 1000;
    for (int32_t seed = 5; seed < 5 + 20; ++seed) {
        ASSERT_EQ(
            RunMap({"generate", "ball", "--seed", std::to_string(seed), "-o", "m.dat", "--force"}, dir.path)
                .status,
            0);
        const Json j = ParseJson(RunMap({"check", "m.dat", "--json"}, dir.path).out);
        int32_t fullest = 0;
        for (int32_t r = 0; r < ReaderCount; ++r)
            fullest =
                std::max(fullest, static_cast<int32_t>(j["readers"][ReaderRules[r].key]["fullest"].number));
        if (fullest < fewest) fewest = fullest, nearest = seed;
    }
    std::remove((dir / "m.dat").c_str());
    const ProgramRun run = RunMap(
        {"generate", "ball", "--seed", "5", "--until-stable", "--tries", "20", "-o", "m.dat"}, dir.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the nearest: seed " + std::to_string(nearest) + ", with " +
                           std::to_string(fewest) + " planets in its fullest ship screen"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(PathExists(dir / "m.dat"));
}

TEST(GenerateUntilStable, ASmallMapNeedsItsUnusedEntriesHidden) {
    TempDir dir;
    // The 489 unused entries of an 11-star map stand at x = 0 and 4000, where the game shows them.
    const ProgramRun parked = RunMap({"generate", "circle", "--stars", "11", "--seed", "4", "--until-stable",
                                      "--tries", "3", "-o", dir / "a.dat"},
                                     dir.path);
    EXPECT_EQ(parked.status, 1);
    EXPECT_EQ(parked.out, "");
    EXPECT_NE(parked.err.find("no stable map in 3 tries (seeds 4 to 6); nothing written"), std::string::npos)
        << parked.err;
    EXPECT_NE(parked.err.find("the 489 unused entries stand at x = 0 and x = 4000"), std::string::npos)
        << parked.err;
    // The nearest seed's fullest ship screen: its parked column at x = 0 as the host kit reads it.
    EXPECT_NE(
        parked.err.find("the nearest: seed 4, with 245 planets in its fullest ship screen (at 165,151 for "
                        "the host kit; the game takes 50)"),
        std::string::npos)
        << parked.err;
    EXPECT_FALSE(PathExists(dir / "a.dat"));
    const ProgramRun once = RunMap({"generate", "circle", "--stars", "11", "--seed", "4", "--until-stable",
                                    "--tries", "1", "-o", dir / "a.dat"},
                                   dir.path);
    EXPECT_EQ(once.err.rfind("kosmiq-map generate: no stable map in 1 try (seed 4); nothing written\n", 0),
              0u)
        << once.err;

    const ProgramRun hidden = RunMap({"generate", "circle", "--stars", "11", "--seed", "4", "--until-stable",
                                      "--hide-unused", "-o", dir / "b.dat"},
                                     dir.path);
    ASSERT_EQ(hidden.status, 0) << hidden.err;
    EXPECT_EQ(hidden.out, "");
    // Off a terminal nothing per try: the seed alone.
    EXPECT_EQ(hidden.err, "seed 4\n");
    EXPECT_TRUE(FileSeenStable(dir / "b.dat"));
    ASSERT_EQ(RunMap({"generate", "3", "--stars", "11", "--seed", "4", "--hide-unused", "-o", dir / "d.dat"},
                     dir.path)
                  .status,
              0);
    EXPECT_EQ(FileBytes(dir / "d.dat"), FileBytes(dir / "b.dat"));
    // The planets in use are those of the plain map of that seed, where they were.
    ASSERT_EQ(
        RunMap({"generate", "circle", "--stars", "11", "--seed", "4", "-o", dir / "c.dat"}, dir.path).status,
        0);
    ASSERT_EQ(LoadPlanetFile(LoadMode::Named, (dir / "c.dat").c_str()).status, FileStatus::Ok);
    const std::string plain = FileBytes(dir / "c.dat"), hid = FileBytes(dir / "b.dat");
    int32_t kept = 0;
    for (int k = 1; k <= PlanetCount; ++k) {
        if (IsAbsent(CurrentMap().PlanetTable[k])) continue;
        EXPECT_EQ(hid.substr(size_t(k - 1) * 6, 4), plain.substr(size_t(k - 1) * 6, 4)) << "planet " << k;
        ++kept;
    }
    EXPECT_EQ(kept, 11);
    EXPECT_NE(hid, plain);
}

} // namespace
