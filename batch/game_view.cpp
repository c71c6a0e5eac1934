// The game's eye on the planet table: the readers' rules, the ship-screen check of the planets each
// of them shows, and the hiding of the unused entries where none of them shows or reaches them.
#include "batch/game_view.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/planet_file.h"
#include "mapcheck/sweep.h"
#include "planets/checksum.h"
#include "planets/planets.h"
#include "platform/input_file.h"

const char* const ReaderNames[ReaderCount] = {"C++ suite", "host kit", "Python client", "format notes"};
const char* const ReaderKeys[ReaderCount] = {"cpp_suite", "host_kit", "python_client", "format_notes"};

namespace {

int32_t Unsigned(int16_t word) {
    return static_cast<int32_t>(static_cast<uint16_t>(word));
}

bool Within(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

// One reader's planet: where the reader puts it.
struct Spot {
    int32_t x;
    int32_t y;
};

bool ShareAScreen(const Spot& a, const Spot& b) {
    return std::abs(a.x - b.x) < ScreenWidth && std::abs(a.y - b.y) < ScreenHeight;
}

int32_t Root(std::vector<int32_t>& parent, int32_t k) {
    while (parent[k] != k)
        k = parent[k] = parent[parent[k]];
    return k;
}

// The window of one sweep, in the reader's coordinates.
struct Window {
    int32_t count;
    int32_t x0;
    int32_t y0;
};

bool SweepsBefore(const Window& a, const Window& b) {
    return a.x0 < b.x0 || (a.x0 == b.x0 && a.y0 < b.y0);
}

} // namespace

bool ReaderCounts(Reader reader, int16_t x, int16_t y) {
    switch (reader) {
    case Reader::CppSuite:
        return Within(x, 1, 9000) && Within(y, 1, 9000);
    case Reader::HostKit:
        return x != 0 || y != 0;
    case Reader::PythonClient:
        return Within(Unsigned(x), 1, 9000);
    case Reader::FormatNotes:
        return Within(Unsigned(x), 1, 8999) && Within(Unsigned(y), 1, 8999);
    }
    return false;
}

int32_t ReaderCoordinate(Reader reader, int16_t word) {
    return reader == Reader::CppSuite ? static_cast<int32_t>(word) : Unsigned(word);
}

bool IsHiddenRecord(int16_t x, int16_t y) {
    auto outside = [](int16_t w) { return !Within(w, 1, 9000) && !Within(Unsigned(w), 1, 9000); };
    return outside(x) && outside(y);
}

namespace {

// The reader's planets, in record order, where the reader puts them.
std::vector<Spot> ReaderSpots(Reader reader) {
    std::vector<Spot> spots;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const Planet& p = PlanetTable[k];
        if (ReaderCounts(reader, p.x, p.y))
            spots.push_back({ReaderCoordinate(reader, p.x), ReaderCoordinate(reader, p.y)});
    }
    return spots;
}

bool SameSpots(const std::vector<Spot>& a, const std::vector<Spot>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

ScreenVerdict CheckSpots(const std::vector<Spot>& spots) {
    const int32_t n = static_cast<int32_t>(spots.size());
    ScreenVerdict verdict{n, false, 0, 0, 0};
    if (n == 0) return verdict;

    // The planets of one window are pairwise closer than a window's size, so they all lie in one group
    // of planets linked by that closeness. Each group is swept on its own: the crowded windows are the
    // same, and no sweep runs over the empty space between planets far apart (hidden entries).
    std::vector<int32_t> parent(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        parent[k] = k;
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = a + 1; b < n; ++b)
            if (ShareAScreen(spots[a], spots[b])) parent[Root(parent, a)] = Root(parent, b);

    bool crowded = false;
    Window found{0, 0, 0};
    bool haveBest = false;
    Window best{0, 0, 0};
    std::vector<MapPoint> group;
    for (int32_t r = 0; r < n; ++r) {
        if (Root(parent, r) != r) continue;
        int32_t minX = 0, minY = 0, members = 0;
        for (int32_t k = 0; k < n; ++k) {
            if (Root(parent, k) != r) continue;
            if (members == 0 || spots[k].x < minX) minX = spots[k].x;
            if (members == 0 || spots[k].y < minY) minY = spots[k].y;
            ++members;
        }
        if (members == 1) {
            // A planet alone (a hidden entry, say): the first window that holds it starts at it.
            const Window w{1, minX, minY};
            if (!haveBest || w.count > best.count || (w.count == best.count && SweepsBefore(w, best)))
                best = w;
            haveBest = true;
            continue;
        }
        // A group spans less than the 65536 values of a word, so it fits the sweep's 16-bit positions
        // when moved to start at -32768.
        const int32_t shiftX = minX + 32768, shiftY = minY + 32768;
        group.clear();
        int32_t maxX = -32768, maxY = -32768;
        for (int32_t k = 0; k < n; ++k) {
            if (Root(parent, k) != r) continue;
            group.push_back(
                {static_cast<int16_t>(spots[k].x - shiftX), static_cast<int16_t>(spots[k].y - shiftY)});
            maxX = std::max(maxX, spots[k].x - shiftX);
            maxY = std::max(maxY, spots[k].y - shiftY);
        }
        // The sweep's windows start at the least coordinates and end where the window still reaches
        // beyond the greatest (a window origin up to maxX - 331), as mapcheck sweeps a map it has cut to
        // the field: planets on the greatest x or y would be counted in no window, the column of
        // parked entries at x = 4000 among them. Every window's planets also fit a window whose origin
        // is their least x and least y, which lies within the group's extent; one mark beyond the
        // corner, (maxX + 331, maxY + 291), makes the sweep reach those origins and is itself in no
        // window it visits. (A group spanning nearly all 65536 values has no room for it on that axis.)
        const int32_t markX = std::min(maxX + ScreenWidth + 1, 32767);
        const int32_t markY = std::min(maxY + ScreenHeight + 1, 32767);
        group.push_back({static_cast<int16_t>(markX), static_cast<int16_t>(markY)});
        std::sort(group.begin(), group.end(), CompareXY);
        const int32_t size = static_cast<int32_t>(group.size());
        const SweepResult s =
            SweepShipScreens(group.data(), size, ExtentOf(group.data(), size), nullptr, nullptr);
        if (s.crowded) {
            const Window w{s.count, s.x0 + shiftX, s.y0 + shiftY};
            if (!crowded || SweepsBefore(w, found)) found = w;
            crowded = true;
        } else if (s.best > 0) {
            const Window w{s.best, s.bestX + shiftX, s.bestY + shiftY};
            if (!haveBest || w.count > best.count || (w.count == best.count && SweepsBefore(w, best)))
                best = w;
            haveBest = true;
        }
    }
    const Window& w = crowded ? found : best;
    verdict.crowded = crowded;
    verdict.count = w.count;
    if (crowded || haveBest) {
        verdict.centerX = w.x0 + ScreenWidth / 2;
        verdict.centerY = w.y0 + ScreenHeight / 2;
    }
    return verdict;
}

} // namespace

ScreenVerdict CheckReaderScreens(Reader reader) {
    return CheckSpots(ReaderSpots(reader));
}

void CheckEveryReader(ScreenVerdict* verdicts) {
    // On most maps several readers see the very same planets: each set is swept once.
    std::vector<Spot> seen[ReaderCount];
    for (int32_t r = 0; r < ReaderCount; ++r) {
        seen[r] = ReaderSpots(static_cast<Reader>(r));
        int32_t same = -1;
        for (int32_t q = 0; q < r && same < 0; ++q)
            if (SameSpots(seen[q], seen[r])) same = q;
        verdicts[r] = same >= 0 ? verdicts[same] : CheckSpots(seen[r]);
    }
}

bool GameSeesStableMap() {
    ScreenVerdict verdicts[ReaderCount];
    CheckEveryReader(verdicts);
    for (const ScreenVerdict& v : verdicts)
        if (v.crowded) return false;
    return true;
}

namespace {

// Hidden entries stand on a lattice of this spacing (three times a ship screen, so that none shares
// a screen with another), at least FarFromPlanets from every planet in use, with each coordinate at
// most OffFieldLow or at least OffFieldHigh: 6000 beyond the field on both axes, far outside 1..9000 and
// outside even the editor's widest view of the field (-5593..9594). They stay within
// -HiddenLimit..HiddenLimit, so that the lattice keeps its spacing when a reader takes the words
// unsigned (the negative side then lies above the positive one, 1536 and more beyond it).
constexpr int32_t LatticeStep = 1000;
constexpr int32_t LatticeReach = 70; // steps from the centre of the hidden entries, each way
constexpr int32_t FarFromPlanets = 5000;
constexpr int32_t OffFieldLow = -6000;
constexpr int32_t OffFieldHigh = 10000;
constexpr int32_t HiddenLimit = 32000;

struct Offset {
    int32_t i;
    int32_t j;
};

int32_t FloorDiv(int32_t a, int32_t b) {
    int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A coordinate for a hidden entry, also after the one unit that may be added to reach the sums.
bool HiddenCoordinate(int32_t v) {
    return Within(v, -HiddenLimit, HiddenLimit - 1) && (v <= OffFieldLow - 1 || v >= OffFieldHigh);
}

// The planets in use, and the box around them in each reading of the words.
struct UsedPlanets {
    std::vector<int32_t> entries;
    int32_t box[2][4]; // [signed, unsigned][minX, minY, maxX, maxY]
};

UsedPlanets GatherUsed(const std::vector<int32_t>& entries) {
    UsedPlanets u{entries, {{0, 0, -1, -1}, {0, 0, -1, -1}}};
    bool first = true;
    for (int32_t k : entries) {
        const Planet& p = PlanetTable[k];
        const int32_t v[2][2] = {{p.x, p.y}, {Unsigned(p.x), Unsigned(p.y)}};
        for (int32_t r = 0; r < 2; ++r) {
            int32_t* b = u.box[r];
            if (first || v[r][0] < b[0]) b[0] = v[r][0];
            if (first || v[r][1] < b[1]) b[1] = v[r][1];
            if (first || v[r][0] > b[2]) b[2] = v[r][0];
            if (first || v[r][1] > b[3]) b[3] = v[r][1];
        }
        first = false;
    }
    return u;
}

bool FarFromUsed(int32_t x, int32_t y, const UsedPlanets& used) {
    // Far in both readings of the words, as the readers differ. Far from the box around the planets
    // in use is far from each of them (the usual case: they are all on the field).
    const int32_t v[2][2] = {{x, y}, {static_cast<uint16_t>(x), static_cast<uint16_t>(y)}};
    bool farFromBoxes = true;
    for (int32_t r = 0; r < 2; ++r) {
        const int32_t* b = used.box[r];
        if (v[r][0] > b[0] - FarFromPlanets && v[r][0] < b[2] + FarFromPlanets &&
            v[r][1] > b[1] - FarFromPlanets && v[r][1] < b[3] + FarFromPlanets)
            farFromBoxes = false;
    }
    if (farFromBoxes) return true;
    for (int32_t k : used.entries) {
        const Planet& p = PlanetTable[k];
        if (std::abs(x - p.x) < FarFromPlanets && std::abs(y - p.y) < FarFromPlanets) return false;
        if (std::abs(v[1][0] - Unsigned(p.x)) < FarFromPlanets &&
            std::abs(v[1][1] - Unsigned(p.y)) < FarFromPlanets)
            return false;
    }
    return true;
}

} // namespace

bool HideUnusedPlanets() {
    std::vector<int32_t> unused, used;
    int32_t usedX = 0, usedY = 0;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        if (IsAbsent(PlanetTable[k])) {
            unused.push_back(k);
        } else {
            used.push_back(k);
            usedX += PlanetTable[k].x;
            usedY += PlanetTable[k].y;
        }
    }
    const int32_t n = static_cast<int32_t>(unused.size());
    if (n == 0) {
        if (SumDeviationX() != 0 || SumDeviationY() != 0) return false;
        ClearFixedMarks();
        return true;
    }

