// Fair starts: the search for the fairest homeworlds, the measures of a placement, and the master
// program's circle placement with the search for its fairest circle.
#include "rules/homeworlds_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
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
// The fairness search is made of walks over exchanges of one homeworld for one planet. The two keys
// change in steps of whole planets and stay equal over most exchanges, so an annealing walk is steered
// by a smooth companion: the spread plus the root mean square deviation of the counts from their mean,
// which tells a better balanced placement from a worse one with the same spread. The keys are rugged:
// most walks end where no single exchange is fairer, and the placements at the best measures stand
// apart from each other. So the search samples many walks of five kinds:
//   - Regions: a random placement that keeps D, its regions balanced over the whole map (the least
//     region spread is found by these); one that ends a planet short of the best region spread so far
//     is then mended by the exchanges of one or two homeworlds around it;
//   - Reach: from one of the fairest placements found at the best region spread, the planets within
//     two turns balanced, a region spread beyond the best as a cost (passed through, never kept as the
//     best: the second key never costs the first);
//   - Window: from one of the fairest placements, every homeworld moved into the counts within two
//     turns one narrower than its 162 ly spread (a planet's count depends on the planet alone, so
//     "162 ly spread at most s" is a window of counts), its regions balanced there;
//   - Fresh: a random placement within a window of counts one narrower than the best 162 ly spread
//     (the windows with the most planets first, in turn), its regions balanced and mended as Regions;
//   - Exchanges: every exchange of one or two homeworlds around one of the fairest placements.
//
// The walks run in rounds of StartsPerEffort, one round for each unit of effort, on every thread. A
// round is planned from what the rounds before it found (the best measures, the fairest placements and
// those at the best region spread), and walk k draws its chances from (seed, k) alone (no clock, no
// other walk), so it finds the same placements on any thread: effort E runs the very rounds that begin
// effort E + 1, and the answer, the best of all walks by (measures, walk number), is never less fair
// with more effort and the same whatever the number of threads. Where both spreads are at their least
// (the region spread at the least its placement's shared planets allow, the 162 ly spread 0), each
// round is followed by the plateau (below), and the rounds end once it holds the most kept.
//
// Then the plateau: every placement one or two exchanges away from the fairest placements found at
// the same measures, breadth-first from them in the order found, until there are no more or
// MaxKeptPlacements; in batches side by side, their neighbours taken in order, so the list is the same
// whatever the threads. The seed picks one of them and the order of the players. A strong search
// converges, whatever its seed, to the same few measures, and a player can run it on the map too: the
// pick among many equally fair placements is what keeps the homeworlds secret. Where the fairest
// measures allow only a handful of placements, no seed can hide them, and the report says so. That is
// most maps: one exchange moves a region's border over several planets, so the placements at a region
// spread of 1 (or 0) and the least 162 ly spread stand mostly alone, and exchanges for planets beyond
// the nearest (anywhere on the map) add none on the maps of bench/homeworlds/fairness.cpp.
//
// Distances are compared as whole squared map units, so "nearer" and "equally near" are exact. Each
// exchange is measured in one pass over the planets, through the nearest homeworlds kept for every
// planet (at least the three nearest): without homeworld i, the nearest two of the rest are the first
// two of the nearest three that are not i, so the planet's owner, or its being equally near two,
// follows from those two and its distance to the new homeworld; a planet whose nearest two do not hold
// i and which is farther from the new homeworld than from the second keeps its owner. Only an exchange
// that is taken updates the table, and a planet is measured afresh against all homeworlds only when
// fewer than three of its nearest are still known (MoveNearest).
//
// The work is a fixed number of walks of fixed numbers of steps, StartsPerEffort walks per unit of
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

// The streams besides the walks' (which are 0, 1, 2, ...).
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

// Random greedy starts tried before a walk gives up; the planets nearest to a homeworld that an
// exchange mostly takes; the rounds of the exchanges that lift the closest pair.
constexpr int32_t GreedyTries = 64;
constexpr int32_t Neighbours = 24;
constexpr int32_t DisperseRounds = 400;

// The map as every measure reads it.
struct Geometry {
    const Site* sites;
    int32_t count;
    Wrap wrap;
    std::vector<int64_t> d2;                 // squared distances between the sites, count by count
    std::vector<int32_t> within[ReachTurns]; // the other planets within 1, 2, 3 turns of each site
    std::vector<int16_t> order; // count - 1 per site: the other sites, nearest first (lower index first)
    int32_t leastReach, greatestReach; // the least and greatest planets within two turns of a site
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
    const std::vector<int32_t>& reach = g.within[FairReachTurns - 1];
    g.leastReach = n > 0 ? *std::min_element(reach.begin(), reach.end()) : 0;
    g.greatestReach = n > 0 ? *std::max_element(reach.begin(), reach.end()) : 0;
    // Each row sorted by (distance, index), packed in one number: fewer than 2^10 sites, and squared
    // distances of 16-bit positions below 2^34.
    const size_t row = static_cast<size_t>(std::max(0, n - 1));
    g.order.assign(static_cast<size_t>(n) * row, 0);
    std::vector<int64_t> keys(row);
    for (int32_t p = 0; p < n; ++p) {
        size_t m = 0;
        for (int32_t q = 0; q < n; ++q)
            if (q != p) keys[m++] = Distance2(g, p, q) << 10 | q;
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < row; ++i)
            g.order[static_cast<size_t>(p) * row + i] = static_cast<int16_t>(keys[i] & 1023);
    }
}

