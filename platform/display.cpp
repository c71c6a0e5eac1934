// The current display and the run's quit requests: window close and signals are noted here and thrown
// as a quit request from the next key wait or refresh, in normal program context.
#include "platform/display.h"
#include "platform/device.h"
#include "platform/display_device.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

DisplayKind kind = DisplayKind::Window;
Display* window = nullptr;
Display* current = nullptr;
char failure[256] = "";
char title[160] = "";
volatile std::sig_atomic_t signalled = 0;
const char* quitWhy = nullptr;
int quitStatus = ExitQuitByUser;
std::chrono::steady_clock::time_point lastPresent;

void OnSignal(int) {
    signalled = 1;
}

void Present() {
    if (!current) return;
    current->Present(Device.pixels, Device.width, Device.height);
    lastPresent = std::chrono::steady_clock::now();
}

bool Due() {
    return std::chrono::steady_clock::now() - lastPresent >= std::chrono::milliseconds(16);
}

} // namespace

void UseWindowDisplay(Display* d) {
    window = d;
}

void SetDisplayKind(DisplayKind k) {
    kind = k;
}
const char* DisplayFailureReason() {
    return failure;
}
void SetWindowTitle(const char* text) {
    std::snprintf(title, sizeof title, "%s", text == nullptr ? "" : text);
}
const char* WindowTitle() {
    return title[0] != '\0' ? title : DefaultWindowTitle;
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
    if (quitWhy != nullptr && quitStatus != ExitQuitByUser) return; // the first failure is the one reported
    quitWhy = why;
    quitStatus = status;
}

void DisplayConnectionLost(const char* why) {
    if (current) current->Lost();
    current = nullptr;
    ThrowQuitRequest(ExitDisplayLost, why);
}

void ThrowQuitRequest(int status, const char* why) {
    throw QuitRequest{status, why};
}

bool OpenCurrentDisplay(int width, int height) {
    CloseCurrentDisplay();
    failure[0] = '\0';
    Display* d = kind == DisplayKind::Window ? window : HeadlessDisplay();
    if (d == nullptr) {
        std::snprintf(failure, sizeof failure, "no window display in this program");
        return false;
    }
    if (!d->Open(width, height, failure, sizeof failure)) return false;
    current = d;
    ClearKeyQueue();
    return true;
}

void CloseCurrentDisplay() {
    if (current) current->Close();
    current = nullptr;
}

void DisplayModeChanged(int width, int height) {
    if (current) current->Resize(width, height);
}

void HideCurrentDisplay() {
    if (current) current->Hide();
}

bool DisplayDeliversKeys() {
    return current && current->HasKeyboard();
}

void ServiceDisplay(bool presentNow) {
    if (current && (presentNow || Due())) {
        Present();
        current->Pump();
    }
    CheckQuitRequests();
}

void CheckQuitRequests() {
    if (signalled) {
        signalled = 0;
        ThrowQuitRequest(ExitQuitByUser, "signal received");
    }
    if (quitWhy) {
        const char* why = quitWhy;
        const int status = quitStatus;
        quitWhy = nullptr;
        quitStatus = ExitQuitByUser;
        // The window failed: closing it would only raise more errors, under SDL's handlers then.
        if (status == ExitDisplayLost) DisplayConnectionLost(why);
        ThrowQuitRequest(status, why);
    }
}

void WaitForDisplayInput(int ms) {
    if (current) current->Wait(ms);
    CheckQuitRequests();
}

void RefreshDisplay() {
    ServiceDisplay(false);
}
