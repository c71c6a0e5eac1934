// Fair starts: the search for the fairest homeworlds, the measures of a placement, and the master
// program's circle placement with the search for its fairest circle.
#include "rules/homeworlds_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "planets/arith.h"
#include "platform/random.h"

// What the search looks for, and how:
//
// A placement is N distinct planets in use, every two at least the distance D apart (a hard bound:
// no placement that breaks it is ever looked at, so the answer keeps it). Among those, the fairest
// has the least region spread (greatest minus least count of planets nearer to one homeworld than to
// any other), and among equally fair ones the least spread of the planets within two turns (162 ly).
// The two keys are compared in that order and nothing else decides.
//
// Every measure is read from one table of the map (Geometry): the squared distances between the
// planets (SquaredDistance, the one metric), the planets within one, two and three turns of each
// (WithinTurns, the one bound), and the regions through each planet's nearest homeworlds (OwnerOf,
// the one rule). The search steers by them and the report shows them, so a placement's measures are
// the same wherever they are read.
//
// Finding a placement that keeps D is itself hard in general (N points pairwise D apart is an
// independent set of a disc graph). Random greedy starts (planets in a random order, each taken when
// it keeps D from those taken) settle it at once on a map whose planets leave room for it; where all
// of them fail, the farthest-point greedy from every planet in turn, improved by exchanges on the
// closest pair, finds the greatest least distance it can, and that is what is reported as "the
// greatest distance found". For two players this is exact (the farthest pair is found from one of its
// ends); for more it is at least half the best possible, as for any farthest-point greedy, and in
// practice the exchanges close most of the rest.
//
// The fairness search is simulated annealing over exchanges of one homeworld for one planet (mostly one
// of the 24 planets nearest to it, which moves its region's borders a little; sometimes any planet,
// which lets a homeworld jump across the map), from many independent starts. The two keys change in
// steps of whole planets and stay equal over most exchanges, so the walk is steered by a smooth
// companion: the spread plus the root mean square deviation of the counts from their mean, which
// tells a better balanced placement from a worse one with the same spread. Each start balances the
// regions from a random placement that keeps D; then, from the fairest placement it found, the
// planets within two turns, with a region spread beyond the least it found as a cost (a placement
// there is passed through, never kept as the best), so the second key never costs the first.
//
// The starts run in two rounds. Three quarters are independent: start k draws its chances from
// (seed, k) alone (no clock, no other start), so it finds the same placements on any thread. The last
// quarter, once all of those are done, refine the fairest placements they found (by measures, then
// start number), each one the planets within two turns again on a walk of its own, from (seed, k)
// too. The answer is the best of all starts by (measures, start number), and the same whatever the
// number of threads. Every start keeps the distinct placements it meets at its best measures (at
// most MaxKeptPlacements); those of the starts at the best measures, taken in start order, are the
// equally fair placements, and the seed picks one of them and the order of the players. A strong
// search converges, whatever its seed, to the same few measures, and a player can run it on the map
// too: the pick among many equally fair placements is what keeps the homeworlds secret.
//
// Distances are compared as whole squared map units, so "nearer" and "equally near" are exact. Each
// exchange is measured in one pass over the planets, through the three nearest homeworlds kept for
// every planet: without homeworld i, the nearest two of the rest are the first two of those three
// that are not i (the three nearest of all, less one, hold the two nearest of the rest), so the
// planet's owner, or its being equally near two, follows from those two and its distance to the new
// homeworld. Only an exchange that is taken updates the table: a planet whose three do not hold i
// takes the new homeworld in if it is nearer than the third; one whose three hold i keeps them when
// the new homeworld is no farther than the old one was (it can only climb among them), and is
// measured afresh against all homeworlds when it is farther (a fourth may now be nearer).
//
// The work is a fixed number of starts of fixed numbers of steps, StartsPerEffort starts per unit of
// effort (bench/homeworlds_bench.cpp times it; bench/homeworlds/fairness.cpp measures what it finds).

