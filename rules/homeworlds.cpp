// The homeworlds as the master programs take them: which planets may be homeworlds, the placement of
// each kind with its measures, and the block of configuration in the races' slots.
#include "rules/homeworlds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "planets/map_context.h"
#include "rules/readers.h"
#include "rules/stable_search.h"

// The one place that says which records are the planets in use for the homeworlds.
int32_t PlanetsInUse(const Wrap& wrap, Site* sites) {
    MapContext& map = CurrentMap();
    int32_t n = 0;
    // The index k is itself the planet number, so entry 0 is skipped and the sites come out in
    // ascending number.
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = map.PlanetTable[k];
        if (!IsPlanetInUse(p)) continue;
        // A homeworld must be a planet to every reader, in the game's wrap mode where it has one.
        bool everyReader = true;
        for (int32_t r = 0; r < ReaderCount; ++r)
            everyReader = everyReader && ReaderShowsPlanet(static_cast<Reader>(r), p, wrap);
        // Site index and planet number part ways as soon as a record is skipped: with only planets
        // 1 and 3 in use, sites[1] holds planet 3. Placements store site indices, and PlanetOf
        // turns them back into numbers.
        if (everyReader) sites[n++] = {k, p.x, p.y};
    }
    return n;
}

namespace {

// The search for the fairest placement that keeps the least distance asked for (or the default).
PlacementOutcome Search(const PlacementAsked& asked, HomeworldsFindings& f) {
    f.askedByOption = asked.minDistance > 0;
    f.asked = f.askedByOption ? asked.minDistance : DefaultMinDistance(f.sites, f.count, f.players);
    f.effort = asked.effort > 0 ? asked.effort : DefaultEffort;
    SearchRequest request{f.sites, f.count, f.players, SquaredThreshold(f.asked), f.wrap, f.seed};
    request.effort = f.effort;
    request.jobs = asked.jobs > 0 ? asked.jobs : ProcessorsToRunOn();
    request.progress = asked.progress;
    const SearchResult result = SearchHomeworlds(request);
    // SearchHomeworlds returns an all-zero result when progress stops it, but also when the player
    // or site count is out of its range, so fewer sites than players ends here too.
    if (result.placement.players == 0) return PlacementOutcome::Stopped;
    f.kept = result.kept;
    f.greatest2 = result.greatest2;
    f.starts = result.starts;
    f.equallyFair = result.equallyFair;
    // Only a distance set by the caller is binding. A default that cannot be kept still yields the
    // placement found at the greatest distance, with f.kept false. greatest2 is stored before this
    // return so that the caller can report it.
    if (!f.kept && f.askedByOption) return PlacementOutcome::DistanceNotKept;
    f.placement = result.placement;
    return PlacementOutcome::Placed;
}

// The eleven slots: the planet of each race.
void Slots(const HomeworldsFindings& f, int32_t* slot, bool* playing) {
    std::fill(playing, playing + Races, false);
    for (int32_t j = 0; j < f.players; ++j) {
        // Races count from 1 and slots from 0: race 3 fills slot[2].
        slot[f.races[j] - 1] = PlanetOf(f, j);
        playing[f.races[j] - 1] = true;
    }
    auto homeworld = [&](int32_t planet) {
        for (int32_t j = 0; j < f.players; ++j)
            if (PlanetOf(f, j) == planet) return true;
        return false;
    };
    std::vector<int32_t> others;
    for (int32_t k = 0; k < f.count; ++k)
        if (!homeworld(f.sites[k].planet)) others.push_back(f.sites[k].planet);
    // Entered only when every site is a homeworld, and left at the first record number that is
    // none. The remainder below divides by others.size(), so the list must not stay empty.
    for (int32_t n = 1; others.empty() && n <= PlanetCount; ++n)
        if (!homeworld(n)) others.push_back(n);
    // The idle slots cycle through the list: with others 7 and 9 and three idle races, they get 7,
    // 9, 7.
    size_t next = 0;
    for (int32_t r = 0; r < Races; ++r)
        if (!playing[r]) slot[r] = others[next++ % others.size()];
}

std::string List(const int32_t* values, int32_t n) {
    std::string text;
    for (int32_t k = 0; k < n; ++k)
        text += (k > 0 ? ", " : "") + std::to_string(values[k]);
    return text;
}

} // namespace

