// The random draws of every shape, replayed: each case computes the planets from the same seed, draw by
// draw, as the shape's rules order them (x before y, the draws of one attempt, the conversions), and the
// generator must give exactly these planets and leave the generator at exactly the same draw.
#include "generator_fixture.h"
#include "generators/clusters.h"
#include "generators/discs.h"
#include "generators/iterative.h"
#include "generators/pointed.h"
#include "generators/rectangular.h"
#include "generators/rings.h"
#include "generators/spiral.h"
#include "generators/triangle_fill.h"
#include "generators/wheel.h"
#include "planets/map_context.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <string>

namespace {
// Holds each generator to an independent computation that consumes the same random sequence. A
// ReplayCase pairs a reference with the generator call; ExpectSameOutcome sets the star count and
// passes both through Run, which resets the table and the seed and takes one further draw at the
// end. The references work on the shared map like the generators, so the two runs follow each
// other and their results are copied out. Composite shapes use the program's own FillDisc,
// FillTriangle and similar helpers, some of which have references of their own in the first test.
constexpr double Pi = std::numbers::pi;
constexpr uint64_t Seed = 777;

// Cuts towards zero, so -2.7 gives -2, while RoundOf takes halves away from zero: 2.5 gives 3 and
// -2.5 gives -3. The two are not interchangeable, as one different conversion moves a planet by 1.
int32_t TruncOf(double v) {
    return static_cast<int32_t>(std::trunc(v));
}
int32_t RoundOf(double v) {
    return static_cast<int32_t>(std::round(v));
}

// Puts the random sequence back to one fixed start. The run seed has to be set before Randomize;
// without this step the two runs of a case would not be comparable.
void Reseed() {
    SetRunSeed(Seed);
    Randomize();
}

// The entries 1..500 and the next draw after a run.
struct Outcome {
    std::vector<Planet> planets;
    // Equal values here mean that both runs used up the same number of draws, even where a surplus
    // draw changed no planet.
    double nextDraw;
};

Outcome Run(const std::function<void()>& body) {
    // Both runs start from the same table contents, so an entry that only one of them writes shows
    // up as a difference.
    MarkTableUnwritten();
    Reseed();
    body();
    // Entry 0 is skipped: vector index 0 holds entry 1. The further draw is taken after the body
    // has finished.
    Outcome out{std::vector<Planet>(CurrentMap().PlanetTable + 1, CurrentMap().PlanetTable + PlanetCount + 1),
                Random()};
    return out;
}

// A reference that writes entry k with (x, y) and fixed 0.
void Put(int32_t k, int32_t x, int32_t y) {
    CurrentMap().PlanetTable[k] = Planet{static_cast<int16_t>(x), static_cast<int16_t>(y), 0};
}

struct ReplayCase {
    std::string name;
    int stars;
    // Both functions run only inside ExpectSameOutcome, after the star count is set, which most
    // references read.
    std::function<void()> reference;
    std::function<void()> generator;
};

void ExpectSameOutcome(const ReplayCase& c) {
    CurrentMap().StarCount = static_cast<int16_t>(c.stars);
    const Outcome expected = Run(c.reference);
    const Outcome actual = Run(c.generator);
    for (int i = 0; i < PlanetCount; i++) {
        EXPECT_EQ(actual.planets[i].x, expected.planets[i].x) << c.name << " entry " << i + 1;
        EXPECT_EQ(actual.planets[i].y, expected.planets[i].y) << c.name << " entry " << i + 1;
        EXPECT_EQ(actual.planets[i].fixed, expected.planets[i].fixed) << c.name << " entry " << i + 1;
    }
    // Compared exactly: the same position in the same sequence gives the same double.
    EXPECT_EQ(actual.nextDraw, expected.nextDraw) << c.name << ": a different number of draws";
}

// --- References of the shapes, step by step. ---

void RectangleReference(int32_t lx, int32_t ly) {
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        int32_t x, y;
        // A taken position costs both draws again, x and then y. With lx = 301 and draws below 1,
        // x runs from 2000 - 150 = 1850 to 2150.
        do {
            x = TruncOf(Random() * lx) + 2000 - lx / 2;
            y = TruncOf(Random() * ly) + 2000 - ly / 2;
        } while (!PositionIsFree(x, y, k));
        Put(k, x, y);
    }
}

