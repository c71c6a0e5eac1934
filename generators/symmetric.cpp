// The symmetric shape: the homeworld's place, the planets near it counted out turn by turn, the rest
// of the sector, each planet turned into every sector and kept only when every turned copy keeps the
// margins.
//
// Why every player's measures are equal. The planets come in orbits: a whole-number position p of the
// first sector and its turns T_k(p), k = 0..N-1, one in each sector; the homeworlds are the orbit of
// the whole-number h = h_0, h_k = T_k(h). For 2 and 4 players a turn maps whole numbers to whole
// numbers exactly ((x, y) -> (4000 - x, 4000 - y); (x, y) -> (4000 - y, x)); for the others T_k is the
// exact turn rounded once, which moves a position by at most 0.71 ly. An orbit is taken only when each
// of its positions, as rounded, stands more than 2 ly from every radius (81, 162, 243 ly) of every
// homeworld and from the border between the region it is in and every other, and T_k(p) lies in the
// region of h_k (is nearer to it than to any other homeworld).
//  - The reach. The exact distance from T_k(p) to T_{j+k}(h) is that from p to T_j(h); rounded, the
//    first is within 1.42 ly of it and the second within 0.71, so the two differ by less than 2.2 ly.
//    Both more than 2 ly from a radius, they lie on the same side of it: T_k(p) is in the same band of
//    h_{j+k} as p is of h_j. So homeworld k counts, from each orbit, #{j : p in band b of h_j} planets
//    in band b, whatever k. The homeworlds' own orbit counts alike (the same argument, the same
//    margins), and its counts are taken off what the near counts ask; they are then met exactly by
//    choosing orbits whose counts fit what is still asked, band by band, and every other orbit lies
//    beyond 243 ly (and the margin) of every homeworld.
//  - The region. Owners are checked, not argued: a border's distance can move by more than the margin
//    where the border runs far from its two homeworlds, so the region is required of every position.
//    Each orbit then gives every region one planet: perSector each, none on a border, and a sector's
//    planets are its region's.
//  - The nearest other homeworld is one of the homeworlds' orbit, whose place is chosen among the
//    whole-number points near the ideal one for the least spread of those distances (0 for 2 and 4
//    players, at most 1 ly).
// The counts are those of the rounded positions, as the game has them, by the homeworlds command's
// rule (within: the bound included); with the margins, a planet and a homeworld each moved by less
// than 1 ly more still count alike.
#include "generators/symmetric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "planets/arith.h"
#include "planets/map_context.h"
#include "planets/unsort.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int32_t MostN = SymmetricMostPlayers;
constexpr int32_t Beyond = NearTurns; // the band of a planet beyond the longest reach

int64_t Square(int64_t v) {
    return v * v;
}

int64_t Distance2(SymmetricPlanet a, SymmetricPlanet b) {
    return Square(a.x - b.x) + Square(a.y - b.y);
}

// The radius of reach t (0-based): 81, 162, 243 ly.
int64_t Reach(int32_t t) {
    return static_cast<int64_t>(NearTurnDistance) * (t + 1);
}

// Which reach a squared distance falls in: 0 within 81 ly, 1 within 162, 2 within 243, else Beyond.
int32_t Band(int64_t d2) {
    for (int32_t t = 0; t < NearTurns; ++t)
        if (d2 <= Square(Reach(t))) return t;
    return Beyond;
}

// The reach (1-based) whose radius the distance lies within the margin of; 0 for none.
int32_t RadiusNear(int64_t d2) {
    for (int32_t t = 0; t < NearTurns; ++t)
        if (d2 >= Square(Reach(t) - SymmetricMargin) && d2 <= Square(Reach(t) + SymmetricMargin))
            return t + 1;
    return 0;
}

// The positions are indexed in square cells at least the least distance wide, so that the planets too
// near a position are found in its cell and the eight around it.
constexpr int32_t GridSide = 64;

