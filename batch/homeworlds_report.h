// How kosmiq-map homeworlds says what it found (rules/homeworlds.h): the report with the master program's
// block and its table, the JSON object, and the picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/homeworlds.h"

// The report on standard output: the block, ready to paste, then the table of what each player gets.
void PrintHomeworldsReport(const HomeworldsFindings& f);
// The same findings as one JSON object on a line of its own (its fields are described in kosmiq-map(1)).
void PrintHomeworldsJson(const HomeworldsFindings& f);

// The picture of the placement (homeworlds_picture.cpp): the planets in use with each region tinted and
// each planet in its region's colour, circles of 81, 162 and 243 ly around every homeworld, the
// homeworlds marked with their race numbers, and a legend; the bytes of a PNG into png. False, with
// errno set, on failure. With sectors (not nullptr), the borders of a symmetric map's sectors too.
struct SectorBorders {
    int32_t sectors;     // the borders, evenly around the centre
    double firstDegrees; // the first border's angle (counterclockwise from +x, y upward)
    int32_t centreX, centreY;
    int32_t radius; // the borders run from the centre out to this distance
};
bool DrawHomeworldsPicture(std::vector<uint8_t>& png, const HomeworldsFindings& f,
                           const SectorBorders* sectors = nullptr);