void ChessboardReference(int32_t length, int32_t squares, bool filled) {
    // Squares are counted from map position 0, not from the corner of the board. With s = 250,
    // (1600, 1500) has 6 + 6 = 12, an even sum, and is kept only when filled is false; (1800,
    // 1500) has 7 + 6 and is kept only when it is true.
    const int32_t s = length / squares;
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        int32_t x, y;
        do {
            x = TruncOf(Random() * length) + 2000 - length / 2;
            y = TruncOf(Random() * length) + 2000 - length / 2;
        } while (!(PositionIsFree(x, y, k) && ((x / s + y / s) % 2 == 1) == filled));
        Put(k, x, y);
    }
}

void DiscReference(int32_t first, int32_t count, int32_t cx, int32_t cy, int32_t r) {
    for (int i = first; i <= first + count - 1; i++) {
        int32_t x, y;
        do {
            // The centre is added before rounding. For cx = -250 and r = 90 a draw of 0.75 gives
            // -250 + 45 = -205. The circle test then uses the rounded position, so a point rounded
            // onto the edge is drawn again.
            x = RoundOf(cx + r * (2 * Random() - 1));
            y = RoundOf(cy + r * (2 * Random() - 1));
        } while (!(PositionIsFree(x, y, i) && (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r));
        Put(i, x, y);
    }
}

void BallReference(int32_t radius) {
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        int32_t x, y;
        do {
            // Distance first, then the angle in whole degrees, and both again after a clash. An
            // even draw of the distance gives small circles as many planets as large ones, which
            // crowds the centre.
            const int32_t d = TruncOf(Random() * radius);
            const int32_t a = TruncOf(Random() * 360);
            x = RoundOf(std::cos(a * 2 * Pi / 360) * d);
            y = RoundOf(std::sin(a * 2 * Pi / 360) * d);
        } while (!PositionIsFree(x, y, k));
        Put(k, x, y);
    }
}

void EllipseReference(int32_t rx, int32_t ry) {
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        int32_t x, y;
        double e;
        do {
            x = TruncOf(Random() * 2 * rx) + 2000 - rx;
            y = TruncOf(Random() * 2 * ry) + 2000 - ry;
            // The test uses the whole-numbered position, not the raw draws. Corners of the
            // enclosing box are refused and cost two draws each.
            const double qx = (x - 2000.0) / rx, qy = (y - 2000.0) / ry;
            e = qx * qx + qy * qy;
        } while (!(PositionIsFree(x, y, k) && e < 1));
        Put(k, x, y);
    }
}

void EllipsoidReference(int32_t rx, int32_t ry) {
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        int32_t x, y;
        do {
            const double theta = TruncOf(Random() * 360) * 2 * Pi / 360;
            const double sx = rx * std::sin(theta), cy = ry * std::cos(theta);
            const double s = sx * sx + cy * cy;
            // The distance from the centre to the edge in direction theta. For 1300 by 60, theta =
            // 0 gives 78000 * 60 / 3600 = 1300 and theta = 90 degrees gives 60. The distance is
            // then drawn below this limit, so no attempt fails for lying outside.
            const int32_t rho = RoundOf(rx * ry * std::sqrt(s) / s);
            const int32_t d = TruncOf(Random() * rho);
            x = RoundOf(std::cos(theta) * d);
            y = RoundOf(std::sin(theta) * d);
        } while (!PositionIsFree(x, y, k));
        Put(k, x, y);
    }
}