struct Builder {
    int32_t n;                         // players
    int32_t m;                         // planets per sector
    int64_t least2;                    // every two planets at least this squared distance apart
    int64_t disc2;                     // the disc's squared radius
    double cosine[MostN], sine[MostN]; // of the turn by k sectors
    SymmetricPlanet home[MostN];       // the homeworlds, in sector order
    int64_t homeApart2[MostN][MostN];  // their squared distances
    int32_t orbits;                    // orbits taken so far
    // The index: the first planet of each cell, the next in the same cell (-1 ends).
    int32_t cell, gridLeft, gridBottom;
    int16_t first[GridSide * GridSide];
    int16_t next[PlanetCount];
    SymmetricMap* map;
};

// The turn of a first-sector position by k sectors.
SymmetricPlanet Turn(const Builder& b, SymmetricPlanet p, int32_t k) {
    const int32_t c = SymmetricCentre;
    const int32_t dx = p.x - c, dy = p.y - c;
    if (b.n == 2) return k % 2 == 0 ? p : SymmetricPlanet{c - dx, c - dy};
    if (b.n == 4) {
        switch (k % 4) {
        case 1:
            return {c - dy, c + dx};
        case 2:
            return {c - dx, c - dy};
        case 3:
            return {c + dy, c - dx};
        default:
            return p;
        }
    }
    if (k == 0) return p;
    return {Round(c + dx * b.cosine[k] - dy * b.sine[k]), Round(c + dx * b.sine[k] + dy * b.cosine[k])};
}

// The first sector's whole-number position of a point anywhere: turned back into the first sector
// (exactly, then rounded).
SymmetricPlanet IntoFirstSector(const Builder& b, double x, double y) {
    const double dx = x - SymmetricCentre, dy = y - SymmetricCentre;
    const double sector = 2 * Pi / b.n;
    const double from = Pi / 2 - Pi / b.n; // where the first sector starts
    double a = std::atan2(dy, dx) - from;
    a -= 2 * Pi * std::floor(a / (2 * Pi));
    const int32_t k = std::min(b.n - 1, Trunc(a / sector));
    const double c = std::cos(-k * sector), s = std::sin(-k * sector);
    return {Round(SymmetricCentre + dx * c - dy * s), Round(SymmetricCentre + dx * s + dy * c)};
}

// How a position stands to the homeworlds: its owner (-1 on a border) and its band of each, and
// whether it keeps the margin from every radius and border.
struct Standing {
    int32_t owner;
    int32_t band[MostN];
    bool clear;
    int32_t radius; // the reach (1-based) of a radius it is too near; 0 for none
};

Standing StandingOf(const Builder& b, SymmetricPlanet q) {
    Standing s{-1, {}, true, 0};
    int64_t d2[MostN];
    int64_t nearest = -1;
    for (int32_t j = 0; j < b.n; ++j) {
        d2[j] = Distance2(q, b.home[j]);
        s.band[j] = Band(d2[j]);
        // Its own homeworld is no planet of its reach.
        const int32_t r = d2[j] == 0 ? 0 : RadiusNear(d2[j]);
        if (r != 0) s.clear = false, s.radius = r;
        if (nearest < 0 || d2[j] < nearest) {
            nearest = d2[j];
            s.owner = j;
        } else if (d2[j] == nearest) {
            s.owner = -1;
        }
    }
    if (s.owner < 0) {
        s.clear = false;
        return s;
    }
    // Its distance from the border with homeworld j is (d_j^2 - d_o^2) / (2 |h_o - h_j|).
    for (int32_t j = 0; j < b.n; ++j) {
        if (j == s.owner) continue;
        const int64_t over = d2[j] - d2[s.owner];
        if (Square(over) <= Square(2 * SymmetricMargin) * b.homeApart2[s.owner][j]) s.clear = false;
    }
    return s;
}

