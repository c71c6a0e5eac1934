// Test helpers for the file commands: a fresh temporary directory, files as bytes, planet files
// made from the table, and a headless screen whose key scripts end the test when they run out.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "planets/map_context.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyscript.h"
#include "support/file_bytes.h"
#include "support/program.h"

inline std::string MakeTempDir() {
    char pattern[] = "/tmp/kosmiq-commands-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) throw std::runtime_error("mkdtemp failed");
    return dir;
}

inline void RemoveTree(const std::string& dir) {
    if (dir.rfind("/tmp/kosmiq-commands-", 0) != 0) return;
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    EXPECT_FALSE(error) << dir << ": " << error.message();
}

inline bool ReadBytes(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

inline std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadBytes(path, &bytes)) << path << " is missing";
    return bytes;
}

// The planet table as a planet file would hold it: x, y and the third word, little-endian.
inline std::string TableBytes() {
    std::string bytes;
    for (int k = 1; k <= PlanetCount; k++)
        for (int16_t word : {CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y,
                             CurrentMap().PlanetTable[k].fixed}) {
            const uint16_t w = static_cast<uint16_t>(word);
            bytes += static_cast<char>(w & 0xff);
            bytes += static_cast<char>(w >> 8);
        }
    return bytes;
}

inline void TableFromBytes(const std::string& bytes) {
    for (int k = 1; k <= PlanetCount; k++) {
        int16_t* words[3] = {&CurrentMap().PlanetTable[k].x, &CurrentMap().PlanetTable[k].y,
                             &CurrentMap().PlanetTable[k].fixed};
        for (int w = 0; w < 3; w++) {
            const size_t at = static_cast<size_t>((k - 1) * 6 + w * 2);
            *words[w] = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                             (static_cast<uint8_t>(bytes[at + 1]) << 8));
        }
    }
}

// A map of planets 1..500 spread over the field, no two alike, with some fixed marks set.
inline void FillSampleTable() {
    for (int k = 1; k <= PlanetCount; k++)
        CurrentMap().PlanetTable[k] = {int16_t(100 + (k * 37) % 3800), int16_t(100 + (k * 53) % 3800),
                                       int16_t(k % 7 == 0)};
    CurrentMap().StarCount = 500;
}

// The text table of the current planet table as the export writes it.
inline std::string ExpectedTextTable() {
    std::string text = "ID   X    Y\r\n";
    char line[64];
    for (int k = 1; k <= PlanetCount; k++) {
        std::snprintf(line, sizeof line, "%3d%5d%5d\r\n", k, CurrentMap().PlanetTable[k].x,
                      CurrentMap().PlanetTable[k].y);
        text += line;
    }
    return text + "  0\r\n";
}

// Runs in a temporary directory of its own, on a headless screen.
class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        start = cwd;
        dir = MakeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        SetDisplayKind(DisplayKind::Headless);
        int driver = 0, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
        SetBkColor(0);
        ClearDevice();
        H = GetMaxY();
    }
    void TearDown() override {
        StopKeyScript();
        CloseGraph();
        EXPECT_EQ(chdir(start.c_str()), 0);
        RemoveTree(dir);
    }
    void Keys(const char* script) {
        char error[200] = "";
        ASSERT_TRUE(UseKeyScriptText(script, error, sizeof error)) << error;
    }
    std::string start, dir;
    int H = 0;
};