// 500 stars on 1000 by 1000: 22 planets per column, 45 apart.
void RasterReference() {
    // No draws at all, so the generator must leave the random sequence untouched. k = 1 gives
    // (1000, 1045), k = 22 starts the next column at (1045, 1000), and column 0 holds only 21
    // planets because k starts at 1.
    for (int k = 1; k <= CurrentMap().StarCount; k++)
        Put(k, (k / 22) * 45 + 1000, (k % 22) * 45 + 1000);
}

void SpiralReference(int32_t rx, int32_t ry, int32_t turns) {
    // The ellipse is placed in full first; the turn below takes no draws and does not test again
    // whether a position is free.
    EllipseReference(rx, ry);
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        const int32_t dx = CurrentMap().PlanetTable[k].x - 2000, dy = CurrentMap().PlanetTable[k].y - 2000;
        // The angle grows with the horizontal distance from the centre, up to turns quarter turns
        // at the rim. For rx = 1300, turns = 5 and dx = 650 it is half of 450 degrees, 225.
        const double phi = std::abs(static_cast<double>(dx) / rx) * (turns * Pi) / 2;
        Put(k, TruncOf(dx * std::cos(phi) - dy * std::sin(phi)) + 2000,
            TruncOf(dx * std::sin(phi) + dy * std::cos(phi)) + 2000);
    }
}

// Random rings with an empty centre: w = radius div (2 * rings).
void EmptyRandomRingsReference(int32_t radius, int32_t rings) {
    // For radius 1000 and 4 rings w is 125, and ring j reaches from (2j - 1) * w to 2j * w: 125 to
    // 250, 375 to 500, 625 to 750 and 875 to 1000. Both edges are excluded.
    const int32_t w = radius / (2 * rings);
    for (int k = 1; k <= CurrentMap().StarCount; k++) {
        int32_t x, y;
        bool inRing;
        do {
            x = TruncOf(Random() * 2 * radius) + 2000 - radius;
            y = TruncOf(Random() * 2 * radius) + 2000 - radius;
            const int32_t d2 = (x - 2000) * (x - 2000) + (y - 2000) * (y - 2000);
            inRing = false;
            for (int j = 1; j <= rings; j++)
                inRing =
                    inRing || (d2 < (2 * j * w) * (2 * j * w) && d2 > ((2 * j - 1) * w) * ((2 * j - 1) * w));
        } while (!(PositionIsFree(x, y, k) && inRing));
        Put(k, x, y);
    }
}

// For parameters where some drawn distance is always free.
void RingPlacementReference(int32_t first, int32_t count, int32_t cx, int32_t cy, int32_t radius,
                            int32_t spread) {
    // The angle is i * step with the entry number i, not the place in the ring: a ring of 80 that
    // starts at entry 7 begins at 7 * 4.5 = 31.5 degrees.
    const double step = 2 * Pi / count;
    for (int i = first; i <= first + count - 1; i++) {
        int32_t x, y;
        do {
            // The draw minus 1 is negative, so the spread goes inwards only: radius 700 and spread
            // 150 give 550 to 700. The angle stays fixed, and a clash costs one new draw.
            const int32_t d = TruncOf(radius + spread * (Random() - 1));
            x = TruncOf(std::cos(i * step) * d) + cx;
            y = TruncOf(std::sin(i * step) * d) + cy;
            // Written before the test, so the entry already holds the position being tried; the
            // test must not count entry i itself, or the loop would never end.
            Put(i, x, y);
        } while (!PositionIsFree(x, y, i));
    }
}