// An orbit's positions, and what it gives each homeworld in each band. ok when every position keeps
// the margins and the k-th lies in the k-th homeworld's region.
struct Orbit {
    SymmetricPlanet at[MostN];
    int32_t gives[NearTurns + 1];
    bool ok;
};

Orbit OrbitOf(const Builder& b, SymmetricPlanet p) {
    Orbit o{};
    for (int32_t k = 0; k < b.n; ++k)
        o.at[k] = Turn(b, p, k);
    const Standing first = StandingOf(b, p);
    if (!first.clear || first.owner != 0) return o;
    for (int32_t k = 1; k < b.n; ++k) {
        const Standing s = StandingOf(b, o.at[k]);
        if (!s.clear || s.owner != k) return o;
    }
    for (int32_t j = 0; j < b.n; ++j)
        ++o.gives[first.band[j]];
    o.ok = true;
    return o;
}

// The homeworlds' own orbit, and what the others give the first (it is not its own neighbour).
Orbit HomeworldsOrbit(const Builder& b) {
    Orbit o{};
    std::copy(b.home, b.home + b.n, o.at);
    for (int32_t j = 1; j < b.n; ++j)
        ++o.gives[Band(b.homeApart2[0][j])];
    o.ok = true;
    return o;
}

// Every position of the orbit within the disc, and at least the least distance from the others and
// from every planet taken.
bool KeepsApart(const Builder& b, const Orbit& o) {
    for (int32_t k = 0; k < b.n; ++k) {
        const SymmetricPlanet q = o.at[k];
        if (Distance2(q, {SymmetricCentre, SymmetricCentre}) > b.disc2) return false;
        for (int32_t l = 0; l < k; ++l)
            if (Distance2(q, o.at[l]) < b.least2) return false;
        const int32_t cx = (q.x - b.gridLeft) / b.cell, cy = (q.y - b.gridBottom) / b.cell;
        for (int32_t gy = std::max(0, cy - 1); gy <= std::min(GridSide - 1, cy + 1); ++gy)
            for (int32_t gx = std::max(0, cx - 1); gx <= std::min(GridSide - 1, cx + 1); ++gx)
                for (int32_t i = b.first[gy * GridSide + gx]; i >= 0; i = b.next[i])
                    if (Distance2(q, b.map->planet[i]) < b.least2) return false;
    }
    return true;
}

void Take(Builder& b, const Orbit& o) {
    for (int32_t k = 0; k < b.n; ++k) {
        const int32_t i = k * b.m + b.orbits;
        b.map->planet[i] = o.at[k];
        const int32_t cell =
            (o.at[k].y - b.gridBottom) / b.cell * GridSide + (o.at[k].x - b.gridLeft) / b.cell;
        b.next[i] = b.first[cell];
        b.first[cell] = static_cast<int16_t>(i);
    }
    ++b.orbits;
}

// Why a place of the homeworld will not do (None when it will), and the homeworlds' nearest distances.
struct HomeVerdict {
    SymmetricRefusal why;
    int32_t turn;  // HomeworldsOnRadius: the reach of the radius, 0 for unequal nearest distances
    int32_t apart; // the least distance between two homeworlds, rounded down
    double spread; // of the nearest other homeworld's distance
};

