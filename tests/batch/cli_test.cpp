// kosmiq-map's own command line: the list of commands, the help of each, the version, the usage
// errors that end with status 2, option values that look like options, and the nearest words to a slip.
#include "batch/commands.h"
#include "program.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// kosmiq-map's list of commands names each with its summary; each command's help starts with its usage,
// says its exit status, comes with -h and --help as well, and lists every option of the command's table.
TEST(MapCommandLine, HelpListsTheCommandsAndDescribesEachWithEveryOptionOfItsTable) {
    TempDir dir;
    const ProgramRun help = RunMap({"help"}, dir.path);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(RunMap({"--help"}, dir.path).out, help.out);
    for (const Command* command : AllCommands()) {
        const std::string name = command->name;
        EXPECT_NE(
            help.out.find("  " + name + std::string(11 - name.size(), ' ') + " " + command->summary + "\n"),
            std::string::npos)
            << name;
        const ProgramRun one = RunMap({"help", name}, dir.path);
        EXPECT_EQ(one.status, 0) << name;
        EXPECT_EQ(one.out.rfind("usage: kosmiq-map " + name + " " + command->operands, 0), 0u) << one.out;
        EXPECT_NE(one.out.find("xit status"), std::string::npos) << name;
        EXPECT_EQ(RunMap({name, "--help"}, dir.path).out, one.out) << name;
        EXPECT_EQ(RunMap({name, "-h"}, dir.path).out, one.out) << name;
        for (const OptionRow& row : command->options)
            EXPECT_NE(one.out.find(OptionHead(row)), std::string::npos) << name << " --" << row.name;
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

// -h wherever --help works; a word that is an option's value is that value, never the help.
TEST(MapCommandLine, DashHAndHelpAsTheValueOfAnOption) {
    TempDir dir;
    for (const char* command : {"generate", "check", "hide", "homeworlds", "render", "export", "import"}) {
        const std::string help = RunMap({"help", command}, dir.path).out;
        // --he is an abbreviation of --help. The commands get no FILE here, which export for one
        // refuses with status 2, so help has to be answered before the operands are checked.
        for (const char* word : {"-h", "--help", "--he"}) {
            const ProgramRun run = RunMap({command, word}, dir.path);
            EXPECT_EQ(run.status, 0) << command << " " << word;
            EXPECT_EQ(run.out, help) << command << " " << word;
        }
    }
    EXPECT_EQ(RunMap({"-h"}, dir.path).out, RunMap({"help"}, dir.path).out);
    const struct {
        std::vector<std::string> args;
        // Part of what stderr must hold, also used to label a failure. The second and third cases
        // give only the joined spelling: a long option joins with '=', as in --text=-h, a short
        // one directly, as in -o--help.
        const char* message;
    } refused[] = {
        {{"generate", "spiral", "-o", "--help"},
         "-o takes a value, and '--help' is an option; a value that begins with '-' is joined to its option: "
         "-o--help"},
        {{"generate", "spiral", "--text", "-h"}, "--text=-h"},
        {{"render", "map.dat", "--output", "--zoom", "3"}, "--output=--zoom"},
        {{"generate", "spiral", "--force=yes"}, "option --force takes no value"},
        {{"generate", "spiral", "--seed"}, "option --seed needs a value"},
        {{"render", "map.dat", "-o"}, "option -o needs a value"},
    };
    for (const auto& c : refused) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // After all the refused runs the directory is still empty: the arguments are checked before an
    // output file is created, so the refused -o --help left no file of that name.
    EXPECT_EQ(DirectoryNames(dir.path), std::set<std::string>{});
    // Joined to its option, such a value is taken; so are '-' and negative numbers as words of their own.
    EXPECT_EQ(RunMap({"generate", "spiral", "--seed", "1", "--output=--help"}, dir.path).status, 0);
    // 3000 bytes are 500 entries of 6 bytes each; the file is really called --help.
    EXPECT_EQ(FileBytes(dir / "--help").size(), 3000u);
    // The leading ./ makes the name an operand, since the word no longer begins with '-'. The '-'
    // after -o sends the picture to stdout, where the next checks read it.
    const ProgramRun negative =
        RunMap({"render", "./--help", "-o", "-", "--zoom", "-2", "--center", "-100,2000"}, dir.path);
    EXPECT_EQ(negative.status, 0) << negative.err;
    // A PNG file starts with the byte 0x89 and the letters follow it, hence position 1. On empty
    // output substr throws instead of returning an empty string.
    EXPECT_EQ(negative.out.substr(1, 3), "PNG");
}

// The nearest command, option or shape to a slip, as git names it; a short usage line, not the help.
TEST(MapCommandLine, SlipsAreAnsweredWithTheNearestWords) {
    TempDir dir;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"genrate"},
         "kosmiq-map: no command 'genrate'; did you mean 'generate'?\n"
         "usage: kosmiq-map COMMAND [OPTIONS] [FILE] ('kosmiq-map help' lists the commands)\n"},
        {{"chek", "map.dat"}, "no command 'chek'; did you mean 'check'?"},
        {{"help", "rendr"}, "no command 'rendr'; did you mean 'render'?"},
        {{"hid"}, "did you mean 'hide'?"},
        {{"draw"}, "kosmiq-map: no command 'draw'\nusage:"},
        {{"--verison"}, "kosmiq-map: unknown option --verison; did you mean '--version'?"},
        {{"generate", "spirale"}, "no shape is called 'spirale'; did you mean 'spiral'?"},
        {{"generate", "ring-random"}, "did you mean 'rings-random'?"},
        {{"generate", "sqare"}, "did you mean 'square'?"},
        {{"generate", "spiral", "--stras", "300"}, "unknown option --stras; did you mean --stars?"},
        {{"generate", "spiral", "-stars", "300"}, "unknown option -s; did you mean --stars?"},
        {{"generate", "spiral", "--r", "300"},
         "option --r is ambiguous: --radius1, --radius2, --rect or --races"},
        {{"render", "map.dat", "-o", "p.png", "--zom", "2"}, "did you mean --zoom?"},
        {{"check", "map.dat", "--plyers", "2"}, "did you mean --players?"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunMap(c.args, dir.path);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_LT(std::count(run.err.begin(), run.err.end(), '\n'), 3) << "a short usage: " << run.err;
    }
    // An abbreviation that names one option is that option.
    EXPECT_EQ(RunMap({"generate", "spiral", "--star", "300", "--see", "1", "-o", "a.dat"}, dir.path).status,
              0);
    EXPECT_EQ(RunMap({"generate", "spiral", "--stars", "300", "--seed", "1", "-o", "b.dat"}, dir.path).status,
              0);
    EXPECT_EQ(FileBytes(dir / "a.dat"), FileBytes(dir / "b.dat"));
}

TEST(MapCommandLine, VersionAndUsageErrors) {
    TempDir dir;
    const ProgramRun version = RunMap({"--version"}, dir.path);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kosmiq-map 2.1\n");
    // The prefix of a message tells how far the parsing came: "kosmiq-map:" while no command is
    // known, "kosmiq-map render:" once one is. An empty command line is an error as well, with its
    // usage on stderr and status 2, unlike help, which ends with 0.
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
