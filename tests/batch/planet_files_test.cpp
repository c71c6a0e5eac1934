// One rule for the planet files of every kosmiq-map command: exactly 3000 bytes that are not text are a
// map; text is a text table whatever its length, and the import reads it; anything else is no planet
// file, named with its size. check alone reads a longer file as the game reads it, and calls it unfit.
#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A photograph's first bytes and then some: no text, no map.
std::string Photo(size_t size) {
    std::string bytes = "\xff\xd8\xff\xe0\x00\x10JFIF";
    for (size_t i = 0; bytes.size() < size; ++i)
        bytes += static_cast<char>((i * 131 + 7) % 256);
    return bytes;
}

const std::vector<std::vector<std::string>> Readers = {
    {"hide", "FILE", "-o", "out.dat"},   {"homeworlds", "FILE"}, {"render", "FILE", "-o", "out.png"},
    {"export", "FILE", "-o", "out.txt"}, {"check", "FILE"},
};

std::vector<std::string> With(std::vector<std::string> args, const std::string& file) {
    for (std::string& a : args)
        if (a == "FILE") a = file;
    return args;
}

TEST(PlanetFiles, AFileOfAnotherSizeIsNoMapForAnyCommand) {
    TempDir dir;
    PutFile(dir / "photo.jpg", Photo(75123));
    PutFile(dir / "short.bin", Photo(100));
    PutFile(dir / "page.txt", "a text\fwith a form feed\r\n"); // no table: the import refuses the byte
    for (const auto& reader : Readers) {
        const bool check = reader[0] == "check";
        const struct {
            const char* file;
            const char* message;
        } cases[] = {
            {"photo.jpg", check ? "a file of 75,123 bytes, not 3000"
                                : "photo.jpg: not a planet file (75,123 bytes; a planet file has 3000)"},
            {"short.bin", "short.bin: not a planet file (100 bytes; a planet file has 3000)"},
            {"page.txt", "page.txt: not a planet file (25 bytes; a planet file has 3000)"},
        };
        for (const auto& c : cases) {
            const ProgramRun run = RunMap(With(reader, c.file), dir.path);
            EXPECT_EQ(run.status, 1) << reader[0] << " " << c.file << ": " << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << reader[0] << ": " << run.err;
            if (!check || std::string(c.file) != "photo.jpg") {
                EXPECT_EQ(run.out, "") << reader[0] << " " << c.file;
            }
        }
        EXPECT_EQ(DirectoryNames(dir.path), (std::set<std::string>{"page.txt", "photo.jpg", "short.bin"}))
            << reader[0] << " wrote a file";
    }
    // check reports on the photograph as the game would read it: its first 3000 bytes.
    EXPECT_NE(RunMap({"check", "photo.jpg"}, dir.path).out.find("photo.jpg: 75123 bytes, 500 records"),
              std::string::npos);
}

TEST(PlanetFiles, TextIsATextTableOfAnyLengthAndTheImportReadsIt) {
    TempDir dir;
    ASSERT_EQ(
        RunMap({"generate", "circle", "--seed", "1", "--stars", "11", "-o", "map.dat", "--text", "map.txt"},
               dir.path)
            .status,
        0);
    const std::string table = FileBytes(dir / "map.txt");
    ASSERT_GT(table.size(), 3000u);
    // Its lines up to 3000 bytes, made up to 3000 with the end marks of a DOS text (Ctrl-Z).
    std::string exact = table.substr(0, table.rfind("\r\n", 2998) + 2);
    exact.resize(3000, '\x1a');
    PutFile(dir / "exact.txt", exact);
    for (const char* file : {"map.txt", "exact.txt"}) {
        for (const auto& reader : Readers) {
            const ProgramRun run = RunMap(With(reader, file), dir.path);
            EXPECT_EQ(run.status, 1) << reader[0] << " " << file;
            EXPECT_NE(run.err.find(std::string(file) + ": WRONG FORMAT! Use I! (a text table"),
                      std::string::npos)
                << reader[0] << ": " << run.err;
        }
        const ProgramRun import = RunMap({"import", file, "-o", std::string(file) + ".dat"}, dir.path);
        EXPECT_EQ(import.status, 0) << file << ": " << import.err;
    }
    EXPECT_EQ(FileBytes(dir / "map.txt.dat"), FileBytes(dir / "map.dat"));
    // A planet file of 3000 bytes is never text: the import sends it to F2.
    const ProgramRun binary = RunMap({"import", "map.dat", "-o", "again.dat"}, dir.path);
    EXPECT_EQ(binary.status, 1);
    EXPECT_NE(binary.err.find("WRONG FORMAT! Use F2!"), std::string::npos) << binary.err;
}

} // namespace