namespace {

// A stream of the seed: start k's, the pick's, the players' order. SplitMix64's finaliser, so that
// near seeds and near streams give unrelated generators.
uint64_t Mix(uint64_t seed, uint64_t stream) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The streams besides the starts' (which are 0, 1, 2, ...).
constexpr uint64_t PickStream = ~0ull, OrderStream = ~1ull, FeasibleStream = ~2ull;

// The platform's generator of the maps, seeded with one stream of the seed: the search draws all its
// chances from such generators.
RandomGenerator SeededGenerator(uint64_t seed) {
    RandomGenerator g;
    SetRunSeed(g, seed);
    Randomize(g);
    return g;
}

// A whole number in 0..n-1 (n >= 1); the draw below 1 can round up to n only for the largest draws.
int32_t Below(RandomGenerator& g, int32_t n) {
    return std::min(Trunc(Random(g) * n), n - 1);
}

constexpr int64_t Far = std::numeric_limits<int64_t>::max();

int64_t AxisGap(bool on, int32_t a, int32_t b, int32_t low, int32_t high) {
    int64_t d = std::abs(static_cast<int64_t>(a) - b);
    if (on) {
        const int64_t size = static_cast<int64_t>(high) - low;
        d %= size;
        d = std::min(d, size - d);
    }
    return d;
}

int64_t Cross(const Site& o, const Site& a, const Site& b) {
    return (static_cast<int64_t>(a.x) - o.x) * (static_cast<int64_t>(b.y) - o.y) -
           (static_cast<int64_t>(a.y) - o.y) * (static_cast<int64_t>(b.x) - o.x);
}

// Twice the area of the convex hull (Andrew's monotone chain).
int64_t TwiceHullArea(const Site* sites, int32_t count) {
    std::vector<Site> p(sites, sites + count);
    std::sort(p.begin(), p.end(),
              [](const Site& a, const Site& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (count < 3) return 0;
    std::vector<Site> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0)
            --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0)
            --k;
        hull[k++] = p[i - 1];
    }
    int64_t twice = 0;
    for (size_t i = 0; i + 1 < k; ++i)
        twice +=
            static_cast<int64_t>(hull[i].x) * hull[i + 1].y - static_cast<int64_t>(hull[i + 1].x) * hull[i].y;
    return std::abs(twice);
}

int32_t Spread(const int32_t* values, int32_t n) {
    const auto [least, greatest] = std::minmax_element(values, values + n);
    return *greatest - *least;
}

