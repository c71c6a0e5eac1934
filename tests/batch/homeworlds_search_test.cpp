// The homeworld search on its own: distances across a wrap rectangle, the measures of a placement, the
// bound on the distance held, the fairness it finds where the map allows perfect fairness and the
// equally fair placements around it, what it says when the distance cannot be kept, its sameness for
// a seed whatever the threads, more effort never less fair, and the master program's circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "rules/homeworlds_search.h"

namespace {

constexpr Wrap NoWrap{false, 0, 0, 0, 0};
constexpr Wrap GameWrap{true, 1000, 1000, 3000, 3000};

// Planets numbered 1, 2, ... in the order given.
std::vector<Site> Sites(const std::vector<std::pair<int32_t, int32_t>>& positions) {
    std::vector<Site> sites;
    for (const auto& [x, y] : positions)
        sites.push_back({static_cast<int32_t>(sites.size()) + 1, x, y});
    return sites;
}

// count planets strewn over a disc of the radius around (2000, 2000), the same for the same seed.
std::vector<Site> Strewn(int32_t count, int32_t radius, uint32_t seed) {
    std::vector<Site> sites;
    std::set<std::pair<int32_t, int32_t>> taken;
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<int32_t>(state >> 8);
    };
    while (static_cast<int32_t>(sites.size()) < count) {
        const int32_t x = next() % (2 * radius + 1) - radius, y = next() % (2 * radius + 1) - radius;
        if (x * x + y * y > radius * radius || !taken.insert({x, y}).second) continue;
        sites.push_back({static_cast<int32_t>(sites.size()) * 3 + 7, 2000 + x, 2000 + y});
    }
    return sites;
}

SearchResult Search(const std::vector<Site>& sites, int32_t players, double distance, const Wrap& wrap,
                    uint64_t seed, int32_t effort = 1, int32_t jobs = 2) {
    SearchRequest request{
        sites.data(), static_cast<int32_t>(sites.size()), players, SquaredThreshold(distance), wrap, seed};
    request.effort = effort;
    request.jobs = jobs;
    return SearchHomeworlds(request);
}

std::vector<int32_t> Sorted(std::vector<int32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<int32_t> Planets(const std::vector<Site>& sites, const Placement& p) {
    std::vector<int32_t> planets;
    for (int32_t j = 0; j < p.players; ++j)
        planets.push_back(sites[p.homeworld[j].site].planet);
    return planets;
}

TEST(HomeworldsSearch, MeasuresDistancesAcrossTheEdgesOfTheWrapRectangle) {
    struct Case {
        int32_t ax, ay, bx, by;
        int64_t plain, wrapped;
    } cases[] = {
        {1500, 1500, 1600, 1700, 100 * 100 + 200 * 200, 100 * 100 + 200 * 200}, // inside: as on the plain map
        {1010, 2000, 2990, 2000, 1980 * 1980, 20 * 20},       // across the left and right edges
        {2000, 1005, 2000, 2995, 1990 * 1990, 10 * 10},       // across the bottom and top
        {1001, 1001, 2999, 2999, 2 * 1998 * 1998, 2 * 2 * 2}, // across a corner
        {1000, 2000, 2000, 2000, 1000 * 1000, 1000 * 1000},   // half the width either way
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SquaredDistance(NoWrap, c.ax, c.ay, c.bx, c.by), c.plain) << c.ax << "," << c.ay;
        EXPECT_EQ(SquaredDistance(GameWrap, c.ax, c.ay, c.bx, c.by), c.wrapped) << c.ax << "," << c.ay;
        EXPECT_EQ(SquaredDistance(GameWrap, c.bx, c.by, c.ax, c.ay), c.wrapped);
    }
}

TEST(HomeworldsSearch, TheDistanceBoundIsTheLeastWholeSquareThatKeepsIt) {
    EXPECT_EQ(SquaredThreshold(300), 90000);
    EXPECT_EQ(SquaredThreshold(300.5), 90301); // 300.5^2 = 90300.25
    EXPECT_EQ(SquaredThreshold(std::sqrt(2.0)), 2);
    EXPECT_EQ(SquaredThreshold(0), 0);
}

TEST(HomeworldsSearch, TheDefaultDistanceIsSixTenthsOfTheRootOfTheHullAreaPerPlayerAtMost300) {
    // A square of side 1000 (area 1,000,000) with planets inside it too; then one of side 3000.
    const std::vector<Site> small =
        Sites({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {500, 500}, {200, 700}});
    EXPECT_NEAR(DefaultMinDistance(small.data(), 6, 11), 0.6 * std::sqrt(1e6 / 11), 1e-9);
    EXPECT_NEAR(DefaultMinDistance(small.data(), 6, 2), 300, 1e-9);
    const std::vector<Site> line = Sites({{0, 0}, {100, 0}, {200, 0}});
    EXPECT_EQ(DefaultMinDistance(line.data(), 3, 2), 0); // no area
}