// The planets a walk may put homeworlds on: those with low..high planets within two turns (every
// planet for the map's whole range), each with its nearest such planets.
struct Field {
    std::vector<int32_t> sites;      // ascending
    std::vector<char> allowed;       // per site of the map
    std::vector<int32_t> neighbours; // near per site: the nearest allowed others
    int32_t near;
    int32_t low, high;
};

void MakeField(const Geometry& g, int32_t low, int32_t high, Field& f) {
    const std::vector<int32_t>& reach = g.within[FairReachTurns - 1];
    f.low = low;
    f.high = high;
    f.sites.clear();
    f.allowed.assign(static_cast<size_t>(g.count), 0);
    for (int32_t p = 0; p < g.count; ++p) {
        if (reach[p] < low || reach[p] > high) continue;
        f.allowed[p] = 1;
        f.sites.push_back(p);
    }
    f.near = std::max(0, std::min(Neighbours, static_cast<int32_t>(f.sites.size()) - 1));
    f.neighbours.assign(static_cast<size_t>(g.count) * f.near, 0);
    const size_t row = static_cast<size_t>(std::max(0, g.count - 1));
    for (int32_t p = 0; p < g.count; ++p) {
        const int16_t* nearest = &g.order[static_cast<size_t>(p) * row];
        int32_t* out = &f.neighbours[static_cast<size_t>(p) * f.near];
        for (size_t i = 0, m = 0; i < row && m < static_cast<size_t>(f.near); ++i)
            if (f.allowed[nearest[i]]) out[m++] = nearest[i];
    }
}

// One walk over the map: the planets it may take, the players, the distance kept, its own chances.
struct Search {
    const Geometry* g;
    const Field* field; // null for a walk that only measures
    int32_t count;
    int32_t players;
    int64_t least2;
    RandomGenerator random;
    const int32_t* reach; // planets within two turns of each site
};

Search Walker(const Geometry& g, const Field* field, int32_t players, int64_t least2, uint64_t seed) {
    return {&g, field, g.count, players, least2, SeededGenerator(seed), g.within[FairReachTurns - 1].data()};
}

int64_t Distance2(const Search& s, int32_t a, int32_t b) {
    return Distance2(*s.g, a, b);
}

// One of a planet's nearest homeworlds, packed: its squared distance above, its player in the low
// byte, so that the nearer is the smaller (of equally near ones the lower player). Squared distances of
// 16-bit positions leave room for the byte.
using Nearest = int64_t;
constexpr Nearest Pack(int64_t d2, int32_t player) {
    return d2 << 8 | player;
}
constexpr int64_t SquaredOf(Nearest n) {
    return n >> 8;
}
constexpr int32_t PlayerOf(Nearest n) {
    return static_cast<int32_t>(n & 0xFF);
}
constexpr Nearest NoNearest = std::numeric_limits<int64_t>::max(); // beyond every homeworld

// The nearest homeworlds kept for each planet, and how many of them are sure.
constexpr int32_t NearestKept = 4;

// A placement in the making: the homeworlds, which sites they stand on, each site's nearest
// homeworlds, and the counts they give. A site's first depth entries are its nearest homeworlds, nearest
// first, and every homeworld not among them is at least as far as the last: at least the nearest three
// (all of them with fewer players), which is what an exchange is measured by.
struct State {
    int32_t chosen[MaxPlayers];
    std::vector<char> taken;
    std::vector<Nearest> top;  // NearestKept per site
    std::vector<int8_t> depth; // per site
    int32_t region[MaxPlayers];
    int32_t reach[MaxPlayers];
    int32_t shared;
    int32_t regionSpread;
    int32_t reachSpread;
};

void MeasureSiteAfresh(const Search& s, State& st, int32_t p) {
    const int64_t* row = &s.g->d2[static_cast<size_t>(p) * s.count];
    Nearest top[NearestKept] = {NoNearest, NoNearest, NoNearest, NoNearest};
    for (int32_t j = 0; j < s.players; ++j) {
        Nearest n = Pack(row[st.chosen[j]], j);
        for (int32_t k = 0; k < NearestKept; ++k)
            if (n < top[k]) std::swap(n, top[k]);
    }
    std::copy(top, top + NearestKept, &st.top[NearestKept * static_cast<size_t>(p)]);
    st.depth[p] = static_cast<int8_t>(std::min(NearestKept, s.players));
}

