// Start-up of the graphics page with the drivers and fonts compiled into the program, and the banner
// (title and credit line) that stands under the map square on every screen.
#include "screen/graphics_start.h"

#include "platform/console.h"
#include "platform/display.h"
#include "platform/graphics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The adapter asked for, to name it when the display cannot be opened.
int chosenDriver = 0;

[[noreturn]] void ReportRegistrationFailure(const char* name) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %s", name, GraphErrorMsg(GraphResult()));
    ConsoleWriteLine(line);
    std::exit(1);
}

// The adapter's name in the failure line; a driver the detection did not settle on is named as such.
const char* AdapterName(int driver) {
    switch (driver) {
    case CGA:
        return "CGA";
    case EGA:
    case VGA:
        return "EGA/VGA";
    case HercMono:
        return "Herc";
    case ATT400:
        return "AT&T";
    case PC3270:
        return "PC 3270";
    default:
        return "EGA/VGA"; // what detection picks
    }
}

} // namespace

void ChooseGraphicsDriver(int driver, int mode) {
    chosenDriver = driver;
    SetDetectedDriver(driver, mode);
}

void WriteGraphicsFailure(const char* reason) {
    char line[400];
    std::snprintf(line, sizeof line,
                  "kosmiq: cannot start graphics with the %s driver: %s; set DISPLAY, or use "
                  "--video=headless --keys=FILE",
                  AdapterName(chosenDriver), reason);
    ConsoleWriteLine(line);
}

void StartGraphics() {
    for (int i = 0; i < 5; ++i) {
        if (RegisterBGIdriver(DriverImages[i]) < 0) ReportRegistrationFailure(DriverNames[i]);
    }
    for (int i = 0; i < 4; ++i) {
        if (RegisterBGIfont(FontImages[i]) < 0) ReportRegistrationFailure(FontNames[i]);
    }
    int driver = Detect;
    int mode = 0;
    InitGraph(driver, mode, "");
    const int result = GraphResult();
    if (result < 0) {
        // No display to draw on: end here, in text mode, rather than run the editor blind.
        const char* reason = DisplayFailureReason();
        WriteGraphicsFailure(reason == nullptr || reason[0] == '\0' ? GraphErrorMsg(result) : reason);
        std::exit(1);
    }
    SetGraphMode(mode);
    SetBkColor(0);
}

void DrawBanner() {
    const int h = GetMaxY();
    SetTextStyle(TriplexFont, 0, 3);
    SetColor(13);
    // The title spaces out its letters, and the version's characters after a wider gap.
    char title[64] = "K  O  S  M  I  Q    ";
    for (const char* c = KOSMIQ_VERSION; *c != '\0' && std::strlen(title) + 3 < sizeof title; ++c) {
        const char piece[3] = {' ', *c, '\0'};
        std::strcat(title, piece);
    }
    OutTextXY(0, (h * 57) / 64, title);
    SetTextStyle(SansSerifFont, 0, 1);
    SetUserCharSize(1, 2, 1, 2);
    SetColor(5);
    OutTextXY(0, (h * 30) / 32,
              "kosmiq " KOSMIQ_VERSION " for Linux by the kosmiq developers <kosmiq@localhost>");
    SetTextStyle(DefaultFont, 0, 1);
}