TEST(HomeworldsSearch, MeasuresReachWithBoundsIncludedAndLeavesEquallyNearPlanetsOutOfEveryRegion) {
    // Homeworlds 1 and 6, 400 apart on a line; planets 81, 162 and 243 from the first; planet 5
    // halfway between them, equally near both.
    const std::vector<Site> sites =
        Sites({{1000, 2000}, {1081, 2000}, {1162, 2000}, {1243, 2000}, {1200, 2000}, {1400, 2000}});
    const int32_t chosen[2] = {0, 5};
    const Placement p = MeasurePlacement(sites.data(), 6, NoWrap, chosen, 2);
    EXPECT_EQ(p.homeworld[0].nearest2, 400 * 400);
    EXPECT_EQ(p.homeworld[1].nearest2, 400 * 400);
    EXPECT_EQ(p.least2, 400 * 400);
    const int32_t within[2][3] = {{1, 2, 4}, {0, 1, 3}}; // 1243 is 157 from 1400, 1200 is 200, 1162 is 238
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t t = 0; t < 3; ++t)
            EXPECT_EQ(p.homeworld[j].within[t], within[j][t]) << "homeworld " << j << ", turns " << t + 1;
    EXPECT_EQ(p.homeworld[0].region, 3); // itself, 1081 and 1162
    EXPECT_EQ(p.homeworld[1].region, 2); // itself and 1243
    EXPECT_EQ(p.shared, 1);
    EXPECT_EQ(p.regionSpread, 1);
    EXPECT_EQ(p.reachSpread, 1);
}

TEST(HomeworldsSearch, KeepsTheDistanceAndBalancesTheRegionsOfAnEvenDisc) {
    for (uint32_t seed : {1u, 2u}) {
        const std::vector<Site> sites = Strewn(500, 1100, seed);
        const SearchResult r = Search(sites, 11, 300, NoWrap, seed);
        ASSERT_TRUE(r.kept);
        ASSERT_EQ(r.placement.players, 11);
        int32_t chosen[MaxPlayers];
        for (int32_t j = 0; j < 11; ++j)
            chosen[j] = r.placement.homeworld[j].site;
        for (int32_t a = 0; a < 11; ++a)
            for (int32_t b = a + 1; b < 11; ++b) {
                const Site &p = sites[chosen[a]], &q = sites[chosen[b]];
                EXPECT_GE(SquaredDistance(NoWrap, p.x, p.y, q.x, q.y), 300 * 300);
            }
        const std::vector<int32_t> planets = Planets(sites, r.placement);
        EXPECT_EQ(std::set<int32_t>(planets.begin(), planets.end()).size(), 11u);
        // Far fairer than a placement by chance on this even disc.
        EXPECT_LE(r.placement.regionSpread, 6) << "seed " << seed;
    }
}

TEST(HomeworldsSearch, TheSameRequestGivesTheSameHomeworldsWhateverTheThreads) {
    const std::vector<Site> sites = Strewn(300, 900, 5);
    const SearchResult one = Search(sites, 7, 250, GameWrap, 42, 2, 1);
    ASSERT_EQ(one.placement.players, 7);
    EXPECT_EQ(one.starts, 2 * StartsPerEffort);
    for (int32_t jobs : {3, 16, 64}) {
        const SearchResult many = Search(sites, 7, 250, GameWrap, 42, 2, jobs);
        EXPECT_EQ(Planets(sites, many.placement), Planets(sites, one.placement)) << jobs << " jobs";
        EXPECT_EQ(many.equallyFair, one.equallyFair) << jobs << " jobs";
    }
    // Another seed picks among the placements of its own starts, and gives the players another order.
    const SearchResult other = Search(sites, 7, 250, GameWrap, 43, 2, 3);
    EXPECT_NE(Planets(sites, other.placement), Planets(sites, one.placement));
}