void SpokeReference(int32_t first, int32_t count, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                    int32_t width) {
    const int32_t len = RoundOf(std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey)));
    // One gap more than planets keeps both ends of the spoke free. In the test case the length
    // 1188 over 13 gives 91, so the planets stand at 91, 182 and so on up to 1092.
    const int32_t gap = len / (count + 1);
    const double psi = DirectionOf(sx, sy, ex, ey);
    for (int e = first; e <= first + count - 1; e++) {
        const int32_t j = e - first + 1;
        // One draw for each planet and no test for a free position. The draw moves it sideways by
        // up to half the width, at right angles to the spoke.
        const double off = (Random() - 0.5) * width;
        // The point on the axis and the sideways step are rounded separately; rounding their sum
        // once could give a position 1 away.
        const int32_t px = RoundOf(std::cos(psi) * j * gap) + sx;
        const int32_t py = RoundOf(std::sin(psi) * j * gap) + sy;
        Put(e, RoundOf(std::cos(psi + Pi / 2) * off) + px, RoundOf(std::sin(psi + Pi / 2) * off) + py);
    }
}

// A triangle whose first edge lies along the positive x axis from the origin: no turn.
void BaseTriangleReference(int32_t first, int32_t count, int32_t w, int32_t cx, int32_t h) {
    for (int i = first; i <= first + count - 1; i++) {
        int32_t rx, ry;
        do {
            // Draws in the box around the triangle. A point beyond a slanted edge is turned about
            // the middle of its part of the box, which brings it inside, so only a clash costs new
            // draws. With w = 300, cx = 140 and h = 250, the point (40, 200) is above the edge at
            // 71.4 and becomes (100, 50).
            rx = TruncOf(w * Random());
            ry = TruncOf(h * Random());
            const bool inside = rx < cx ? ry <= static_cast<double>(rx) / cx * h
                                        : ry <= static_cast<double>(w - rx) / (w - cx) * h;
            if (!inside) {
                if (rx < cx) {
                    rx = cx - rx;
                } else {
                    rx = cx + w - rx;
                }
                ry = h - ry;
            }
        } while (!PositionIsFree(rx, ry, i));
        Put(i, rx, ry);
    }
}

void StarReference(int32_t r, int32_t l, int32_t n) {
    const int32_t stars = CurrentMap().StarCount;
    // s1 is one sector of the inner disc and s2 the size taken for one point of the star; their
    // ratio shares out the stars. For r = l = 800 and n = 5 the sector gets Trunc(60.19) = 60
    // planets, the point (500 - 300) / 5 = 40, and nothing is left over.
    const double s1 = Pi * (r * r) / n;
    const double s2 = (l / 2.0) * r * std::sqrt(1 - std::cos(2 * Pi / n));
    const double s = (s2 + s1) * n;
    const int32_t k1 = n > 2 ? TruncOf(s1 / s * stars) : 0;
    const int32_t k2 = (stars - n * k1) / n;
    // What whole shares leave over, placed after the last point: r = 1000, l = 300 and n = 7 give
    // 59 and 12 for each point, so 500 - 7 * 71 = 3 remain.
    const int32_t rest = stars - n * (k1 + k2);
    int32_t next = 1, px = r, py = 0;
    for (int i = 1; i <= n; i++) {
        const double alpha = i * 2 * Pi / n;
        // The last corner is kept, since each part spans from it to the new one; the first pair
        // starts at (r, 0).
        const int32_t qx = px, qy = py;
        px = TruncOf(std::cos(alpha) * r);
        py = TruncOf(std::sin(alpha) * r);
        // Halfway between the two corners, where the tip of the point stands.
        const double beta = (i - 0.5) * alpha / i;
        FillTriangle(next, k1, qx, qy, px, py, 0, 0);
        next += k1;
        FillTriangle(next, k2, px, py, qx, qy, TruncOf(std::cos(beta) * (r + l)),
                     TruncOf(std::sin(beta) * (r + l)));
        next += k2;
    }
    for (int e = next; e < next + rest; e++) {
        // x is drawn in a statement of its own, because the order in which a call's arguments are
        // evaluated is not fixed. These planets are not tested for a free position.
        const int32_t x = TruncOf(Random() * r / 1.4);
        Put(e, x, TruncOf(Random() * r / 1.4));
    }
}

