// kosmiq-map check run as a program: what it reports of the readers' counts, parked and dropped
// entries, duplicates, the wrap rectangle, the sums and the ship screens; its JSON; its picture.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "planets/checksum.h"
#include "planets/map_context.h"
#include "program.h"
#include "rules/hide_plan.h"
#include "rules/readers.h"
#include "support/json_read.h"
#include "support/png_read.h"
#include "table_file.h"

namespace {

std::vector<int32_t> Numbers(const Json& array) {
    std::vector<int32_t> v;
    for (const Json& item : array.items)
        v.push_back(static_cast<int32_t>(item.number));
    return v;
}

// Eleven planets well inside the default wrap rectangle (also after the shift to the sums), the
// rest parked, the sums on target.
std::string ElevenStarFile() {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    for (int32_t k = 1; k <= 11; ++k)
        CurrentMap().PlanetTable[k] =
            Planet{static_cast<int16_t>(1200 + 100 * k), static_cast<int16_t>(2600 - 100 * k), 0};
    CurrentMap().StarCount = 11;
    ParkUnusedPlanets();
    NormaliseChecksum();
    return TableFile();
}

TEST(CheckCommand, FindsTheParkedColumnOfAnElevenStarMapAndPassesItsHiddenVersion) {
    TempDir dir;
    PutFile(dir / "eleven.dat", ElevenStarFile());
    const ProgramRun before = RunMap({"check", "eleven.dat"}, dir.path);
    EXPECT_EQ(before.status, 1) << before.out << before.err;
    EXPECT_NE(before.out.find("C++ suite: 244 planets in the screen centred at (4165, "), std::string::npos)
        << before.out;
    EXPECT_NE(before.out.find("parked at x = 4000:  244 entries"), std::string::npos) << before.out;
    EXPECT_NE(before.out.find("parked at x = 0:     245 entries"), std::string::npos) << before.out;
    EXPECT_NE(before.err.find("not fit for the game: crowded ship screen, parked entries shown as planets"),
              std::string::npos)
        << before.err;

    const ProgramRun hide = RunMap({"hide", "eleven.dat", "-o", "hidden.dat"}, dir.path);
    ASSERT_EQ(hide.status, 0) << hide.err;
    // In a wrap-around game the carriers lie outside the rectangle, where the host kit drops them too.
    const ProgramRun wrapped = RunMap({"check", "hidden.dat", "--wrap"}, dir.path);
    EXPECT_EQ(wrapped.status, 0) << wrapped.out;
    EXPECT_NE(
        wrapped.out.find("hidden entries:      30, off the map for every reader\n"
                         "                     and outside the wrap rectangle, where the host kit drops "
                         "them too\n"),
        std::string::npos)
        << wrapped.out;
    const ProgramRun after = RunMap({"check", "hidden.dat"}, dir.path);
    EXPECT_EQ(after.status, 0) << after.out << after.err;
    EXPECT_NE(after.out.find("verdict:             fit for the game"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("hidden entries:      30, off the map for every reader; the host kit shows them "
                             "far off it\n"),
              std::string::npos)
        << after.out;
    EXPECT_NE(after.out.find("at (0, 0):           459 entries, which no reader counts"), std::string::npos)
        << after.out;
    EXPECT_NE(
        after.out.find("  not in use:        C++ suite 0, host kit 30, Python client 0, format notes 0"),
        std::string::npos)
        << after.out;
    EXPECT_EQ(after.err, "");
    const Json j = ParseJson(RunMap({"check", "hidden.dat", "--json"}, dir.path).out);
    EXPECT_EQ(j["schema"].number, 1);
    EXPECT_TRUE(j["fit"].boolean);
    EXPECT_TRUE(j["stable"].boolean);
    EXPECT_EQ(j["planets_in_use"].number, 11);
    EXPECT_EQ(j["readers"]["cpp_suite"]["planets"].number, 11);
    EXPECT_EQ(j["readers"]["host_kit"]["planets"].number, 41);
    EXPECT_EQ(j["readers"]["host_kit"]["not_in_use"].number, 30);
    EXPECT_EQ(j["readers"]["python_client"]["not_in_use"].number, 0);
    EXPECT_EQ(j["hidden"].items.size(), 30u);
    EXPECT_EQ(j["carriers_needed"].number, 30);
    EXPECT_EQ(j["empty"].items.size(), 459u);
    EXPECT_EQ(j["sums"]["x_unsigned"].number, 998681);
}

// (0, 0) everywhere but a few records: nobody's planet, so each count is what these add.
void ClearToFewRecords() {
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    struct Row {
        int32_t planet, x, y;
    };
    const Row rows[] = {
        {1, 2000, 2000},   // everyone's
        {2, 2000, 2000},   // the same position
        {3, 100, 0},       // y = 0: the C++ suite and the notes drop it
        {4, 9000, 500},    // the notes stop at 8999
        {5, -3, 1500},     // negative x: the host kit puts it at -3, the Python client takes it by y
        {6, 0, 30},        // parked at x = 0: the host kit, and the Python client by y
        {7, 4000, 3900},   // parked at x = 4000: everyone
        {8, -20000, 15000} // hidden
    };
    for (const Row& r : rows)
        CurrentMap().PlanetTable[r.planet] = Planet{static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), 0};
    CurrentMap().PlanetTable[9] = Planet{1500, 1500, 3}; // an owner word
}

TEST(CheckCommand, CountsPerReaderDropsDuplicatesOwnersAndSums) {
    ClearToFewRecords();
    TempDir dir;
    PutFile(dir / "few.dat", TableFile());
    const ProgramRun run = RunMap({"check", "--json", "few.dat"}, dir.path);
    EXPECT_EQ(run.status, 1);
    const Json j = ParseJson(run.out);
    EXPECT_EQ(j["readers"]["cpp_suite"]["planets"].number, 5); // 1 2 4 7 9
    EXPECT_EQ(j["readers"]["host_kit"]["planets"].number, 9);  // all nine
    EXPECT_EQ(j["shown"].number, 9);
    EXPECT_EQ(j["planets_in_use"].number, 6);                      // 1 2 3 4 5 9
    EXPECT_EQ(j["readers"]["python_client"]["planets"].number, 8); // all but 8: x or y within 1..9000
    EXPECT_EQ(j["readers"]["python_client"]["in_use"].number, 6);
    EXPECT_EQ(j["readers"]["python_client"]["not_in_use"].number, 2); // the parked 6 and 7
    EXPECT_EQ(j["readers"]["format_notes"]["planets"].number, 4);     // 1 2 7 9
    EXPECT_EQ(Numbers(j["parked"]["x0"]["planets"]), (std::vector<int32_t>{6}));
    EXPECT_EQ(Numbers(j["parked"]["x4000"]["planets"]), (std::vector<int32_t>{7}));
    EXPECT_EQ(j["parked"]["x0"]["shown_by"]["host_kit"].number, 1);
    EXPECT_EQ(j["parked"]["x0"]["shown_by"]["cpp_suite"].number, 0);
    // (0, 0) is on the editor's line x = 0 too, but no reader shows it: neither parked nor hidden.
    EXPECT_EQ(Numbers(j["hidden"]), (std::vector<int32_t>{8}));
    const std::vector<int32_t> empty = Numbers(j["empty"]);
    ASSERT_EQ(empty.size(), 500u - 9u);
    EXPECT_EQ(empty[0], 10);
    ASSERT_EQ(j["dropped"].items.size(), 3u);
    EXPECT_EQ(j["dropped"].items[0]["planet"].number, 3);
    EXPECT_EQ(j["dropped"].items[0]["dropped_by"].items.size(), 2u);
    EXPECT_EQ(j["dropped"].items[1]["planet"].number, 4);
    EXPECT_EQ(j["dropped"].items[1]["dropped_by"].items[0].text, "format_notes");
    EXPECT_EQ(j["dropped"].items[2]["planet"].number, 5);
    EXPECT_EQ(j["dropped"].items[2]["dropped_by"].items.size(), 2u) << "the Python client shows it: y 1500";
    ASSERT_EQ(j["duplicates"].items.size(), 1u);
    EXPECT_EQ(Numbers(j["duplicates"].items[0]["planets"]), (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(j["owner_words"].items.size(), 1u);
    EXPECT_EQ(j["owner_words"].items[0]["planet"].number, 9);
    EXPECT_EQ(j["owner_words"].items[0]["value"].number, 3);
    EXPECT_EQ(j["sums"]["x"].number, 2000 + 2000 + 100 + 9000 - 3 + 4000 - 20000 + 1500);
    EXPECT_FALSE(j["fit"].boolean);
    EXPECT_EQ(j["wrap"].kind, Json::Null);

    const ProgramRun text = RunMap({"check", "few.dat"}, dir.path);
    EXPECT_NE(text.out.find("(2000, 2000): planets 1, 2"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("planet 3 at (100, 0): dropped by C++ suite, format notes"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("planet 5 at (-3, 1500): dropped by C++ suite, format notes"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("owner words:         not 0 for planets 9"), std::string::npos) << text.out;
    EXPECT_NE(text.err.find("x sum"), std::string::npos) << text.err;
}

// Every key of the object and of the objects in it, once each.
void CollectKeys(const Json& j, std::set<std::string>& keys) {
    for (const auto& [key, value] : j.fields) {
        keys.insert(key);
        CollectKeys(value, keys);
    }
    for (const Json& item : j.items)
        CollectKeys(item, keys);
}

TEST(CheckCommand, HelpAndManualPageDescribeWhatItGives) {
    TempDir dir;
    // A map with something in every list: the few records of the test above, and wrap-around.
    ClearToFewRecords();
    PutFile(dir / "few.dat", TableFile());
    const Json j = ParseJson(RunMap({"check", "few.dat", "--json", "--wrap"}, dir.path).out);
    std::set<std::string> keys;
    CollectKeys(j, keys);
    EXPECT_GT(keys.size(), 40u);
    const std::string page = FileBytes(std::string(TESTS_SOURCE_DIR) + "/../packaging/man/kosmiq-map.1");
    ASSERT_FALSE(page.empty());
    const std::string section = page.substr(page.find(".SH JSON OF CHECK"));
    for (const std::string& key : keys) {
        bool described = false;
        for (const char* mark : {"\n.B ", "\n.BR "})
            for (const char* after : {"\n", " ", ","})
                described = described || section.find(mark + key + after) != std::string::npos;
        EXPECT_TRUE(described) << "the JSON field " << key << " is not described in kosmiq-map(1)";
    }
    // The help's lines fit 80 columns, and it names each reader's rule from the readers' table.
    for (const char* command : {"check", "hide"}) {
        const std::string help = RunMap({"help", command}, dir.path).out;
        size_t start = 0;
        for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 80u) << command << ": " << help.substr(start, end - start);
    }
    const std::string help = RunMap({"help", "check"}, dir.path).out;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        char rule[48];
        DescribePlanetTest(static_cast<Reader>(r), rule, sizeof rule);
        EXPECT_NE(help.find(std::string(ReaderRules[r].name)), std::string::npos) << ReaderRules[r].name;
        EXPECT_NE(help.find(rule), std::string::npos) << rule;
    }
}

TEST(CheckCommand, NamesTheFullestScreenOfEachReaderAndTheFirstCrowdedOneWhereTheyDiffer) {
    // A crowd of 51 on the left, one of 56 on the right; every other entry at (0, 0), which no reader
    // counts. The sweep meets the left one first.
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    for (int32_t k = 1; k <= 51; ++k)
        CurrentMap().PlanetTable[k] = Planet{static_cast<int16_t>(1200 + k), 2000, 0};
    for (int32_t k = 52; k <= 107; ++k)
        CurrentMap().PlanetTable[k] = Planet{static_cast<int16_t>(2800 + k), 2000, 0};
    TempDir dir;
    PutFile(dir / "two.dat", TableFile());
    const ProgramRun text = RunMap({"check", "two.dat"}, dir.path);
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("C++ suite: 56 planets in the screen centred at"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(": crowded (the first crowded: 51 at ("), std::string::npos) << text.out;
    const Json j = ParseJson(RunMap({"check", "two.dat", "--json"}, dir.path).out);
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const Json& reader = j["readers"][ReaderRules[r].key];
        EXPECT_EQ(reader["count"].number, 51) << ReaderRules[r].key;
        EXPECT_EQ(reader["fullest"].number, 56) << ReaderRules[r].key;
        ASSERT_EQ(reader["fullest_center"].items.size(), 2u) << ReaderRules[r].key;
        EXPECT_GT(reader["fullest_center"].items[0].number, 2800);
        EXPECT_LT(reader["center"].items[0].number, 2000);
    }
    // Where the first crowded screen is the fullest, the report names it once.
    for (int32_t k = 52; k <= 107; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    PutFile(dir / "one.dat", TableFile());
    const ProgramRun one = RunMap({"check", "one.dat"}, dir.path);
    EXPECT_NE(one.out.find("C++ suite: 51 planets in the screen centred at"), std::string::npos) << one.out;
    EXPECT_EQ(one.out.find("the first crowded"), std::string::npos) << one.out;
}

TEST(CheckCommand, WhatAReloadIntoTheEditorWouldMisread) {
    // The editor counts 499 planets (entry 2 is on x = 0) and its start-up shift moves the 498 others
    // of the entries 1..499 (a parked entry never moves) by 3 each and the first four by 4: planet 1
    // lands on x = 4000, and entry 2 stays on x = 0.
    CurrentMap().PlanetTable[1] = Planet{3996, 2000, 0};
    CurrentMap().PlanetTable[2] = Planet{0, 2000, 0};
    for (int32_t k = 3; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{static_cast<int16_t>(k < 3 + 175 ? 1995 : 1994), 2000, 0};
    TempDir dir;
    PutFile(dir / "shift.dat", TableFile());
    const ProgramRun run = RunMap({"check", "shift.dat", "--json"}, dir.path);
    EXPECT_EQ(run.status, 1);
    const Json j = ParseJson(run.out);
    EXPECT_EQ(j["sums"]["x"].number, 998681 - 1498);
    EXPECT_EQ(Numbers(j["editor_reload"]["taken_for_unused"]), (std::vector<int32_t>{1}));
    EXPECT_EQ(Numbers(j["editor_reload"]["taken_for_planets"]), (std::vector<int32_t>{}));
    const ProgramRun text = RunMap({"check", "shift.dat"}, dir.path);
    EXPECT_NE(text.out.find("its shift moves planets 1 to x = 0 or 4000: taken for unused"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("taken for planets"), std::string::npos) << text.out;
}

TEST(CheckCommand, AWrapAroundGameKeepsPlanetsWithinItsRectangleOnly) {
    TempDir dir;
    ElevenStarFile();
    ASSERT_TRUE(HideUnusedPlanets().ok);
    // Planet 5 moves onto x = 3000, the rectangle's far edge, where a wrap-around game has no planet;
    // the first carrier (entry 12) keeps the x sum.
    CurrentMap().PlanetTable[12].x =
        static_cast<int16_t>(CurrentMap().PlanetTable[12].x + CurrentMap().PlanetTable[5].x - 3000);
    CurrentMap().PlanetTable[5].x = 3000;
    PutFile(dir / "m.dat", TableFile());
    EXPECT_EQ(RunMap({"check", "m.dat"}, dir.path).status, 0) << "no wrap-around game asked for";
    const ProgramRun wrapped = RunMap({"check", "m.dat", "--wrap"}, dir.path);
    EXPECT_EQ(wrapped.status, 1);
    EXPECT_NE(wrapped.out.find("wrap rectangle:      1000 <= x < 3000, 1000 <= y < 3000: planets 5 outside"),
              std::string::npos)
        << wrapped.out;
    const size_t dropped = wrapped.out.find("planet 5 at (3000, ");
    ASSERT_NE(dropped, std::string::npos) << wrapped.out;
    const std::string by = "): dropped by C++ suite, host kit\n";
    EXPECT_EQ(wrapped.out.substr(wrapped.out.find(')', dropped), by.size()), by) << wrapped.out;
    EXPECT_NE(wrapped.err.find("fewer planets than players"), std::string::npos) << wrapped.err;
    EXPECT_NE(wrapped.err.find("planets outside the wrap rectangle"), std::string::npos) << wrapped.err;
    // The counts are those of the wrap-around game: the host kit drops the carriers outside it too.
    const Json w = ParseJson(RunMap({"check", "m.dat", "--json", "--wrap"}, dir.path).out);
    EXPECT_EQ(w["readers"]["cpp_suite"]["planets"].number, 10);
    EXPECT_EQ(w["readers"]["host_kit"]["planets"].number, 10);
    EXPECT_EQ(w["readers"]["host_kit"]["not_in_use"].number, 0);
    EXPECT_EQ(w["readers"]["python_client"]["planets"].number, 11);
    EXPECT_EQ(Numbers(w["wrap"]["outside"]), (std::vector<int32_t>{5}));
    const Json j = ParseJson(RunMap({"check", "m.dat", "--json", "--wrap=0,0,3001,4000"}, dir.path).out);
    EXPECT_EQ(Numbers(j["wrap"]["rectangle"]), (std::vector<int32_t>{0, 0, 3001, 4000}));
    EXPECT_TRUE(j["wrap"]["outside"].items.empty());
    EXPECT_TRUE(j["fit"].boolean);
    for (const char* bad : {"--wrap=1,2,3", "--wrap=3000,0,1000,10", "--wrap=a,b,c,d", "--wrap=1,2,3,4,",
                            "--wrap=0,0,329,4000", "--wrap=0,0,4000,289"}) {
        const ProgramRun r = RunMap({"check", "m.dat", bad}, dir.path);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--wrap takes X1,Y1,X2,Y2"), std::string::npos) << r.err;
    }
}

TEST(CheckCommand, TheXSumMustHoldWithTheWordsReadEitherWay) {
    // Two hidden entries more than the carriers, at x = -10000 and 10000: the x sum holds with the
    // words read signed, and is 65536 more read unsigned.
    TempDir dir;
    ElevenStarFile();
    ASSERT_TRUE(HideUnusedPlanets().ok);
    ASSERT_EQ(CurrentMap().PlanetTable[499].x, 0);
    ASSERT_EQ(CurrentMap().PlanetTable[500].x, 0);
    CurrentMap().PlanetTable[499] = Planet{-10000, 0, 0};
    CurrentMap().PlanetTable[500] = Planet{10000, 0, 0};
    PutFile(dir / "negative.dat", TableFile());
    const ProgramRun run = RunMap({"check", "negative.dat", "--json"}, dir.path);
    EXPECT_EQ(run.status, 1);
    const Json j = ParseJson(run.out);
    EXPECT_EQ(j["sums"]["x"].number, 998681);
    EXPECT_EQ(j["sums"]["x_unsigned"].number, 998681 + 65536);
    ASSERT_EQ(j["problems"].items.size(), 1u);
    EXPECT_EQ(j["problems"].items[0].text, "x sum read unsigned");
    ASSERT_EQ(j["warnings"].items.size(), 1u);
    EXPECT_EQ(j["warnings"].items[0].text, "more hidden entries than the sums need");
    EXPECT_EQ(j["hidden"].items.size(), 32u);
    EXPECT_EQ(j["carriers_needed"].number, 30);
    const ProgramRun text = RunMap({"check", "negative.dat"}, dir.path);
    EXPECT_NE(
        text.out.find("x sum:               998681, as the game requires, but 1064217 with the words read "
                      "unsigned"),
        std::string::npos)
        << text.out;
    // hide makes it fit again: the two go to (0, 0).
    ASSERT_EQ(RunMap({"hide", "negative.dat"}, dir.path).status, 0);
    EXPECT_EQ(RunMap({"check", "negative.dat"}, dir.path).status, 0);
}

TEST(CheckCommand, EveryPlayerNeedsAPlanetInUse) {
    TempDir dir;
    // Five planets in use, hidden: a fit map but for a game of five players or fewer.
    ElevenStarFile();
    for (int32_t k = 6; k <= 11; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    ASSERT_TRUE(HideUnusedPlanets().ok);
    PutFile(dir / "five.dat", TableFile());
    const ProgramRun eleven = RunMap({"check", "five.dat"}, dir.path);
    EXPECT_EQ(eleven.status, 1);
    EXPECT_NE(eleven.out.find("players:             11: too few planets in use: C++ suite 5"),
              std::string::npos)
        << eleven.out;
    EXPECT_NE(eleven.err.find("not fit for the game: fewer planets than players"), std::string::npos)
        << eleven.err;
    EXPECT_EQ(RunMap({"check", "five.dat", "--players", "5"}, dir.path).status, 0);
    EXPECT_EQ(RunMap({"check", "five.dat", "--players=6"}, dir.path).status, 1);
    for (const char* bad : {"0", "12", "x"})
        EXPECT_EQ(RunMap({"check", "five.dat", "--players", bad}, dir.path).status, 2) << bad;
}

TEST(CheckCommand, FilesItCannotTakeAndTheJsonOfAnyName) {
    TempDir dir;
    PutFile(dir / "short.dat", std::string(2999, '\0'));
    const ProgramRun s = RunMap({"check", "short.dat"}, dir.path);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.err.find("short.dat: not a planet file (2,999 bytes; a planet file has 3000)"),
              std::string::npos)
        << s.err;
    EXPECT_EQ(RunMap({"check", "none.dat"}, dir.path).status, 1);
    EXPECT_EQ(RunMap({"check"}, dir.path).status, 2);
    EXPECT_EQ(RunMap({"check", "a.dat", "b.dat"}, dir.path).status, 2);
    EXPECT_EQ(RunMap({"check", "--frobnicate", "a.dat"}, dir.path).status, 2);
    // A text table given by mistake, of any length, is refused as the editor's F2 refuses it; the
    // import makes a planet file of it.
    ElevenStarFile();
    PutFile(dir / "map.dat", TableFile());
    ASSERT_EQ(RunMap({"export", "map.dat", "-o", "map.txt"}, dir.path).status, 0);
    const std::string table = FileBytes(dir / "map.txt");
    ASSERT_GT(table.size(), 3000u);
    PutFile(dir / "short.txt", table.substr(0, 2000));
    PutFile(dir / "exact.txt", table.substr(0, 3000));
    for (const char* text : {"map.txt", "short.txt", "exact.txt"}) {
        for (const char* command : {"check", "hide"}) {
            const ProgramRun t = RunMap({command, text}, dir.path);
            EXPECT_EQ(t.status, 1) << command << " " << text;
            EXPECT_EQ(t.out, "");
            EXPECT_NE(t.err.find(std::string(text) + ": WRONG FORMAT! Use I!"), std::string::npos) << t.err;
            EXPECT_NE(t.err.find("kosmiq-map import"), std::string::npos) << t.err;
        }
    }
    EXPECT_EQ(FileBytes(dir / "map.txt"), table) << "hide leaves it alone";
    ASSERT_EQ(RunMap({"import", "map.txt", "-o", "back.dat"}, dir.path).status, 0);
    EXPECT_EQ(RunMap({"check", "back.dat"}, dir.path).status, 1) << "a planet file again: parked entries";
    // A longer file is read to 3000 bytes, as the game reads it, and is not fit: it is no planet file.
    ElevenStarFile();
    HideUnusedPlanets();
    // The name as typed, with the editor's backslash between directory and file, comes back in the JSON.
    const std::string name = "sub\\we\"ird n\xc3\xa4me.dat";
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    PutFile(dir / "sub/we\"ird n\xc3\xa4me.dat", TableFile() + "tail");
    const ProgramRun r = RunMap({"check", "--json", name}, dir.path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("not fit for the game: a file of 3,004 bytes, not 3000"), std::string::npos)
        << r.err;
    const Json j = ParseJson(r.out);
    EXPECT_EQ(j["file"].text, name);
    EXPECT_EQ(j["bytes"].number, 3004);
    EXPECT_EQ(j["problems"].items.size(), 1u);
    EXPECT_FALSE(j["fit"].boolean);
    // A name that is no UTF-8 still gives valid JSON.
    PutFile(dir / "bad\xff\x01.dat", TableFile());
    const ProgramRun b = RunMap({"check", "--json", "bad\xff\x01.dat"}, dir.path);
    EXPECT_EQ(ParseJson(b.out)["file"].text, "bad\xff\x01.dat");
    // Where python3 is at hand, its reader agrees.
    if (RunProgram("python3", {"-c", ""}).status == 0) {
        for (const std::string& text : {r.out, b.out}) {
            ProgramSetup setup;
            setup.input = text;
            EXPECT_EQ(RunProgram("python3", {"-c", "import json,sys; json.load(sys.stdin)"}, setup).status, 0)
                << text;
        }
    }
}

TEST(CheckCommand, PictureShowsTheCrowdInTheWarningColour) {
    TempDir dir;
    PutFile(dir / "eleven.dat", ElevenStarFile());
    const ProgramRun run = RunMap({"check", "eleven.dat", "--png", "map.png"}, dir.path);
    EXPECT_EQ(run.status, 1);
    PngPicture picture;
    ASSERT_TRUE(ReadPng(dir / "map.png", picture));
    // The map runs from -200 to 4200 at 8 units a pixel, map y upward.
    auto rgb = [&](int32_t mapX, int32_t mapY) {
        const uint8_t* c =
            picture.Rgb(static_cast<uint32_t>((mapX + 200) / 8), static_cast<uint32_t>((4199 - mapY) / 8));
        return std::vector<int>{c[0], c[1], c[2]};
    };
    const std::vector<int> warning{230, 0, 40}, empty{68, 1, 84}, white{255, 255, 255};
    EXPECT_EQ(rgb(4060, 3870), warning) << "beside the column at x = 4000";
    EXPECT_EQ(rgb(-60, 130), warning) << "beside the column at x = 0";
    EXPECT_EQ(rgb(3500, 500), empty);
    EXPECT_EQ(rgb(CurrentMap().PlanetTable[1].x, CurrentMap().PlanetTable[1].y), white) << "a planet's dot";
    // The legend's text is drawn, in light grey, right of the map.
    int32_t text = 0;
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 550; x < picture.width; ++x)
            if (picture.Rgb(x, y)[0] == 230 && picture.Rgb(x, y)[1] == 230) ++text;
    EXPECT_GT(text, 500);

    // Planets just off the picture (it ends at 4199 and begins at -200) are not drawn on its edge.
    ElevenStarFile();
    ASSERT_TRUE(HideUnusedPlanets().ok);
    CurrentMap().PlanetTable[1] = Planet{2000, 4203, 0};
    CurrentMap().PlanetTable[2] = Planet{-203, 2000, 0};
    PutFile(dir / "off.dat", TableFile());
    RunMap({"check", "off.dat", "--png", "off.png"}, dir.path);
    ASSERT_TRUE(ReadPng(dir / "off.png", picture));
    for (uint32_t d = 0; d < 2; ++d) {
        EXPECT_NE(std::vector<int>(picture.Rgb(275 + d, 0), picture.Rgb(275 + d, 0) + 3), white);
        EXPECT_NE(std::vector<int>(picture.Rgb(d, 274), picture.Rgb(d, 274) + 3), white);
    }

    PutFile(dir / "short.dat", "x");
    EXPECT_EQ(RunMap({"check", "short.dat", "--png", "short.png"}, dir.path).status, 1);
    EXPECT_FALSE(PathExists(dir / "short.png"));
}

// One of a kind is named in the singular: one record shown, one player, one planet in the tightest
// screen.
TEST(CheckCommand, OneOfAKindIsSingular) {
    TempDir dir;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = Planet{0, 0, 0};
    CurrentMap().PlanetTable[7] = Planet{2000, 2000, 0};
    PutFile(dir / "one.dat", TableFile());
    const ProgramRun run = RunMap({"check", "one.dat", "--players", "1"}, dir.path);
    EXPECT_NE(run.out.find("the game shows:      1 record, each where its reader puts it\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("players:             1: every reader shows at least 1 planet in use\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("stable, tightest 1 planet centred at "), std::string::npos) << run.out;
}

// A name with control bytes cannot drive the terminal: the report and the messages show them escaped.
TEST(CheckCommand, ControlBytesOfANameAreShownEscaped) {
    TempDir dir;
    ElevenStarFile();
    PutFile(dir / "evil\x1b[2J.dat", TableFile());
    const ProgramRun r = RunMap({"check", "evil\x1b[2J.dat"}, dir.path);
    EXPECT_EQ(r.out.rfind("evil\\x1b[2J.dat: 3000 bytes, 500 records\n", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("kosmiq-map check: evil\\x1b[2J.dat: not fit for the game"), std::string::npos)
        << r.err;
    for (const std::string& text : {r.out, r.err})
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
    const ProgramRun missing = RunMap({"hide", "gone\x07.dat"}, dir.path);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("gone\\x07.dat"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find('\x07'), std::string::npos);
}

} // namespace