TEST(HomeworldsSearch, ReportsItsProgressAndStopsWhenAsked) {
    const std::vector<Site> sites = Strewn(120, 900, 4);
    struct Seen {
        std::vector<int32_t> done;
        int32_t of = 0, stopAt = 0;
    };
    const SearchProgress progress{[](void* context, int32_t done, int32_t of) {
                                      Seen& seen = *static_cast<Seen*>(context);
                                      seen.done.push_back(done);
                                      seen.of = of;
                                      return seen.stopAt > 0 && done >= seen.stopAt;
                                  },
                                  nullptr};
    for (int32_t jobs : {1, 4}) {
        Seen seen;
        SearchProgress mine = progress;
        mine.context = &seen;
        SearchRequest request{sites.data(), 120, 4, SquaredThreshold(200), NoWrap, 5};
        request.effort = 2;
        request.jobs = jobs;
        request.progress = &mine;
        const SearchResult full = SearchHomeworlds(request);
        EXPECT_EQ(full.placement.players, 4);
        EXPECT_EQ(seen.of, 3 * StartsPerEffort); // two rounds and the plateau
        ASSERT_FALSE(seen.done.empty());
        EXPECT_TRUE(std::is_sorted(seen.done.begin(), seen.done.end())) << jobs << " jobs";
        EXPECT_EQ(seen.done.back(), seen.of) << jobs << " jobs";
        // Stopped: no placement.
        seen = Seen{};
        seen.stopAt = 3;
        EXPECT_EQ(SearchHomeworlds(request).placement.players, 0) << jobs << " jobs";
    }
}

// The measures as the rules of the game define them, computed plainly: Euclid's distance, the bound of
// two turns included, a region the planets strictly nearest.
struct Plain {
    int64_t least2 = std::numeric_limits<int64_t>::max();
    std::vector<int32_t> within162, region;
};

Plain MeasurePlainly(const std::vector<Site>& sites, const Placement& p) {
    Plain m;
    auto d2 = [](const Site& a, const Site& b) {
        const int64_t dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy;
    };
    m.within162.assign(p.players, 0);
    m.region.assign(p.players, 0);
    for (int32_t j = 0; j < p.players; ++j) {
        const Site& h = sites[p.homeworld[j].site];
        for (int32_t k = 0; k < p.players; ++k)
            if (k != j) m.least2 = std::min(m.least2, d2(h, sites[p.homeworld[k].site]));
        for (size_t q = 0; q < sites.size(); ++q)
            if (static_cast<int32_t>(q) != p.homeworld[j].site && d2(h, sites[q]) <= 162 * 162)
                ++m.within162[j];
    }
    for (const Site& q : sites) {
        int32_t owner = -1;
        int64_t nearest = std::numeric_limits<int64_t>::max();
        for (int32_t j = 0; j < p.players; ++j) {
            const int64_t d = d2(q, sites[p.homeworld[j].site]);
            if (d < nearest)
                nearest = d, owner = j;
            else if (d == nearest)
                owner = -1;
        }
        if (owner >= 0) ++m.region[owner];
    }
    return m;
}

TEST(HomeworldsSearch, SteersByTheMeasuresItReports) {
    // Two pairs of planets far apart, each pair exactly 162 ly apart: one homeworld in each pair (they
    // must stand 1000 apart) has the other planet within two turns, whichever it is, so the fairest
    // placement has a 162 ly spread of 0 only when the bound counts. The second pair lies on a slant,
    // 114 and 115 across (161.9 ly), where a metric other than the plain distance measures otherwise.
    const std::vector<Site> pairs = Sites({{1000, 2000}, {1162, 2000}, {3000, 2000}, {3114, 2115}});
    const SearchResult r = Search(pairs, 2, 1000, NoWrap, 1);
    ASSERT_TRUE(r.kept);
    EXPECT_EQ(r.placement.reachSpread, 0);
    for (int32_t j = 0; j < 2; ++j)
        EXPECT_EQ(r.placement.homeworld[j].within[1], 1) << "homeworld " << j;
    EXPECT_EQ(r.equallyFair, 4); // either planet of each pair

    // On a strewn map with planets at exactly 81, 162 and 243 ly from others, every measure of the
    // answer is the plain one.
    std::vector<Site> sites = Strewn(120, 900, 7);
    for (int32_t k = 0; k < 20; ++k) {
        const Site& s = sites[static_cast<size_t>(k)];
        sites.push_back({1000 + k, s.x + (k % 3 + 1) * 81, s.y});
    }
    const SearchResult found = Search(sites, 5, 250, NoWrap, 3);
    ASSERT_TRUE(found.kept);
    const Plain plain = MeasurePlainly(sites, found.placement);
    EXPECT_EQ(found.placement.least2, plain.least2);
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_EQ(found.placement.homeworld[j].within[1], plain.within162[j]) << "homeworld " << j;
        EXPECT_EQ(found.placement.homeworld[j].region, plain.region[j]) << "homeworld " << j;
    }
}