// The region of each player and the spreads, from the table of nearest homeworlds.
void Count(const Search& s, State& st) {
    std::fill(st.region, st.region + s.players, 0);
    st.shared = 0;
    for (int32_t p = 0; p < s.count; ++p) {
        const Nearest* top = &st.top[NearestKept * static_cast<size_t>(p)];
        const int32_t owner = OwnerOf(PlayerOf(top[0]), SquaredOf(top[0]), SquaredOf(top[1]));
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
    st.top.assign(NearestKept * static_cast<size_t>(s.count), NoNearest);
    st.depth.assign(static_cast<size_t>(s.count), 0);
    for (int32_t j = 0; j < s.players; ++j) {
        st.chosen[j] = chosen[j];
        st.taken[chosen[j]] = 1;
    }
    for (int32_t p = 0; p < s.count; ++p)
        MeasureSiteAfresh(s, st, p);
    Count(s, st);
}

// The counts after homeworld i moves to site c. Only a planet whose nearest two homeworlds hold i, or
// which is no farther from c than from the second of them, can change hands: every other keeps its
// nearest two, and so its owner. Without i, the nearest two of the rest are the first two of the
// nearest three that are not i.
void TryExchange(const Search& s, const State& st, int32_t i, int32_t c, int32_t* region) {
    std::copy(st.region, st.region + s.players, region);
    const int64_t* toNew = &s.g->d2[static_cast<size_t>(c) * s.count];
    for (int32_t p = 0; p < s.count; ++p) {
        const Nearest* top = &st.top[NearestKept * static_cast<size_t>(p)];
        const int64_t d = toNew[p];
        const int32_t first = PlayerOf(top[0]), second = PlayerOf(top[1]);
        if (first != i && second != i && d >= SquaredOf(top[1])) continue;
        const Nearest a = first == i ? top[1] : top[0];
        const Nearest b = first == i || second == i ? top[2] : top[1];
        const int32_t was = OwnerOf(first, SquaredOf(top[0]), SquaredOf(top[1]));
        const int32_t owner = d < SquaredOf(a)
                                  ? OwnerOf(i, d, SquaredOf(a))
                                  : OwnerOf(PlayerOf(a), SquaredOf(a), std::min(d, SquaredOf(b)));
        if (owner == was) continue;
        if (was >= 0) --region[was];
        if (owner >= 0) ++region[owner];
    }
}

// A site's nearest homeworlds after homeworld i moved to the squared distance d. Nearer, it climbs
// among them; farther, it leaves them and comes back only where it is no farther than the last one
// still sure (a homeworld not kept may be nearer than it). Measured afresh when fewer than three are
// sure.
void MoveNearest(const Search& s, State& st, int32_t p, int32_t i, int64_t d) {
    Nearest* top = &st.top[NearestKept * static_cast<size_t>(p)];
    int32_t depth = st.depth[p];
    int32_t k = 0;
    while (k < depth && PlayerOf(top[k]) != i)
        ++k;
    const Nearest moved = Pack(d, i);
    if (k == depth) { // beyond the sure ones: in among them where it is nearer than the last
        if (moved >= top[depth - 1]) return;
        if (depth < NearestKept) ++depth;
        k = depth - 1;
    } else if (moved > top[k]) { // farther
        for (int32_t m = k; m + 1 < depth; ++m)
            top[m] = top[m + 1];
        --depth;
        top[depth] = NoNearest;
        if (moved > top[depth - 1]) {
            if (depth < std::min(3, s.players))
                MeasureSiteAfresh(s, st, p);
            else
                st.depth[p] = static_cast<int8_t>(depth);
            return;
        }
        k = depth++;
    }
    top[k] = moved;
    for (int32_t m = k; m > 0 && top[m] < top[m - 1]; --m)
        std::swap(top[m], top[m - 1]);
    st.depth[p] = static_cast<int8_t>(depth);
}

void TakeExchange(const Search& s, State& st, int32_t i, int32_t c, const int32_t* region) {
    const int64_t* toNew = &s.g->d2[static_cast<size_t>(c) * s.count];
    st.taken[st.chosen[i]] = 0;
    st.taken[c] = 1;
    st.chosen[i] = c;
    for (int32_t p = 0; p < s.count; ++p)
        MoveNearest(s, st, p, i, toNew[p]);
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

// The walk's planets in a random order, each taken when it keeps the distance from those taken.
bool GreedyStart(Search& s, int32_t* chosen) {
    std::vector<int32_t> order = s.field->sites;
    for (int32_t p = static_cast<int32_t>(order.size()) - 1; p > 0; --p)
        std::swap(order[p], order[Below(s.random, p + 1)]);
    int32_t n = 0;
    for (size_t k = 0; k < order.size() && n < s.players; ++k)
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

// The two measures of fairness, compared in this order.
struct Key {
    int32_t region;
    int32_t reach;
};

// The key of a walk that found no placement, after every other.
constexpr Key NoKey{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};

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

// What one walk found: its best measures and the distinct placements it met at them, in the order
// it met them.
struct WalkOutcome {
    Key key = NoKey;
    std::vector<SiteSet> placements;
    std::set<SiteSet> seen;
};

// A placement met: kept when its measures are no worse than the outcome's (a better one becomes the
// outcome's measures), or (same) only when they are the outcome's.
void Record(WalkOutcome& out, const Key& key, const int32_t* chosen, int32_t players, bool same = false) {
    if (Before(out.key, key) || (same && !Same(key, out.key))) return;
    if (Before(key, out.key)) {
        out.key = key;
        out.placements.clear();
        out.seen.clear();
    }
    if (static_cast<int32_t>(out.placements.size()) >= MaxKeptPlacements) return;
    const SiteSet set = SetOf(chosen, players);
    if (out.seen.insert(set).second) out.placements.push_back(set);
}

// What an annealing walk balances: the regions, or the planets within two turns with a region spread
// beyond regionBound as a cost (a planet's worth each, the regions' deviation added, so that the walk
// may pass through such placements but stays near balanced ones).
struct Aim {
    bool reach;
    int32_t regionBound;
    double hot; // the starting temperature, in planets' worth of roughness
};

// A homeworld outside the walk's window of counts within two turns costs this much a planet of count
// it is out by: enough that the walk ends inside, not so much that it cannot pass.
constexpr double OutsideCost = 6.0;
constexpr double Cold = 0.02; // the last temperature: a small fraction of a planet
constexpr int32_t NeutralShare = 4;

// Simulated annealing over exchanges of one homeworld for a planet of the walk's field (mostly one of
// those nearest to it, which moves its region's borders a little; one time in four any, which lets a
// homeworld jump across the map), for steps exchanges. Every placement taken with all homeworlds in
// the field's window is met; the state ends at the last.
void Anneal(Search& s, State& st, int32_t steps, const Aim& aim, WalkOutcome& out) {
    const Field& f = *s.field;
    const int32_t fieldSize = static_cast<int32_t>(f.sites.size());
    auto outsideOf = [&](int32_t site) {
        const int32_t r = s.reach[site];
        return r < f.low ? f.low - r : r > f.high ? r - f.high : 0;
    };
    auto energy = [&](const int32_t* region, const int32_t* reach, int32_t outside) {
        const int32_t regionSpread = Spread(region, s.players);
        const double cost = OutsideCost * outside;
        if (!aim.reach) return Roughness(regionSpread, region, s.players) + cost;
        return Roughness(Spread(reach, s.players), reach, s.players) +
               std::max(0, regionSpread - aim.regionBound) + Deviation(region, s.players) + cost;
    };
    int32_t outside = 0;
    for (int32_t j = 0; j < s.players; ++j)
        outside += outsideOf(st.chosen[j]);
    double current = energy(st.region, st.reach, outside);
    int32_t region[MaxPlayers], reach[MaxPlayers];
    for (int32_t step = 0; step < steps; ++step) {
        const double t = aim.hot * std::pow(Cold / aim.hot, static_cast<double>(step) / steps);
        const int32_t i = Below(s.random, s.players);
        const int32_t c =
            Below(s.random, 4) != 0 && f.near > 0
                ? f.neighbours[static_cast<size_t>(st.chosen[i]) * f.near + Below(s.random, f.near)]
                : f.sites[static_cast<size_t>(Below(s.random, fieldSize))];
        if (st.taken[c] || !KeepsDistance(s, st.chosen, s.players, i, c)) continue;
        TryExchange(s, st, i, c, region);
        std::copy(st.reach, st.reach + s.players, reach);
        reach[i] = s.reach[c];
        const int32_t nextOutside = outside - outsideOf(st.chosen[i]); // c is in the field
        const double next = energy(region, reach, nextOutside);
        if (next > current && Random(s.random) >= std::exp((current - next) / t)) continue;
        // An exchange that changes nothing the walk balances (a homeworld moved within a knot of
        // planets that is all its own) is taken one time in NeutralShare: the walk still drifts, at a
        // fraction of the work where most exchanges are such.
        if (next == current && !aim.reach && Below(s.random, NeutralShare) != 0) continue;
        TakeExchange(s, st, i, c, region);
        current = next;
        outside = nextOutside;
        if (outside == 0) Record(out, {st.regionSpread, st.reachSpread}, st.chosen, s.players);
    }
}

// What every walk shares: the map, the request, and the placement that keeps the distance where a
// random start cannot find one.
struct Shared {
    const Geometry* g;
    const SearchRequest* request;
    int64_t least2; // the distance kept: the one asked for, or the greatest found
    bool fallback;  // random starts cannot keep it: every walk that needs one begins at start[]
    int32_t start[MaxPlayers];
    Field whole; // every planet
};

// The second exchanges after the first one taken in st: every other homeworld for one of the planets
// nearest to it (the Neighbours nearest where the same measures are sought, at no wider 162 ly spread
// than the outcome's; else the FewerNeighbours nearest, for a fairer placement at any), the distance
// kept.
constexpr int32_t FewerNeighbours = 8;

void SecondExchanges(Search& s, const State& st, int32_t first, WalkOutcome& out, bool same) {
    const Field& f = *s.field;
    const int32_t near = same ? f.near : std::min(f.near, FewerNeighbours);
    int32_t region[MaxPlayers], reach[MaxPlayers], chosen[MaxPlayers];
    std::copy(st.chosen, st.chosen + s.players, chosen);
    for (int32_t j = 0; j < s.players; ++j) {
        if (j == first) continue;
        for (int32_t m = 0; m < near; ++m) {
            const int32_t c = f.neighbours[static_cast<size_t>(chosen[j]) * f.near + m];
            if (st.taken[c] || !KeepsDistance(s, chosen, s.players, j, c)) continue;
            std::copy(st.reach, st.reach + s.players, reach);
            reach[j] = s.reach[c];
            const int32_t reachSpread = Spread(reach, s.players);
            if (same && reachSpread > out.key.reach) continue; // the cheaper measure first
            TryExchange(s, st, j, c, region);
            const int32_t keep = chosen[j];
            chosen[j] = c;
            Record(out, {Spread(region, s.players), reachSpread}, chosen, s.players, same);
            chosen[j] = keep;
        }
    }
}

// The placements one or two exchanges away from set, each of one homeworld for one of the Neighbours
// planets nearest to it, the distance kept, at measures no worse than target: the best of them, or
// (same) those at target itself. A second exchange follows a first whose region spread is at most
// SecondExchangeSlack beyond target's: one more exchange seldom mends more.
void Neighbourhood(const Shared& sh, const Key& target, const SiteSet& set, bool same, WalkOutcome& out) {
    constexpr int32_t SecondExchangeSlack = 4;
    const int32_t players = sh.request->players;
    const Field& whole = sh.whole;
    Search s = Walker(*sh.g, &whole, players, sh.least2, 0);
    int32_t chosen[MaxPlayers];
    std::copy(set.begin(), set.begin() + players, chosen);
    State st, next;
    Begin(s, st, chosen);
    out.key = target;
    int32_t region[MaxPlayers], reach[MaxPlayers];
    for (int32_t i = 0; i < players; ++i) {
        for (int32_t m = 0; m < whole.near; ++m) {
            const int32_t c = whole.neighbours[static_cast<size_t>(chosen[i]) * whole.near + m];
            if (st.taken[c] || !KeepsDistance(s, chosen, players, i, c)) continue;
            std::copy(st.reach, st.reach + players, reach);
            reach[i] = s.reach[c];
            TryExchange(s, st, i, c, region);
            const int32_t regionSpread = Spread(region, players);
            const int32_t keep = chosen[i];
            chosen[i] = c;
            Record(out, {regionSpread, Spread(reach, players)}, chosen, players, same);
            chosen[i] = keep;
            if (regionSpread > target.region + SecondExchangeSlack) continue;
            next = st;
            TakeExchange(s, next, i, c, region);
            SecondExchanges(s, next, i, out, same);
        }
    }
    out.seen.clear(); // only the list is read from here on
}

// The kinds of walk.
enum class WalkKind : uint8_t {
    Regions,   // a random placement of the whole map, its regions balanced, then mended by exchanges
    Reach,     // from a placement, the planets within two turns balanced, the region spread held near
    Window,    // from a placement, its homeworlds moved into a window of counts, the regions balanced
    Fresh,     // a random placement within a window of counts, its regions balanced, then mended
    Exchanges, // every exchange of one or two homeworlds from a placement
};

struct Walk {
    WalkKind kind;
    int32_t low, high; // the counts within two turns the homeworlds may have (the whole range but Window)
    SiteSet from;      // where it begins, but Regions
    Key target;        // the best measures of the rounds before
};

// The work of one walk: fixed numbers of steps, whatever the machine.
constexpr int32_t RegionSteps = 12000, ReachSteps = 12000, WindowSteps = 12000;
constexpr double RegionHot = 2.0, ReachHot = 8.0, WindowHot = 8.0;
// Searches of the exchanges around a Regions walk's fairest placement, while they find a fairer one.
constexpr int32_t MendRounds = 2;

// A Regions walk: a random placement that keeps the distance (or the shared one), its regions
// balanced; then, where it ends a planet beyond the best region spread of the rounds before (target),
// the exchanges of one or two homeworlds around its fairest placement, as long as they find a fairer
// one (the Exchanges walks look at those of the fairest placements).
void RegionsWalk(const Shared& sh, Search& s, const Key& target, WalkOutcome& out) {
    int32_t from[MaxPlayers];
    bool found = sh.fallback;
    if (found) std::copy(sh.start, sh.start + s.players, from);
    for (int32_t t = 0; t < GreedyTries && !found; ++t)
        found = GreedyStart(s, from);
    if (!found) return; // seldom: Feasible found one in as many tries
    State st;
    Begin(s, st, from);
    Record(out, {st.regionSpread, st.reachSpread}, st.chosen, s.players);
    Anneal(s, st, RegionSteps, {false, 0, RegionHot}, out);
    const bool near = Same(target, NoKey) || out.key.region == target.region + 1;
    for (int32_t round = 0; round < MendRounds && near; ++round) {
        WalkOutcome mended;
        Neighbourhood(sh, out.key, out.placements.front(), false, mended);
        if (mended.placements.empty() || !Before(mended.key, out.key)) break;
        out.key = mended.key;
        out.placements = std::move(mended.placements);
    }
}

// Walk number k, its chances from (seed, k) alone.
void RunWalk(const Shared& sh, int32_t k, const Walk& walk, WalkOutcome& out) {
    if (walk.kind == WalkKind::Exchanges) {
        Neighbourhood(sh, walk.target, walk.from, false, out);
        return;
    }
    Field window;
    const bool windowed = walk.kind == WalkKind::Window || walk.kind == WalkKind::Fresh;
    if (windowed) MakeField(*sh.g, walk.low, walk.high, window);
    const Field& field = windowed ? window : sh.whole;
    const int32_t players = sh.request->players;
    Search s = Walker(*sh.g, &field, players, sh.least2, Mix(sh.request->seed, static_cast<uint64_t>(k)));
    if (walk.kind == WalkKind::Regions || walk.kind == WalkKind::Fresh) {
        RegionsWalk(sh, s, walk.target, out);
    } else {
        int32_t from[MaxPlayers];
        std::copy(walk.from.begin(), walk.from.begin() + players, from);
        State st;
        Begin(s, st, from);
        if (walk.kind == WalkKind::Reach)
            Anneal(s, st, ReachSteps, {true, walk.target.region, ReachHot}, out);
        else
            Anneal(s, st, WindowSteps, {false, 0, WindowHot}, out);
    }
    out.seen.clear(); // only the list is read from here on
}

// Runs job(k) for k = 0..n-1 on up to jobs threads, the calling thread among them, which calls
// report(done) after each of its own, done the jobs finished on all: a true return stops them all.
// False when stopped; out of memory on any thread is thrown on the calling one.
template <typename Job, typename Report>
bool RunParallel(int32_t jobs, int32_t n, const Job& job, const Report& report) {
    std::atomic<int32_t> next{0}, done{0};
    std::atomic<bool> stop{false}, outOfMemory{false};
    auto work = [&](bool reporting) {
        try {
            for (int32_t k; !stop.load(std::memory_order_relaxed) && (k = next.fetch_add(1)) < n;) {
                job(k);
                const int32_t finished = done.fetch_add(1) + 1;
                if (reporting && report(finished)) stop = true;
            }
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
            stop = true;
        }
    };
    const int32_t threads = std::clamp(jobs, 1, std::max(1, n));
    std::vector<std::thread> started;
    for (int32_t i = 1; i < threads; ++i) {
        try {
            started.emplace_back(work, false);
        } catch (const std::system_error&) {
            break; // the system gives no more threads: the search goes on with those it has
        }
    }
    work(true);
    for (std::thread& t : started)
        t.join();
    if (outOfMemory) throw std::bad_alloc();
    return !stop;
}

// What the rounds so far have found, and where the next one begins its walks.
struct Course {
    Key best = NoKey;
    std::vector<SiteSet> fairest; // the distinct placements at best, in the order the walks found them
    std::set<SiteSet> seen;
    // The fairest placements walks ended at, at best's region spread, by their measures (the first
    // found of equal ones), where the Reach walks begin in turn.
    std::vector<std::pair<Key, SiteSet>> pool;
    size_t nextReach = 0, nextWindow = 0, nextFresh = 0;
    int32_t freshWidth = -1; // the width of the windows of the Fresh walks, from nextFresh on
    size_t exchanged = 0;    // the fairest placements whose exchanges a walk has looked at
    size_t walked = 0;       // those whose neighbours on the plateau are in the list
};

// Of a round's walks: Reach, Window and Exchanges walks (the last while fairest placements are left
// whose exchanges no walk has looked at); Regions walks the rest. Pool: the size of Course::pool.
constexpr size_t ReachWalks = 5, WindowWalks = 5, FreshWalks = 6, ExchangeWalks = 4, PoolSize = 8;
// Of each of the first three kinds while the region spread is above its least.
constexpr size_t FewerWalks = 2;

// A Window walk from the fairest placements in turn: into the counts one narrower than its 162 ly
// spread, from its least (then, the next time, up to its greatest).
Walk WindowWalk(const Geometry& g, Course& c, int32_t players) {
    const SiteSet& from = c.fairest[(c.nextWindow / 2) % c.fairest.size()];
    int32_t least = g.greatestReach, greatest = g.leastReach;
    for (int32_t j = 0; j < players; ++j) {
        least = std::min(least, g.within[FairReachTurns - 1][from[j]]);
        greatest = std::max(greatest, g.within[FairReachTurns - 1][from[j]]);
    }
    const int32_t width = c.best.reach - 1;
    const int32_t low = c.nextWindow++ % 2 == 0 ? least : greatest - width;
    return {WalkKind::Window, low, low + width, from, c.best};
}

// The Fresh walks of a round: the windows of counts one narrower than the best 162 ly spread, those
// with the most planets first (of equal ones the lower), in turn from where the rounds before left off.
void FreshWalksOf(const Geometry& g, Course& c, int32_t players, size_t n, std::vector<Walk>& walks) {
    const int32_t width = c.best.reach - 1;
    if (width != c.freshWidth) {
        c.freshWidth = width;
        c.nextFresh = 0;
    }
    std::vector<int32_t> planets(static_cast<size_t>(g.greatestReach + 2), 0); // prefix counts by reach
    for (int32_t r : g.within[FairReachTurns - 1])
        ++planets[static_cast<size_t>(r) + 1];
    for (size_t k = 1; k < planets.size(); ++k)
        planets[k] += planets[k - 1];
    std::vector<std::pair<int32_t, int32_t>> windows; // (-planets, low)
    for (int32_t low = g.leastReach; low + width <= g.greatestReach; ++low) {
        const int32_t inWindow =
            planets[static_cast<size_t>(low + width) + 1] - planets[static_cast<size_t>(low)];
        if (inWindow >= players) windows.push_back({-inWindow, low});
    }
    std::sort(windows.begin(), windows.end());
    for (size_t k = 0; k < n && !windows.empty(); ++k) {
        const int32_t low = windows[c.nextFresh++ % windows.size()].second;
        walks.push_back({WalkKind::Fresh, low, low + width, {}, c.best});
    }
}

Placement Measure(const Geometry& g, const int32_t* chosen, int32_t players);

// Whether the fairest placement found has the least region spread its shared planets allow.
bool RegionAtTheLeast(const Geometry& g, const Course& c, int32_t players) {
    if (c.fairest.empty() || c.best.region > 1) return false;
    int32_t chosen[MaxPlayers];
    std::copy(c.fairest.front().begin(), c.fairest.front().begin() + players, chosen);
    return c.best.region == Measure(g, chosen, players).leastRegionSpread;
}

// The walks of the next round, from what the rounds before found, the longest first so that the
// round's walks end together.
std::vector<Walk> PlanRound(const Shared& sh, Course& c) {
    const Geometry& g = *sh.g;
    const int32_t players = sh.request->players;
    std::vector<Walk> walks;
    // While the region spread is above its least, most walks look for a fairer one.
    const bool least = RegionAtTheLeast(g, c, players);
    if (!c.fairest.empty() && c.best.reach > 0) {
        for (size_t k = 0; k < (least ? ReachWalks : FewerWalks); ++k)
            walks.push_back({WalkKind::Reach, g.leastReach, g.greatestReach,
                             c.pool[c.nextReach++ % c.pool.size()].second, c.best});
        for (size_t k = 0; k < (least ? WindowWalks : FewerWalks); ++k)
            walks.push_back(WindowWalk(g, c, players));
        if (!sh.fallback) FreshWalksOf(g, c, players, least ? FreshWalks : FewerWalks, walks);
    }
    for (size_t k = 0; k < ExchangeWalks && c.exchanged < c.fairest.size(); ++k)
        walks.push_back(
            {WalkKind::Exchanges, g.leastReach, g.greatestReach, c.fairest[c.exchanged++], c.best});
    while (walks.size() < static_cast<size_t>(StartsPerEffort))
        walks.push_back({WalkKind::Regions, g.leastReach, g.greatestReach, {}, c.best});
    return walks;
}

// The outcomes of a round taken in walk order: a fairer best sets the list of fairest placements anew,
// an equal one adds to it; the pool takes the fairest placement of each walk at the best region spread.
void Fold(Course& c, const std::vector<WalkOutcome>& outcomes) {
    for (const WalkOutcome& o : outcomes) {
        if (o.placements.empty() || Before(c.best, o.key)) continue;
        if (Before(o.key, c.best)) {
            c.best = o.key;
            c.fairest.clear();
            c.seen.clear();
            c.exchanged = c.walked = 0;
        }
        for (const SiteSet& set : o.placements)
            if (static_cast<int32_t>(c.fairest.size()) < MaxKeptPlacements && c.seen.insert(set).second)
                c.fairest.push_back(set);
    }
    std::vector<std::pair<Key, SiteSet>> pool;
    for (const auto& entry : c.pool)
        if (entry.first.region == c.best.region) pool.push_back(entry);
    for (const WalkOutcome& o : outcomes) {
        if (o.placements.empty() || o.key.region != c.best.region) continue;
        const SiteSet& set = o.placements.front();
        if (std::none_of(pool.begin(), pool.end(), [&](const auto& e) { return e.second == set; }))
            pool.push_back({o.key, set});
    }
    std::stable_sort(pool.begin(), pool.end(),
                     [](const auto& a, const auto& b) { return Before(a.first, b.first); });
    if (pool.size() > PoolSize) pool.resize(PoolSize);
    c.pool = std::move(pool);
}

// The plateau of the best measures walked breadth-first from the fairest placements found, in their
// order, until it ends or holds MaxKeptPlacements: the placements one or two exchanges away at the same
// measures. A later walk goes on where the last one ended, with the placements found since. The placements of
// each batch are looked at side by side and their neighbours taken in order, so the list is the same whatever
// the threads. A fairer neighbour is not taken: the answer's measures are the rounds'. False when the caller
// stopped the search.
template <typename Report> bool WalkPlateau(const Shared& sh, Course& c, const Report& report) {
    constexpr size_t Batch = 32;
    for (size_t& next = c.walked;
         next < c.fairest.size() && static_cast<int32_t>(c.fairest.size()) < MaxKeptPlacements;) {
        const size_t n = std::min(Batch, c.fairest.size() - next);
        std::vector<WalkOutcome> found(n);
        const bool going = RunParallel(
            sh.request->jobs, static_cast<int32_t>(n),
            [&](int32_t k) { Neighbourhood(sh, c.best, c.fairest[next + k], true, found[k]); },
            [&](int32_t) { return report(static_cast<int32_t>(c.fairest.size())); });
        if (!going) return false;
        for (const WalkOutcome& o : found)
            for (const SiteSet& set : o.placements)
                if (static_cast<int32_t>(c.fairest.size()) < MaxKeptPlacements && c.seen.insert(set).second)
                    c.fairest.push_back(set);
        next += n;
    }
    return true;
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
    Search s = Walker(g, nullptr, players, 0, 0);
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
    Search s = Walker(g, nullptr, players, 0, 0);
    State st;
    Begin(s, st, chosen);
    return {st.regionSpread, st.reachSpread};
}

// Whether random starts keep the distance; where none of these does, the greatest distance found and a
// placement that keeps it, for every walk. False when even that is short of the distance asked for.
bool Feasible(Shared& sh, int64_t& greatest2) {
    Search s =
        Walker(*sh.g, &sh.whole, sh.request->players, sh.least2, Mix(sh.request->seed, FeasibleStream));
    bool found = false;
    for (int32_t t = 0; t < GreedyTries && !found; ++t)
        found = GreedyStart(s, sh.start);
    if (found) return true;
    sh.fallback = true;
    const int64_t greatest = Disperse(s, sh.start);
    if (greatest >= sh.least2) return true;
    greatest2 = sh.least2 = greatest;
    return false;
}

// Whether the fairest placement found has both spreads at their least: the 162 ly spread 0, the region
// spread 0, or 1 where the planets its shared ones leave do not divide evenly among the players.
bool AtTheLeast(const Geometry& g, const Course& c, int32_t players) {
    if (c.fairest.empty() || c.best.reach > 0 || c.best.region > 1) return false;
    if (c.best.region == 0) return true;
    int32_t chosen[MaxPlayers];
    std::copy(c.fairest.front().begin(), c.fairest.front().begin() + players, chosen);
    return Measure(g, chosen, players).leastRegionSpread == 1;
}

// The seed's pick among the fairest placements, and the order of its players.
Placement Pick(const Geometry& g, const std::vector<SiteSet>& fairest, uint64_t seed, int32_t players) {
    RandomGenerator pick = SeededGenerator(Mix(seed, PickStream));
    const SiteSet& set = fairest[static_cast<size_t>(Below(pick, static_cast<int32_t>(fairest.size())))];
    int32_t chosen[MaxPlayers];
    std::copy(set.begin(), set.begin() + players, chosen);
    RandomGenerator order = SeededGenerator(Mix(seed, OrderStream));
    for (int32_t j = players - 1; j > 0; --j)
        std::swap(chosen[j], chosen[Below(order, j + 1)]);
    return Measure(g, chosen, players);
}

} // namespace

int64_t SquaredDistance(const Wrap& wrap, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int64_t dx = AxisGap(wrap.on, ax, bx, wrap.x1, wrap.x2);
    const int64_t dy = AxisGap(wrap.on, ay, by, wrap.y1, wrap.y2);
    return dx * dx + dy * dy;
}

int32_t NearestHomeworld(const Site* sites, const Wrap& wrap, const int32_t* chosen, int32_t players,
                         int32_t x, int32_t y) {
    Nearest first = NoNearest, second = NoNearest;
    for (int32_t j = 0; j < players; ++j) {
        const Nearest n = Pack(SquaredDistance(wrap, x, y, sites[chosen[j]].x, sites[chosen[j]].y), j);
        if (n < first) {
            second = first;
            first = n;
        } else if (n < second) {
            second = n;
        }
    }
    return OwnerOf(PlayerOf(first), SquaredOf(first), SquaredOf(second));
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
    Shared sh{&g, &request, request.least2, false, {}, {}};
    MakeField(g, g.leastReach, g.greatestReach, sh.whole);
    result.kept = Feasible(sh, result.greatest2);

    // Round after round, each planned from what the ones before found; the plateau last, as one more.
    const int32_t rounds = std::clamp(request.effort, 1, MaxEffort);
    const int32_t of = (rounds + 1) * StartsPerEffort;
    const SearchProgress* progress = request.progress;
    auto report = [&](int32_t done) {
        return progress != nullptr && progress->done(progress->context, std::min(done, of), of);
    };
    Course c;
    int32_t round = 0;
    auto plateau = [&](int32_t placements) {
        return report(round * StartsPerEffort + placements * StartsPerEffort / MaxKeptPlacements);
    };
    for (; round < rounds; ++round) {
        const std::vector<Walk> walks = PlanRound(sh, c);
        std::vector<WalkOutcome> outcomes(walks.size());
        const int32_t first = round * StartsPerEffort;
        auto walk = [&](int32_t k) {
            RunWalk(sh, first + k, walks[static_cast<size_t>(k)], outcomes[static_cast<size_t>(k)]);
        };
        if (!RunParallel(request.jobs, static_cast<int32_t>(walks.size()), walk,
                         [&](int32_t done) { return report(first + done); }))
            return SearchResult{};
        Fold(c, outcomes);
        // Both spreads at their least (the 162 ly spread 0, the region spread the least the fairest
        // placement's shared planets allow): the rounds left could only add equally fair placements,
        // which the plateau adds sooner. They go on, each followed by the plateau again, while it holds
        // fewer than the most kept.
        if (!AtTheLeast(g, c, request.players)) continue;
        if (!WalkPlateau(sh, c, plateau)) return SearchResult{};
        if (static_cast<int32_t>(c.fairest.size()) >= MaxKeptPlacements) {
            ++round;
            break;
        }
    }
    result.starts = round * StartsPerEffort;
    if (!WalkPlateau(sh, c, plateau) || c.fairest.empty()) return SearchResult{};
    result.equallyFair = static_cast<int32_t>(c.fairest.size());
    result.placement = Pick(g, c.fairest, request.seed, request.players);
    if (report(of)) return SearchResult{};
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
