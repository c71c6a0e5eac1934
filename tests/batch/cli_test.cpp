// kosmiq-map's own command line: the list of commands, the help of each, the version, and the usage
// errors that end with status 2.
#include "program.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char* const Commands[] = {"generate", "render", "export", "import"};

TEST(MapCommandLine, HelpListsTheCommandsAndDescribesEachWithItsOptions) {
    TempDir dir;
    const ProgramRun help = RunMap({"help"}, dir.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(RunMap({"--help"}, dir.path).out, help.out);
    for (const char* command : Commands) {
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        const ProgramRun one = RunMap({"help", command}, dir.path);
        EXPECT_EQ(one.status, 0) << command;
        EXPECT_EQ(one.out.rfind(std::string("usage: kosmiq-map ") + command, 0), 0u) << one.out;
        EXPECT_NE(one.out.find("exit status"), std::string::npos) << command;
        EXPECT_EQ(RunMap({command, "--help"}, dir.path).out, one.out) << command;
    }
    // Every option a command takes is described in its help.
    const std::vector<std::pair<const char*, std::vector<const char*>>> options = {
        {"generate",
         {"--stars", "--radius1", "--radius2", "--length1", "--length2", "--amount", "--filled", "--empty",
          "--seed", "--output", "--text", "--png", "--until-stable", "--tries", "--hide-unused"}},
        {"render",
         {"--output", "--zoom", "--center", "--grid", "--no-grid", "--ids", "--no-ids", "--driver",
          "--scale"}},
        {"export", {"--output", "--force"}},
        {"import", {"--output"}},
    };
    for (const auto& [command, words] : options) {
        const std::string text = RunMap({"help", command}, dir.path).out;
        for (const char* word : words)
            EXPECT_NE(text.find(word), std::string::npos) << command << " " << word;
    }
    // The shapes with their numbers, menu names, defaults and what each value is for the shape.
    const std::string generate = RunMap({"help", "generate"}, dir.path).out;
    EXPECT_NE(generate.find("  16 rings (equal dist.)\n"
                            "        --radius1 1000   outer radius of the largest ring\n"
                            "        --amount 4       number of rings\n"
                            "        --empty          the centre free; --filled: a disc of planets in it\n"),
              std::string::npos)
        << generate;
    EXPECT_NE(generate.find("   9 spiral\n"
                            "        --radius1 1300   horizontal radius of the ellipse before it turns\n"
                            "        --radius2 400    vertical radius of the ellipse before it turns\n"
                            "        --amount 5       quarter turns of the ellipse's two ends\n"),
              std::string::npos)
        << generate;
    // A type lists only what its generator uses: the prism has no radius.
    EXPECT_NE(generate.find("  12 prism\n        --length1 1600"), std::string::npos) << generate;
}

TEST(MapCommandLine, VersionAndUsageErrors) {
    TempDir dir;
    const ProgramRun version = RunMap({"--version"}, dir.path);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kosmiq-map 2.1\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "usage: kosmiq-map COMMAND"},
        {{"draw"}, "kosmiq-map: no command 'draw'"},
        {{"help", "draw"}, "kosmiq-map: no command 'draw'"},
        {{"render", "-q"}, "kosmiq-map render: unknown option -q"},
        {{"export", "map.dat", "-o"}, "kosmiq-map export: option -o needs a value"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
