// Files as bytes for the tests that run a program and look at what it left: read whole, written
// whole, and whether a path is there.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

// The whole file; "" when it cannot be read.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline bool PathExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
