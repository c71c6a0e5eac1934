// The display drivers compiled into the program, their modes, and the adapter detection.
#include "platform/drivers.h"
#include "platform/device.h"
#include "platform/graphics.h"

#include <cctype>
#include <cstring>

// Turns driver and mode numbers into screen sizes and decides which pair automatic detection
// yields. LookupMode searches one table and is the gate for a choice made through
// SetDetectedDriver; DetectDriver then reports that choice, or VGA at 640 x 480 when none is
// stored. RegisterBGIdriver checks an image and returns its number but records nothing, so the
// mode table does not depend on it.
constexpr uint32_t DriverMagic = 0x4b445256; // "KDRV"

struct DriverImage {
    uint32_t magic;
    const char* name;
    int numbers[2]; // the driver numbers it serves; 0 = none
};

namespace {

const DriverImage CgaImage{DriverMagic, "CGA", {CGA, 0}};
const DriverImage EgaVgaImage{DriverMagic, "EGA/VGA", {EGA, VGA}};
const DriverImage HercImage{DriverMagic, "Herc", {HercMono, 0}};
const DriverImage AttImage{DriverMagic, "AT&T", {ATT400, 0}};
const DriverImage Pc3270Image{DriverMagic, "PC 3270", {PC3270, 0}};

struct ModeEntry {
    int driver, mode, width, height;
};
const ModeEntry Modes[] = {
    {CGA, 4, 640, 200},      // CGAHI
    {EGA, 1, 640, 350},      // EGAHI
    {VGA, 1, 640, 350},      // VGAMED
    {VGA, 2, 640, 480},      // VGAHI
    {HercMono, 0, 720, 348}, // HERCMONOHI
    {ATT400, 5, 640, 400},   // ATT400HI
    {PC3270, 0, 720, 350},   // PC3270HI
};

struct OptionWord {
    const char* word;
    int driver, mode;
};
const OptionWord OptionWords[] = {
    {"cga", CGA, 4},       {"ega", EGA, 1},    {"vga", VGA, 2},
    {"herc", HercMono, 0}, {"att", ATT400, 5}, {"pc3270", PC3270, 0},
};

} // namespace

const DriverImage* const DriverImages[5] = {&CgaImage, &EgaVgaImage, &HercImage, &AttImage, &Pc3270Image};
const char* const DriverNames[5] = {"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"};

// Returns the first number of the image, so the EGA/VGA image gives EGA (3) and not VGA (9).
int RegisterBGIdriver(const DriverImage* image) {
    if (!image || image->magic != DriverMagic || image->numbers[0] == 0) {
        Device.result = grInvalidDriver;
        return grInvalidDriver;
    }
    return image->numbers[0];
}

bool LookupMode(int driver, int mode, ModeSize* size) {
    for (const ModeEntry& m : Modes) {
        if (m.driver == driver && m.mode == mode) {
            *size = {m.width, m.height};
            return true;
        }
    }
    return false;
}

// The adapter is the device's: the one chosen, or the one graphics last ran on (detection finds it there
// again), else the adapter of today.
void DefaultAdapterFor(int& driver, int& mode) {
    if (driver == 0) driver = VGA, mode = 2; // the adapter of today: VGA at 640 x 480
}

bool ScreenSizeOf(int driver, int mode, int& width, int& height) {
    DefaultAdapterFor(driver, mode);
    ModeSize size;
    if (!LookupMode(driver, mode, &size)) return false;
    width = size.width, height = size.height;
    return true;
}

// The adapter is the device's driver (the one chosen, or the one graphics last ran on), else the adapter
// of today; detection enters its highest mode, as the graphics library's detection does.
void DetectDriver(int* driver, int* mode) {
    *driver = Device.driver, *mode = 0;
    DefaultAdapterFor(*driver, *mode);
    for (const ModeEntry& m : Modes)
        if (m.driver == *driver && m.mode > *mode) *mode = m.mode;
}

int DetectedDriver() {
    int driver = 0, mode = 0;
    DetectDriver(&driver, &mode);
    return driver;
}

void SetDetectedDriver(int driver, int mode) {
    ModeSize size;
    if (driver == 0) {
        Device.driver = 0;
    } else if (LookupMode(driver, mode, &size)) {
        Device.driver = driver;
    } else {
        Device.result = grInvalidDriver;
    }
}

bool DriverFromName(const char* word, int* driver, int* mode) {
    if (!word) return false;
    for (const OptionWord& w : OptionWords) {
        size_t n = std::strlen(w.word);
        // Equal lengths keep word[i] in bounds below. Only the caller's word is lowered, so the
        // table's words must be lower case.
        if (std::strlen(word) != n) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = std::tolower((unsigned char)word[i]) == w.word[i];
        if (same) {
            *driver = w.driver, *mode = w.mode;
            return true;
        }
    }
    return false;
}
