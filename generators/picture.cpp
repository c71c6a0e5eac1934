// The picture shape: the picture resampled onto the map's positions by a box filter, then planets drawn
// one by one from the weights of the positions still open.
//
// Why the draw is exact without retries: every row keeps the sum of its open weights, so a planet is
// one draw over the rows and one over the open positions of the chosen row. Closing positions
// subtracts their weights from their rows' sums; the floating-point remainder that this can leave
// in a row without open weight is caught when the scan of the row finds less than its sum (the sum is
// then taken from the scan and the planet drawn again), and an empty total is recounted from the
// weights before the picture is declared full.
#include "generators/picture.h"

#include <algorithm>
#include <cmath>

#include "generators/progress.h"
#include "planets/checksum.h"
#include "planets/map_context.h"

namespace {

// Where the pixels of one axis fall on the positions first..last: pixel p spans
// origin + p * unit .. origin + (p + 1) * unit, position X the unit square X - 1/2 .. X + 1/2.
struct Spans {
    std::vector<size_t> from;   // pixel p's overlaps are entries from[p] .. from[p + 1] - 1
    std::vector<int32_t> index; // position - first
    std::vector<double> length; // the length of the overlap
};

Spans SpansOf(int32_t pixels, double origin, double unit, int32_t first, int32_t last) {
    Spans s;
    s.from.reserve(static_cast<size_t>(pixels) + 1);
    for (int32_t p = 0; p < pixels; ++p) {
        s.from.push_back(s.index.size());
        const double a = origin + p * unit;
        const double b = origin + (p + 1) * unit;
        const int32_t lo = std::max(first, static_cast<int32_t>(std::floor(a + 0.5)));
        const int32_t hi = std::min(last, static_cast<int32_t>(std::ceil(b + 0.5)) - 1);
        for (int32_t x = lo; x <= hi; ++x) {
            const double overlap = std::min(b, x + 0.5) - std::max(a, x - 0.5);
            if (overlap <= 0) continue;
            s.index.push_back(x - first);
            s.length.push_back(overlap);
        }
    }
    s.from.push_back(s.index.size());
    return s;
}

// The first position whose unit square reaches past edge, and the last one that starts before it.
int32_t FirstAfter(double edge) {
    return static_cast<int32_t>(std::floor(edge + 0.5));
}
int32_t LastBefore(double edge) {
    return static_cast<int32_t>(std::ceil(edge + 0.5)) - 1;
}

double RowSum(const float* weight, const uint8_t* closed, int32_t width) {
    double sum = 0;
    for (int32_t x = 0; x < width; ++x)
        if (closed == nullptr || closed[x] == 0) sum += weight[x];
    return sum;
}

} // namespace