// The root mean square deviation of the values from their mean.
double Deviation(const int32_t* values, int32_t n) {
    double sum = 0, squares = 0;
    for (int32_t k = 0; k < n; ++k) {
        sum += values[k];
        squares += static_cast<double>(values[k]) * values[k];
    }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// One of a planet's three nearest homeworlds: its squared distance and its player.
struct Near {
    int64_t d2;
    int32_t player;
};

void Insert(Near* top, Near n) {
    if (n.d2 >= top[2].d2) return;
    top[2] = n;
    if (top[2].d2 < top[1].d2) std::swap(top[1], top[2]);
    if (top[1].d2 < top[0].d2) std::swap(top[0], top[1]);
}

// The work of one start: fixed numbers of steps, whatever the machine.
constexpr int32_t GreedyTries = 64;
constexpr int32_t Neighbours = 24;
constexpr int32_t RegionSteps = 12000;
constexpr int32_t ReachSteps = 24000;
constexpr int32_t DisperseRounds = 400;
// One start in RefinedShare is a refinement of the first round's fairest placements.
constexpr int32_t RefinedShare = 4;

// The map as every measure reads it.
struct Geometry {
    const Site* sites;
    int32_t count;
    Wrap wrap;
    std::vector<int64_t> d2;                 // squared distances between the sites, count by count
    std::vector<int32_t> within[ReachTurns]; // the other planets within 1, 2, 3 turns of each site
    std::vector<int32_t> neighbours;         // the Neighbours nearest sites of each site, nearest first
    int32_t near;                            // how many of them each site has
};

int64_t Distance2(const Geometry& g, int32_t a, int32_t b) {
    return g.d2[static_cast<size_t>(a) * g.count + b];
}

void Prepare(Geometry& g, const Site* sites, int32_t count, const Wrap& wrap) {
    g.sites = sites;
    g.count = count;
    g.wrap = wrap;
    const int32_t n = count;
    g.d2.resize(static_cast<size_t>(n) * n);
    for (int32_t p = 0; p < n; ++p)
        for (int32_t q = 0; q < n; ++q)
            g.d2[static_cast<size_t>(p) * n + q] =
                SquaredDistance(wrap, sites[p].x, sites[p].y, sites[q].x, sites[q].y);
    for (int32_t t = 0; t < ReachTurns; ++t) {
        g.within[t].assign(static_cast<size_t>(n), 0);
        for (int32_t p = 0; p < n; ++p)
            for (int32_t q = 0; q < n; ++q)
                if (q != p && WithinTurns(Distance2(g, p, q), t + 1)) ++g.within[t][p];
    }
    g.near = std::max(0, std::min(Neighbours, n - 1));
    g.neighbours.assign(static_cast<size_t>(n) * g.near, 0);
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::vector<int64_t> d2(static_cast<size_t>(n));
    for (int32_t p = 0; p < n; ++p) {
        for (int32_t q = 0; q < n; ++q) {
            d2[q] = Distance2(g, p, q);
            order[q] = q;
        }
        d2[p] = Far; // not its own neighbour
        std::partial_sort(order.begin(), order.begin() + g.near, order.end(),
                          [&](int32_t a, int32_t b) { return d2[a] < d2[b] || (d2[a] == d2[b] && a < b); });
        std::copy(order.begin(), order.begin() + g.near,
                  g.neighbours.begin() + static_cast<ptrdiff_t>(p) * g.near);
    }
}

// One walk over the map: the players, the distance kept, and its own chances.
struct Search {
    const Geometry* g;
    int32_t count;
    int32_t players;
    int64_t least2;
    RandomGenerator random;
    const int32_t* reach; // planets within two turns of each site
};

Search Walker(const Geometry& g, int32_t players, int64_t least2, uint64_t seed) {
    return {&g, g.count, players, least2, SeededGenerator(seed), g.within[FairReachTurns - 1].data()};
}

int64_t Distance2(const Search& s, int32_t a, int32_t b) {
    return Distance2(*s.g, a, b);
}

// A placement in the making: the homeworlds, which sites they stand on, each site's three nearest
// homeworlds, and the counts they give.
struct State {
    int32_t chosen[MaxPlayers];
    std::vector<char> taken;
    std::vector<Near> top; // three per site
    int32_t region[MaxPlayers];
    int32_t reach[MaxPlayers];
    int32_t shared;
    int32_t regionSpread;
    int32_t reachSpread;
};

void MeasureSiteAfresh(const Search& s, State& st, int32_t p) {
    // The three nearest in locals: the table entry is written once.
    const int64_t* row = &s.g->d2[static_cast<size_t>(p) * s.count];
    Near n0{Far, -1}, n1{Far, -1}, n2{Far, -1};
    for (int32_t j = 0; j < s.players; ++j) {
        const Near n{row[st.chosen[j]], j};
        if (n.d2 >= n2.d2) continue;
        if (n.d2 >= n1.d2) {
            n2 = n;
        } else {
            n2 = n1;
            if (n.d2 >= n0.d2) {
                n1 = n;
            } else {
                n1 = n0;
                n0 = n;
            }
        }
    }
    Near* top = &st.top[3 * static_cast<size_t>(p)];
    top[0] = n0;
    top[1] = n1;
    top[2] = n2;
}

// The region of each player and the spreads, from the table of nearest homeworlds.
void Count(const Search& s, State& st) {
    std::fill(st.region, st.region + s.players, 0);
    st.shared = 0;
    for (int32_t p = 0; p < s.count; ++p) {
        const Near* top = &st.top[3 * static_cast<size_t>(p)];
        const int32_t owner = OwnerOf(top[0].player, top[0].d2, top[1].d2);
        if (owner >= 0)
            ++st.region[owner];
        else
            ++st.shared;
    }
    for (int32_t j = 0; j < s.players; ++j)
        st.reach[j] = s.reach[st.chosen[j]];
    st.regionSpread = Spread(st.region, s.players);
    st.reachSpread = Spread(st.reach, s.players);
}

void Begin(const Search& s, State& st, const int32_t* chosen) {
    st.taken.assign(static_cast<size_t>(s.count), 0);
    st.top.assign(3 * static_cast<size_t>(s.count), {Far, -1});
    for (int32_t j = 0; j < s.players; ++j) {
        st.chosen[j] = chosen[j];
        st.taken[chosen[j]] = 1;
    }
    for (int32_t p = 0; p < s.count; ++p)
        MeasureSiteAfresh(s, st, p);
    Count(s, st);
}

// The counts after homeworld i moves to site c, in one pass; distances to c kept in toNew.
void TryExchange(const Search& s, const State& st, int32_t i, int32_t c, int32_t* region,
                 std::vector<int64_t>& toNew) {
    std::fill(region, region + s.players, 0);
    for (int32_t p = 0; p < s.count; ++p) {
        const Near* top = &st.top[3 * static_cast<size_t>(p)];
        // The nearest two homeworlds but i's.
        const Near& a = top[0].player == i ? top[1] : top[0];
        const Near& b = top[0].player == i || top[1].player == i ? top[2] : top[1];
        const int64_t d = toNew[p] = Distance2(s, p, c);
        const int32_t owner = d < a.d2 ? OwnerOf(i, d, a.d2) : OwnerOf(a.player, a.d2, std::min(d, b.d2));
        if (owner >= 0) ++region[owner];
    }
}

void TakeExchange(const Search& s, State& st, int32_t i, int32_t c, const int32_t* region,
                  const std::vector<int64_t>& toNew) {
    st.taken[st.chosen[i]] = 0;
    st.taken[c] = 1;
    st.chosen[i] = c;
    for (int32_t p = 0; p < s.count; ++p) {
        Near* top = &st.top[3 * static_cast<size_t>(p)];
        const int32_t k = top[0].player == i ? 0 : top[1].player == i ? 1 : top[2].player == i ? 2 : -1;
        if (k < 0) {
            Insert(top, {toNew[p], i});
        } else if (toNew[p] <= top[k].d2) {
            // Nearer than before: still among the three nearest, perhaps higher up.
            top[k].d2 = toNew[p];
            for (int32_t m = k; m > 0 && top[m].d2 < top[m - 1].d2; --m)
                std::swap(top[m], top[m - 1]);
        } else {
            MeasureSiteAfresh(s, st, p); // farther: a homeworld beyond the three may now be nearer
        }
    }
    std::copy(region, region + s.players, st.region);
    st.reach[i] = s.reach[c];
    st.regionSpread = Spread(st.region, s.players);
    st.reachSpread = Spread(st.reach, s.players);
}

bool KeepsDistance(const Search& s, const int32_t* chosen, int32_t players, int32_t skip, int32_t c) {
    for (int32_t j = 0; j < players; ++j)
        if (j != skip && Distance2(s, chosen[j], c) < s.least2) return false;
    return true;
}

// Planets in a random order, each taken when it keeps the distance from those taken.
bool GreedyStart(Search& s, int32_t* chosen) {
    std::vector<int32_t> order(static_cast<size_t>(s.count));
    for (int32_t p = 0; p < s.count; ++p)
        order[p] = p;
    for (int32_t p = s.count - 1; p > 0; --p)
        std::swap(order[p], order[Below(s.random, p + 1)]);
    int32_t n = 0;
    for (int32_t k = 0; k < s.count && n < s.players; ++k)
        if (KeepsDistance(s, chosen, n, -1, order[k])) chosen[n++] = order[k];
    return n == s.players;
}

// The greatest least distance this finds for players homeworlds: the farthest-point greedy from every
// site, then exchanges that lift the closest pair. Writes the placement; returns its least distance.
int64_t Disperse(const Search& s, int32_t* best) {
    int64_t bestLeast = -1;
    std::vector<int64_t> gap(static_cast<size_t>(s.count));
    int32_t chosen[MaxPlayers];
    for (int32_t start = 0; start < s.count; ++start) {
        chosen[0] = start;
        int64_t least = Far;
        for (int32_t p = 0; p < s.count; ++p)
            gap[p] = Distance2(s, p, start);
        for (int32_t n = 1; n < s.players; ++n) {
            int32_t pick = 0;
            for (int32_t p = 1; p < s.count; ++p)
                if (gap[p] > gap[pick]) pick = p;
            chosen[n] = pick;
            least = std::min(least, gap[pick]);
            for (int32_t p = 0; p < s.count; ++p)
                gap[p] = std::min(gap[p], Distance2(s, p, pick));
        }
        if (least > bestLeast) {
            bestLeast = least;
            std::copy(chosen, chosen + s.players, best);
        }
    }
    // Exchanges: one homeworld of a closest pair for a site that lifts the least distance, or leaves
    // it with fewer pairs that close. Without homeworld i the rest keep their own least distance and
    // its count of pairs; the site adds its distances to them.
    auto pairsAt = [&](int64_t least) {
        int32_t pairs = 0;
        for (int32_t a = 0; a < s.players; ++a)
            for (int32_t b = a + 1; b < s.players; ++b)
                if (Distance2(s, best[a], best[b]) == least) ++pairs;
        return pairs;
    };
    int32_t pairs = pairsAt(bestLeast);
    for (int32_t round = 0; round < DisperseRounds; ++round) {
        bool better = false;
        for (int32_t i = 0; i < s.players && !better; ++i) {
            int64_t restLeast = Far, own = Far;
            int32_t restPairs = 0;
            for (int32_t a = 0; a < s.players; ++a) {
                if (a == i) continue;
                own = std::min(own, Distance2(s, best[i], best[a]));
                for (int32_t b = a + 1; b < s.players; ++b) {
                    if (b == i) continue;
                    const int64_t d = Distance2(s, best[a], best[b]);
                    if (d < restLeast) restLeast = d, restPairs = 0;
                    if (d == restLeast) ++restPairs;
                }
            }
            if (own != bestLeast) continue; // not one of a closest pair
            for (int32_t c = 0; c < s.count && !better; ++c) {
                if (std::find(best, best + s.players, c) != best + s.players) continue;
                int64_t gapC = Far;
                int32_t pairsC = 0;
                for (int32_t j = 0; j < s.players; ++j) {
                    if (j == i) continue;
                    const int64_t d = Distance2(s, c, best[j]);
                    if (d < gapC) gapC = d, pairsC = 0;
                    if (d == gapC) ++pairsC;
                }
                const int64_t least = std::min(restLeast, gapC);
                const int32_t p = (restLeast == least ? restPairs : 0) + (gapC == least ? pairsC : 0);
                if (least > bestLeast || (least == bestLeast && p < pairs)) {
                    best[i] = c;
                    bestLeast = least;
                    pairs = p;
                    better = true;
                }
            }
        }
        if (!better) break;
    }
    return bestLeast;
}

// The walk's measure of a state: the key's spread, smoothed by how far the counts stray from their mean.
double Roughness(int32_t spread, const int32_t* values, int32_t players) {
    return spread + Deviation(values, players);
}

struct Key {
    int32_t region;
    int32_t reach;
};

bool Before(const Key& a, const Key& b) {
    return a.region < b.region || (a.region == b.region && a.reach < b.reach);
}

bool Same(const Key& a, const Key& b) {
    return a.region == b.region && a.reach == b.reach;
}

// A placement as a set: its sites in ascending order, the rest of the room -1.
using SiteSet = std::array<int16_t, MaxPlayers>;

SiteSet SetOf(const int32_t* chosen, int32_t players) {
    SiteSet set;
    set.fill(-1);
    for (int32_t j = 0; j < players; ++j)
        set[j] = static_cast<int16_t>(chosen[j]);
    std::sort(set.begin(), set.begin() + players);
    return set;
}

// What one start found: its best measures and the distinct placements it met at them, in the order
// it met them.
struct StartOutcome {
    Key key{};
    std::vector<SiteSet> placements;
    std::set<SiteSet> seen;
};

// The placement in st met: kept when it is at least as fair as the start's best.
void Meet(StartOutcome& out, const State& st, int32_t players) {
    const Key key{st.regionSpread, st.reachSpread};
    if (Before(key, out.key)) {
        out.key = key;
        out.placements.clear();
        out.seen.clear();
    } else if (!Same(key, out.key)) {
        return;
    }
    if (static_cast<int32_t>(out.placements.size()) >= MaxKeptPlacements) return;
    const SiteSet set = SetOf(st.chosen, players);
    if (out.seen.insert(set).second) out.placements.push_back(set);
}

// Simulated annealing over exchanges from the state, for steps exchanges. Balances the regions, or,
// with regionBound >= 0, the reach within two turns, held near the region spread of the bound.
// Every placement taken is met (Meet); the state ends at the last one.
void Anneal(Search& s, State& st, int32_t steps, int32_t regionBound, StartOutcome& out) {
    const bool balanceReach = regionBound >= 0;
    int32_t region[MaxPlayers], reach[MaxPlayers];
    std::vector<int64_t> toNew(static_cast<size_t>(s.count));
    // Balancing the reach, a region spread beyond the bound is a cost, not a wall: the walk may pass
    // through such placements (only those within it can be the start's best, which compares the regions
    // first), and the deviation of the regions keeps it near the balanced ones.
    auto energy = [&](const int32_t* r, int32_t regionSpread, const int32_t* h, int32_t reachSpread) {
        if (!balanceReach) return Roughness(regionSpread, r, s.players);
        return Roughness(reachSpread, h, s.players) + std::max(0, regionSpread - regionBound) +
               Deviation(r, s.players);
    };
    double current = energy(st.region, st.regionSpread, st.reach, st.reachSpread);
    // Temperatures from a couple of planets' worth of roughness down to a small fraction of one; hotter
    // for the reach, whose walk must cross placements of wider region spreads to find another balance
    // (on the fairness benchmark, 2 there left the 162 ly spread of 4 players near 6, 8 brought it to 3.4).
    const double hot = balanceReach ? 8.0 : 2.0, cold = 0.02;
    for (int32_t step = 0; step < steps; ++step) {
        const double t = hot * std::pow(cold / hot, static_cast<double>(step) / steps);
        const int32_t i = Below(s.random, s.players);
        const int32_t c =
            Below(s.random, 4) != 0 && s.g->near > 0
                ? s.g->neighbours[static_cast<size_t>(st.chosen[i]) * s.g->near + Below(s.random, s.g->near)]
                : Below(s.random, s.count);
        if (st.taken[c] || !KeepsDistance(s, st.chosen, s.players, i, c)) continue;
        TryExchange(s, st, i, c, region, toNew);
        std::copy(st.reach, st.reach + s.players, reach);
        reach[i] = s.reach[c];
        const int32_t regionSpread = Spread(region, s.players), reachSpread = Spread(reach, s.players);
        const double next = energy(region, regionSpread, reach, reachSpread);
        if (next > current && Random(s.random) >= std::exp((current - next) / t)) continue;
        TakeExchange(s, st, i, c, region, toNew);
        current = next;
        Meet(out, st, s.players);
    }
}

// What every start shares: the map, the request, and the placement that keeps the distance where a
// random start cannot find one.
struct Shared {
    const Geometry* g;
    const SearchRequest* request;
    int64_t least2; // the distance kept: the one asked for, or the greatest found
    bool fallback;  // random starts cannot keep it: every start begins at start[]
    int32_t start[MaxPlayers];
    std::vector<StartOutcome>* outcomes;
    // The round being run: its starts, first..last - 1; from firstRefinement on, each refines one of
    // the placements of from in turn, its region spread held near bound.
    int32_t first = 0, last = 0, firstRefinement = 0;
    const std::vector<SiteSet>* from = nullptr;
    int32_t bound = 0;
    std::atomic<int32_t> next{0};
    std::atomic<int32_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> outOfMemory{false};
};

// A start's walk begins at the placement, the first it meets.
void StartFrom(const Search& s, State& st, const int32_t* from, StartOutcome& out) {
    Begin(s, st, from);
    out.key = {st.regionSpread, st.reachSpread};
    out.placements.clear();
    out.seen.clear();
    Meet(out, st, s.players);
}

// Start k: a random placement that keeps the distance (or the shared one), its regions balanced, then
// from its fairest placement the planets within two turns.
void RunStart(const Shared& sh, int32_t k, StartOutcome& out) {
    Search s = Walker(*sh.g, sh.request->players, sh.least2, Mix(sh.request->seed, static_cast<uint64_t>(k)));
    int32_t from[MaxPlayers];
    bool found = false;
    for (int32_t t = 0; t < GreedyTries && !sh.fallback && !found; ++t)
        found = GreedyStart(s, from);
    if (!found) std::copy(sh.start, sh.start + s.players, from);
    State st;
    StartFrom(s, st, from, out);
    Anneal(s, st, RegionSteps, -1, out);
    // From the fairest placement met, within its region spread.
    int32_t best[MaxPlayers];
    const SiteSet& first = out.placements.front();
    std::copy(first.begin(), first.begin() + s.players, best);
    Begin(s, st, best);
    Anneal(s, st, ReachSteps, out.key.region, out);
    out.seen.clear(); // only the list is read from here on
}

// Refinement k: from one of the fairest placements of the first round, the planets within two turns
// balanced again, on a walk of its own.
void RunRefinement(const Shared& sh, int32_t k, StartOutcome& out) {
    Search s = Walker(*sh.g, sh.request->players, sh.least2, Mix(sh.request->seed, static_cast<uint64_t>(k)));
    const SiteSet& set = (*sh.from)[static_cast<size_t>(k - sh.firstRefinement) % sh.from->size()];
    int32_t from[MaxPlayers];
    std::copy(set.begin(), set.begin() + s.players, from);
    State st;
    StartFrom(s, st, from, out);
    Anneal(s, st, ReachSteps, sh.bound, out);
    out.seen.clear();
}

// A thread's starts, taken in turn until none is left; the calling thread (report) reports the
// progress after each of its own.
void Work(Shared& sh, bool report) {
    const int32_t starts = static_cast<int32_t>(sh.outcomes->size());
    try {
        for (int32_t k;
             !sh.stop.load(std::memory_order_relaxed) && (k = sh.first + sh.next.fetch_add(1)) < sh.last;) {
            if (k < sh.firstRefinement)
                RunStart(sh, k, (*sh.outcomes)[static_cast<size_t>(k)]);
            else
                RunRefinement(sh, k, (*sh.outcomes)[static_cast<size_t>(k)]);
            const int32_t done = sh.done.fetch_add(1) + 1;
            const SearchProgress* progress = sh.request->progress;
            if (report && progress != nullptr && progress->done(progress->context, done, starts))
                sh.stop = true;
        }
    } catch (const std::bad_alloc&) {
        sh.outOfMemory = true;
        sh.stop = true;
    }
}

// The starts first..last - 1 on the threads, the calling thread among them (it reports the progress).
// False when the caller stopped the search; out of memory on any thread is thrown on the calling one.
bool RunRound(Shared& sh, int32_t first, int32_t last) {
    sh.first = first;
    sh.last = last;
    sh.next = 0;
    const int32_t threads = std::clamp(sh.request->jobs, 1, std::max(1, last - first));
    std::vector<std::thread> started;
    for (int32_t i = 1; i < threads; ++i) {
        try {
            started.emplace_back(Work, std::ref(sh), false);
        } catch (const std::system_error&) {
            break; // the system gives no more threads: the search goes on with those it has
        }
    }
    Work(sh, true);
    for (std::thread& t : started)
        t.join();
    if (sh.outOfMemory) throw std::bad_alloc();
    return !sh.stop;
}

// The placement of the chosen sites measured on the prepared map.
Placement Measure(const Geometry& g, const int32_t* chosen, int32_t players) {
    Placement pl{};
    pl.players = players;
    pl.least2 = Far;
    for (int32_t j = 0; j < players; ++j) {
        HomeworldMeasure& h = pl.homeworld[j];
        h.site = chosen[j];
        h.nearest2 = Far;
        for (int32_t k = 0; k < players; ++k)
            if (k != j) h.nearest2 = std::min(h.nearest2, Distance2(g, chosen[j], chosen[k]));
        pl.least2 = std::min(pl.least2, h.nearest2);
        for (int32_t t = 0; t < ReachTurns; ++t)
            h.within[t] = g.within[t][chosen[j]];
    }
    for (int32_t j = 0; j < players; ++j) {
        const Site& a = g.sites[chosen[j]];
        for (int32_t k = 0; k < players; ++k) {
            const Site& b = g.sites[chosen[k]];
            if (k != j && a.x == b.x && a.y == b.y) {
                ++pl.samePosition;
                break;
            }
        }
    }
    Search s = Walker(g, players, 0, 0);
    State st;
    Begin(s, st, chosen);
    for (int32_t j = 0; j < players; ++j)
        pl.homeworld[j].region = st.region[j];
    pl.shared = st.shared;
    pl.regionSpread = st.regionSpread;
    pl.reachSpread = st.reachSpread;
    pl.leastRegionSpread = (g.count - pl.shared) % players == 0 ? 0 : 1;
    return pl;
}

// The two keys alone.
Key FairnessKey(const Geometry& g, const int32_t* chosen, int32_t players) {
    Search s = Walker(g, players, 0, 0);
    State st;
    Begin(s, st, chosen);
    return {st.regionSpread, st.reachSpread};
}

} // namespace

