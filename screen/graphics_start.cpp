// Start-up of the graphics page with the drivers and fonts compiled into the program, and the banner
// (title and credit line) that stands under the map square on every screen.
#include "screen/graphics_start.h"

#include "platform/display.h"
#include "platform/graphics.h"

#include <cstdio>
#include <cstring>

namespace {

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

void DescribeGraphicsFailure(const char* reason, char* line, int size) {
    std::snprintf(line, static_cast<size_t>(size),
                  "kosmiq: cannot start graphics with the %s driver: %s; set DISPLAY, or use "
                  "--video=headless --keys=FILE",
                  AdapterName(DetectedDriver()), reason);
}

bool StartGraphics(char* failure, int size) {
    for (int i = 0; i < 5; ++i) {
        if (RegisterBGIdriver(DriverImages[i]) < 0) {
            std::snprintf(failure, static_cast<size_t>(size), "%s: %s", DriverNames[i],
                          GraphErrorMsg(GraphResult()));
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (RegisterBGIfont(FontImages[i]) < 0) {
            std::snprintf(failure, static_cast<size_t>(size), "%s: %s", FontNames[i],
                          GraphErrorMsg(GraphResult()));
            return false;
        }
    }
    int driver = Detect;
    int mode = 0;
    InitGraph(driver, mode, "");
    const int result = GraphResult();
    if (result < 0) {
        // No display to draw on: the editor ends here, in text mode, rather than run blind.
        const char* reason = DisplayFailureReason();
        DescribeGraphicsFailure(reason == nullptr || reason[0] == '\0' ? GraphErrorMsg(result) : reason,
                                failure, size);
        return false;
    }
    SetGraphMode(mode);
    SetBkColor(0);
    return true;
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
