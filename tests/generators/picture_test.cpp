// The picture shape: the fit of the picture into its rectangle, planets where the picture is bright
// in the ratio of its brightness, the distance kept, the picture filled to the last free position,
// the same planets for the same seed, and the refusals.
#include "generator_fixture.h"
#include "generators/picture.h"
#include "planets/checksum.h"
#include "planets/map_context.h"

#include <algorithm>
#include <set>
#include <utility>

using PictureTest = GeneratorTest;

namespace {

DensityGrid Picture(int32_t width, int32_t height, std::vector<float> density) {
    DensityGrid grid;
    grid.width = width;
    grid.height = height;
    grid.density = std::move(density);
    return grid;
}

PictureField Laid(const DensityGrid& picture, const PictureRect& rect = StandardPictureRect) {
    PictureField field;
    EXPECT_EQ(LayPicture(picture, rect, field), PictureError::None);
    return field;
}

std::vector<PicturePosition> Draw(const PictureField& field, int32_t count, int32_t minDistance,
                                  uint64_t seed, int32_t* placed = nullptr) {
    SetRunSeed(seed);
    Randomize();
    std::vector<PicturePosition> at(static_cast<size_t>(count));
    const int32_t n = DrawPicturePositions(field, count, minDistance, at.data());
    at.resize(static_cast<size_t>(n));
    if (placed != nullptr)
        *placed = n;
    else
        EXPECT_EQ(n, count);
    return at;
}

// The planets of seeds 1..seeds, 500 each.
std::vector<PicturePosition> ManySeeds(const PictureField& field, int seeds, int32_t minDistance = 0) {
    std::vector<PicturePosition> all;
    for (int s = 1; s <= seeds; ++s) {
        const std::vector<PicturePosition> one = Draw(field, 500, minDistance, static_cast<uint64_t>(s));
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

void ExpectApart(const std::vector<PicturePosition>& at, int32_t distance) {
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = i + 1; j < at.size(); ++j) {
            const int64_t dx = at[i].x - at[j].x, dy = at[i].y - at[j].y;
            ASSERT_GE(dx * dx + dy * dy, std::max<int64_t>(1, int64_t{distance} * distance))
                << "(" << at[i].x << ", " << at[i].y << ") and (" << at[j].x << ", " << at[j].y << ")";
        }
}

struct Fit {
    int32_t width, height;
    PictureRect rect;
    int32_t xLow, xHigh, yLow, yHigh; // the positions with a weight
    double area;                      // of the fitted picture, in square map units
};

TEST_F(PictureTest, FitsThePictureIntoItsRectangleKeepingItsAspectRatio) {
    const std::vector<Fit> fits = {
        {4, 2, StandardPictureRect, 1000, 3000, 1500, 2500, 2001.0 * 1000.5},
        {2, 4, StandardPictureRect, 1500, 2500, 1000, 3000, 1000.5 * 2001.0},
        {3, 3, {100, 200, 500, 1000}, 100, 500, 400, 800, 401.0 * 401.0},
        {30, 10, {100, 200, 500, 1000}, 100, 500, 533, 667, 401.0 * 401.0 / 3},
        {2, 2, {1, 1, 3999, 3999}, 1, 3999, 1, 3999, 3999.0 * 3999.0},
    };
    for (const Fit& f : fits) {
        SCOPED_TRACE(std::to_string(f.width) + " x " + std::to_string(f.height) + " into " +
                     std::to_string(f.rect.x1) + "," + std::to_string(f.rect.y1) + "," +
                     std::to_string(f.rect.x2) + "," + std::to_string(f.rect.y2));
        const PictureField field =
            Laid(Picture(f.width, f.height, std::vector<float>(size_t(f.width * f.height), 1.0f)), f.rect);
        int32_t xLow = 1 << 20, xHigh = -1, yLow = 1 << 20, yHigh = -1;
        for (int32_t r = 0; r < field.height; ++r)
            for (int32_t c = 0; c < field.width; ++c) {
                const float w = field.weight[size_t(r) * field.width + c];
                EXPECT_LE(w, 1.0f + 1e-6f);
                if (w <= 0) continue;
                xLow = std::min(xLow, field.left + c), xHigh = std::max(xHigh, field.left + c);
                yLow = std::min(yLow, field.bottom + r), yHigh = std::max(yHigh, field.bottom + r);
            }
        EXPECT_EQ(xLow, f.xLow);
        EXPECT_EQ(xHigh, f.xHigh);
        EXPECT_EQ(yLow, f.yLow);
        EXPECT_EQ(yHigh, f.yHigh);
        EXPECT_NEAR(field.total, f.area, f.area * 1e-5);
        // The planets fill the picture from edge to edge.
        int32_t pxLow = 1 << 20, pxHigh = -1, pyLow = 1 << 20, pyHigh = -1;
        for (const PicturePosition& p : ManySeeds(field, 4)) {
            pxLow = std::min(pxLow, p.x), pxHigh = std::max(pxHigh, p.x);
            pyLow = std::min(pyLow, p.y), pyHigh = std::max(pyHigh, p.y);
        }
        const int32_t near = std::max(2, (f.xHigh - f.xLow) / 40);
        EXPECT_GE(pxLow, f.xLow);
        EXPECT_LE(pxLow, f.xLow + near);
        EXPECT_LE(pxHigh, f.xHigh);
        EXPECT_GE(pxHigh, f.xHigh - near);
        EXPECT_GE(pyLow, f.yLow);
        EXPECT_LE(pyLow, f.yLow + near);
        EXPECT_LE(pyHigh, f.yHigh);
        EXPECT_GE(pyHigh, f.yHigh - near);
    }
}

TEST_F(PictureTest, PutsNoPlanetInTheBlackHalfAndKeepsThePicturesTopAtTheTop) {
    // Black left, white right: the middle column's squares are half in each.
    for (const PicturePosition& p : ManySeeds(Laid(Picture(2, 2, {0, 1, 0, 1})), 20))
        ASSERT_GE(p.x, 2000);
    // White above, black below.
    for (const PicturePosition& p : ManySeeds(Laid(Picture(2, 2, {1, 1, 0, 0})), 20))
        ASSERT_GE(p.y, 2000);
}

TEST_F(PictureTest, PlacesPlanetsInTheRatioOfTheLevels) {
    // 20 seeds of 500 planets: the share of the brighter half has a binomial standard deviation of at
    // most 0.005, so 0.02 is four of them.
    const std::vector<std::pair<float, float>> levels = {{1.0f, 0.25f}, {0.6f, 0.3f}, {0.5f, 0.5f}};
    for (const auto& [bright, dim] : levels) {
        int32_t left = 0, right = 0;
        for (const PicturePosition& p : ManySeeds(Laid(Picture(2, 2, {bright, dim, bright, dim})), 20)) {
            if (p.x < 2000) ++left;
            if (p.x > 2000) ++right;
        }
        EXPECT_NEAR(double(left) / (left + right), bright / (bright + dim), 0.02) << bright << " : " << dim;
    }
}

TEST_F(PictureTest, KeepsTheDistanceAndStopsWhenNoPositionIsLeftAtIt) {
    const PictureField field = Laid(Picture(2, 2, {1, 1, 1, 1}));
    for (uint64_t seed = 1; seed <= 3; ++seed)
        ExpectApart(Draw(field, 500, 60, seed), 60);
    int32_t placed = 0;
    const std::vector<PicturePosition> sparse = Draw(field, 500, 250, 4, &placed);
    EXPECT_LT(placed, 500);
    EXPECT_GT(placed, 40);
    ExpectApart(sparse, 250);
    // No room indeed: every position of the picture is nearer than 250 to a planet.
    for (int32_t y = 1000; y <= 3000; y += 7)
        for (int32_t x = 1000; x <= 3000; x += 7) {
            int64_t nearest = INT64_MAX;
            for (const PicturePosition& p : sparse)
                nearest =
                    std::min<int64_t>(nearest, int64_t(p.x - x) * (p.x - x) + int64_t(p.y - y) * (p.y - y));
            ASSERT_LT(nearest, 250 * 250) << x << ", " << y;
        }
}

TEST_F(PictureTest, FillsEveryPositionWithAWeightWhenThePictureHasFewerThanThePlanets) {
    std::vector<float> density(100 * 100, 0.0f);
    density[60 * 100 + 40] = 0.01f;
    const PictureField field = Laid(Picture(100, 100, density));
    std::set<std::pair<int32_t, int32_t>> bright;
    for (int32_t r = 0; r < field.height; ++r)
        for (int32_t c = 0; c < field.width; ++c)
            if (field.weight[size_t(r) * field.width + c] > 0)
                bright.insert({field.left + c, field.bottom + r});
    ASSERT_GT(bright.size(), 300u); // a pixel of about 20 x 20 map units
    ASSERT_LT(bright.size(), 500u);
    int32_t placed = 0;
    const std::vector<PicturePosition> at = Draw(field, 500, 0, 3, &placed);
    std::set<std::pair<int32_t, int32_t>> taken;
    for (const PicturePosition& p : at)
        taken.insert({p.x, p.y});
    EXPECT_EQ(size_t(placed), bright.size());
    EXPECT_EQ(taken, bright);
}

TEST_F(PictureTest, TheSameSeedGivesTheSamePlanets) {
    const PictureField field = Laid(Picture(3, 2, {0.2f, 1, 0.5f, 0, 0.7f, 0.1f}));
    const std::vector<PicturePosition> a = Draw(field, 500, 20, 9), b = Draw(field, 500, 20, 9);
    const std::vector<PicturePosition> c = Draw(field, 500, 20, 10);
    auto same = [](const std::vector<PicturePosition>& p, const std::vector<PicturePosition>& q) {
        return std::equal(
            p.begin(), p.end(), q.begin(), q.end(),
            [](const PicturePosition& u, const PicturePosition& v) { return u.x == v.x && u.y == v.y; });
    };
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(a, c));
}

TEST_F(PictureTest, RefusesAPictureUnderTwoByTwoAndOneWithoutABrightPixel) {
    PictureField field;
    EXPECT_EQ(LayPicture(Picture(1, 5, std::vector<float>(5, 1.0f)), StandardPictureRect, field),
              PictureError::TooSmall);
    EXPECT_EQ(LayPicture(Picture(5, 1, std::vector<float>(5, 1.0f)), StandardPictureRect, field),
              PictureError::TooSmall);
    EXPECT_EQ(LayPicture(Picture(3, 3, std::vector<float>(9, 0.0f)), StandardPictureRect, field),
              PictureError::NoBrightPixel);
    EXPECT_TRUE(field.weight.empty());
    EXPECT_EQ(field.total, 0);
}

TEST_F(PictureTest, GeneratesLikeEveryShapeAndLeavesTheTableAloneWithoutRoom) {
    PicturePlan plan;
    plan.field = Laid(Picture(2, 2, {1, 0, 0, 1}));
    CurrentMap().StarCount = 120;
    int32_t placed = 0;
    double density = 0;
    ASSERT_EQ(GeneratePicture(plan.field, 0, placed, density), PictureError::None);
    EXPECT_EQ(placed, 120);
    ExpectPlaced(120);
    ExpectDistinct(1, 120);
    ASSERT_EQ(ProgressCalls().size(), 120u);
    EXPECT_EQ(ProgressCalls().back(), 120);
    // 120 planets on two quarters of 1000.5 x 1000.5 units, against 500 on 2000 x 2000.
    EXPECT_NEAR(density, 120 / (2 * 1000.5 * 1000.5) * 4000000 / 500, 1e-3);

    MarkTableUnwritten();
    ProgressCalls().clear();
    // Two planets at most: one in each quarter.
    EXPECT_EQ(GeneratePicture(plan.field, 1500, placed, density), PictureError::NoRoom);
    EXPECT_LE(placed, 2);
    ExpectPlaced(0);
    EXPECT_TRUE(ProgressCalls().empty());

    // The driver parks, normalises and shuffles as for every shape.
    ASSERT_EQ(GeneratePictureMap(plan, placed, density), PictureError::None);
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
    int32_t inUse = 0;
    for (int k = 1; k <= PlanetCount; ++k)
        inUse += IsAbsent(CurrentMap().PlanetTable[k]) ? 0 : 1;
    EXPECT_EQ(inUse, 120);
}

// The shift to the sums moves some planets a unit further than others. A crowded picture shows
// whether that merges two planets (neighbouring positions are taken without a distance) or brings two
// nearer than the distance asked (at 8, many pairs stand about that far apart).
TEST_F(PictureTest, PlanetsStayDistinctAndApartThroughTheShiftToTheSums) {
    std::vector<float> density(40 * 40, 0.0f);
    for (int y = 18; y < 22; ++y)
        for (int x = 16; x < 24; ++x)
            density[size_t(y) * 40 + x] = 1.0f; // 8 x 4 pixels of about 50 units: 400 x 200 positions
    PicturePlan plan;
    plan.field = Laid(Picture(40, 40, density));
    for (int32_t distance : {0, 8}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            CurrentMap().StarCount = 500;
            SetRunSeed(seed);
            plan.minDistance = distance;
            int32_t placed = 0;
            double d = 0;
            ASSERT_EQ(GeneratePictureMap(plan, placed, d), PictureError::None) << distance << ", " << placed;
            ASSERT_EQ(SumDeviationX(), 0);
            ASSERT_EQ(SumDeviationY(), 0);
            std::vector<PicturePosition> at;
            for (int k = 1; k <= PlanetCount; ++k)
                if (!IsAbsent(CurrentMap().PlanetTable[k]))
                    at.push_back({CurrentMap().PlanetTable[k].x, CurrentMap().PlanetTable[k].y});
            ASSERT_EQ(at.size(), 500u);
            SCOPED_TRACE("distance " + std::to_string(distance) + ", seed " + std::to_string(seed));
            ExpectApart(at, distance);
        }
    }
}

} // namespace