int64_t SquaredDistance(const Wrap& wrap, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int64_t dx = AxisGap(wrap.on, ax, bx, wrap.x1, wrap.x2);
    const int64_t dy = AxisGap(wrap.on, ay, by, wrap.y1, wrap.y2);
    return dx * dx + dy * dy;
}

int32_t NearestHomeworld(const Site* sites, const Wrap& wrap, const int32_t* chosen, int32_t players,
                         int32_t x, int32_t y) {
    Near top[3] = {{Far, -1}, {Far, -1}, {Far, -1}};
    for (int32_t j = 0; j < players; ++j)
        Insert(top, {SquaredDistance(wrap, x, y, sites[chosen[j]].x, sites[chosen[j]].y), j});
    return OwnerOf(top[0].player, top[0].d2, top[1].d2);
}

int64_t SquaredThreshold(double distance) {
    if (distance <= 0) return 0;
    int64_t t = static_cast<int64_t>(std::ceil(distance * distance));
    // ceil of a rounded square: step to the least whole number whose root is not below the distance
    while (t > 0 && std::sqrt(static_cast<double>(t - 1)) >= distance)
        --t;
    while (std::sqrt(static_cast<double>(t)) < distance)
        ++t;
    return t;
}

double DefaultMinDistance(const Site* sites, int32_t count, int32_t players) {
    const double area = static_cast<double>(TwiceHullArea(sites, count)) / 2;
    return std::min(300.0, 0.6 * std::sqrt(area / players));
}

