// Fuzzes kosmiq-map's command lines: the input's NUL-separated words are the arguments, run by the
// program's own entry in a folder of its own that holds a map, a text table, a short file, a file of
// junk and a subfolder, with the map on standard input. The run must end without a memory or arithmetic
// fault and with status 0, 1 or 2; a usage error (2) writes nothing, not even to standard output; a failed
// command (1, other than a finding of check, which reports on standard output) leaves every file as it
// was; and no temporary file is left behind.
#include "fuzz_support.h"
#include "platform/safe_file.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

int KosmiqMapMain(int argc, char** argv); // batch/main.cpp, whose main gives way to the fuzzer's

namespace {

constexpr size_t MaxWords = 24;
// --until-stable tries this many seeds at most here: each try generates and checks a whole map.
constexpr long MaxTries = 20;

std::string scratch;

// A map with planets all over the field, and its text table.
std::string SampleMap() {
    std::string bytes;
    for (int k = 1; k <= 500; ++k)
        for (int v : {100 + (k * 37) % 3800, 100 + (k * 53) % 3800, 0}) {
            bytes += static_cast<char>(v & 0xff);
            bytes += static_cast<char>((v >> 8) & 0xff);
        }
    return bytes;
}

std::string SampleTable() {
    std::string text = "ID   X    Y\r\n";
    for (int k = 1; k <= 40; ++k)
        text += std::to_string(k) + " " + std::to_string(100 + k * 90) + " " + std::to_string(3900 - k * 80) +
                "\r\n";
    return text + "  0\r\n";
}

// Every file under dir (its subfolders too) by name, with its bytes; a subfolder as the name with '/'.
void Snapshot(const std::string& dir, const std::string& prefix, std::map<std::string, std::string>& files) {
    DIR* d = opendir(dir.c_str());
    FUZZ_CHECK(d != nullptr);
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        FUZZ_CHECK(lstat(path.c_str(), &st) == 0);
        if (S_ISDIR(st.st_mode)) {
            files[prefix + name + "/"] = "";
            Snapshot(path, prefix + name + "/", files);
        } else {
            files[prefix + name] = ReadBytes(path);
        }
    }
    closedir(d);
}

// Whether a word would take the run out of its folder or make it too long.
bool Refused(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.find('/') != std::string::npos || w.find('\\') != std::string::npos) return true;
        // --tries and its abbreviations, as getopt_long takes them, with the value joined or next.
        if (w.size() > 3 && w.compare(0, 4, "--tr") == 0) {
            const size_t equals = w.find('=');
            const std::string value = equals != std::string::npos ? w.substr(equals + 1)
                                      : i + 1 < words.size()      ? words[i + 1]
                                                                  : "";
            if (std::strtol(value.c_str(), nullptr, 10) > MaxTries) return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = ScratchDirectory("map-args");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"kosmiq-map"};
    std::string word;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (words.size() > MaxWords || Refused(words)) return -1;

    std::string folder = scratch + "/run-XXXXXX";
    FUZZ_CHECK(mkdtemp(folder.data()) != nullptr);
    FUZZ_CHECK(chdir(folder.c_str()) == 0);
    const std::string map = SampleMap(), table = SampleTable();
    WriteBytes("map.dat", reinterpret_cast<const uint8_t*>(map.data()), map.size());
    WriteBytes("table.txt", reinterpret_cast<const uint8_t*>(table.data()), table.size());
    WriteBytes("short.dat", reinterpret_cast<const uint8_t*>(map.data()), 100);
    WriteBytes("junk", data, size);
    FUZZ_CHECK(mkdir("sub", 0755) == 0);
    WriteBytes("sub/kept.dat", reinterpret_cast<const uint8_t*>(map.data()), map.size());
    std::map<std::string, std::string> before;
    Snapshot(".", "", before);

    // Standard input the map, for "-"; standard output into memory, to tell check's report; standard
    // error away.
    std::fflush(stdout);
    std::fflush(stderr);
    const int in = memfd_create("kosmiq-map-in", MFD_CLOEXEC);
    const int out = memfd_create("kosmiq-map-out", MFD_CLOEXEC);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int savedIn = dup(0), savedOut = dup(1), savedErr = dup(2);
    FUZZ_CHECK(in >= 0 && out >= 0 && null >= 0 && savedIn >= 0 && savedOut >= 0 && savedErr >= 0);
    FUZZ_CHECK(write(in, map.data(), map.size()) == static_cast<ssize_t>(map.size()) &&
               lseek(in, 0, SEEK_SET) == 0);
    dup2(in, 0);
    dup2(out, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const int status = KosmiqMapMain(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedIn, 0);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    const bool reported = lseek(out, 0, SEEK_END) > 0;
    for (int fd : {in, out, null, savedIn, savedOut, savedErr})
        close(fd);

    FUZZ_CHECK(status >= 0 && status <= 2);
    // A usage error says so on standard error alone: a script's pipe gets nothing.
    if (status == 2 && reported) {
        std::fprintf(stderr, "fuzz check failed: a usage error wrote to standard output\n");
        std::abort();
    }
    std::map<std::string, std::string> after;
    Snapshot(".", "", after);
    for (const auto& [name, bytes] : after) {
        const size_t slash = name.rfind('/', name.size() - 2);
        const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        if (IsTemporaryFileName(base.c_str())) {
            std::fprintf(stderr, "a temporary file was left behind: %s\n", name.c_str());
            std::abort();
        }
    }
    const bool finding = status == 1 && words.size() > 1 && words[1] == "check" && reported;
    if (status == 2 || (status == 1 && !finding)) {
        if (after != before) {
            std::fprintf(stderr, "fuzz check failed: status %d changed the folder\n", status);
            std::abort();
        }
    }

    FUZZ_CHECK(chdir(scratch.c_str()) == 0);
    std::filesystem::remove_all(folder);
    return 0;
}
