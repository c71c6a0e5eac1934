// Fuzzes kosmiq-map's command lines: the input's NUL-separated words are the arguments, run by the
// program's own entry in a folder of its own that holds a map, a text table, a short file, a file of
// junk and a subfolder, with the map on standard input. The run must end without a memory or arithmetic
// fault and with status 0, 1 or 2; a usage error (2) writes nothing, not even to standard output; a failed
// command (1, other than a finding of check, which reports on standard output) leaves every file as it
// was; and no temporary file is left behind. Then the same command once more in a folder like the first,
// in a process of its own that a caught signal ends at one of its file calls (the input chooses which):
// the folder is as it was, or every file the whole run changed is changed, and nothing of ours is left.
#include "fuzz_support.h"
#include "platform/file_calls.h"
#include "platform/safe_file.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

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

// The file call at which the signal comes (counted over the calls that change files, and their syncs),
// and the signal.
int signalAt = 0;
int signalWith = 0;
int callsMade = 0;

int Counted() {
    if (++callsMade == signalAt) raise(signalWith);
    return 0;
}
int OpenAt(int dir, const char* name, int flags, mode_t mode) {
    if ((flags & O_CREAT) != 0) Counted();
    return SystemFileCalls().openat(dir, name, flags, mode);
}
int Fsync(int fd) {
    Counted();
    return SystemFileCalls().fsync(fd);
}
int Rename(int a, const char* from, int b, const char* to, unsigned flags) {
    Counted();
    return SystemFileCalls().renameat2(a, from, b, to, flags);
}
int Link(int a, const char* from, int b, const char* to, int flags) {
    Counted();
    return SystemFileCalls().linkat(a, from, b, to, flags);
}
int Unlink(int dir, const char* name, int flags) {
    Counted();
    return SystemFileCalls().unlinkat(dir, name, flags);
}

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

// The files of the folder that differ from before (new, changed or gone).
std::map<std::string, bool> Changed(const std::map<std::string, std::string>& before,
                                    const std::map<std::string, std::string>& after) {
    std::map<std::string, bool> changed;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes) changed[name] = true;
    }
    for (const auto& [name, bytes] : before)
        if (after.count(name) == 0) changed[name] = true;
    return changed;
}

bool AnyOfOurs(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) {
        const size_t slash = name.rfind('/', name.size() - 2);
        const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        if (IsTemporaryFileName(base.c_str()) || IsKeptOriginalName(base.c_str()) ||
            IsWriteSetName(base.c_str()))
            return true;
    }
    return false;
}

// The folder a run starts in: a map, a text table, a short file, a file of junk and a subfolder.
void MakeFolder(const std::string& folder, const uint8_t* data, size_t size, const std::string& map,
                const std::string& table) {
    FUZZ_CHECK(chdir(folder.c_str()) == 0);
    WriteBytes("map.dat", reinterpret_cast<const uint8_t*>(map.data()), map.size());
    WriteBytes("table.txt", reinterpret_cast<const uint8_t*>(table.data()), table.size());
    WriteBytes("short.dat", reinterpret_cast<const uint8_t*>(map.data()), 100);
    WriteBytes("junk", data, size);
    FUZZ_CHECK(mkdir("sub", 0755) == 0);
    WriteBytes("sub/kept.dat", reinterpret_cast<const uint8_t*>(map.data()), map.size());
}

// The run in a child of its own, standard input the map, the rest away, that the signal ends at the
// file call at (when it makes that many): its status, or the signal that ended it (negative).
int RunEndedAt(std::vector<std::string> words, const std::string& map, int at, int signal) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    FUZZ_CHECK(child >= 0);
    if (child == 0) {
        const int in = memfd_create("kosmiq-map-in", MFD_CLOEXEC);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (in < 0 || null < 0 || write(in, map.data(), map.size()) != static_cast<ssize_t>(map.size()) ||
            lseek(in, 0, SEEK_SET) != 0)
            _exit(99);
        dup2(in, 0);
        dup2(null, 1);
        dup2(null, 2);
        // The program's own handlers, not the fuzzer's.
        for (int s : {SIGTERM, SIGHUP, SIGINT})
            std::signal(s, SIG_DFL);
        static FileCalls calls;
        calls = SystemFileCalls();
        calls.openat = OpenAt;
        calls.fsync = Fsync;
        calls.renameat2 = Rename;
        calls.linkat = Link;
        calls.unlinkat = Unlink;
        signalAt = at;
        signalWith = signal;
        callsMade = 0;
        UseFileCalls(&calls);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const int status = KosmiqMapMain(static_cast<int>(words.size()), argv.data());
        _exit(status);
    }
    int status = 0;
    // The fuzzer's own timer signal may interrupt the wait.
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {}
    FUZZ_CHECK(waited == child);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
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
    const std::string map = SampleMap(), table = SampleTable();
    MakeFolder(folder, data, size, map, table);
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

    // The run again, ended by a caught signal at one of its file calls: all of its changes or none.
    const std::map<std::string, bool> whole = Changed(before, after);
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    std::string again = scratch + "/again-XXXXXX";
    FUZZ_CHECK(mkdtemp(again.data()) != nullptr);
    MakeFolder(again, data, size, map, table);
    const int signal = hash % 2 == 0 ? SIGTERM : SIGHUP;
    const int ended = RunEndedAt(words, map, 1 + static_cast<int>(hash / 2 % 24), signal);
    std::map<std::string, std::string> killed;
    Snapshot(".", "", killed);
    const std::map<std::string, bool> changed = Changed(before, killed);
    if (AnyOfOurs(killed)) {
        std::fprintf(stderr, "fuzz check failed: a run ended by a signal left files of ours\n");
        std::abort();
    }
    // A run the signal ended left all of what the whole run changes or none; one it did not end, all.
    // (Names alone: a map of a seed drawn at random differs from run to run; and a search from one may
    // find a stable map where the other finds none.)
    bool searches = false;
    for (const std::string& w : words)
        searches = searches || w.compare(0, 3, "--u") == 0;
    const bool partial =
        ended == -signal ? !changed.empty() && changed != whole : ended == status && changed != whole;
    if (partial && !searches) {
        std::fprintf(stderr, "fuzz check failed: a run ended by %s left a part of its files\n",
                     strsignal(signal));
        std::abort();
    }

    FUZZ_CHECK(chdir(scratch.c_str()) == 0);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(again);
    return 0;
}
