// generate symmetric: the request and its refusals, and the homeworlds that come with the map.
#include "batch/generate_symmetric.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "batch/homeworlds_report.h"
#include "batch/options.h"
#include "batch/outputs.h"
#include "planets/checksum.h"
#include "planets/map_context.h"
#include "rules/readers.h"

namespace {

// What the game's sums leave to the planets: every record, the sums, the carriers' range.
constexpr SumRoom GameRoom = {PlanetCount, TargetSumX, TargetSumY, CarrierLow, CarrierHigh};

// The options whose values a refusal is about, as bits.
enum : uint32_t { StarsBit = 1, DiscBit = 2, HomeBit = 4, ApartBit = 8, NearBit = 16 };

// Turns a refusal into the set of options that Values prints. The player count needs no bit, as
// Complain names it in every message. A new refusal needs a case here, or it falls to the 0 at the
// end and its message lists no values.
uint32_t OptionsOf(SymmetricRefusal why) {
    switch (why) {
    case SymmetricRefusal::None:
        return 0;
    case SymmetricRefusal::Players:
    case SymmetricRefusal::TooManyStars:
        return StarsBit;
    case SymmetricRefusal::Disc:
        return DiscBit;
    case SymmetricRefusal::NearOrder:
        return NearBit;
    case SymmetricRefusal::HomeOutside:
        return HomeBit | DiscBit;
    case SymmetricRefusal::HomeworldsTooClose:
        return HomeBit | ApartBit;
    case SymmetricRefusal::HomeworldsOnRadius:
        return HomeBit;
    case SymmetricRefusal::HomeworldsTooNear:
        return HomeBit | NearBit;
    case SymmetricRefusal::SectorTooSmall:
        return StarsBit | NearBit;
    case SymmetricRefusal::NearCrowded:
        return NearBit | ApartBit;
    case SymmetricRefusal::NoRoom:
        return StarsBit | ApartBit | DiscBit;
    }
    return 0;
}

// The refusals that another seed may not meet: no room found with this one.
bool SeedsOwn(SymmetricRefusal why) {
    // Two decisions hang on this: Complain names the seed only for these refusals, and
    // PrepareSymmetric lets only these pass when further seeds will be tried. The others follow
    // from the request, so more seeds would not help.
    return why == SymmetricRefusal::NearCrowded || why == SymmetricRefusal::NoRoom;
}

// The values a refusal is about, as the options that set them: "--stars 494, --near 3,10,23".
std::string Values(const SymmetricRequest& r, uint32_t bits) {
    // The order of the text is that of the add calls, whatever the refusal. NoRoom has the bits 1
    // + 8 + 4 = 13 and gives the stars, then the disc radius, then the least distance. No bits
    // give an empty text.
    std::string text;
    auto add = [&](uint32_t bit, const std::string& item) {
        if ((bits & bit) != 0) text += (text.empty() ? "" : ", ") + item;
    };
    // These are the values of the finished request, so a default the user never typed can appear
    // as an option.
    add(StarsBit, "--stars " + std::to_string(r.stars));
    add(DiscBit, "--disc-radius " + std::to_string(r.discRadius));
    add(HomeBit, "--home-distance " + std::to_string(r.homeDistance));
    add(ApartBit, "--min-distance " + std::to_string(r.minDistance));
    add(NearBit, "--near " + std::to_string(r.near[0]) + "," + std::to_string(r.near[1]) + "," +
                     std::to_string(r.near[2]));
    return text;
}

void Complain(const char* command, const SymmetricRequest& request, const SymmetricMap& map, uint64_t seed) {
    char why[300];
    DescribeSymmetricRefusal(request, map, why, sizeof why);
    const std::string values = Values(request, OptionsOf(map.why));
    // The leading :: is needed: inside this namespace the function's own name hides the general
    // Complain that takes a format.
    if (SeedsOwn(map.why))
        ::Complain(command, "symmetric, %d players, seed %llu: %s (%s); nothing written", request.players,
                   static_cast<unsigned long long>(seed), why, values.c_str());
    else
        ::Complain(command, "symmetric, %d players: %s (%s); nothing written", request.players, why,
                   values.c_str());
}

// The construction with the seed, in a map context of its own: the current table is left alone.
SymmetricMap BuildWithSeed(const SymmetricRequest& request, uint64_t seed) {
    // The context is declared before the scope so that it outlives it. The seed is set and the map
    // generated inside the scope, so that neither touches the caller's context.
    const auto scratch = std::make_unique<MapContext>();
    const MapScope scope(*scratch);
    SetRunSeed(seed);
    return GenerateSymmetricMap(request);
}

} // namespace