TEST(HomeworldsSearch, FindsPerfectFairnessAndEveryPlacementAsFairAroundIt) {
    // Four equal clusters of 25 planets, 5 by 5 at 40 ly, at the corners of a square: one homeworld in
    // each gives every player 25 planets, and the same planets within two turns where the four stand
    // alike in their clusters. By where a planet stands in its 5 by 5, it has 24 others within 162 ly
    // (the middle and the 4 next to it), 23 (the 4 diagonal to it), 20 (the 4 in the middle of an
    // edge), 19 (the 8 beside those) or 16 (the 4 corners): the placements at spreads 0 and 0 are
    // those of one kind in every cluster, 5^4 = 625, 4^4 = 256 or 8^4 = 4096 of them, each reached
    // from another of its kind by exchanges of one homeworld.
    std::vector<std::pair<int32_t, int32_t>> positions;
    for (const auto& [cx, cy] :
         std::vector<std::pair<int32_t, int32_t>>{{1000, 1000}, {3000, 1000}, {1000, 3000}, {3000, 3000}})
        for (int32_t i = -2; i <= 2; ++i)
            for (int32_t j = -2; j <= 2; ++j)
                positions.push_back({cx + 40 * i, cy + 40 * j});
    const std::vector<Site> sites = Sites(positions);
    std::set<std::vector<int32_t>> picked;
    for (uint64_t seed : {3u, 4u, 5u}) {
        const SearchResult r = Search(sites, 4, 300, NoWrap, seed);
        ASSERT_TRUE(r.kept);
        EXPECT_EQ(r.placement.regionSpread, 0);
        EXPECT_EQ(r.placement.reachSpread, 0);
        EXPECT_EQ(r.placement.shared, 0);
        EXPECT_EQ(r.starts, StartsPerEffort) << "nothing is fairer: one round";
        // At least the plateau of the kind picked (others the walks found add theirs).
        const int32_t kind = r.placement.homeworld[0].within[1];
        const int32_t plateau = kind == 24 ? 625 : kind == 19 ? MaxKeptPlacements : 256;
        EXPECT_GE(r.equallyFair, plateau) << "seed " << seed << ", " << kind << " within 162 ly";
        EXPECT_LE(r.equallyFair, MaxKeptPlacements);
        picked.insert(Sorted(Planets(sites, r.placement)));
    }
    EXPECT_EQ(picked.size(), 3u); // each seed its own pick among them
}

TEST(HomeworldsSearch, MoreEffortIsNeverLessFair) {
    // Effort E runs the rounds that begin effort E + 1: on each map the measures only fall (region
    // spread first) as the effort grows, and the same request gives the same answer on any threads.
    struct Case {
        std::vector<Site> sites;
        int32_t players;
        double distance;
    };
    std::vector<Case> cases = {{Strewn(160, 900, 11), 6, 250}};
    std::vector<Site> spiral; // planets along two arms: regions and reach pull apart
    for (int32_t k = 0; k < 100; ++k) {
        const double angle = 0.09 * k, radius = 120 + 9.0 * k;
        for (int32_t arm : {0, 1})
            spiral.push_back({static_cast<int32_t>(spiral.size()) + 1,
                              2000 + static_cast<int32_t>(radius * std::cos(angle + M_PI * arm)),
                              2000 + static_cast<int32_t>(radius * std::sin(angle + M_PI * arm))});
    }
    cases.push_back({spiral, 5, 300});
    for (size_t m = 0; m < cases.size(); ++m) {
        const Case& c = cases[m];
        int32_t region = std::numeric_limits<int32_t>::max(), reach = region;
        for (int32_t effort : {1, 2, 3}) {
            const SearchResult r = Search(c.sites, c.players, c.distance, NoWrap, 7, effort, 3);
            ASSERT_EQ(r.placement.players, c.players);
            const int32_t nowRegion = r.placement.regionSpread, nowReach = r.placement.reachSpread;
            EXPECT_TRUE(nowRegion < region || (nowRegion == region && nowReach <= reach))
                << "map " << m << ", effort " << effort << ": " << nowRegion << "/" << nowReach << " after "
                << region << "/" << reach;
            region = nowRegion;
            reach = nowReach;
            const SearchResult alone = Search(c.sites, c.players, c.distance, NoWrap, 7, effort, 1);
            EXPECT_EQ(Planets(c.sites, r.placement), Planets(c.sites, alone.placement))
                << "map " << m << ", effort " << effort;
            EXPECT_EQ(r.equallyFair, alone.equallyFair) << "map " << m << ", effort " << effort;
        }
    }
}