HomeVerdict TryHome(Builder& b, SymmetricPlanet h) {
    for (int32_t k = 0; k < b.n; ++k)
        b.home[k] = Turn(b, h, k);
    for (int32_t i = 0; i < b.n; ++i)
        for (int32_t j = 0; j < b.n; ++j)
            b.homeApart2[i][j] = Distance2(b.home[i], b.home[j]);
    HomeVerdict v{SymmetricRefusal::None, 0, 0, 0};
    double least = 0, greatest = 0;
    for (int32_t i = 0; i < b.n; ++i) {
        int64_t nearest = -1;
        for (int32_t j = 0; j < b.n; ++j)
            if (j != i && (nearest < 0 || b.homeApart2[i][j] < nearest)) nearest = b.homeApart2[i][j];
        const double d = std::sqrt(static_cast<double>(nearest));
        least = i == 0 ? d : std::min(least, d);
        greatest = i == 0 ? d : std::max(greatest, d);
    }
    v.apart = Trunc(least);
    v.spread = greatest - least;
    const SymmetricPlanet centre{SymmetricCentre, SymmetricCentre};
    for (int32_t k = 0; k < b.n; ++k)
        if (Distance2(b.home[k], centre) > b.disc2 || Distance2(b.home[k], centre) == 0)
            return v.why = SymmetricRefusal::HomeOutside, v;
    if (least * least < static_cast<double>(b.least2)) return v.why = SymmetricRefusal::HomeworldsTooClose, v;
    // Each homeworld clear of the radii of the others (the borders pass far from it).
    for (int32_t i = 0; i < b.n; ++i) {
        const Standing s = StandingOf(b, b.home[i]);
        if (!s.clear) return v.why = SymmetricRefusal::HomeworldsOnRadius, v.turn = s.radius, v;
    }
    if (v.spread > 1) v.why = SymmetricRefusal::HomeworldsOnRadius;
    return v;
}

// The homeworld's place: the ideal one, straight above the centre at the home distance, for 2 and 4
// players (their turns are exact); for the others, among the whole-number points within 1.5 ly of it,
// the one whose homeworlds' nearest distances differ least after rounding, the nearest to the ideal of
// equally good ones. When none will do, why the nearest to the ideal will not. The homeworlds are left
// at the place.
HomeVerdict PlaceHomeworlds(Builder& b, int32_t homeDistance) {
    const double idealX = SymmetricCentre, idealY = SymmetricCentre + static_cast<double>(homeDistance);
    HomeVerdict best{}, refused{};
    double bestOff = 0, refusedOff = 0;
    SymmetricPlanet bestAt{};
    bool found = false, anyRefused = false;
    for (int32_t y = Round(idealY) - 2; y <= Round(idealY) + 2; ++y) {
        for (int32_t x = Round(idealX) - 2; x <= Round(idealX) + 2; ++x) {
            const double off = std::hypot(x - idealX, y - idealY);
            if (off > (b.n == 2 || b.n == 4 ? 0 : 1.5)) continue;
            const HomeVerdict v = TryHome(b, {x, y});
            if (v.why != SymmetricRefusal::None) {
                if (!anyRefused || off < refusedOff) refused = v, refusedOff = off, anyRefused = true;
            } else if (!found || v.spread < best.spread || (v.spread == best.spread && off < bestOff)) {
                best = v, bestOff = off, bestAt = {x, y}, found = true;
            }
        }
    }
    if (!found) return refused;
    TryHome(b, bestAt);
    return best;
}

// A draw within the ring lo..hi around a point, uniform over its area.
void DrawInRing(double cx, double cy, double lo, double hi, double& x, double& y) {
    const double r = std::sqrt(lo * lo + Random() * (hi * hi - lo * lo));
    const double a = 2 * Pi * Random();
    x = cx + r * std::cos(a);
    y = cy + r * std::sin(a);
}

// Tries before the construction gives up: for the planets of one reach, a fixed number plus a number
// for each; for the rest, a number of draws in a row that find no room.
constexpr int32_t NearTries = 4000;
constexpr int32_t NearTriesEach = 1000;
constexpr int32_t FarTriesInARow = 20000;

SymmetricMap Refusal(SymmetricRefusal why, int32_t turn = 0, int32_t count = 0, int32_t allowed = 0) {
    SymmetricMap map{};
    map.why = why;
    map.turn = turn;
    map.count = count;
    map.allowed = allowed;
    return map;
}

} // namespace

