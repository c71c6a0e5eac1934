// The one way the tests run a program (ours as built, or any other such as setpriv or /bin/sh): in a
// folder of the test's choice, standard input from a text or a file, standard output and error
// collected as they come, and a deadline after which a program still running is killed with everything
// it started, so that a fault that loops fails its test instead of hanging the suite.
#pragma once
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// How a run ended and what it wrote.
struct ProgramRun {
    int status = -1; // the exit status; -1 when a signal ended it, -2 when the deadline passed first
    int signal = 0;  // the signal that ended it (SIGKILL after the deadline)
    std::string out;
    std::string err;
};

struct ProgramSetup {
    std::string dir;       // the working directory; "" keeps the test's own
    std::string input;     // written to standard input, which is closed after it unless keepInputOpen
    std::string inputFile; // standard input read from this file instead (/dev/null, a FIFO, ...)
    std::string errorFile; // standard error written to this file instead of collected (/dev/null)
    // 1 or 2: standard output or standard error is a terminal (a pseudo-terminal, whose output is
    // collected as that stream's), as when a person runs the program.
    int terminal = 0;
    int columns = 0; // the terminal's width; 0 leaves it unset, which programs take for 80
    bool keepInputOpen = false;
    // Variables set for the program; a null value removes one.
    std::vector<std::pair<std::string, const char*>> environment;
    int seconds = 60; // the deadline, from the start
    // Standard output's pipe holds this many bytes (0: the system's own size) and is not read before
    // WaitUntilWriting: a program that writes more is held in its write until then.
    int heldOutputBytes = 0;
};

