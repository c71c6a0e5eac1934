// Test helpers for kosmiq-map: a fresh temporary directory, files as bytes, and a program (kosmiq-map
// or the editor) run to its end with stdin from a text and stdout and stderr kept.
#pragma once
#include <gtest/gtest.h>

#include "support/file_bytes.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct ProgramRun {
    int status = -1; // exit status; -1 when the program did not end by itself
    std::string out;
    std::string err;
};

// A temporary directory for one test, removed with everything in it at the end.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/kosmiq-map-test-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~TempDir() { EXPECT_EQ(std::system(("rm -rf '" + path + "'").c_str()), 0); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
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

// The argument vector of execve for the words (which must outlive it).
inline std::vector<char*> ArgumentVector(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs program with args in directory dir (stdin from input), for at most timeoutSeconds.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& dir, const std::string& input = "",
                             int timeoutSeconds = 120) {
    ProgramRun run;
    const std::string in = dir + "/.stdin", out = dir + "/.stdout", err = dir + "/.stderr";
    PutFile(in, input);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = ArgumentVector(words);
    const pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int fds[3] = {open(in.c_str(), O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                            open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(126);
        alarm(static_cast<unsigned>(timeoutSeconds)); // a program that hangs ends the test, not the suite
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileBytes(out);
    run.err = FileBytes(err);
    unlink(in.c_str());
    unlink(out.c_str());
    unlink(err.c_str());
    return run;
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