int32_t MostSymmetricPlanets(int32_t players, const SumRoom& room) {
    if (players < SymmetricLeastPlayers || players > SymmetricMostPlayers) return 0;
    const bool exact = players == 2 || players == 4;
    for (int32_t planets = (room.records - 1) / players * players; planets > 0; planets -= players) {
        // Each rounded coordinate lies within 1/2 of the exact turn, and an orbit's exact turns sum to
        // players x centre: the turned ones may move a sum by (planets - planets / players) / 2.
        const int64_t slack = exact ? 0 : (planets - planets / players) / 2;
        const int64_t restX = room.sumX - static_cast<int64_t>(planets) * SymmetricCentre;
        const int64_t restY = room.sumY - static_cast<int64_t>(planets) * SymmetricCentre;
        const int64_t low = std::min(restX, restY) - slack, high = std::max(restX, restY) + slack;
        if (low < room.carrierLow) continue;
        // The fewest carriers that reach the greatest rest, and the most that stay under the least.
        const int64_t fewest = std::max<int64_t>(1, (high + room.carrierHigh - 1) / room.carrierHigh);
        const int64_t most = std::min<int64_t>(room.records - planets, low / room.carrierLow);
        if (fewest <= most) return planets;
    }
    return 0;
}

int32_t DefaultHomeDistance(int32_t players, int32_t discRadius) {
    const double a = Pi / players;
    return Round(2 * discRadius * std::sin(a) / (3 * a));
}

int32_t DefaultSymmetricMinDistance(int32_t discRadius, int32_t planets) {
    constexpr int32_t Usual = 20;
    if (planets <= 0) return Usual;
    const double spacing = std::sqrt(Pi * discRadius * discRadius / planets);
    return std::max(1, std::min(Usual, Trunc(spacing / 2)));
}

SymmetricRequest DefaultSymmetricRequest(int32_t players, const SumRoom& room) {
    SymmetricRequest r{};
    r.players = players;
    r.stars = MostSymmetricPlanets(players, room);
    r.discRadius = DefaultDiscRadius;
    r.homeDistance = DefaultHomeDistance(players, r.discRadius);
    r.minDistance = DefaultSymmetricMinDistance(r.discRadius, r.stars);
    std::copy(DefaultNear, DefaultNear + NearTurns, r.near);
    r.room = room;
    return r;
}