class RunningProgram {
  public:
    RunningProgram(const std::string& path, const std::vector<std::string>& args,
                   const ProgramSetup& setup = {})
        : deadline(std::chrono::steady_clock::now() + std::chrono::seconds(setup.seconds)) {
        std::signal(SIGPIPE, SIG_IGN); // input to a program that has ended only fails
        int in[2] = {-1, -1}, out[2], err[2];
        const bool fromFile = !setup.inputFile.empty();
        if ((!fromFile && pipe2(in, O_CLOEXEC) != 0) || pipe2(out, O_CLOEXEC) != 0 ||
            pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes for " << path;
            return;
        }
        if (setup.terminal == 1 || setup.terminal == 2) {
            // The terminal's two ends take the place of that stream's pipe.
            int* ends = setup.terminal == 1 ? out : err;
            close(ends[0]), close(ends[1]);
            winsize size{};
            size.ws_col = static_cast<unsigned short>(setup.columns);
            size.ws_row = setup.columns > 0 ? 24 : 0;
            if (openpty(&ends[0], &ends[1], nullptr, nullptr, &size) != 0) {
                ADD_FAILURE() << "no terminal for " << path;
                return;
            }
            fcntl(ends[0], F_SETFD, FD_CLOEXEC);
            fcntl(ends[1], F_SETFD, FD_CLOEXEC);
        }
        std::vector<std::string> words{path};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0); // the deadline ends whatever the program started too
            const int stdinFd = fromFile ? open(setup.inputFile.c_str(), O_RDONLY) : in[0];
            const int stderrFd = setup.errorFile.empty() ? err[1] : open(setup.errorFile.c_str(), O_WRONLY);
            if (stdinFd < 0 || stderrFd < 0 || dup2(stdinFd, 0) < 0 || dup2(out[1], 1) < 0 ||
                dup2(stderrFd, 2) < 0)
                _exit(126);
            if (!setup.dir.empty() && chdir(setup.dir.c_str()) != 0) _exit(126);
            for (const auto& [name, value] : setup.environment)
                value != nullptr ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
            signal(SIGPIPE, SIG_DFL);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (!fromFile) close(in[0]);
        if (setup.heldOutputBytes > 0 && setup.terminal != 1) {
            fcntl(out[0], F_SETPIPE_SZ, setup.heldOutputBytes);
            holdingOutput = true;
        }
        close(out[1]), close(err[1]);
        inFd = fromFile ? -1 : in[1], outFd = out[0], errFd = err[0];
        for (int fd : {inFd, outFd, errFd})
            if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        pending = setup.input;
        closeAfterInput = !setup.keepInputOpen;
        Pump(0);
        if (pid < 0) ADD_FAILURE() << "cannot start " << path;
    }
    ~RunningProgram() {
        if (pid > 0 && !ended) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {inFd, outFd, errFd})
            if (fd >= 0) close(fd);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t Pid() const { return pid; }

    // More for standard input (a program started with keepInputOpen).
    void Input(const std::string& text) {
        pending += text;
        Pump(0);
    }
    void CloseInput() {
        closeAfterInput = true;
        Pump(0);
    }
    void Signal(int sig) const { kill(pid, sig); }

    // Whether the program has ended (it is not reaped: Wait still tells how).
    bool HasEnded() {
        Pump(0);
        siginfo_t info{};
        return pid <= 0 || ended ||
               (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid);
    }

    // Waits until the text stands in standard output or error; false when the program ended first or
    // the deadline passed.
    bool WaitForOutput(const std::string& text) {
        while (std::chrono::steady_clock::now() < deadline) {
            if (run.out.find(text) != std::string::npos || run.err.find(text) != std::string::npos)
                return true;
            if (outFd < 0 && errFd < 0) return false;
            Pump(50);
        }
        return false;
    }

    // With heldOutputBytes: waits until the program has written to standard output (and is held there
    // when it writes more than the pipe holds), then lets the output be read as it comes. False when
    // the program ended without writing or the deadline passed.
    bool WaitUntilWriting() {
        while (holdingOutput && std::chrono::steady_clock::now() < deadline) {
            pollfd p{outFd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                holdingOutput = false;
                // Readable at its end too: then the program closed its output without writing.
                return PipeHasBytes();
            }
        }
        return false;
    }

    // Waits for the end (or the deadline, when the program is killed) and says how it went.
    ProgramRun Wait() {
        holdingOutput = false;
        if (pid <= 0 || ended) return run;
        int wstatus = 0;
        bool killed = false;
        for (;;) {
            const pid_t r = waitpid(pid, &wstatus, WNOHANG);
            if (r == pid || (r < 0 && errno != EINTR)) break;
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
                waitpid(pid, &wstatus, 0);
                killed = true;
                break;
            }
            Pump(20);
        }
        ended = true;
        // What is left in the pipes; a descendant that keeps them open is killed with its group.
        kill(-pid, SIGKILL);
        while ((outFd >= 0 || errFd >= 0) && Pump(1000)) {}
        run.status = killed ? -2 : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        run.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
        return run;
    }

    const std::string& Out() const { return run.out; }
    const std::string& Err() const { return run.err; }

  private:
    std::chrono::steady_clock::time_point deadline;
    pid_t pid = -1;
    bool ended = false;
    int inFd = -1, outFd = -1, errFd = -1;
    std::string pending;
    bool closeAfterInput = true;
    bool holdingOutput = false;
    ProgramRun run;

    bool PipeHasBytes() const {
        int bytes = 0;
        return ioctl(outFd, FIONREAD, &bytes) == 0 && bytes > 0;
    }

    // Moves input out and output in for at most timeoutMs; false when nothing happened.
    bool Pump(int timeoutMs) {
        // Input goes out as far as the pipe takes it, at once: a program may wait for it before it
        // writes anything.
        while (inFd >= 0 && !pending.empty()) {
            const ssize_t n = write(inFd, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, static_cast<size_t>(n));
            } else if (n < 0 && errno == EAGAIN) {
                break;
            } else {
                pending.clear(); // the program closed its input: the rest is not wanted
            }
        }
        if (inFd >= 0 && pending.empty() && closeAfterInput) {
            close(inFd);
            inFd = -1;
        }
        pollfd fds[3] = {{holdingOutput ? -1 : outFd, POLLIN, 0},
                         {errFd, POLLIN, 0},
                         {pending.empty() ? -1 : inFd, POLLOUT, 0}};
        if (poll(fds, 3, timeoutMs) <= 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0 || (i == 0 && holdingOutput)) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            } else if (n == 0 ||
                       errno != EAGAIN) { // a terminal's end gives EIO once the program has closed it
                close(fds[i].fd);
                (i == 0 ? outFd : errFd) = -1;
            }
        }
        return true;
    }
};

inline ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args,
                             const ProgramSetup& setup = {}) {
    RunningProgram program(path, args, setup);
    return program.Wait();
}