void PrismReference(int32_t l, int32_t n) {
    const int32_t per = CurrentMap().StarCount / n, rest = CurrentMap().StarCount - per * n;
    // Half the opening angle of a triangle. For n = 5 it is 18 degrees, so each triangle covers 36
    // of its 72 degrees and a gap of the same size follows.
    const double delta = Pi / n / 2;
    // The one turn of the whole figure, drawn before any planet.
    const double omega = Random() * 2 * Pi;
    int32_t next = 1;
    for (int i = 1; i <= n; i++) {
        const double gamma = i * 2 * Pi / n + omega;
        // The first triangles take the remainder: 11 stars on 4 give 3, 3, 3 and 2.
        const int32_t count = i <= rest ? per + 1 : per;
        FillTriangle(next, count, RoundOf(std::cos(gamma - delta) * l), RoundOf(std::sin(gamma - delta) * l),
                     RoundOf(std::cos(gamma + delta) * l), RoundOf(std::sin(gamma + delta) * l), 0, 0);
        next += count;
    }
}

void StarfishReference(int32_t r, int32_t n, int32_t l) {
    const double omega = Random() * 2 * Pi;
    // The largest shift of a planet on each axis: 1000 * 67 / 3999 = 16.75, so 17.
    const int32_t jitter = RoundOf(r * 67 / static_cast<double>(l));
    const int32_t per = CurrentMap().StarCount / n, rest = CurrentMap().StarCount - per * n;
    // Distance between neighbours along an arm, 1000 / 166 = 6 in the test case; the lower limit
    // of 1 keeps planets from all landing on the centre. Needs at least one star for each arm, as
    // per is the divisor.
    const int32_t step = std::max(1, r / per);
    int32_t next = 1;
    for (int i = 1; i <= n; i++) {
        double phi = i * (2 * Pi / n) + omega;
        const int32_t m = i <= rest ? per + 1 : per;
        for (int j = 1; j <= m; j++) {
            // Draws dx before dy for each planet. The shift is rounded apart from the position on
            // the arm, and no position is tried twice.
            const int32_t dx = RoundOf((Random() - 0.5) * 2 * jitter);
            const int32_t x = RoundOf(std::cos(phi) * (step * j) + 2000) + dx;
            const int32_t dy = RoundOf((Random() - 0.5) * 2 * jitter);
            Put(next + j - 1, x, RoundOf(std::sin(phi) * (step * j) + 2000) + dy);
            // Bends the arm: each planet stands l / 1000 times 2 degrees further round than the
            // one before, almost 8 degrees for l = 3999.
            phi += l / 1000.0 * (Pi / 90);
        }
        next += m;
    }
}

void ClustersReference(int32_t clusters, int32_t radius, int32_t lx, int32_t ly) {
    const int32_t per = CurrentMap().StarCount / clusters, extra = CurrentMap().StarCount - per * clusters;
    const int32_t s = TruncOf(std::sqrt(clusters));
    // 11 clusters give s = 3, three strips and two of them with a fourth cell; 50 give s = 7,
    // seven strips and one with an eighth.
    const int32_t strips = clusters / s, longStrips = clusters % s;
    int32_t first = 1, cell = 0;
    for (int a = 1; a <= strips; a++) {
        const int32_t cells = a <= longStrips ? s + 1 : s;
        for (int b = 1; b <= cells; b++) {
            cell++;
            // The centre is drawn for cells without planets too. In the case with 11 stars on 50
            // clusters, 39 cells stay empty but still use up two draws each. The cell sizes are
            // whole numbers, 3500 / 3 = 1166.
            const int32_t cx = TruncOf((a - 1 + Random()) * (lx / strips));
            const int32_t cy = TruncOf((b - 1 + Random()) * (ly / cells));
            const int32_t count = cell <= extra ? per + 1 : per;
            FillDisc(first, count, cx, cy, radius);
            first += count;
        }
    }
}

