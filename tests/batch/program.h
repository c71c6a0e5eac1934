// Test helpers for kosmiq-map: a fresh temporary directory, files as bytes, and a program (kosmiq-map
// or the editor) run to its end with stdin from a text and stdout and stderr kept.
#pragma once
#include <gtest/gtest.h>

#include "support/file_bytes.h"
#include "support/program.h"

#include <dirent.h>
#include <filesystem>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

// A temporary directory for one test, removed with everything in it at the end.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/kosmiq-map-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        EXPECT_FALSE(error) << path << ": " << error.message();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// The files made in a folder from now on, as they come (inotify): made before the program is started,
// so that none is missed.
class FolderWatch {
  public:
    explicit FolderWatch(const std::string& folder) : fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd < 0 || inotify_add_watch(fd, folder.c_str(), IN_CREATE) < 0)
            ADD_FAILURE() << "no watch on " << folder;
    }
    ~FolderWatch() {
        if (fd >= 0) close(fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    // Waits until a file whose name wanted(name) takes is made there, or the program ends: whether one came.
    template <typename Wanted> bool WaitForNew(RunningProgram& program, Wanted wanted) {
        while (fd >= 0 && !program.HasEnded()) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5) <= 0) continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && wanted(event->name)) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

  private:
    int fd;
};

// The names in a directory, "." and ".." left out.
inline std::set<std::string> DirectoryNames(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// Runs program with args in directory dir (stdin from input), for at most timeoutSeconds.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& dir, const std::string& input = "",
                             int timeoutSeconds = 120) {
    ProgramSetup setup;
    setup.dir = dir;
    setup.input = input;
    setup.seconds = timeoutSeconds;
    return RunProgram(program, args, setup);
}

inline ProgramRun RunMap(const std::vector<std::string>& args, const std::string& dir) {
    return RunProgram(KOSMIQ_MAP_BIN, args, dir);
}

// The editor, headless, with the key script keys, in the game directory dir/game (created by the
// editor; without a planet file it starts from its placeholder map after the console notice).
inline ProgramRun RunEditor(const std::string& keys, const std::string& dir,
                            const std::vector<std::string>& options = {}) {
    PutFile(dir + "/keys.txt", keys);
    std::vector<std::string> args{"--video=headless", "--keys=" + dir + "/keys.txt"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir + "/game");
    return RunProgram(KOSMIQ_BIN, args, dir, "\n");
}