TEST(HomeworldsSearch, SaysWhenTheDistanceCannotBeKeptAndKeepsTheGreatestFound) {
    // Five planets 100 apart on a line: three homeworlds stand at most 200 apart (the two ends and
    // the middle), two at most 400 (the ends).
    const std::vector<Site> sites =
        Sites({{1000, 2000}, {1100, 2000}, {1200, 2000}, {1300, 2000}, {1400, 2000}});
    const SearchResult three = Search(sites, 3, 250, NoWrap, 1);
    EXPECT_FALSE(three.kept);
    EXPECT_EQ(three.greatest2, 200 * 200);
    EXPECT_EQ(Sorted(Planets(sites, three.placement)), (std::vector<int32_t>{1, 3, 5}));
    const SearchResult two = Search(sites, 2, 500, NoWrap, 1);
    EXPECT_FALSE(two.kept);
    EXPECT_EQ(two.greatest2, 400 * 400);
    EXPECT_TRUE(Search(sites, 3, 200, NoWrap, 1).kept);
    EXPECT_EQ(Search(sites, 6, 1, NoWrap, 1).placement.players, 0); // more players than planets
}

TEST(HomeworldsSearch, WithWrapPlanetsNearOppositeEdgesAreNeighbours) {
    // Planets 1 and 2 are 1980 apart on the plain map but 20 across the edges: two homeworlds 500 apart
    // are the middle one and one of them only with wrap.
    const std::vector<Site> sites = Sites({{1010, 2000}, {2990, 2000}, {2000, 2000}});
    EXPECT_EQ(Sorted(Planets(sites, Search(sites, 2, 1500, NoWrap, 1).placement)),
              (std::vector<int32_t>{1, 2}));
    const SearchResult wrapped = Search(sites, 2, 500, GameWrap, 1);
    ASSERT_TRUE(wrapped.kept);
    const std::vector<int32_t> planets = Sorted(Planets(sites, wrapped.placement));
    EXPECT_EQ(planets.back(), 3);
    EXPECT_EQ(wrapped.placement.least2, 990 * 990);
}

TEST(HomeworldsSearch, TheCircleGivesEachPointInTurnTheNearestFreePlanet) {
    // Four points of radius 500 from angle 0: east, north, west, south. Two planets stand equally
    // near the east point; the north point's own planet is 100 away, the east's other one 700.
    const std::vector<Site> sites =
        Sites({{2000, 1500}, {2510, 2000}, {1500, 2000}, {2000, 2600}, {2490, 2000}});
    int32_t chosen[4];
    PlaceOnCircle(sites.data(), 5, 4, 500, 0, chosen);
    EXPECT_EQ(sites[chosen[0]].planet, 2); // east: 2510 (10 away) before 2490 (10 away), the lower index
    EXPECT_EQ(sites[chosen[1]].planet, 4); // north: (2000, 2600), 100 away, nearer than (2490, 2000)
    EXPECT_EQ(sites[chosen[2]].planet, 3); // west
    EXPECT_EQ(sites[chosen[3]].planet, 1); // south
    PlaceOnCircle(sites.data(), 5, 4, 500, M_PI / 2, chosen); // from north: then west, south, east
    EXPECT_EQ(sites[chosen[3]].planet, 2);
    const double angle = CircleStartAngle(7);
    EXPECT_EQ(angle, CircleStartAngle(7));
    EXPECT_GE(angle, 0);
    EXPECT_LT(angle, 2 * M_PI);
}

TEST(HomeworldsSearch, TheFairestCircleKeepsNineTenthsOfTheDistanceAsked) {
    const std::vector<Site> sites = Strewn(400, 1000, 9);
    const FairestCircle fair = FindFairestCircle(sites.data(), 400, 11, NoWrap, 300 * 300);
    ASSERT_TRUE(fair.found);
    EXPECT_GE(fair.placement.least2, 270 * 270);
    EXPECT_GE(fair.radius, CircleRadiusLeast);
    EXPECT_LE(fair.radius, CircleRadiusGreatest);
    // The very circle, placed again, is the one measured.
    int32_t chosen[MaxPlayers];
    PlaceOnCircle(sites.data(), 400, 11, fair.radius, fair.startAngle, chosen);
    for (int32_t j = 0; j < 11; ++j)
        EXPECT_EQ(chosen[j], fair.placement.homeworld[j].site);
    // No circle within the field keeps eleven homeworlds 2000 apart.
    EXPECT_FALSE(FindFairestCircle(sites.data(), 400, 11, NoWrap, 2000 * 2000).found);
}

} // namespace