// The caller fills in the sites, players, wrap and source first, and the seed or radius where the
// source uses them. The local chosen holds site indices, not planet numbers; missing is written
// only with NotInUse.
PlacementOutcome PlaceHomeworlds(const PlacementAsked& asked, HomeworldsFindings& f, int32_t& missing) {
    int32_t chosen[MaxPlayers];
    switch (f.source) {
    case Source::Search:
        return Search(asked, f);
    case Source::Assign:
        for (int32_t k = 0; k < f.players; ++k) {
            chosen[k] = -1;
            for (int32_t s = 0; s < f.count; ++s)
                if (f.sites[s].planet == asked.assigned[k]) chosen[k] = s;
            if (chosen[k] < 0) {
                missing = asked.assigned[k];
                return PlacementOutcome::NotInUse;
            }
        }
        break;
    case Source::Circle:
        // The angle depends on the seed alone, so the same seed and radius repeat the circle. Each
        // site is given once, so there must be at least as many sites as players.
        f.startAngle = CircleStartAngle(f.seed);
        PlaceOnCircle(f.sites, f.count, f.players, f.radius, f.startAngle, chosen);
        break;
    }
    // Assign and Circle are measured here; Search has already returned with a measured placement.
    f.placement = MeasurePlacement(f.sites, f.count, f.wrap, chosen, f.players);
    return PlacementOutcome::Placed;
}

int32_t PlanetOf(const HomeworldsFindings& f, int32_t player) {
    return f.sites[f.placement.homeworld[player].site].planet;
}

// Call it only once f.placement is filled, since both the slots and the least distance are read
// from it.
MasterBlock BlockOf(const HomeworldsFindings& f) {
    int32_t slot[Races];
    bool playing[Races];
    Slots(f, slot, playing);
    std::string races;
    for (int32_t r = 0; r < Races; ++r)
        races += std::string(r > 0 ? ", " : "") + (playing[r] ? "Yes" : "No");
    const std::string homeworlds = List(slot, Races);
    if (f.master == Master::PMaster)
        return {"PMASTER",
                "% PMASTER",
                "=",
                {{"RaceIsPlaying", races}, {"Homeworlds", homeworlds}, {"HomeworldsRadius", "0"}}};
    // The least distance between the homeworlds, rounded down: the list keeps it.
    const int64_t least =
        static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(f.placement.least2))));
    // A least2 of 89999 has the root 299.998 and is written as 299; 300 would be more than the
    // closest pair has.
    return {"AMASTER",
            "%AMASTER",
            " = ",
            {{"RaceIsPlaying", races},
             {"CreateMap", "No"},
             {"FixMapChecksums", "No"},
             {"ProvideHomeworlds", "Yes"},
             {"Homeworlds", homeworlds},
             {"HomeworldsRadius", std::to_string(least)}}};
}

std::vector<std::string> BlockLines(const MasterBlock& block) {
    std::vector<std::string> lines{block.header};
    for (const ConfigSetting& s : block.settings)
        lines.push_back(s.key + block.equals + s.value);
    return lines;
}

bool IsHostFile(const char* path, const std::string& bytes) {
    const char* slash = std::strrchr(path, '/');
    // A path without a slash is compared whole. The bytes are searched only when the name does not
    // match.
    return strcasecmp(slash == nullptr ? path : slash + 1, "pconfig.src") == 0 ||
           HoldsSection(bytes, "PHOST");
}

ConfigEdit EditOf(const MasterBlock& block, bool host) {
    return {block.section, host ? "PHOST" : block.section, block.header, block.equals, block.settings};
}

std::vector<ConfigEdit> HomeworldsEditsFor(const MasterBlock& block, const char* path,
                                           const std::string& bytes, bool masterFileToo) {
    const bool host = IsHostFile(path, bytes);
    // An empty list means that this file gets no edit. A host file that already has the master's
    // section is still edited, so it does not keep an older list beside the master's own file.
    if (host && masterFileToo && !HoldsSection(bytes, block.section)) return {};
    return {EditOf(block, host)};
}