void ClustersInCircleReference(int32_t clusters, int32_t radius, int32_t centreRadius, int32_t circleRadius,
                               bool filled) {
    const double phi0 = Random() * 2 * Pi;
    // Without a centre disc the area is 0, so the clusters share all stars.
    const double centreArea = filled ? Pi * (centreRadius * centreRadius) : 0;
    const double total = centreArea + clusters * Pi * (radius * radius);
    const int32_t inCentre = RoundOf(CurrentMap().StarCount * centreArea / total);
    const int32_t per = (CurrentMap().StarCount - inCentre) / clusters,
                  extra = (CurrentMap().StarCount - inCentre) - per * clusters;
    int32_t first = 1;
    for (int j = 1; j <= clusters; j++) {
        const double theta = j * 2 * Pi / clusters + phi0;
        const int32_t count = j <= extra ? per + 1 : per;
        FillDisc(first, count, RoundOf(std::cos(theta) * circleRadius),
                 RoundOf(std::sin(theta) * circleRadius), radius);
        first += count;
    }
    // The centre disc comes last, in the entries after the clusters, so its draws follow theirs.
    if (filled) FillDisc(first, inCentre, 0, 0, centreRadius);
}

// The wheel with the shares worked out by hand: hub, ring, then the spokes after one turn draw.
void WheelReference(int32_t r2, int32_t bigR, int32_t t2, int32_t t1, int32_t n, int32_t khub, int32_t kspoke,
                    int32_t kring) {
    // Hub, ring and spokes follow each other both in the table and in the draws. The shares must
    // add up to the star count: 64 + 266 + 5 * 34 = 500 in the first wheel case.
    FillDisc(1, khub, 0, 0, r2);
    int32_t next = 1 + khub;
    if (kring > 0) PlaceOnRing(next, kring, 0, 0, bigR, t1);
    next += kring;
    if (kspoke == 0) return; // no turn of the spokes is drawn
    const double omega = Random() * 2 * Pi;
    for (int i = 1; i <= n; i++) {
        const double a = i * 2 * Pi / n + omega;
        // A spoke runs from the edge of the hub to the inner edge of the ring, for the defaults
        // from 300 to 1900 - 100 = 1800.
        FillSpoke(next, kspoke, TruncOf(std::cos(a) * r2), TruncOf(std::sin(a) * r2),
                  TruncOf(std::cos(a) * (bigR - t1)), TruncOf(std::sin(a) * (bigR - t1)), t2);
        next += kspoke;
    }
}

// One copy of the iterative figure and, below level 2, the copies at its further corners.
void CornerReference(int32_t& next, int depth, int32_t vx, int32_t vy, int32_t mx, int32_t my, int corners,
                     int divisor) {
    const double tau = 2 * Pi / corners;
    // (vx, vy) is one corner of the copy and (mx, my) its centre; size and direction follow from
    // the two, and the other corners are reached in steps of tau. Index 0 of wx and wy stays
    // unused, as that corner is the given one.
    const int32_t r = RoundOf(std::sqrt((vx - mx) * (vx - mx) + (vy - my) * (vy - my)));
    const double psi = DirectionOf(mx, my, vx, vy);
    int32_t wx[4], wy[4];
    for (int k = 1; k < corners; k++) {
        const double b = k * tau + psi;
        wx[k] = RoundOf(std::cos(b) * r + mx);
        wy[k] = RoundOf(std::sin(b) * r + my);
        // The smaller copies are placed before this one is filled, so they take the earlier
        // entries and draws. Their centre lies 1.5 r out and their given corner r out, which
        // halves the size: r = 400 makes copies of 200.
        if (depth < 2)
            CornerReference(next, depth + 1, wx[k], wy[k], RoundOf(std::cos(b) * (r * 1.5) + mx),
                            RoundOf(std::sin(b) * (r * 1.5) + my), corners, divisor);
    }
    // A first-level copy gets four shares, a second-level one a single share. For triangles 500 /
    // 34 = 14.7 gives 59 and 15 planets, for squares 500 / 44 = 11.4 gives 45 and 11.
    const int32_t count =
        RoundOf((depth == 1 ? 4 : 1) * (CurrentMap().StarCount / static_cast<double>(divisor)));
    if (corners == 3)
        FillTriangle(next, count, vx, vy, wx[1], wy[1], wx[2], wy[2]);
    else
        FillQuadrilateral(next, count, vx, vy, wx[1], wy[1], wx[2], wy[2], wx[3], wy[3]);
    next += count;
}

