// Fuzzes the planet file reader: any bytes as a map file loaded with F2, then the save round trip
// (save, load again: the same table, the marks cleared) of every file that loaded.
#include "files/planet_file.h"
#include "fuzz_support.h"
#include "planets/map_context.h"

#include <cstring>

namespace {

// A table the load must either replace whole or leave exactly as it was.
void FillKnownTable() {
    for (int k = 1; k <= PlanetCount; ++k)
        CurrentMap().PlanetTable[k] = {int16_t(7 * k), int16_t(4000 - 5 * k), int16_t(k % 3)};
    CurrentMap().StarCount = 123;
}

int16_t Word(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

bool TableIs(const Planet* expected) {
    return std::memcmp(CurrentMap().PlanetTable + 1, expected + 1, PlanetCount * sizeof(Planet)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetCurrentMap(CreateMapContext()); // the one map of the runs
    FUZZ_CHECK(chdir(ScratchDirectory("planet-file").c_str()) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes("in.dat", data, size);
    FillKnownTable();
    Planet before[PlanetCount + 1];
    std::memcpy(before, CurrentMap().PlanetTable, sizeof before);

    const FileResult loaded = LoadPlanetFile(LoadMode::Named, "in.dat");
    if (size != PlanetFileSize) {
        FUZZ_CHECK(loaded.status == FileStatus::WrongFormat);
        FUZZ_CHECK(TableIs(before));
        FUZZ_CHECK(CurrentMap().StarCount == 500);
        return 0;
    }
    FUZZ_CHECK(loaded.status == FileStatus::Ok);
    FUZZ_CHECK(std::strcmp(CurrentMap().files.CurrentFileName, "in.dat") == 0);
    // Every record as it stands in the file, the third word into the mark.
    Planet expected[PlanetCount + 1] = {};
    int absent = 0;
    for (int k = 1; k <= PlanetCount; ++k) {
        const uint8_t* record = data + 6 * (k - 1);
        expected[k] = {Word(record), Word(record + 2), Word(record + 4)};
        if (expected[k].x == 0 || expected[k].x == 4000) ++absent;
    }
    FUZZ_CHECK(TableIs(expected));
    FUZZ_CHECK(CurrentMap().StarCount == 500 - absent);
    FUZZ_CHECK(!TableDiffersFromStored());

    // Save and load again: the same positions, every mark cleared, in the table and in the file.
    FUZZ_CHECK(SavePlanetFile(SaveMode::Named, "out.dat").status == FileStatus::Ok);
    for (int k = 1; k <= PlanetCount; ++k)
        expected[k].fixed = 0;
    FUZZ_CHECK(TableIs(expected));
    const std::string saved = ReadBytes("out.dat");
    FUZZ_CHECK(saved.size() == PlanetFileSize);
    for (int k = 1; k <= PlanetCount; ++k) {
        const char* record = saved.data() + 6 * (k - 1);
        FUZZ_CHECK(std::memcmp(record, data + 6 * (k - 1), 4) == 0);
        FUZZ_CHECK(record[4] == 0 && record[5] == 0);
    }
    FillKnownTable();
    FUZZ_CHECK(LoadPlanetFile(LoadMode::Named, "out.dat").status == FileStatus::Ok);
    FUZZ_CHECK(TableIs(expected));
    FUZZ_CHECK(CurrentMap().StarCount == 500 - absent);
    return 0;
}
