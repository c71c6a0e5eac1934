// Fair starts: chooses the players' homeworlds among the planets in use so that every two stand at
// least a distance apart and the players' regions, then their planets within two turns, differ as
// little as possible; measures a placement; and plays the master program's circle placement. Every
// measure has one definition here, read by the search and by what a report shows. No I/O.
#pragma once
#include <cstdint>

constexpr int32_t MinPlayers = 2;
constexpr int32_t MaxPlayers = 11;
constexpr int32_t MaxSites = 500;

// Light years a turn at warp 9; the reach of a homeworld is counted for one, two and three turns.
constexpr int32_t TurnDistance = 81;
constexpr int32_t ReachTurns = 3;
// The reach whose spread is the second measure of fairness: two turns.
constexpr int32_t FairReachTurns = 2;

// The master program's circle: its centre, and the radii and starting angles the fairest circle is
// sought over (radii 100, 110, ..., 1000; CircleAngles starting angles evenly over one player's share
// of the turn, which gives every placement a circle can make up to the order of the players).
constexpr int32_t CircleCentre = 2000;
constexpr int32_t CircleRadiusLeast = 100;
constexpr int32_t CircleRadiusGreatest = 1000;
constexpr int32_t CircleRadiusStep = 10;
constexpr int32_t CircleAngles = 64;

// A planet in use: its number and where the game puts it.
struct Site {
    int32_t planet;
    int32_t x;
    int32_t y;
};

#include "planets/wrap.h" // a wrap-around game's rectangle: distances across its edges (sides at least 1)

// The squared distance between two positions, across the edges when wrap is on: the one metric of
// every measure.
int64_t SquaredDistance(const Wrap& wrap, int32_t ax, int32_t ay, int32_t bx, int32_t by);

// Whether a planet at the squared distance from a homeworld is within the turns at warp 9 (81 ly a
// turn, the bound included): what "within one, two, three turns" means everywhere.
constexpr bool WithinTurns(int64_t squared, int32_t turns) {
    const int64_t reach = static_cast<int64_t>(TurnDistance) * turns;
    return squared <= reach * reach;
}

// Whom a planet belongs to, from its nearest homeworld's player and squared distance and the squared
// distance of the next nearest (of another player): that player when strictly nearer, else nobody (-1,
// equally near two). What a region is everywhere.
constexpr int32_t OwnerOf(int32_t nearestPlayer, int64_t nearest2, int64_t next2) {
    return nearest2 < next2 ? nearestPlayer : -1;
}

// The player whose homeworld (at the sites chosen, in player order) is nearest to the position; -1
// when two or more are equally near.
int32_t NearestHomeworld(const Site* sites, const Wrap& wrap, const int32_t* chosen, int32_t players,
                         int32_t x, int32_t y);

// The least whole squared distance that keeps two positions at least distance apart.
int64_t SquaredThreshold(double distance);

// The smaller of 300 ly and 0.6 * sqrt(A / players), A the area of the convex hull of the sites.
double DefaultMinDistance(const Site* sites, int32_t count, int32_t players);

struct HomeworldMeasure {
    int32_t site;               // index into the sites
    int64_t nearest2;           // squared distance to the nearest other homeworld
    int32_t within[ReachTurns]; // other planets in use within 81, 162 and 243 ly (bounds included)
    int32_t region;             // planets nearer to it than to any other homeworld, itself included
};

struct Placement {
    int32_t players;                        // 0: no placement
    HomeworldMeasure homeworld[MaxPlayers]; // in player order
    int32_t shared;                         // planets equally near two or more homeworlds, in no region
    int64_t least2;                         // the least squared distance between two homeworlds
    int32_t regionSpread;                   // greatest minus least region
    int32_t reachSpread;                    // greatest minus least planets within two turns
    int32_t leastRegionSpread; // the least region spread these shared planets allow: 0 where the rest
                               // divide evenly among the players, else 1
    int32_t samePosition;      // homeworlds that stand on the position of another homeworld
};

// The measures of homeworlds at the given sites (distinct indices, players of them, in player order).
Placement MeasurePlacement(const Site* sites, int32_t count, const Wrap& wrap, const int32_t* chosen,
                           int32_t players);

// The search's work: effort 1..MaxEffort rounds of StartsPerEffort starts (walks of the search) each.
constexpr int32_t MaxEffort = 100;
constexpr int32_t DefaultEffort = 40;
constexpr int32_t StartsPerEffort = 30;
// The most equally fair placements the search keeps to choose from.
constexpr int32_t MaxKeptPlacements = 1000;

// How far the search has come: called on the calling thread with the work done and the work in all
// (the starts, and the walk of the equally fair placements at the end counted as one more round of
// them), now and then, and last with done = of; a true return stops the search (it then gives
// players = 0).
struct SearchProgress {
    bool (*done)(void* context, int32_t starts, int32_t of);
    void* context;
};

struct SearchRequest {
    const Site* sites;
    int32_t count;   // players..MaxSites
    int32_t players; // MinPlayers..MaxPlayers
    int64_t least2;  // every two homeworlds at least this squared distance apart
    Wrap wrap;
    uint64_t seed;
    int32_t effort = DefaultEffort; // 1..MaxEffort
    int32_t jobs = 1;               // threads that run the starts; the answer is the same for any
    const SearchProgress* progress = nullptr;
};

struct SearchResult {
    bool kept;           // the placement keeps least2; else it keeps greatest2 < least2
    int64_t greatest2;   // when not kept: the greatest least squared distance found
    Placement placement; // homeworlds in the order the seed gives the players
    int32_t equallyFair; // the distinct placements found at the best measures (at most MaxKeptPlacements)
    int32_t starts;      // the starts run: effort x StartsPerEffort, fewer where both spreads reach
                         // their least (leastRegionSpread and 0) with MaxKeptPlacements as fair
};

// The fairest placement found (see homeworlds_search.cpp): every two homeworlds least2 apart, then the
// least region spread, then the least 162 ly spread; among the distinct placements found at those
// measures, the one the seed picks, its homeworlds given to the players in an order the seed draws.
// The same request gives the same result whatever jobs is, and one of more effort is never less fair.
// A request with fewer sites than players, or players outside 2..11, gives players = 0.
SearchResult SearchHomeworlds(const SearchRequest& request);

// The master program's circle placement: players points evenly on the circle of the radius around
// (2000, 2000), the first at startAngle (radians, counterclockwise with y upward), each point in turn
// given the nearest site not given before (the lower index of equally near ones). Writes the sites'
// indices in player order; needs count >= players.
void PlaceOnCircle(const Site* sites, int32_t count, int32_t players, double radius, double startAngle,
                   int32_t* chosen);

// The starting angle the seed gives a circle, in [0, 2 pi).
double CircleStartAngle(uint64_t seed);

struct FairestCircle {
    bool found; // some circle keeps the homeworlds far enough apart
    int32_t radius;
    double startAngle;
    Placement placement;
};

// The fairest circle: the least region spread, then reach spread, then the smaller radius and angle,
// over the radii and starting angles above, among the circles whose homeworlds stand every two at
// least nine tenths of sqrt(least2) apart.
FairestCircle FindFairestCircle(const Site* sites, int32_t count, int32_t players, const Wrap& wrap,
                                int64_t least2);