PictureError LayPicture(const DensityGrid& picture, const PictureRect& rect, PictureField& field) {
    field = PictureField{};
    if (picture.width < 2 || picture.height < 2) return PictureError::TooSmall;
    const double spanX = rect.x2 - rect.x1 + 1.0;
    const double spanY = rect.y2 - rect.y1 + 1.0;
    if (spanX <= 0 || spanY <= 0) return PictureError::NoRoom; // an empty rectangle holds nothing
    const double unit = std::min(spanX / picture.width, spanY / picture.height); // map units a pixel
    const double left = rect.x1 - 0.5 + (spanX - unit * picture.width) / 2;
    const double bottom = rect.y1 - 0.5 + (spanY - unit * picture.height) / 2;
    const int32_t x0 = std::max(rect.x1, FirstAfter(left));
    const int32_t x1 = std::min(rect.x2, LastBefore(left + unit * picture.width));
    const int32_t y0 = std::max(rect.y1, FirstAfter(bottom));
    const int32_t y1 = std::min(rect.y2, LastBefore(bottom + unit * picture.height));
    const Spans columns = SpansOf(picture.width, left, unit, x0, x1);
    // Counted from the bottom of the map: the picture's row j, counted from its top, is pixel
    // height - 1 - j of these.
    const Spans rows = SpansOf(picture.height, bottom, unit, y0, y1);

    field.left = x0;
    field.bottom = y0;
    field.width = x1 - x0 + 1;
    field.height = y1 - y0 + 1;
    const size_t width = static_cast<size_t>(field.width);
    field.weight.assign(width * static_cast<size_t>(field.height), 0.0f);
    // Separable: each picture row is spread over the columns, then onto the rows it covers.
    std::vector<double> spread(width);
    for (int32_t j = 0; j < picture.height; ++j) {
        std::fill(spread.begin(), spread.end(), 0.0);
        const float* density = picture.density.data() + static_cast<size_t>(j) * picture.width;
        bool any = false;
        for (int32_t i = 0; i < picture.width; ++i) {
            if (density[i] <= 0) continue;
            any = true;
            for (size_t k = columns.from[i]; k < columns.from[i + 1]; ++k)
                spread[static_cast<size_t>(columns.index[k])] += columns.length[k] * density[i];
        }
        if (!any) continue;
        const int32_t p = picture.height - 1 - j;
        for (size_t k = rows.from[p]; k < rows.from[p + 1]; ++k) {
            float* row = field.weight.data() + static_cast<size_t>(rows.index[k]) * width;
            for (size_t x = 0; x < width; ++x)
                row[x] += static_cast<float>(rows.length[k] * spread[x]);
        }
    }
    field.rowSum.resize(static_cast<size_t>(field.height));
    for (int32_t r = 0; r < field.height; ++r) {
        field.rowSum[r] = RowSum(field.weight.data() + static_cast<size_t>(r) * width, nullptr, field.width);
        field.total += field.rowSum[r];
    }
    if (field.total <= 0) {
        field = PictureField{};
        return PictureError::NoBrightPixel;
    }
    return PictureError::None;
}

int32_t DrawPicturePositions(const PictureField& field, int32_t count, int32_t minDistance,
                             PicturePosition* positions, const Wrap& torus) {
    if (count <= 0 || field.total <= 0) return 0;
    const int32_t width = field.width;
    const int32_t height = field.height;
    const size_t w = static_cast<size_t>(width);
    std::vector<double> open = field.rowSum;
    std::vector<uint8_t> closed(w * static_cast<size_t>(height), 0);
    // A planet closes the positions at a squared distance below this: itself, and with a distance
    // asked every position nearer than that distance.
    const int64_t closeBelow = std::max<int64_t>(1, int64_t{minDistance} * minDistance);
    const int32_t reach = minDistance > 1 ? minDistance - 1 : 0;
    bool exact = true; // every row's open sum counted from its weights, none reduced since
    int32_t placed = 0;
    while (placed < count) {
        double total = 0;
        for (int32_t r = 0; r < height; ++r)
            if (open[r] > 0) total += open[r];
        if (total <= 0) {
            if (exact) break; // no open weight anywhere: the picture is full
            for (int32_t r = 0; r < height; ++r)
                open[r] = RowSum(field.weight.data() + r * w, closed.data() + r * w, width);
            exact = true;
            continue;
        }
        // The row: the first whose running sum passes the draw (the last one with weight, should
        // rounding carry the draw to the very top).
        const double t = Random() * total;
        int32_t row = -1;
        double running = 0;
        for (int32_t r = 0; r < height; ++r) {
            if (open[r] <= 0) continue;
            running += open[r];
            row = r;
            if (running > t) break;
        }
        const double u = Random() * open[row];
        const float* weight = field.weight.data() + row * w;
        const uint8_t* shut = closed.data() + row * w;
        int32_t column = -1;
        bool passed = false;
        running = 0;
        for (int32_t x = 0; x < width && !passed; ++x) {
            if (shut[x] != 0 || weight[x] <= 0) continue;
            running += weight[x];
            column = x;
            passed = running > u;
        }
        if (!passed && (column < 0 || running < open[row])) {
            open[row] = running; // the row held less than its sum said: count it anew, draw again
            continue;
        }
        positions[placed++] = PicturePosition{field.left + column, field.bottom + row};
        // Closes the field's columns from..to (any order of the field's bounds) of row y.
        const auto closeColumns = [&](int32_t y, int32_t from, int32_t to) {
            from = std::max(from, 0), to = std::min(to, width - 1);
            uint8_t* shutRow = closed.data() + y * w;
            const float* weightRow = field.weight.data() + y * w;
            for (int32_t x = from; x <= to; ++x) {
                if (shutRow[x] != 0) continue;
                shutRow[x] = 1;
                if (weightRow[x] > 0) {
                    open[y] -= weightRow[x];
                    exact = false;
                }
            }
        };
        const int32_t sideX = torus.on ? torus.x2 - torus.x1 : 0;
        for (int32_t dy = -reach; dy <= reach; ++dy) {
            // On a torus the row dy away the way round: each row is reached at its least |dy| among those
            // taken, so the widest stretch of it closes.
            const int32_t y = torus.on ? FoldY(torus, field.bottom + row + dy) - field.bottom : row + dy;
            if (y < 0 || y >= height) continue;
            // The widest dx with dx^2 + dy^2 < closeBelow.
            const int64_t room = closeBelow - 1 - int64_t{dy} * dy;
            if (room < 0) continue;
            int64_t dx = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
            while (dx * dx > room)
                --dx;
            while ((dx + 1) * (dx + 1) <= room)
                ++dx;
            const int32_t d = static_cast<int32_t>(dx);
            if (!torus.on) {
                closeColumns(y, column - d, column + d);
            } else if (2 * int64_t{d} + 1 >= sideX) {
                closeColumns(y, 0, width - 1);
            } else {
                // The stretch modulo the rectangle's width, in the field's columns: from the folded start,
                // and its part past the high edge once more from the low one.
                const int32_t start = FoldX(torus, field.left + column - d) - field.left;
                closeColumns(y, start, start + 2 * d);
                closeColumns(y, start - sideX, start + 2 * d - sideX);
            }
        }
    }
    return placed;
}