// A raceCount of 0 means --races was not given, and StartSymmetric then numbers the races itself.
// Otherwise the counts must agree, because it reads one race for each player: three races for four
// players would leave the fourth with race 0.
int CheckSymmetricAsk(const char* command, const SymmetricAsk& ask) {
    if (ask.raceCount > 0 && ask.raceCount != ask.players)
        return UsageError(command, "--races names %d %s for --players %d", ask.raceCount,
                          Plural(ask.raceCount, "race", "races"), ask.players);
    return -1;
}

// The order matters: defaults first, then the given values over them, then the two distances that
// are derived from these, then the trial. ask.players must not be 0, as the stars are divided by
// it.
bool PrepareSymmetric(const char* command, const SymmetricAsk& ask, uint64_t seed, bool untilStable,
                      bool quiet, SymmetricRun& run) {
    SymmetricRequest& request = run.request;
    const int32_t n = ask.players;
    request = DefaultSymmetricRequest(n, GameRoom);
    // The disc radius is settled before the home distance and the least distance, whose defaults
    // are computed from it.
    if (ask.discRadius > 0) request.discRadius = ask.discRadius;
    if (ask.stars > 0) request.stars = ask.stars;
    if (ask.haveNear) std::copy(ask.near, ask.near + NearTurns, request.near);
    request.homeDistance =
        ask.homeDistance > 0 ? ask.homeDistance : DefaultHomeDistance(n, request.discRadius);
    // Whole-number division drops the remainder: 494 stars for 4 players give 123 * 4 = 492
    // planets.
    const int32_t planets = request.stars / n * n;
    // Here 0 is a value that can be asked for, so "not given" is -1. The default uses the rounded
    // count, the number of planets that will stand on the disc.
    request.minDistance =
        ask.minDistance >= 0 ? ask.minDistance : DefaultSymmetricMinDistance(request.discRadius, planets);
    // The trial runs with the stars still unrounded, so that a refusal quotes the number asked
    // for.
    const SymmetricMap map = BuildWithSeed(request, seed);
    // With untilStable a refusal that is the seed's own is let through in silence, so true does
    // not promise that this seed makes a map.
    if (map.why != SymmetricRefusal::None && !(untilStable && SeedsOwn(map.why))) {
        Complain(command, request, map, seed);
        return false;
    }
    if (planets != request.stars && !quiet)
        ::Complain(command, "--stars %d rounded down to %d, a multiple of the %d players", request.stars,
                   planets, n);
    // From here on the request holds the rounded count, which FinishSymmetric uses when it builds
    // the map again.
    request.stars = planets;
    return true;
}

void StartSymmetric(const SymmetricAsk& ask, SymmetricRun& run) {
    HomeworldsFindings& f = run.findings;
    f.players = ask.players;
    // Without --races player 1 gets race 1, player 2 race 2 and so on.
    for (int32_t j = 0; j < f.players; ++j)
        f.races[j] = ask.raceCount > 0 ? ask.races[j] : j + 1;
    f.master = ask.master;
    f.wrap = NoWrap;
    f.source = Source::Assign;
}

// The caller has only the seed, so the construction is run once more to learn the reason. It is
// meant for a seed that failed: after a success there is no refusal to describe.
void ComplainSymmetric(const char* command, const SymmetricRequest& request, uint64_t seed) {
    Complain(command, request, BuildWithSeed(request, seed), seed);
}

// The sites come from the current table, but where the homeworlds stand comes from a second
// construction. The two agree only if the table was made from this same seed and run.request;
// otherwise the entry numbers would point at other planets.
bool FinishSymmetric(const char* command, uint64_t seed, const char* file, SymmetricRun& run) {
    HomeworldsFindings& f = run.findings;
    f.file = file;
    f.seed = seed;
    f.count = PlanetsInUse(f.wrap, f.sites);
    // The construction again with the seed, for where its homeworlds stand; the table's numbers of them.
    const SymmetricMap map = BuildWithSeed(run.request, seed);
    int32_t assigned[SymmetricMostPlayers];
    SymmetricHomeworldEntries(map, assigned);
    int32_t missing = 0;
    // The entries are handed over as an assignment, matching the Source::Assign set by
    // StartSymmetric, and are looked up among the sites collected above.
    if (PlaceHomeworlds({0, 0, 0, assigned}, f, missing) == PlacementOutcome::Placed) return true;
    ::Complain(command,
               "seed %llu: a homeworld of the construction is no planet in use of the map; nothing written",
               static_cast<unsigned long long>(seed));
    return false;
}

