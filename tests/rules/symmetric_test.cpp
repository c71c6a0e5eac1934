// The symmetric shape's construction, held against what the game sees: every homeworld's measures as
// the homeworlds command counts them, the margins and the least distance by brute force over all
// planets, the exact turns of 2 and 4 players, the sums made by carriers alone, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "generators/symmetric.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/hide_plan.h"
#include "rules/homeworlds_search.h"
#include "rules/readers.h"

namespace {

static_assert(NearTurnDistance == TurnDistance && NearTurns == ReachTurns,
              "the reach as homeworlds counts it");
static_assert(SymmetricLeastPlayers == MinPlayers && SymmetricMostPlayers == MaxPlayers);

// The game's sums and the carriers' range, as the hiding uses them.
constexpr SumRoom GameSums = {PlanetCount, TargetSumX, TargetSumY, CarrierLow, CarrierHigh};

SymmetricMap Build(const SymmetricRequest& request, uint64_t seed) {
    SetRunSeed(seed);
    Randomize();
    return BuildSymmetricMap(request);
}

SymmetricRequest Defaults(int32_t players) {
    return DefaultSymmetricRequest(players, GameSums);
}

std::string Why(const SymmetricRequest& request, const SymmetricMap& map) {
    char text[256];
    DescribeSymmetricRefusal(request, map, text, sizeof text);
    return text;
}

double Between(SymmetricPlanet a, SymmetricPlanet b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The map as the homeworlds command measures it: each planet a site, the homeworlds by their sites.
Placement Measure(const SymmetricMap& map) {
    std::vector<Site> sites;
    for (int32_t i = 0; i < map.planets; ++i)
        sites.push_back({i + 1, map.planet[i].x, map.planet[i].y});
    return MeasurePlacement(sites.data(), map.planets, Wrap{}, map.homeworld, map.players);
}

// Every measure the same for every homeworld: the near counts asked, a region of a sector's planets,
// no planet shared, the nearest other homeworld within 1 ly (exactly the same for 2 and 4 players).
void ExpectEqualMeasures(const SymmetricRequest& request, const SymmetricMap& map) {
    const Placement p = Measure(map);
    ASSERT_EQ(p.players, request.players);
    double least = 1e9, greatest = 0;
    for (int32_t j = 0; j < p.players; ++j) {
        const HomeworldMeasure& h = p.homeworld[j];
        for (int32_t t = 0; t < NearTurns; ++t)
            EXPECT_EQ(h.within[t], request.near[t]) << "homeworld " << j << ", " << 81 * (t + 1) << " ly";
        EXPECT_EQ(h.region, map.perSector) << "homeworld " << j;
        least = std::min(least, std::sqrt(static_cast<double>(h.nearest2)));
        greatest = std::max(greatest, std::sqrt(static_cast<double>(h.nearest2)));
    }
    EXPECT_EQ(p.shared, 0);
    EXPECT_LE(greatest - least, request.players == 2 || request.players == 4 ? 0.0 : 1.0);
}

// The rules on positions, by brute force: on the field, within the disc, none at the centre, every two
// at least the least distance apart, and none within 2 ly of a radius of any homeworld or of the
// border between its region and another's.
void ExpectPositionsKeepTheRules(const SymmetricRequest& request, const SymmetricMap& map) {
    const SymmetricPlanet centre{SymmetricCentre, SymmetricCentre};
    const double least = std::max(1, request.minDistance);
    int32_t tooNear = 0, onRadius = 0, onBorder = 0;
    for (int32_t i = 0; i < map.planets; ++i) {
        const SymmetricPlanet q = map.planet[i];
        ASSERT_TRUE(q.x >= 1 && q.x <= 3999 && q.y >= 1 && q.y <= 3999) << q.x << "," << q.y;
        EXPECT_LE(Between(q, centre), request.discRadius);
        EXPECT_GT(Between(q, centre), 0);
        for (int32_t k = i + 1; k < map.planets; ++k)
            if (Between(q, map.planet[k]) < least) ++tooNear;
        int32_t owner = 0;
        for (int32_t j = 0; j < map.players; ++j) {
            const SymmetricPlanet h = map.planet[map.homeworld[j]];
            if (Between(q, h) < Between(q, map.planet[map.homeworld[owner]])) owner = j;
            if (map.homeworld[j] == i) continue;
            for (int32_t t = 1; t <= NearTurns; ++t)
                if (std::abs(Between(q, h) - 81.0 * t) <= SymmetricMargin) ++onRadius;
        }
        EXPECT_EQ(owner, i / map.perSector) << "a sector's planets are its homeworld's region";
        const SymmetricPlanet o = map.planet[map.homeworld[owner]];
        for (int32_t j = 0; j < map.players; ++j) {
            if (j == owner) continue;
            const SymmetricPlanet h = map.planet[map.homeworld[j]];
            const double toBorder =
                (std::pow(Between(q, h), 2) - std::pow(Between(q, o), 2)) / (2 * Between(o, h));
            if (toBorder <= SymmetricMargin) ++onBorder;
        }
    }
    EXPECT_EQ(tooNear, 0);
    EXPECT_EQ(onRadius, 0);
    EXPECT_EQ(onBorder, 0);
}

// The turn by k sectors, worked out here: exact for 2 and 4 players, else the exact turn rounded.
SymmetricPlanet Turned(SymmetricPlanet p, int32_t k, int32_t players) {
    const double a = 2 * M_PI * k / players;
    const double dx = p.x - 2000.0, dy = p.y - 2000.0;
    if (players == 2 && k % 2 == 1) return {4000 - p.x, 4000 - p.y};
    if (players == 4) {
        for (int32_t i = 0; i < k % 4; ++i)
            p = {4000 - p.y, p.x};
        return p;
    }
    return {static_cast<int32_t>(std::lround(2000 + dx * std::cos(a) - dy * std::sin(a))),
            static_cast<int32_t>(std::lround(2000 + dx * std::sin(a) + dy * std::cos(a)))};
}

// What a request asks beyond the defaults.
struct Shape {
    int32_t players, stars, disc, home, least, near[NearTurns];
};

SymmetricRequest RequestFor(const Shape& shape) {
    SymmetricRequest request =
        Defaults(std::clamp(shape.players, SymmetricLeastPlayers, SymmetricMostPlayers));
    request.players = shape.players;
    request.stars = shape.stars;
    request.discRadius = shape.disc;
    request.homeDistance = shape.home;
    request.minDistance = shape.least;
    std::copy(shape.near, shape.near + NearTurns, request.near);
    return request;
}

struct NearSetting {
    int32_t near[NearTurns];
};
const NearSetting NearSettings[] = {{{3, 10, 23}}, {{1, 5, 12}}, {{6, 18, 40}}};

TEST(Symmetric, EveryPlayerMeasuresTheSameAtEveryNearSettingAndSeed) {
    for (int32_t players = SymmetricLeastPlayers; players <= SymmetricMostPlayers; ++players) {
        for (const NearSetting& setting : NearSettings) {
            SymmetricRequest request = Defaults(players);
            std::copy(setting.near, setting.near + NearTurns, request.near);
            for (uint64_t seed = 1; seed <= 5; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << players << " players, near " << request.near[0] << "," << request.near[1]
                             << "," << request.near[2] << ", seed " << seed);
                const SymmetricMap map = Build(request, seed);
                ASSERT_EQ(map.why, SymmetricRefusal::None) << Why(request, map);
                ASSERT_EQ(map.planets, 494 / players * players);
                ASSERT_EQ(map.perSector * players, map.planets);
                ExpectEqualMeasures(request, map);
                ExpectPositionsKeepTheRules(request, map);
            }
        }
    }
}

TEST(Symmetric, OtherDiscsHomeDistancesAndLeastDistancesKeepTheMeasures) {
    const Shape shapes[] = {
        {2, 101, 1000, 250, 60, {3, 10, 23}},
        {3, 300, 1500, 900, 40, {2, 8, 20}},
        {5, 494, 1999, 1200, 0, {4, 12, 30}},
        {7, 210, 600, 400, 20, {3, 10, 23}},
        {11, 77, 1000, 700, 1, {0, 1, 3}},
        {6, 492, 700, 420, 12, {5, 20, 45}},
        // Homeworlds near the centre of the widest disc: the borders run 1700 ly beyond them, where
        // the rounding of the homeworlds turns them most.
        {10, 490, 1999, 300, 1, {3, 10, 23}},
        // A least distance that keeps the turns of a planet within 177 ly of the centre too close.
        {11, 110, 1000, 658, 100, {0, 1, 3}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message()
                     << shape.players << " players, " << shape.stars << " stars, disc " << shape.disc);
        const SymmetricRequest request = RequestFor(shape);
        const SymmetricMap map = Build(request, 7);
        ASSERT_EQ(map.why, SymmetricRefusal::None) << Why(request, map);
        EXPECT_EQ(map.planets, shape.stars / shape.players * shape.players); // rounded down to whole sectors
        ExpectEqualMeasures(request, map);
        ExpectPositionsKeepTheRules(request, map);
    }
}

TEST(Symmetric, EachSectorIsTheFirstTurnedTwoAndFourPlayersExactlyOnTheGrid) {
    for (int32_t players = SymmetricLeastPlayers; players <= SymmetricMostPlayers; ++players) {
        SCOPED_TRACE(testing::Message() << players << " players");
        const SymmetricMap map = Build(Defaults(players), 3);
        ASSERT_EQ(map.why, SymmetricRefusal::None);
        int32_t unlike = 0;
        for (int32_t k = 0; k < players; ++k) {
            EXPECT_EQ(map.homeworld[k], k * map.perSector);
            for (int32_t i = 0; i < map.perSector; ++i) {
                const SymmetricPlanet want = Turned(map.planet[i], k, players);
                const SymmetricPlanet got = map.planet[k * map.perSector + i];
                if (got.x != want.x || got.y != want.y) ++unlike;
            }
        }
        EXPECT_EQ(unlike, 0);
        // The first player's homeworld straight above the centre, within the rounding of its place.
        const SymmetricPlanet first = map.planet[0];
        EXPECT_LE(std::abs(first.x - 2000), 1);
        EXPECT_GT(first.y, 2000);
        if (players != 2 && players != 4) continue;
        // Every planet's image under the turn is a planet.
        std::set<std::pair<int32_t, int32_t>> at;
        for (int32_t i = 0; i < map.planets; ++i)
            at.insert({map.planet[i].x, map.planet[i].y});
        int32_t missing = 0;
        for (int32_t i = 0; i < map.planets; ++i) {
            const SymmetricPlanet q = map.planet[i];
            const SymmetricPlanet image =
                players == 2 ? SymmetricPlanet{4000 - q.x, 4000 - q.y} : SymmetricPlanet{4000 - q.y, q.x};
            if (at.count({image.x, image.y}) == 0) ++missing;
        }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(static_cast<int32_t>(at.size()), map.planets);
    }
}

TEST(Symmetric, TheSameSeedGivesTheSamePlanetsAnotherSeedOthers) {
    const SymmetricRequest request = Defaults(7);
    const SymmetricMap a = Build(request, 11), b = Build(request, 11), c = Build(request, 12);
    ASSERT_EQ(a.why, SymmetricRefusal::None);
    int32_t same = 0, differ = 0;
    for (int32_t i = 0; i < a.planets; ++i) {
        same += a.planet[i].x == b.planet[i].x && a.planet[i].y == b.planet[i].y;
        differ += a.planet[i].x != c.planet[i].x || a.planet[i].y != c.planet[i].y;
    }
    EXPECT_EQ(same, a.planets);
    EXPECT_GT(differ, a.planets / 2);
}

// The planets into the current table, every other record at (0, 0), then hidden as hide hides them.
HidePlan HideOnTable(const SymmetricMap& map) {
    MapContext& table = CurrentMap();
    for (int32_t k = 1; k <= PlanetCount; ++k)
        table.PlanetTable[k] = Planet{0, 0, 0};
    for (int32_t i = 0; i < map.planets; ++i)
        table.PlanetTable[i + 1] =
            Planet{static_cast<int16_t>(map.planet[i].x), static_cast<int16_t>(map.planet[i].y), 0};
    table.StarCount = static_cast<int16_t>(map.planets);
    return HideUnusedPlanets();
}

TEST(Symmetric, TheMostStarsAreWhatTheCarriersLeaveAndTheSumsNeedNoShift) {
    for (int32_t players = SymmetricLeastPlayers; players <= SymmetricMostPlayers; ++players) {
        SCOPED_TRACE(testing::Message() << players << " players");
        // At most 494 planets around the field's centre: the largest multiple of the players is the
        // default, and one sector more is refused with it.
        const int32_t most = 494 / players * players;
        EXPECT_EQ(MostSymmetricPlanets(players, GameSums), most);
        SymmetricRequest request = Defaults(players);
        EXPECT_EQ(request.stars, most);
        const SymmetricMap map = Build(request, 5);
        ASSERT_EQ(map.why, SymmetricRefusal::None);
        const HidePlan plan = HideOnTable(map);
        ASSERT_TRUE(plan.ok);
        EXPECT_EQ(plan.shiftX, 0);
        EXPECT_EQ(plan.shiftY, 0);
        EXPECT_EQ(SumDeviationX(), 0);
        EXPECT_EQ(SumDeviationY(), 0);
        for (int32_t i = 0; i < map.planets; ++i) // the planets stay where they were built
            EXPECT_TRUE(CurrentMap().PlanetTable[i + 1].x == map.planet[i].x &&
                        CurrentMap().PlanetTable[i + 1].y == map.planet[i].y);
        EXPECT_TRUE(GameSeesStableMap());

        request.stars = most + players;
        const SymmetricMap refused = Build(request, 5);
        EXPECT_EQ(refused.why, SymmetricRefusal::TooManyStars);
        EXPECT_EQ(refused.most, most);
        EXPECT_NE(Why(request, refused).find(std::to_string(most) + " planets"), std::string::npos);
    }
    // The fewest planets leave the most to the carriers: 22 planets for 11 players take 30 of them.
    SymmetricRequest few = Defaults(11);
    few.stars = 22;
    few.near[0] = few.near[1] = few.near[2] = 0;
    const SymmetricMap small = Build(few, 5);
    ASSERT_EQ(small.why, SymmetricRefusal::None) << Why(few, small);
    const HidePlan many = HideOnTable(small);
    ASSERT_TRUE(many.ok);
    EXPECT_EQ(many.carriers, 30);
    EXPECT_EQ(many.shiftX, 0);
    EXPECT_EQ(many.shiftY, 0);
    EXPECT_EQ(SumDeviationX(), 0);
    EXPECT_EQ(SumDeviationY(), 0);
    // Two planets more than the most (496 for 2 players) leave less than a carrier's least for the x
    // sum: the hiding must shift them.
    SymmetricRequest request = Defaults(2);
    request.stars = 494;
    SymmetricMap map = Build(request, 5);
    map.planet[map.planets] = {1999, 1000};
    map.planet[map.planets + 1] = {2001, 3000};
    map.planets += 2;
    const HidePlan shifted = HideOnTable(map);
    EXPECT_TRUE(!shifted.ok || shifted.shiftX != 0);
    // The bound follows the room: a narrower carriers' range leaves fewer planets.
    SumRoom narrow = GameSums;
    narrow.carrierLow = 20001; // the x sum's rest 998681 - 2000 P must reach it: P <= 489
    EXPECT_EQ(MostSymmetricPlanets(2, narrow), 488);
    EXPECT_EQ(MostSymmetricPlanets(1, GameSums), 0);
}

TEST(Symmetric, DefaultsFollowTheirRules) {
    // The centre of mass of a sector of the disc: 4R / 3 pi for 2 players, towards 2R / 3 for many.
    EXPECT_EQ(DefaultHomeDistance(2, 1000), 424);
    EXPECT_EQ(DefaultHomeDistance(4, 1000), 600);
    EXPECT_EQ(DefaultHomeDistance(11, 1000), 658);
    EXPECT_EQ(DefaultHomeDistance(6, 500), 318);
    // 20 ly, or half the mean spacing where less.
    EXPECT_EQ(DefaultSymmetricMinDistance(1000, 494), 20);
    EXPECT_EQ(DefaultSymmetricMinDistance(300, 494), 11); // sqrt(pi 300^2 / 494) / 2 = 11.96
    EXPECT_EQ(DefaultSymmetricMinDistance(10, 494), 1);
    const SymmetricRequest r = Defaults(3);
    EXPECT_EQ(r.discRadius, 1000);
    EXPECT_EQ(r.homeDistance, DefaultHomeDistance(3, 1000));
    EXPECT_EQ(r.minDistance, 20);
    EXPECT_EQ(r.near[0], 3);
    EXPECT_EQ(r.near[1], 10);
    EXPECT_EQ(r.near[2], 23);
}

TEST(Symmetric, RefusesWhatCannotBeMetAndSaysWhy) {
    using R = SymmetricRefusal;
    struct Case {
        const char* what;
        Shape shape;
        SymmetricRefusal why;
        const char* says;
    };
    const Case cases[] = {
        {"one player", {1, 100, 1000, 400, 20, {3, 10, 23}}, R::Players, "2..11 players, not 1"},
        {"twelve players", {12, 120, 1000, 400, 20, {3, 10, 23}}, R::Players, "not 12"},
        {"a disc off the field", {4, 400, 2000, 600, 20, {3, 10, 23}}, R::Disc, "1..1999 ly"},
        {"falling near counts", {4, 400, 1000, 600, 20, {5, 4, 23}}, R::NearOrder, "5,4,23"},
        {"a negative near count", {4, 400, 1000, 600, 20, {-1, 4, 23}}, R::NearOrder, "-1,4,23"},
        {"homeworlds at the centre", {4, 400, 1000, 0, 20, {3, 10, 23}}, R::HomeOutside, "at the centre"},
        {"homeworlds off the disc",
         {4, 400, 1000, 1001, 20, {3, 10, 23}},
         R::HomeOutside,
         "outside the disc"},
        {"homeworlds too close",
         {11, 440, 1000, 30, 20, {3, 10, 23}},
         R::HomeworldsTooClose,
         "16 ly apart, less than the least distance 20"},
        {"homeworlds 162 ly apart",
         {2, 400, 1000, 81, 20, {3, 10, 23}},
         R::HomeworldsOnRadius,
         "within 2 ly of 162 ly"},
        {"a homeworld within two turns",
         {2, 400, 1000, 60, 20, {3, 3, 23}},
         R::HomeworldsTooNear,
         "each homeworld has 1 of the others between 81 and 162 ly, where the near counts allow 0"},
        {"a sector too small",
         {11, 110, 1000, 658, 20, {3, 10, 23}},
         R::SectorTooSmall,
         "need 24 planets of each sector"},
        // Nine planets 60 ly from the homeworld and from one another, within 79 ly of it, are more than
        // fit: at most eight stand 44.6 degrees apart around it.
        {"no room near the homeworld",
         {4, 400, 1000, 600, 60, {9, 10, 23}},
         R::NearCrowded,
         "of the 9 planets within 81 ly of each homeworld at the least distance 60"},
        {"no room for the rest",
         {4, 400, 1000, 600, 150, {0, 0, 0}},
         R::NoRoom,
         "of the 400 planets at the least distance 150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SymmetricRequest request = RequestFor(c.shape);
        const SymmetricMap map = Build(request, 1);
        EXPECT_EQ(map.why, c.why);
        EXPECT_EQ(map.planets, 0);
        EXPECT_NE(Why(request, map).find(c.says), std::string::npos) << Why(request, map);
    }
}

} // namespace
