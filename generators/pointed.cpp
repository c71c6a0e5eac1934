// The star, the prism and the starfish.
#include "generators/pointed.h"

#include <cmath>
#include <numbers>

#include "generators/progress.h"
#include "generators/triangle_fill.h"
#include "planets/arith.h"
#include "planets/map_context.h"

namespace {
constexpr double Pi = std::numbers::pi;
}

// The centre polygon is cut into n triangles and each of its edges carries one prong; all
// triangles get k1 planets and all prongs k2, by area weight. next is the first unused entry
// throughout, so the fills and the leftover loop cover entries 1 to StarCount without a gap.
double GenerateStar(int32_t radius1, int32_t length1, int32_t amount) {
    MapContext& map = CurrentMap();
    const int32_t r = radius1, l = length1, n = amount, stars = map.StarCount;
    DrawProgressFrame();
    // Weights of one centre triangle, one prong and the whole star.
    const double s1 = Pi * (r * r) / n;
    const double s2 = (l / 2.0) * r * std::sqrt(1 - std::cos(2 * Pi / n));
    const double s = (s2 + s1) * n;
    // With two prongs there are no centre triangles.
    const int32_t k1 = n > 2 ? Trunc((s1 / s) * stars) : 0;
    // With radius 500, length 1000, 5 prongs and 500 stars, s1 / s is about 0.086, so k1 is 43 and
    // k2 is (500 - 215) / 5 = 57, which leaves a rest of 0.
    const int32_t k2 = (stars - n * k1) / n;
    const int32_t rest = stars - n * (k1 + k2);
    int32_t next = 1;
    // The corner at angle 0. The last pass ends on it again, which closes the polygon.
    int32_t px = r, py = 0;
    for (int32_t i = 1; i <= n; i++) {
        const double alpha = (i * 2 * Pi) / n;
        const int32_t prevX = px, prevY = py;
        px = Trunc(std::cos(alpha) * r);
        py = Trunc(std::sin(alpha) * r);
        // Halfway between the two corners: with 4 prongs, i = 1 gives alpha 90 degrees and beta
        // 45.
        const double beta = ((i - 0.5) * alpha) / i;
        const int32_t tipX = Trunc(std::cos(beta) * (r + l));
        const int32_t tipY = Trunc(std::sin(beta) * (r + l));
        if (k1 > 0) FillTriangle(next, k1, prevX, prevY, px, py, 0, 0);
        next = next + k1;
        // The edge runs backwards here because the tip lies on its outer side, and FillTriangle
        // needs its corners counterclockwise.
        if (k2 > 0) FillTriangle(next, k2, px, py, prevX, prevY, tipX, tipY);
        next = next + k2;
    }
    // The few planets that do not share out evenly go near the centre, in the last entries.
    for (int32_t e = next; e < next + rest; e++) {
        const int32_t x = Trunc(Random() * r / 1.4);
        const int32_t y = Trunc(Random() * r / 1.4);
        StorePlanet(e, x, y);
    }
    return (4000000 / s) * stars / 500;
}

double GeneratePrism(int16_t length1, int16_t amount) {
    MapContext& map = CurrentMap();
    const int16_t l = length1, n = amount, stars = map.StarCount;
    DrawProgressFrame();
    const int16_t per = static_cast<int16_t>(stars / n);
    const int16_t rest = static_cast<int16_t>(stars - per * n);
    // Half the opening angle of a triangle. With 6 triangles each is 30 degrees wide and they
    // stand 60 apart, so together they cover half the circle; hence the factor 2 in the returned
    // value.
    const double delta = (Pi / n) / 2;
    const double omega = Random() * 2 * Pi;
    int32_t next = 1;
    for (int16_t i = 1; i <= n; i++) {
        const double gamma = (i * 2 * Pi) / n + omega;
        const int32_t ax = Round(std::cos(gamma - delta) * l), ay = Round(std::sin(gamma - delta) * l);
        const int32_t bx = Round(std::cos(gamma + delta) * l), by = Round(std::sin(gamma + delta) * l);
        // 500 stars in 7 triangles give three of 72 and four of 71. With more triangles than stars
        // the later counts are 0, and FillTriangle then returns at once.
        const int16_t count = static_cast<int16_t>(i <= rest ? per + 1 : per);
        FillTriangle(next, count, ax, ay, bx, by, 0, 0);
        next = next + count;
    }
    const double q = 2000.0 / l;
    return (((q * q) / Pi) * 2) * stars / 500;
}

double GenerateStarfish(int32_t radius1, int32_t amount, int32_t length1) {
    MapContext& map = CurrentMap();
    const int32_t r = radius1, n = amount, l = length1, stars = map.StarCount;
    DrawProgressFrame();
    const double omega = Random() * 2 * Pi;
    // The largest shift along each axis; a greater length1 narrows the arm while it winds it
    // tighter.
    const int32_t jitter = Round((r * 67) / static_cast<double>(l));
    const int32_t per = stars / n;
    const int32_t rest = stars - per * n;
    // More arms than stars: each of the first StarCount arms holds one planet, at the arm's full length.
    int32_t step = per > 0 ? r / per : r;
    // A step of 0 would put the whole arm on the centre: radius 51 with 250 planets per arm
    // divides to 0.
    if (step < 1) step = 1;
    const double turn0 = (2 * Pi) / n;
    int32_t next = 1;
    for (int32_t i = 1; i <= n; i++) {
        double phi = i * turn0 + omega;
        const int32_t m = i <= rest ? per + 1 : per;
        for (int32_t j = 1; j <= m; j++) {
            const int32_t e = next + j - 1;
            const int32_t dx = Round((Random() - 0.5) * 2 * jitter);
            const int32_t x = Round(std::cos(phi) * (step * j) + 2000) + dx;
            // Drawn in its own statement after dx, so the order of the random draws is fixed.
            const int32_t dy = Round((Random() - 0.5) * 2 * jitter);
            StorePlanet(e, x, Round(std::sin(phi) * (step * j) + 2000) + dy);
            // Each planet turns the arm by length1/1000 times two degrees.
            phi = phi + (l / 1000.0) * (Pi / 90);
            ShowProgress(static_cast<int16_t>(e));
        }
        next = next + m;
    }
    return (stars / 500.0) * (2000000.0 / (r * n * jitter));
}