void IterativeReference(int32_t l, int corners) {
    const double omega = Random() * 2 * Pi;
    const double tau = 2 * Pi / corners;
    // next is passed by reference through all copies, so each continues where the previous one
    // stopped. The corner arrays are used from index 1.
    int32_t next = 1, vx[5], vy[5];
    for (int i = 1; i <= corners; i++) {
        const double a = i * tau + omega;
        vx[i] = RoundOf(std::cos(a) * l + 2000);
        vy[i] = RoundOf(std::sin(a) * l + 2000);
        CornerReference(next, 1, vx[i], vy[i], RoundOf(std::cos(a) * (l * 1.5) + 2000),
                        RoundOf(std::sin(a) * (l * 1.5) + 2000), corners, corners == 3 ? 34 : 44);
    }
    // The large figure is filled last and takes whatever is left, which absorbs the rounding of
    // the shares. The triangles use 3 * (59 + 2 * 15) = 267 entries, so it gets the other 233.
    if (corners == 3)
        FillTriangle(next, CurrentMap().StarCount - next + 1, vx[1], vy[1], vx[2], vy[2], vx[3], vy[3]);
    else
        FillQuadrilateral(next, CurrentMap().StarCount - next + 1, vx[1], vy[1], vx[2], vy[2], vx[3], vy[3],
                          vx[4], vy[4]);
}
} // namespace

using DrawOrderTest = GeneratorTest;

TEST_F(DrawOrderTest, PlacingPrimitivesDrawAsTheirRulesSay) {
    // Runs that start beyond entry 1 and lie off the map's centre show a mix-up of entry number
    // and place in the run, or a wrong offset. The triangle has its base on the x axis, the only
    // position its reference covers.
    const ReplayCase cases[] = {
        {"disc", 500, [] { DiscReference(3, 60, -250, 400, 90); }, [] { FillDisc(3, 60, -250, 400, 90); }},
        {"ring", 500, [] { RingPlacementReference(7, 80, 100, -300, 700, 150); },
         [] { PlaceOnRing(7, 80, 100, -300, 700, 150); }},
        {"spoke", 500, [] { SpokeReference(5, 12, 30, -40, -900, 700, 120); },
         [] { FillSpoke(5, 12, 30, -40, -900, 700, 120); }},
        {"triangle", 500, [] { BaseTriangleReference(2, 200, 300, 140, 250); },
         [] { FillTriangle(2, 200, 0, 0, 300, 0, 140, 250); }},
    };
    for (const ReplayCase& c : cases)
        ExpectSameOutcome(c);
}