Placement MeasurePlacement(const Site* sites, int32_t count, const Wrap& wrap, const int32_t* chosen,
                           int32_t players) {
    Geometry g;
    Prepare(g, sites, count, wrap);
    return Measure(g, chosen, players);
}

SearchResult SearchHomeworlds(const SearchRequest& request) {
    SearchResult result{};
    if (request.players < MinPlayers || request.players > MaxPlayers || request.count < request.players ||
        request.count > MaxSites)
        return result;
    Geometry g;
    Prepare(g, request.sites, request.count, request.wrap);
    const int32_t starts = std::clamp(request.effort, 1, MaxEffort) * StartsPerEffort;
    std::vector<StartOutcome> outcomes(static_cast<size_t>(starts));
    Shared sh;
    sh.g = &g;
    sh.request = &request;
    sh.least2 = request.least2;
    sh.outcomes = &outcomes;

    // Whether random starts keep the distance; where none of these does, the greatest distance found
    // and a placement that keeps it, for every start.
    {
        Search s = Walker(g, request.players, request.least2, Mix(request.seed, FeasibleStream));
        bool found = false;
        for (int32_t t = 0; t < GreedyTries && !found; ++t)
            found = GreedyStart(s, sh.start);
        result.kept = true;
        if (!found) {
            sh.fallback = true;
            const int64_t greatest = Disperse(s, sh.start);
            if (greatest < request.least2) {
                result.kept = false;
                result.greatest2 = greatest;
                sh.least2 = greatest;
            }
        }
    }

    // The first round: independent starts. The second: refinements of the fairest placements the first
    // found, by their measures and start number.
    const int32_t independent = starts - starts / RefinedShare;
    sh.firstRefinement = independent;
    if (!RunRound(sh, 0, independent)) return SearchResult{};
    std::vector<int32_t> byMeasures(static_cast<size_t>(independent));
    for (int32_t k = 0; k < independent; ++k)
        byMeasures[static_cast<size_t>(k)] = k;
    std::stable_sort(byMeasures.begin(), byMeasures.end(),
                     [&](int32_t a, int32_t b) { return Before(outcomes[a].key, outcomes[b].key); });
    std::vector<SiteSet> from;
    const Key fairest = outcomes[static_cast<size_t>(byMeasures[0])].key;
    for (int32_t k : byMeasures)
        if (outcomes[static_cast<size_t>(k)].key.region == fairest.region &&
            static_cast<int32_t>(from.size()) < starts - independent)
            from.push_back(outcomes[static_cast<size_t>(k)].placements.front());
    sh.from = &from;
    sh.bound = fairest.region;
    if (!RunRound(sh, independent, starts)) return SearchResult{};
    result.starts = starts;

    // The best measures of all starts, and their placements in start order.
    Key best = outcomes[0].key;
    for (const StartOutcome& o : outcomes)
        if (Before(o.key, best)) best = o.key;
    std::vector<SiteSet> fair;
    std::set<SiteSet> seen;
    for (const StartOutcome& o : outcomes) {
        if (!Same(o.key, best)) continue;
        for (const SiteSet& set : o.placements) {
            if (static_cast<int32_t>(fair.size()) >= MaxKeptPlacements) break;
            if (seen.insert(set).second) fair.push_back(set);
        }
    }
    result.equallyFair = static_cast<int32_t>(fair.size());

    // The seed's pick, and the order of its players.
    RandomGenerator pick = SeededGenerator(Mix(request.seed, PickStream));
    const SiteSet& chosenSet = fair[static_cast<size_t>(Below(pick, result.equallyFair))];
    int32_t chosen[MaxPlayers];
    std::copy(chosenSet.begin(), chosenSet.begin() + request.players, chosen);
    RandomGenerator order = SeededGenerator(Mix(request.seed, OrderStream));
    for (int32_t j = request.players - 1; j > 0; --j)
        std::swap(chosen[j], chosen[Below(order, j + 1)]);
    result.placement = Measure(g, chosen, request.players);
    return result;
}