PictureError GeneratePicture(const PictureField& field, int32_t minDistance, int32_t& placed, double& density,
                             const Wrap& torus) {
    MapContext& map = CurrentMap();
    DrawProgressFrame();
    const int32_t count = std::max<int32_t>(map.StarCount, 0);
    std::vector<PicturePosition> at(static_cast<size_t>(count));
    placed = DrawPicturePositions(field, count, minDistance, at.data(), torus);
    density = 0;
    if (placed < count) return PictureError::NoRoom;
    for (int32_t k = 1; k <= count; ++k) {
        StorePlanet(k, at[k - 1].x, at[k - 1].y);
        ShowProgress(static_cast<int16_t>(k));
    }
    // As every shape's: the planets against 500 on a 2000 x 2000 square, over the picture's bright area.
    density = count / field.total * 4000000 / 500;
    return PictureError::None;
}

// Why furthest first keeps them apart: the lowest entries move by (sx, sy) against the highest, and
// those between (when the axes' remainders differ) by (sx, 0) or (0, sy) against both. Two planets
// meet only if the one moving further stood exactly that step behind the other, lower on the key
// sx x + sy y; ordered by that key, furthest first, it never does. The steps are a unit long, and
// the diagonal one only takes planets apart, so no pair comes more than a unit nearer.
void OrderPicturePlanetsForTheShift() {
    MapContext& map = CurrentMap();
    const int32_t n = std::min<int32_t>(map.StarCount, PlanetCount);
    if (n <= 1) return;
    // The directions in which the shift's extra units go, as ShiftGeneratedMapToSums takes them.
    const int32_t sx = -SumDeviationX() < 0 ? -1 : 1;
    const int32_t sy = -SumDeviationY() < 0 ? -1 : 1;
    std::stable_sort(
        map.PlanetTable + 1, map.PlanetTable + 1 + n,
        [sx, sy](const Planet& a, const Planet& b) { return sx * a.x + sy * a.y > sx * b.x + sy * b.y; });
}