// Only run.findings goes into the block. After StartSymmetric alone that is enough for its section
// and keys; the homeworlds themselves are there once FinishSymmetric has returned true.
std::vector<ConfigEdit> SymmetricEditsOf(const SymmetricRun& run, const char* path, const std::string& bytes,
                                         bool masterFileToo) {
    return HomeworldsEditsFor(BlockOf(run.findings), path, bytes, masterFileToo);
}

// For 4 players the first border is at 90 - 45 = 45 degrees, so sector 0 spans 45 to 135 with
// player 1's homeworld in its middle, straight up. The findings must be complete, so
// FinishSymmetric comes first.
bool DrawSymmetricPicture(const SymmetricRun& run, std::vector<uint8_t>& png) {
    const SymmetricRequest& request = run.request;
    // Sector k spans 90 + (2k - 1) 180/N .. 90 + (2k + 1) 180/N degrees: the first border at 90 - 180/N.
    const SectorBorders borders = {request.players, 90.0 - 180.0 / request.players, SymmetricCentre,
                                   SymmetricCentre, request.discRadius};
    return DrawHomeworldsPicture(png, run.findings, &borders);
}

void PrintSymmetricBlock(const char* command, const HomeworldsFindings& f, bool quiet) {
    for (const std::string& line : BlockLines(BlockOf(f)))
        std::printf("%s\n", line.c_str());
    // Flushed so that the block comes out before the stderr line below when both go to the same
    // place.
    std::fflush(stdout);
    if (quiet) return;
    // Player 1's measures stand for all, since the construction gives every homeworld the same
    // ones, the nearest distance to within 1 ly. nearest2 is a squared distance: 40000 prints as
    // 200.0 ly.
    const HomeworldMeasure& h = f.placement.homeworld[0];
    ::Complain(command,
               "every homeworld: %d, %d and %d other planets within 81, 162 and 243 ly, a region of %d "
               "planets, the nearest other homeworld %.1f ly away",
               h.within[0], h.within[1], h.within[2], h.region, std::sqrt(static_cast<double>(h.nearest2)));
}

// The figures in this text are typed in, not taken from constants: the centre, the 494 planets and
// the three radii, which PrintSymmetricBlock also spells out, have to be changed here by hand.
const char* const SymmetricAbout =
    "The symmetric shape: one sector of 360/N degrees around the field's centre\n"
    "(2000, 2000) is built and turned N times, one homeworld at the same place of\n"
    "each sector, player 1's straight above the centre. Every player's measures,\n"
    "as 'kosmiq-map homeworlds' measures the homeworlds' list from the written\n"
    "file, are the same: the other planets within 81, 162 and 243 ly (--near,\n"
    "exactly), the region, and the nearest other homeworld (to within 1 ly). For\n"
    "2 and 4 players the turns are exact on the whole-number grid; for the others\n"
    "the positions are rounded, and no planet stands within 2 ly of a measured\n"
    "radius or a region border, so no rounding changes a count. No planet stands\n"
    "at the centre. The game's sums are made by the carriers of hidden entries (as\n"
    "'kosmiq-map hide' hides them), never by moving a planet: that leaves room for\n"
    "at most 494 planets, the default (rounded down to a multiple of N); --stars\n"
    "is rounded down too, and a larger one is refused with the most that fit. The\n"
    "planet numbers are dealt out at random, as on every map. The master\n"
    "program's block for the homeworlds goes to standard output (to stderr when an\n"
    "output does) and into CONFIG as 'kosmiq-map homeworlds' puts it there; --png\n"
    "draws the homeworlds picture with the sectors' borders. With --wrap (2 players,\n"
    "or 4 on a square rectangle, centred on 2000,2000) the planets are folded into\n"
    "the rectangle and nothing else moves them: the turns hold on the torus, and\n"
    "a fold that changes a homeworld's counts or comes too near is a failed try.\n";
