// The symmetric shape: one sector of 360/N degrees around the field's centre built and turned N times,
// one homeworld at the same place of each sector, so that every player's start measures the same: the
// planets within 81, 162 and 243 ly, the region and the nearest other homeworld. No I/O.
#pragma once
#include <cstdint>

#include "planets/planets.h"

// The centre the sectors turn around: the field's.
constexpr int32_t SymmetricCentre = 2000;
constexpr int32_t SymmetricLeastPlayers = 2;
constexpr int32_t SymmetricMostPlayers = 11;
// The disc the planets stand in: its radius keeps every position on the field (x and y in 1..3999).
constexpr int32_t SymmetricLeastDisc = 1;
constexpr int32_t SymmetricMostDisc = SymmetricCentre - 1;
constexpr int32_t DefaultDiscRadius = 1000;

// The reach of a homeworld, as the homeworlds command counts it: the other planets within one, two and
// three turns at warp 9 (81, 162 and 243 ly, the bounds included), cumulative.
constexpr int32_t NearTurnDistance = 81;
constexpr int32_t NearTurns = 3;
// A uniform 500-planet map's averages over the classic 2000 x 2000 field.
constexpr int32_t DefaultNear[NearTurns] = {3, 10, 23};

// No planet stands within this of a measured radius (81, 162, 243 ly from any homeworld) or of a region
// border: no rounding of a position can change a count.
constexpr int32_t SymmetricMargin = 2;

// What the game's coordinate sums leave to a symmetric map's planets: the records of the planet table,
// the sums over all of them that the game expects, and the range of each coordinate of a carrier (an
// unused record that helps make the sums, off the map for every reader). The caller fills it from the
// game's rules. The planets of a symmetric set sum to (planets x centre) on each axis, within the
// rounding of the turned positions; the carriers make the rest, and the other unused records stand at
// (0, 0).
struct SumRoom {
    int32_t records;
    int32_t sumX, sumY;
    int32_t carrierLow, carrierHigh;
};

// The most planets a map of players sectors can have: the largest multiple of players that leaves the
// rest of both sums, however the turned positions round, to one number of carriers (at least one, and
// no more than the unused records). 0 when none does, or players outside 2..11.
int32_t MostSymmetricPlanets(int32_t players, const SumRoom& room);

// The default home distance: the centre of mass of a sector of the disc, 2R sin(a) / 3a for the half
// angle a = 180/N degrees (0.42 R for 2 players, 0.60 R for 4, 0.66 R for 11), so that the homeworld
// stands amid its region.
int32_t DefaultHomeDistance(int32_t players, int32_t discRadius);

// The default least distance: 20 ly, or half the mean spacing of the planets over the disc,
// sqrt(pi R^2 / planets) / 2, where that is less (at least 1).
int32_t DefaultSymmetricMinDistance(int32_t discRadius, int32_t planets);

struct SymmetricRequest {
    int32_t players;         // 2..11
    int32_t stars;           // the planets asked for; rounded down to a multiple of players
    int32_t discRadius;      // every planet within it of the centre: 1..1999
    int32_t homeDistance;    // of each homeworld from the centre
    int32_t minDistance;     // every two planets at least this far apart; 0 or 1: on distinct positions
    int32_t near[NearTurns]; // the other planets within 81, 162 and 243 ly of each homeworld
    SumRoom room;
};

// Every value at its default for the players: the most stars that fit, and the rules above.
SymmetricRequest DefaultSymmetricRequest(int32_t players, const SumRoom& room);

enum class SymmetricRefusal : int32_t {
    None,
    Players,            // players outside 2..11
    Disc,               // the disc's radius outside 1..1999
    TooManyStars,       // more planets than the sums leave room for: most
    NearOrder,          // a near count below 0, or below the one of the shorter reach
    HomeOutside,        // the home distance below 1 or beyond the disc, or a homeworld's place off it
    HomeworldsTooClose, // the homeworlds less than the least distance apart: apart (ly, rounded down)
    // Every place of the homeworld at the home distance (within rounding) leaves two homeworlds within
    // 2 ly of a measured radius of one another (turn: which), or their nearest others more than 1 ly
    // unequal (turn 0).
    HomeworldsOnRadius,
    // The other homeworlds alone give each homeworld more planets between turn - 1 and turn turns than
    // the near counts allow there: count of them, allowed.
    HomeworldsTooNear,
    SectorTooSmall, // the near counts need more planets than a sector holds: count needed, allowed held
    // No room found for the planets within turn turns at the least distance: count placed of allowed.
    NearCrowded,
    NoRoom // no room found for the rest of the planets at the least distance: count placed of allowed
};

struct SymmetricPlanet {
    int32_t x, y;
};

struct SymmetricMap {
    SymmetricRefusal why;
    int32_t most;  // TooManyStars: the most planets that fit
    int32_t turn;  // HomeworldsOnRadius, HomeworldsTooNear, NearCrowded: the reach in turns (1..3)
    int32_t count; // and what was found or needed (see SymmetricRefusal)
    int32_t allowed;
    int32_t apart; // HomeworldsTooClose
    // The map (why None): planets = players x perSector, sector by sector. Sector k spans the angles
    // 90 + (2k - 1) 180/N .. 90 + (2k + 1) 180/N degrees around the centre (counterclockwise, y upward:
    // the first player's homeworld straight above the centre), and its i-th planet, at
    // planet[k * perSector + i], is the turn by k sectors of the first sector's i-th planet (exact for
    // 2 and 4 players, else rounded). The 0-th planet of each sector is its homeworld, and a sector's
    // planets are its homeworld's region: nearer to it than to any other homeworld.
    int32_t players;
    int32_t perSector;
    int32_t planets;
    SymmetricPlanet planet[PlanetCount];
    int32_t homeworld[SymmetricMostPlayers]; // index into planet, in player order
};

// Builds the map, drawing from the current map context's random generator; the planet table is not
// touched. Every homeworld has exactly near[t] other planets within (t + 1) 81 ly, the same region
// (perSector planets, itself included) and its nearest other homeworld at the same distance to within
// 1 ly, all measured on the whole-number positions; no planet within 2 ly of a measured radius or a
// region border; every two planets at least minDistance apart, none at the centre, all within the disc.
SymmetricMap BuildSymmetricMap(const SymmetricRequest& request);

// The refusal in words (without the options' names), e.g. "room for only 7 of the 12 planets within 81
// ly of each homeworld at the least distance 40"; "" for none.
void DescribeSymmetricRefusal(const SymmetricRequest& request, const SymmetricMap& map, char* out,
                              int32_t size);

// The map built into the current map's table as every shape's map is put there: the run's next seed
// (Randomize) for the construction, its planets in the entries 1..planets (StarCount set to them), the
// entries above parked, and the planet numbers dealt out at random (UnsortPlanets), as the editor
// deals every map's; the sums are left to the hiding of the unused entries (the carriers), which moves
// no planet. A refused request leaves the table as it was. The result is the construction's.
SymmetricMap GenerateSymmetricMap(const SymmetricRequest& request);

// The entry of the current table that holds each player's homeworld of the map (in player order), after
// the planet numbers were dealt out; 0 for one that no entry holds.
void SymmetricHomeworldEntries(const SymmetricMap& map, int32_t* entries);
