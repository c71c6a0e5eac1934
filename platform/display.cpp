// The current display and the run's quit requests: window close and signals are noted here and thrown
// as a quit request from the next key wait or refresh, in normal program context. Their state is the
// platform's record (platform/platform_state.h).
#include "platform/display.h"
#include "platform/device.h"
#include "platform/display_device.h"
#include "platform/platform_state.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PlatformState Platform;

namespace {

void OnSignal(int) {
    Platform.signalled = 1;
}

void Present() {
    if (!Platform.current) return;
    Platform.current->Present(Device.pixels, Device.width, Device.height);
    Platform.lastPresent = std::chrono::steady_clock::now();
}

bool Due() {
    return std::chrono::steady_clock::now() - Platform.lastPresent >= std::chrono::milliseconds(16);
}

// The display failed or its connection broke: the window is not touched any more (closing it would only
// raise more errors, under SDL's handlers then), and the quit request is thrown.
[[noreturn]] void DisplayLost(const char* why) {
    if (Platform.current) Platform.current->Lost();
    Platform.current = nullptr;
    ThrowQuitRequest(ExitDisplayLost, why);
}

} // namespace

void UseWindowDisplay(DisplayDevice* d) {
    Platform.window = d;
}

void SetDisplayKind(DisplayKind k) {
    Platform.kind = k;
}
const char* DisplayFailureReason() {
    return Platform.failure;
}
void SetWindowTitle(const char* text) {
    std::snprintf(Platform.title, sizeof Platform.title, "%s", text == nullptr ? "" : text);
}
const char* WindowTitle() {
    return Platform.title[0] != '\0' ? Platform.title : DefaultWindowTitle;
}

void InstallQuitSignals() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no restart: a blocking wait wakes up
    // Every signal that would end the program by default. The signals of a fault of the program itself
    // (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) keep their default: its state cannot
    // be trusted then. SIGXFSZ is left to the file writes, which must see it as a failed write.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
                  SIGPWR, SIGSTKFLT, SIGXCPU})
        sigaction(s, &sa, nullptr);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        sigaction(s, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

void RequestQuit(const char* why, int status) {
    if (Platform.quitWhy != nullptr && Platform.quitStatus != ExitQuitByUser)
        return; // the first failure is reported
    Platform.quitWhy = why;
    Platform.quitStatus = status;
}

void ThrowQuitRequest(int status, const char* why) {
    throw QuitRequest{status, why};
}

bool OpenCurrentDisplay(int width, int height) {
    CloseCurrentDisplay();
    Platform.failure[0] = '\0';
    DisplayDevice* d = Platform.kind == DisplayKind::Window ? Platform.window : HeadlessDisplay();
    if (d == nullptr) {
        std::snprintf(Platform.failure, sizeof Platform.failure, "no window display in this program");
        return false;
    }
    if (!d->Open(width, height, Platform.failure, sizeof Platform.failure)) return false;
    Platform.current = d;
    ClearKeyQueue();
    return true;
}

void CloseCurrentDisplay() {
    if (Platform.current) Platform.current->Close();
    Platform.current = nullptr;
}

void DisplayModeChanged(int width, int height) {
    if (Platform.current) Platform.current->Resize(width, height);
}

void HideCurrentDisplay() {
    if (Platform.current) Platform.current->Hide();
}

bool DisplayDeliversKeys() {
    return Platform.current && Platform.current->HasKeyboard();
}

void ServiceDisplay(bool presentNow) {
    if (Platform.current && (presentNow || Due())) {
        Present();
        Platform.current->Pump();
    }
    CheckQuitRequests();
}

void CheckQuitRequests() {
    if (Platform.signalled) {
        Platform.signalled = 0;
        ThrowQuitRequest(ExitQuitByUser, "signal received");
    }
    if (Platform.quitWhy) {
        const char* why = Platform.quitWhy;
        const int status = Platform.quitStatus;
        Platform.quitWhy = nullptr;
        Platform.quitStatus = ExitQuitByUser;
        if (status == ExitDisplayLost) DisplayLost(why);
        ThrowQuitRequest(status, why);
    }
}

void WaitForDisplayInput(int ms) {
    if (Platform.current) Platform.current->Wait(ms);
    CheckQuitRequests();
}

void RefreshDisplay() {
    ServiceDisplay(false);
}
