// The planet file reader of mapcheck, apart from the program so that it can be fuzzed on its own.
#pragma once
#include <cstdint>
#include <cstdio>

#include "mapcheck/sweep.h"

// Reads the 500 (x, y) pairs of a planet file byte by byte, skipping each record's third word, into
// points[0..499] in file order. Returns the number of bytes read: 3000 for a whole map, fewer when the
// file ends early (bytes after the first 3000 are never read), -1 when the file cannot be read at all.
int32_t ReadMapPositions(std::FILE* file, MapPoint* points);