void PlaceOnCircle(const Site* sites, int32_t count, int32_t players, double radius, double startAngle,
                   int32_t* chosen) {
    std::vector<char> given(static_cast<size_t>(count), 0);
    for (int32_t k = 0; k < players; ++k) {
        const double angle = startAngle + 2 * M_PI * k / players;
        const double px = CircleCentre + radius * std::cos(angle),
                     py = CircleCentre + radius * std::sin(angle);
        int32_t pick = -1;
        double pickD2 = 0;
        for (int32_t p = 0; p < count; ++p) {
            if (given[p]) continue;
            const double dx = sites[p].x - px, dy = sites[p].y - py, d2 = dx * dx + dy * dy;
            if (pick < 0 || d2 < pickD2) {
                pick = p;
                pickD2 = d2;
            }
        }
        chosen[k] = pick;
        given[pick] = 1;
    }
}

double CircleStartAngle(uint64_t seed) {
    RandomGenerator r = SeededGenerator(seed);
    return 2 * M_PI * Random(r);
}

FairestCircle FindFairestCircle(const Site* sites, int32_t count, int32_t players, const Wrap& wrap,
                                int64_t least2) {
    FairestCircle fairest{};
    if (players < MinPlayers || players > MaxPlayers || count < players) return fairest;
    // Nine tenths as far apart: (0.9 d)^2 = 0.81 d^2, in whole squared units.
    const int64_t bound = SquaredThreshold(0.9 * std::sqrt(static_cast<double>(least2)));
    Geometry g;
    Prepare(g, sites, count, wrap);
    int32_t chosen[MaxPlayers], last[MaxPlayers] = {};
    bool lastFits = false;
    Key lastKey{0, 0}, bestKey{0, 0};
    int32_t bestChosen[MaxPlayers];
    for (int32_t radius = CircleRadiusLeast; radius <= CircleRadiusGreatest; radius += CircleRadiusStep) {
        for (int32_t a = 0; a < CircleAngles; ++a) {
            const double start = 2 * M_PI * a / (static_cast<double>(CircleAngles) * players);
            PlaceOnCircle(sites, count, players, radius, start, chosen);
            // Near circles mostly give the same planets: measured once.
            if (a == 0 || !std::equal(chosen, chosen + players, last)) {
                std::copy(chosen, chosen + players, last);
                int64_t least = Far;
                for (int32_t j = 0; j < players; ++j)
                    for (int32_t k = j + 1; k < players; ++k)
                        least = std::min(least, Distance2(g, chosen[j], chosen[k]));
                lastFits = least >= bound;
                if (lastFits) lastKey = FairnessKey(g, chosen, players);
            }
            if (!lastFits || (fairest.found && !Before(lastKey, bestKey))) continue;
            fairest.found = true;
            fairest.radius = radius;
            fairest.startAngle = start;
            bestKey = lastKey;
            std::copy(chosen, chosen + players, bestChosen);
        }
    }
    if (fairest.found) fairest.placement = Measure(g, bestChosen, players);
    return fairest;
}