SymmetricMap BuildSymmetricMap(const SymmetricRequest& request) {
    const int32_t n = request.players;
    if (n < SymmetricLeastPlayers || n > SymmetricMostPlayers) return Refusal(SymmetricRefusal::Players);
    if (request.discRadius < SymmetricLeastDisc || request.discRadius > SymmetricMostDisc)
        return Refusal(SymmetricRefusal::Disc);
    const int32_t most = MostSymmetricPlanets(n, request.room);
    const int32_t planets = std::max(0, request.stars) / n * n;
    if (planets > most) {
        SymmetricMap refused = Refusal(SymmetricRefusal::TooManyStars);
        refused.most = most;
        return refused;
    }
    for (int32_t t = 0; t < NearTurns; ++t)
        if (request.near[t] < (t == 0 ? 0 : request.near[t - 1])) return Refusal(SymmetricRefusal::NearOrder);
    if (request.homeDistance < 1 || request.homeDistance > request.discRadius)
        return Refusal(SymmetricRefusal::HomeOutside);

    SymmetricMap map{};
    Builder b{};
    b.n = n;
    b.m = planets / n;
    b.least2 = Square(std::max(1, request.minDistance));
    b.disc2 = Square(request.discRadius);
    for (int32_t k = 0; k < n; ++k) {
        b.cosine[k] = std::cos(2 * Pi * k / n);
        b.sine[k] = std::sin(2 * Pi * k / n);
    }
    b.cell = std::max(std::max(1, request.minDistance), (2 * request.discRadius + GridSide) / GridSide);
    b.gridLeft = SymmetricCentre - request.discRadius;
    b.gridBottom = SymmetricCentre - request.discRadius;
    std::fill(b.first, b.first + GridSide * GridSide, int16_t{-1});
    b.map = &map;

    const HomeVerdict home = PlaceHomeworlds(b, request.homeDistance);
    if (home.why != SymmetricRefusal::None) {
        SymmetricMap refused = Refusal(home.why, home.turn);
        refused.apart = home.apart;
        return refused;
    }
    // What the homeworlds give one another, and what is left to ask of the other planets, band by band.
    const Orbit homeworlds = HomeworldsOrbit(b);
    int32_t asked[NearTurns], wanted = 0;
    for (int32_t t = 0; t < NearTurns; ++t) {
        const int32_t band = request.near[t] - (t == 0 ? 0 : request.near[t - 1]);
        asked[t] = band - homeworlds.gives[t];
        if (asked[t] < 0)
            return Refusal(SymmetricRefusal::HomeworldsTooNear, t + 1, homeworlds.gives[t], band);
        wanted += asked[t];
    }
    // Each orbit taken for a band gives at least one of what is asked.
    if (b.m < 1 + wanted) return Refusal(SymmetricRefusal::SectorTooSmall, 0, 1 + wanted, b.m);
    Take(b, homeworlds);

    // The planets near the homeworld, band by band: drawn in the band's ring around the first homeworld
    // (clear of its radii), turned into the first sector, taken when what the orbit gives fits.
    for (int32_t t = 0; t < NearTurns; ++t) {
        const double lo = t == 0 ? 0 : static_cast<double>(Reach(t - 1) + SymmetricMargin);
        const double hi = static_cast<double>(Reach(t) - SymmetricMargin);
        for (int32_t tries = NearTries + NearTriesEach * asked[t]; asked[t] > 0; --tries) {
            if (tries == 0)
                return Refusal(SymmetricRefusal::NearCrowded, t + 1, request.near[t] - asked[t],
                               request.near[t]);
            double x, y;
            DrawInRing(b.home[0].x, b.home[0].y, lo, hi, x, y);
            const Orbit o = OrbitOf(b, IntoFirstSector(b, x, y));
            if (!o.ok || o.gives[t] == 0) continue;
            bool fits = true;
            for (int32_t u = 0; u < NearTurns; ++u)
                fits = fits && o.gives[u] <= asked[u];
            if (!fits || !KeepsApart(b, o)) continue;
            Take(b, o);
            for (int32_t u = 0; u < NearTurns; ++u)
                asked[u] -= o.gives[u];
        }
    }
    // The rest of the sector, anywhere in it beyond every homeworld's longest reach.
    const double from = Pi / 2 - Pi / n;
    for (int32_t inARow = 0; b.orbits < b.m; ++inARow) {
        if (inARow == FarTriesInARow) return Refusal(SymmetricRefusal::NoRoom, 0, b.orbits * n, planets);
        const double r = request.discRadius * std::sqrt(Random());
        const double a = from + 2 * Pi / n * Random();
        const Orbit o =
            OrbitOf(b, {Round(SymmetricCentre + r * std::cos(a)), Round(SymmetricCentre + r * std::sin(a))});
        if (!o.ok || o.gives[Beyond] != n || !KeepsApart(b, o)) continue;
        Take(b, o);
        inARow = -1;
    }
    map.players = n;
    map.perSector = b.m;
    map.planets = planets;
    for (int32_t k = 0; k < n; ++k)
        map.homeworld[k] = k * b.m;
    return map;
}

