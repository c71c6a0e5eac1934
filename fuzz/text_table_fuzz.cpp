// Fuzzes the text-table import: any bytes as a table imported with 'i'. A refused import changes
// nothing; an accepted one, exported and imported again, gives the same table.
#include "files/text_table.h"
#include "fuzz_support.h"
#include "planets/checksum.h"
#include "planets/map_context.h"

#include <cstring>

namespace {

void FillKnownTable() {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(100 + (k * 37) % 3800), int16_t(100 + (k * 53) % 3800),
                                       int16_t(k % 7 == 0)};
    CurrentMap().StarCount = 321;
}

bool TableIs(const Planet* expected) {
    return std::memcmp(CurrentMap().PlanetTable + 1, expected + 1, PlanetCount * sizeof(Planet)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetCurrentMap(CreateMapContext()); // the one map of the runs
    FUZZ_CHECK(chdir(ScratchDirectory("text-table").c_str()) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes("in.txt", data, size);
    FillKnownTable();
    Planet before[PlanetCount + 1];
    std::memcpy(before, CurrentMap().PlanetTable, sizeof before);

    const FileResult imported = ImportTextTable("in.txt");
    // Exactly a planet file's size is one, unless it is text: a table like any other then.
    TextScan scan;
    ScanText(scan, data, size);
    const bool planetFile = size == PlanetFileSize && !IsText(scan);
    FUZZ_CHECK(planetFile == (imported.status == FileStatus::WrongFormat));
    if (imported.status != FileStatus::Ok) {
        FUZZ_CHECK(imported.status == FileStatus::WrongFormat || imported.status == FileStatus::Failed);
        FUZZ_CHECK(TableIs(before));
        FUZZ_CHECK(CurrentMap().StarCount == 321);
        if (imported.status == FileStatus::Failed) FUZZ_CHECK(imported.reason[0] != '\0');
        return 0;
    }
    FUZZ_CHECK(CurrentMap().StarCount >= 0 && CurrentMap().StarCount <= PlanetCount);
    for (int k = 1; k <= PlanetCount; ++k)
        FUZZ_CHECK(CurrentMap().PlanetTable[k].fixed == 0);

    // The export holds all 500 entries, so reading it back counts 500 stars and normalises over them.
    FUZZ_CHECK(ExportTextTable("out.txt").status == FileStatus::Ok);
    CurrentMap().StarCount = 500;
    NormaliseChecksum();
    Planet expected[PlanetCount + 1];
    std::memcpy(expected, CurrentMap().PlanetTable, sizeof expected);

    FillKnownTable();
    const FileResult again = ImportTextTable("out.txt");
    if (again.status != FileStatus::Ok) {
        std::fprintf(stderr, "the export does not read back: %s\n", again.reason);
        std::abort();
    }
    FUZZ_CHECK(CurrentMap().StarCount == 500);
    FUZZ_CHECK(TableIs(expected));
    return 0;
}