    // The hidden entries stand symmetrically around their mean c, in pairs c + o and c - o (and, for an
    // odd count, c alone or a triple whose offsets add up to nothing), so their sums are n times c; the
    // remainders of the division come as one unit more on the first entries.
    const int32_t wantX = TargetSumX - usedX, wantY = TargetSumY - usedY;
    const int32_t cx = FloorDiv(wantX, n), cy = FloorDiv(wantY, n);
    const UsedPlanets usedPlanets = GatherUsed(used);
    const int32_t restX = wantX - n * cx, restY = wantY - n * cy;
    auto admissible = [&](const Offset& o) {
        const int32_t x = cx + o.i * LatticeStep, y = cy + o.j * LatticeStep;
        return HiddenCoordinate(x) && HiddenCoordinate(y) && FarFromUsed(x, y, usedPlanets);
    };
    auto index = [](const Offset& o) {
        return (o.i + LatticeReach) * (2 * LatticeReach + 1) + (o.j + LatticeReach);
    };

    // Nearest first, so that the hidden entries gather around the field rather than in one sector.
    std::vector<Offset> offsets;
    for (int32_t i = -LatticeReach; i <= LatticeReach; ++i)
        for (int32_t j = -LatticeReach; j <= LatticeReach; ++j)
            if (admissible({i, j})) offsets.push_back({i, j});
    std::stable_sort(offsets.begin(), offsets.end(), [](const Offset& a, const Offset& b) {
        return a.i * a.i + a.j * a.j < b.i * b.i + b.j * b.j;
    });
    std::vector<char> taken(static_cast<size_t>((2 * LatticeReach + 1) * (2 * LatticeReach + 1)), 0);
    std::vector<Offset> chosen;
    auto take = [&](const Offset& o) {
        taken[index(o)] = 1;
        chosen.push_back(o);
    };
    auto inReach = [](const Offset& o) {
        return Within(o.i, -LatticeReach, LatticeReach) && Within(o.j, -LatticeReach, LatticeReach);
    };

