// The options of every kosmiq-map command stand in one table: the manual page lists each command's
// options (its .TP items under the command's section, and those of its synopsis) as the table has them,
// so that an option cannot be added in one place alone.
#include "batch/commands.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// "--name" and "-l" of the table's rows, the help aside (the page lists it once, under OPTIONS).
std::set<std::string> TableOptions(const Command& command) {
    std::set<std::string> names;
    for (const OptionRow& row : command.options) {
        if (row.kind == ValueKind::Help) continue;
        names.insert(std::string("--") + row.name);
        if (row.letter != 0) names.insert(std::string("-") + row.letter);
    }
    return names;
}

// The options named on a line of the page (its escapes "\-" read as "-").
std::set<std::string> NamedOn(std::string line) {
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    std::set<std::string> names;
    static const std::regex option(R"((^|[^\w-])(--?[a-z][a-z0-9-]*))");
    for (std::sregex_iterator m(line.begin(), line.end(), option), end; m != end; ++m)
        names.insert((*m)[2]);
    return names;
}

struct PageLists {
    std::map<std::string, std::set<std::string>> items;    // the heads of the .TP items, by command
    std::map<std::string, std::set<std::string>> synopsis; // the options of each command's synopsis lines
};

// The .TP heads under each ".SS COMMAND ..." (up to the next section), and the synopsis lines from each
// ".B kosmiq\-map COMMAND" to its ".br".
PageLists ReadPage(const std::string& page) {
    PageLists lists;
    std::istringstream in(page);
    std::string line, section, synopsisOf;
    bool inSynopsis = false, head = false;
    while (std::getline(in, line)) {
        if (line.rfind(".SH", 0) == 0) {
            section.clear();
            inSynopsis = line == ".SH SYNOPSIS";
        } else if (line.rfind(".SS ", 0) == 0) {
            section = line.substr(4, line.find(' ', 4) - 4);
        } else if (inSynopsis && line.rfind(".B kosmiq\\-map ", 0) == 0) {
            const std::string rest = line.substr(15);
            synopsisOf = rest.substr(0, rest.find(' '));
            lists.synopsis[synopsisOf];
            continue;
        } else if (inSynopsis && line == ".br") {
            synopsisOf.clear();
        }
        if (inSynopsis && !synopsisOf.empty())
            for (const std::string& name : NamedOn(line))
                lists.synopsis[synopsisOf].insert(name);
        if (head && !section.empty())
            for (const std::string& name : NamedOn(line))
                lists.items[section].insert(name);
        head = line == ".TP";
    }
    return lists;
}

TEST(OptionTables, TheManualPageListsEveryCommandsOptionsAsItsTableHasThem) {
    const PageLists page =
        ReadPage(FileBytes(std::string(TESTS_SOURCE_DIR) + "/../packaging/man/kosmiq-map.1"));
    for (const Command* command : AllCommands()) {
        SCOPED_TRACE(command->name);
        const std::set<std::string> table = TableOptions(*command);
        ASSERT_TRUE(page.items.count(command->name)) << "no section of the command";
        EXPECT_EQ(page.items.at(command->name), table);
        // The synopsis names only options of the command (several of them list none but [OPTIONS]).
        ASSERT_TRUE(page.synopsis.count(command->name)) << "no synopsis line of the command";
        for (const std::string& name : page.synopsis.at(command->name))
            EXPECT_TRUE(table.count(name)) << name << " in the synopsis";
    }
}

// Each row's id is its index, its name and letter the command's alone, and what its kind and its help
// line read is there; every command has its help.
TEST(OptionTables, EveryRowIsWhereItsIdSaysAndNamesWhatItsKindNeeds) {
    for (const Command* command : AllCommands()) {
        std::set<std::string> names;
        std::set<char> letters;
        int32_t helps = 0;
        for (size_t i = 0; i < command->options.size(); ++i) {
            const OptionRow& row = command->options[i];
            SCOPED_TRACE(std::string(command->name) + " --" + row.name);
            EXPECT_EQ(row.id, static_cast<int32_t>(i));
            EXPECT_TRUE(names.insert(row.name).second) << "twice";
            if (row.letter != 0) {
                EXPECT_TRUE(letters.insert(row.letter).second) << "its letter twice";
            }
            if (row.kind == ValueKind::Word || row.kind == ValueKind::PlayerList) {
                EXPECT_NE(row.words, nullptr);
            }
            if (row.help != nullptr && std::string(row.help).find("{range}") != std::string::npos) {
                EXPECT_LT(row.low, row.high) << "a range to write";
            }
            EXPECT_TRUE(i > 0 || row.help != nullptr) << "the first row shares no line";
            helps += row.kind == ValueKind::Help ? 1 : 0;
        }
        EXPECT_EQ(helps, 1) << command->name << ": its help";
    }
}

} // namespace
