// The dependency rule of the product folders, read from the includes of every file: shell and batch (the
// programs' entries) over rules (the game's rules) over screen, generators and files over planets over
// platform, no folder reaching up or across (shell and batch never include each other), no circle of
// includes, and mapcheck, which stands alone, on the standard library only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// What each product folder may include besides itself. screen, generators and files may use one another,
// as long as no circle comes of it.
const std::map<std::string, std::set<std::string>> Allowed = {
    {"platform", {}},
    {"planets", {"platform"}},
    {"files", {"generators", "screen", "planets", "platform"}},
    {"generators", {"files", "screen", "planets", "platform"}},
    {"screen", {"files", "generators", "planets", "platform"}},
    {"rules", {"files", "generators", "screen", "planets", "platform", "mapcheck"}},
    {"shell", {"rules", "files", "generators", "screen", "planets", "platform"}},
    {"batch", {"rules", "files", "generators", "screen", "planets", "platform", "mapcheck"}},
    {"mapcheck", {}},
};

// The headers of the C++ standard library (and its C headers in their C++ names): mapcheck's only others.
const std::set<std::string> StandardHeaders = {
    "algorithm",
    "any",
    "array",
    "atomic",
    "bit",
    "bitset",
    "cassert",
    "cctype",
    "cerrno",
    "cfloat",
    "charconv",
    "chrono",
    "cinttypes",
    "climits",
    "cmath",
    "compare",
    "concepts",
    "cstdarg",
    "cstddef",
    "cstdint",
    "cstdio",
    "cstdlib",
    "cstring",
    "ctime",
    "deque",
    "exception",
    "filesystem",
    "format",
    "fstream",
    "functional",
    "initializer_list",
    "iomanip",
    "ios",
    "iosfwd",
    "iostream",
    "istream",
    "iterator",
    "limits",
    "list",
    "map",
    "memory",
    "mutex",
    "new",
    "numbers",
    "numeric",
    "optional",
    "ostream",
    "queue",
    "random",
    "ranges",
    "ratio",
    "regex",
    "set",
    "span",
    "sstream",
    "stack",
    "stdexcept",
    "string",
    "string_view",
    "system_error",
    "thread",
    "tuple",
    "type_traits",
    "typeinfo",
    "unordered_map",
    "unordered_set",
    "utility",
    "variant",
    "vector",
};

struct SourceFile {
    std::string path;                // "screen/panel.cpp"
    std::vector<std::string> ours;   // #include "..." of the project: "planets/planets.h"
    std::vector<std::string> system; // #include <...>
};

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// Every rule a file set breaks, one line each; none for a tree that keeps them.
std::vector<std::string> Violations(const std::vector<SourceFile>& files) {
    std::vector<std::string> found;
    std::map<std::string, std::set<std::string>> graph;   // file -> the files it includes
    std::map<std::string, std::set<std::string>> folders; // folder -> the other folders it includes
    for (const SourceFile& f : files) {
        const std::string folder = FolderOf(f.path);
        const std::set<std::string>& may = Allowed.at(folder);
        for (const std::string& included : f.ours) {
            const std::string to = FolderOf(included);
            graph[f.path].insert(included);
            if (to == folder) continue;
            folders[folder].insert(to);
            if (may.count(to) == 0)
                found.push_back(f.path + " includes " + included + ": " + folder + " may not use " + to);
        }
        if (folder == "mapcheck")
            for (const std::string& header : f.system)
                if (StandardHeaders.count(header) == 0)
                    found.push_back(f.path + " includes <" + header +
                                    ">, which is no header of the standard library");
    }
    // Circles, of files and of folders: a depth-first walk that meets a node on its own path.
    auto circles = [&found](const std::map<std::string, std::set<std::string>>& g, const char* what) {
        std::map<std::string, int> state; // 1 on the path, 2 done
        std::vector<std::string> path;
        std::function<void(const std::string&)> visit = [&](const std::string& node) {
            state[node] = 1;
            path.push_back(node);
            const auto next = g.find(node);
            if (next != g.end()) {
                for (const std::string& to : next->second) {
                    if (state[to] == 1) {
                        std::string circle;
                        for (auto at = std::find(path.begin(), path.end(), to); at != path.end(); ++at)
                            circle += *at + " -> ";
                        found.push_back(std::string("a circle of ") + what + ": " + circle + to);
                    } else if (state[to] == 0) {
                        visit(to);
                    }
                }
            }
            path.pop_back();
            state[node] = 2;
        };
        for (const auto& node : g)
            if (state[node.first] == 0) visit(node.first);
    };
    circles(graph, "includes");
    circles(folders, "folders");
    return found;
}

// The product files under the source folder, with their includes.
std::vector<SourceFile> ReadTree(const std::filesystem::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<SourceFile> files;
    for (const auto& folder : Allowed) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder.first)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            SourceFile f{std::filesystem::relative(entry.path(), root).string(), {}, {}};
            std::ifstream in(entry.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, include)) (m[1] == "<" ? f.system : f.ours).push_back(m[2]);
            files.push_back(f);
        }
    }
    return files;
}

TEST(Layers, EveryProductFileIncludesDownwardsOnlyWithoutACircle) {
    const std::vector<SourceFile> files = ReadTree(std::filesystem::path(TESTS_SOURCE_DIR) / "..");
    ASSERT_GT(files.size(), 100u) << "the product folders are not where the test looks";
    std::string all;
    for (const std::string& v : Violations(files))
        all += v + "\n";
    EXPECT_EQ(all, "");
}

// Each way of breaking the rule is named: upward, across between the entries, from the rules to an
// entry, a circle of folders or of files, and mapcheck beyond the standard library.
TEST(Layers, EachBreachOfTheRuleIsNamed) {
    const struct {
        std::vector<SourceFile> files;
        const char* named;
    } cases[] = {
        {{{"screen/panel.cpp", {"shell/options.h"}, {}}}, "screen may not use shell"},
        {{{"planets/planets.cpp", {"files/planet_file.h"}, {}}}, "planets may not use files"},
        {{{"shell/main.cpp", {"batch/commands.h"}, {}}}, "shell may not use batch"},
        {{{"batch/main.cpp", {"shell/options.h"}, {}}}, "batch may not use shell"},
        {{{"rules/readers.cpp", {"batch/options.h"}, {}}}, "rules may not use batch"},
        {{{"generators/shapes.cpp", {"rules/readers.h"}, {}}}, "generators may not use rules"},
        {{{"screen/panel.cpp", {"generators/shapes.h"}, {}},
          {"generators/shapes.cpp", {"screen/panel.h"}, {}}},
         "a circle of folders: generators -> screen -> generators"},
        {{{"rules/a.h", {"rules/b.h"}, {}}, {"rules/b.h", {"rules/a.h"}, {}}},
         "a circle of includes: rules/a.h -> rules/b.h -> rules/a.h"},
        {{{"mapcheck/sweep.cpp", {"platform/png.h"}, {}}}, "mapcheck may not use platform"},
        {{{"mapcheck/sweep.cpp", {}, {"unistd.h"}}},
         "<unistd.h>, which is no header of the standard library"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> found = Violations(c.files);
        ASSERT_EQ(found.size(), 1u) << c.named;
        EXPECT_NE(found[0].find(c.named), std::string::npos) << found[0];
    }
    EXPECT_TRUE(
        Violations({{"batch/check.cpp", {"rules/readers.h", "mapcheck/sweep.h", "platform/png.h"}, {}},
                    {"screen/panel.cpp", {"generators/shapes.h"}, {"cstdio"}}})
            .empty());
}

} // namespace