    if (n % 2 != 0) {
        if (admissible({0, 0})) {
            take({0, 0});
        } else if (n == 1) {
            return false; // a single entry would have to stand at the mean itself
        } else {
            bool found = false;
            // Among the nearest places only: a triple is found there at once whenever pairs are.
            const size_t near = std::min<size_t>(offsets.size(), 400);
            for (size_t a = 0; a < near && !found; ++a) {
                for (size_t b = a + 1; b < near && !found; ++b) {
                    const Offset t{-offsets[a].i - offsets[b].i, -offsets[a].j - offsets[b].j};
                    if (!inReach(t) || !admissible(t)) continue;
                    if ((t.i == offsets[a].i && t.j == offsets[a].j) ||
                        (t.i == offsets[b].i && t.j == offsets[b].j))
                        continue;
                    take(offsets[a]);
                    take(offsets[b]);
                    take(t);
                    found = true;
                }
            }
            if (!found) return false;
        }
    }
    for (const Offset& o : offsets) {
        if (static_cast<int32_t>(chosen.size()) >= n) break;
        const Offset m{-o.i, -o.j};
        if ((o.i == 0 && o.j == 0) || taken[index(o)] || taken[index(m)] || !admissible(m)) continue;
        take(o);
        take(m);
    }
    if (static_cast<int32_t>(chosen.size()) != n) return false;

    for (int32_t e = 0; e < n; ++e) {
        Planet& p = PlanetTable[unused[e]];
        p.x = static_cast<int16_t>(cx + chosen[e].i * LatticeStep + (e < restX ? 1 : 0));
        p.y = static_cast<int16_t>(cy + chosen[e].j * LatticeStep + (e < restY ? 1 : 0));
    }
    ClearFixedMarks();
    return true;
}

GameFileRead ReadGameFile(const char* path) {
    GameFileRead result{false, 0, -1};
    // A FIFO or a device is read as a stream (refused when nothing writes to it), never waited for;
    // a stream longer than 1 MiB is no planet file of any reader.
    unsigned char bytes[PlanetFileSize];
    const InputStart in = ReadStartOfInput(path, bytes, sizeof bytes, 1 << 20);
    if (in.error != 0) {
        result.error = in.error;
        return result;
    }
    result.size = in.length;
    const int32_t got = static_cast<int32_t>(in.got);
    if (got < PlanetFileSize) {
        result.error = EINVAL;
        return result;
    }
    DecodePlanetRecords(bytes);
    result.ok = true;
    return result;
}
