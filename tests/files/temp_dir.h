// A fresh directory under /tmp that the test works in; the previous directory comes back after.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// Runs each test inside a directory of its own, so the tests can use short relative names. SetUp
// keeps the previous working directory in old_ before it switches, and TearDown switches back
// before it deletes the tree. The working directory belongs to the whole process, so two such
// tests cannot run on threads side by side.
class InTempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kosmiq-files-XXXXXX";
        // mkdtemp writes the final name over the X characters, so pattern must be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the working directory, sorted.
    static std::string Listing(const std::string& where = ".") {
        std::string all;
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(where))
            names.push_back(e.path().filename().string());
        // The iterator gives names in no fixed order; sorting makes the joined string comparable.
        std::sort(names.begin(), names.end());
        for (auto& n : names)
            all += n + " ";
        return all;
    }
    std::filesystem::path dir_;
    std::filesystem::path old_;
};