void DescribeSymmetricRefusal(const SymmetricRequest& request, const SymmetricMap& map, char* out,
                              int32_t size) {
    const size_t room = static_cast<size_t>(std::max(0, size));
    const int32_t reach = static_cast<int32_t>(Reach(map.turn - 1));
    switch (map.why) {
    case SymmetricRefusal::None:
        std::snprintf(out, room, "%s", "");
        break;
    case SymmetricRefusal::Players:
        std::snprintf(out, room, "a symmetric map is for %d..%d players, not %d", SymmetricLeastPlayers,
                      SymmetricMostPlayers, request.players);
        break;
    case SymmetricRefusal::Disc:
        std::snprintf(out, room,
                      "the disc's radius must be %d..%d ly, to keep every planet on the field, not %d",
                      SymmetricLeastDisc, SymmetricMostDisc, request.discRadius);
        break;
    case SymmetricRefusal::TooManyStars:
        std::snprintf(out, room,
                      "at most %d planets fit for %d players: the carriers off the map must make the rest of "
                      "the game's sums",
                      map.most, request.players);
        break;
    case SymmetricRefusal::NearOrder:
        std::snprintf(out, room,
                      "the near counts %d,%d,%d must not fall: they count within 81, 162 and 243 ly",
                      request.near[0], request.near[1], request.near[2]);
        break;
    case SymmetricRefusal::HomeOutside:
        std::snprintf(out, room, "homeworlds %d ly from the centre stand %s", request.homeDistance,
                      request.homeDistance <= 0 ? "at the centre" : "outside the disc");
        break;
    case SymmetricRefusal::HomeworldsTooClose:
        std::snprintf(out, room,
                      "homeworlds %d ly from the centre stand %d ly apart, less than the least distance %d",
                      request.homeDistance, map.apart, request.minDistance);
        break;
    case SymmetricRefusal::HomeworldsOnRadius:
        if (map.turn > 0)
            std::snprintf(
                out, room,
                "homeworlds %d ly from the centre stand within %d ly of %d ly from one another, where "
                "rounding could change what they count: another distance from the centre",
                request.homeDistance, SymmetricMargin, reach);
        else
            std::snprintf(out, room,
                          "homeworlds %d ly from the centre cannot all stand as far from their nearest other "
                          "homeworld to within 1 ly: another distance from the centre",
                          request.homeDistance);
        break;
    case SymmetricRefusal::HomeworldsTooNear:
        std::snprintf(
            out, room,
            "each homeworld has %d of the others between %d and %d ly, where the near counts allow %d",
            map.count, reach - NearTurnDistance, reach, map.allowed);
        break;
    case SymmetricRefusal::SectorTooSmall:
        std::snprintf(
            out, room,
            "the near counts need %d planets of each sector (its homeworld and those near it), and a "
            "sector holds %d",
            map.count, map.allowed);
        break;
    case SymmetricRefusal::NearCrowded:
        std::snprintf(
            out, room,
            "room for only %d of the %d planets within %d ly of each homeworld at the least distance %d",
            map.count, map.allowed, reach, request.minDistance);
        break;
    case SymmetricRefusal::NoRoom:
        std::snprintf(out, room, "room for only %d of the %d planets at the least distance %d", map.count,
                      map.allowed, request.minDistance);
        break;
    }
}

SymmetricMap GenerateSymmetricMap(const SymmetricRequest& request) {
    Randomize();
    SymmetricMap map = BuildSymmetricMap(request);
    if (map.why != SymmetricRefusal::None) return map;
    MapContext& context = CurrentMap();
    context.StarCount = static_cast<int16_t>(map.planets);
    for (int32_t k = 0; k < map.planets; ++k)
        PlacePlanet(k + 1, static_cast<int16_t>(map.planet[k].x), static_cast<int16_t>(map.planet[k].y));
    ParkUnusedPlanets();
    // Numbered sector by sector, a planet's number would tell whose region it is in and which planet is
    // its turn; dealt out, the numbers say nothing, as on every other shape's map.
    UnsortPlanets();
    return map;
}

void SymmetricHomeworldEntries(const SymmetricMap& map, int32_t* entries) {
    const MapContext& context = CurrentMap();
    for (int32_t j = 0; j < map.players; ++j) {
        const SymmetricPlanet h = map.planet[map.homeworld[j]];
        entries[j] = 0;
        for (int32_t k = 1; k <= PlanetCount && entries[j] == 0; ++k)
            if (context.PlanetTable[k].x == h.x && context.PlanetTable[k].y == h.y) entries[j] = k;
    }
}