TEST_F(DrawOrderTest, ShapesDrawAsTheirRulesSay) {
    // Several shapes come twice, with parameters that take another branch or leave a remainder;
    // the references need numbers for which their loops can find free positions.
    const ReplayCase cases[] = {
        {"rectangle", 500, [] { RectangleReference(301, 120); }, [] { GenerateRectangle(301, 120); }},
        {"square", 200, [] { RectangleReference(3999, 3999); }, [] { GenerateSquare(3999); }},
        {"chessboard", 300, [] { ChessboardReference(1000, 4, true); },
         [] { GenerateChessboard(1000, 4, true); }},
        {"chessboard empty", 300, [] { ChessboardReference(3000, 5, false); },
         [] { GenerateChessboard(3000, 5, false); }},
        {"raster", 500, [] { RasterReference(); }, [] { GenerateRaster(1000, 1000); }},
        {"circle", 500, [] { DiscReference(1, 500, 2000, 2000, 120); }, [] { GenerateCircle(120); }},
        {"ball", 500, [] { BallReference(90); }, [] { GenerateBall(90); }},
        {"ellipse", 500, [] { EllipseReference(1300, 60); }, [] { GenerateEllipse(1300, 60); }},
        {"ellipsoid", 500, [] { EllipsoidReference(1300, 60); }, [] { GenerateEllipsoid(1300, 60); }},
        {"spiral", 500, [] { SpiralReference(1300, 400, 5); }, [] { GenerateSpiral(1300, 400, 5); }},
        {"random rings", 400, [] { EmptyRandomRingsReference(1000, 4); },
         [] { GenerateRings(1000, 4, false, true); }},
        // Equal-distance rings, empty centre, 500 stars: 42, 97, 153 and 208 planets.
        {"equal rings", 500,
         [] {
             // The shares follow the areas of the rings: 250 and 125 squared differ by 46875,
             // which is 41.7 of 500 planets when all four rings have 562500; the others come to
             // 97.2, 152.8 and 208.3.
             RingPlacementReference(1, 42, 2000, 2000, 250, 125);
             // Each ring starts right after the one before: 1 + 42 = 43, then 140 and 293, and the
             // last one ends at entry 500.
             RingPlacementReference(43, 97, 2000, 2000, 500, 125);
             RingPlacementReference(140, 153, 2000, 2000, 750, 125);
             RingPlacementReference(293, 208, 2000, 2000, 1000, 125);
         },
         [] { GenerateRings(1000, 4, false, false); }},
        {"clusters", 500, [] { ClustersReference(11, 200, 3500, 3000); },
         [] { GenerateClusters(11, 200, 3500, 3000); }},
        {"few clusters", 11, [] { ClustersReference(50, 51, 3500, 3500); },
         [] { GenerateClusters(50, 51, 3500, 3500); }},
        {"clusters in circle", 500, [] { ClustersInCircleReference(11, 150, 500, 900, true); },
         [] { GenerateClustersInCircle(11, 150, 500, 900, true); }},
        {"clusters on circle", 500, [] { ClustersInCircleReference(7, 150, 500, 900, false); },
         [] { GenerateClustersInCircle(7, 150, 500, 900, false); }},
        // The type's defaults: hub 64, ring 266, five spokes of 34.
        {"wheel", 500, [] { WheelReference(300, 1900, 100, 100, 5, 64, 34, 266); },
         [] { GenerateWheel(300, 1900, 100, 100, 5); }},
        // A hub as large as the ring: the whole map is the hub, and no turn of spokes is drawn.
        {"wheel hub only", 500, [] { WheelReference(2000, 1900, 100, 100, 5, 500, 0, 0); },
         [] { GenerateWheel(2000, 1900, 100, 100, 5); }},
        // A ring too thick for spokes: hub Trunc(500 * 250000 / 1090000) = 114, the ring the other 386.
        {"wheel without spokes", 500, [] { WheelReference(500, 1000, 100, 600, 5, 114, 0, 386); },
         [] { GenerateWheel(500, 1000, 100, 600, 5); }},
        {"star", 500, [] { StarReference(800, 800, 5); }, [] { GenerateStar(800, 800, 5); }},
        {"star with rest", 500, [] { StarReference(1000, 300, 7); }, [] { GenerateStar(1000, 300, 7); }},
        {"prism", 500, [] { PrismReference(1000, 5); }, [] { GeneratePrism(1000, 5); }},
        {"prism of four", 11, [] { PrismReference(1000, 4); }, [] { GeneratePrism(1000, 4); }},
        {"starfish", 500, [] { StarfishReference(1000, 3, 3999); }, [] { GenerateStarfish(1000, 3, 3999); }},
        {"iterative triangles", 500, [] { IterativeReference(800, 3); }, [] { GenerateIterTriangles(800); }},
        {"iterative squares", 500, [] { IterativeReference(800, 4); }, [] { GenerateIterSquares(800); }},
    };
    for (const ReplayCase& c : cases)
        ExpectSameOutcome(c);
}
