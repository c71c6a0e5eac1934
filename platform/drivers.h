// The display drivers' option words (the editor's --driver=cga|ega|vga|herc|att|pc3270).
#pragma once

// Maps an option word (case-insensitive) to the driver and mode for SetDetectedDriver; false if unknown.
bool DriverFromName(const char* word, int* driver, int* mode);
