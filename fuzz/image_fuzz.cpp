// Fuzzes the picture reader and the picture shape: any bytes as the picture of generate picture. A
// refused picture leaves no grid and names its fault; a read one has its size's densities, all in
// 0..1, and its planets stand distinct inside the rectangle.
#include "fuzz_support.h"
#include "generators/picture.h"
#include "planets/map_context.h"
#include "platform/image.h"
#include "platform/random.h"

#include <set>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetCurrentMap(CreateMapContext()); // the one map of the runs
    FUZZ_CHECK(chdir(ScratchDirectory("image").c_str()) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteBytes("in.img", data, size);
    DensityGrid grid;
    const DensityOptions tone{size % 2 == 1, size % 3 == 0 ? 2.0 : 1.0};
    const ImageResult read = ReadDensityImage("in.img", tone, grid);
    if (read.error != ImageError::None) {
        FUZZ_CHECK(grid.width == 0 && grid.height == 0 && grid.density.empty());
        FUZZ_CHECK(read.detail[0] != '\0');
        return 0;
    }
    FUZZ_CHECK(grid.width > 0 && grid.height > 0);
    FUZZ_CHECK(int64_t{grid.width} * grid.height <= MaxImagePixels);
    FUZZ_CHECK(grid.density.size() == size_t(grid.width) * size_t(grid.height));
    for (float d : grid.density)
        FUZZ_CHECK(d >= 0 && d <= 1);

    const PictureRect rect{1500, 1700, 2300, 2100};
    PictureField field;
    const PictureError laid = LayPicture(grid, rect, field);
    if (laid != PictureError::None) {
        FUZZ_CHECK(laid == PictureError::TooSmall || laid == PictureError::NoBrightPixel);
        return 0;
    }
    SetRunSeed(size);
    Randomize();
    std::vector<PicturePosition> at(60);
    const int32_t placed = DrawPicturePositions(field, 60, int32_t(size % 40), at.data());
    FUZZ_CHECK(placed >= 1 && placed <= 60);
    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t i = 0; i < placed; ++i) {
        FUZZ_CHECK(at[i].x >= rect.x1 && at[i].x <= rect.x2 && at[i].y >= rect.y1 && at[i].y <= rect.y2);
        FUZZ_CHECK(seen.insert({at[i].x, at[i].y}).second);
    }
    return 0;
}
