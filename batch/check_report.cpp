// kosmiq-map check's report for a person: one line or a few for each finding, in the order of the help.
#include "batch/check_report.h"
#include "batch/options.h"

#include <algorithm>
#include <cstdio>

namespace {

// The column where a finding's words start, for its lines after the first.
constexpr const char* Indent = "                     ";

// Up to ten planet numbers, then how many there are in all.
std::string NumberList(const std::vector<int32_t>& planets) {
    std::string s;
    // The type is spelled out because size() and the literal 10 differ in type, and std::min would
    // not deduce a common one.
    const size_t shown = std::min<size_t>(planets.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) s += ", ";
        s += std::to_string(planets[i]);
    }
    // Ten planets are listed with no tail; twelve give the first ten and then ", ... (12 in all)".
    if (planets.size() > shown) s += ", ... (" + std::to_string(planets.size()) + " in all)";
    return s;
}

// Names the readers whose flag is set. The array has to hold ReaderCount flags; with none set the
// result is empty.
std::string ReaderList(const bool* which) {
    std::string s;
    for (int32_t r = 0; r < ReaderCount; ++r) {
        if (!which[r]) continue;
        // Tests the text and not r, since the first readers may have been skipped and a comma
        // would then lead the list.
        if (!s.empty()) s += ", ";
        s += ReaderRules[r].name;
    }
    return s;
}

// "C++ suite 11, host kit 41, ...": one number per reader.
template <typename Number> std::string PerReader(Number number) {
    // Calls number once for each reader index, in table order. The first piece is wrapped in
    // std::string because two character pointers cannot be joined with +.
    std::string s;
    for (int32_t r = 0; r < ReaderCount; ++r)
        s += std::string(r > 0 ? ", " : "") + ReaderRules[r].name + " " + std::to_string(number(r));
    return s;
}

std::string Entries(size_t n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

// Words one sum in three ways, the signed reading first: if that misses the target, the unsigned
// sum is not mentioned. The two differ by 65536 for each negative word, as 65531 counts as -5 in
// one and as itself in the other. The text in otherwise is added only where a reading misses the
// target.
void PrintSum(const char* label, int32_t sum, int32_t unsignedSum, int32_t target, const char* verb,
              const char* otherwise) {
    std::printf("%s%d, ", label, sum);
    if (sum != target)
        std::printf("the game %s %d%s\n", verb, target, otherwise);
    else if (unsignedSum != target)
        std::printf("as the game %s, but %d with the words read unsigned%s\n", verb, unsignedSum, otherwise);
    else
        std::printf("as the game %s, the words read signed or unsigned\n", verb);
}

// What each reader shows, and whether every one shows a homeworld for each player.
void PrintShown(const CheckFindings& f) {
    std::printf("planets in use:      %d (off x = 0 and 4000, and on the map for some reader)\n", f.inUse);
    std::printf("planets shown:       %s\n",
                PerReader([&](int32_t r) { return f.readers[r].shown; }).c_str());
    std::printf("  not in use:        %s\n",
                PerReader([&](int32_t r) { return f.readers[r].notInUse; }).c_str());
    std::printf("the game shows:      %d %s, each where its reader puts it\n", f.shown,
                Plural(f.shown, "record", "records"));
    std::printf("players:             %d: ", f.players);
    // The reader with the fewest planets in use decides: a fewest of 11 is enough for 11 players,
    // 10 is not, and then the count of each reader is listed.
    if (f.fewest >= f.players)
        std::printf("every reader shows at least %d %s in use\n", f.players,
                    Plural(f.players, "planet", "planets"));
    else
        std::printf("too few planets in use: %s\n",
                    PerReader([&](int32_t r) { return f.readers[r].inUse; }).c_str());
}

// The parked entries, the hidden ones with the carriers the sums need, and those at (0, 0).
void PrintEntries(const CheckFindings& f) {
    // Index 0 is the line x = 0 and index 1 the line x = 4000, in parked and parkedSeen alike.
    for (int32_t line = 0; line < 2; ++line) {
        std::printf("%s", line == 0 ? "parked at x = 0:     " : "parked at x = 4000:  ");
        if (f.parked[line].empty()) {
            std::printf("none\n");
            continue;
        }
        // The strings made in these arguments live until the statement ends, which keeps the
        // c_str() pointers valid; a pointer saved for a later statement would dangle.
        std::printf("%s (%s)\n%sthe game shows as planets: %s\n", Entries(f.parked[line].size()).c_str(),
                    NumberList(f.parked[line]).c_str(), Indent,
                    PerReader([&](int32_t r) { return f.parkedSeen[line][r]; }).c_str());
    }
    if (f.hidden.empty())
        std::printf("hidden entries:      none\n");
    else if (f.wrap.on) // every carrier lies beyond the largest X2 a reader takes
        std::printf("hidden entries:      %zu, off the map for every reader\n%sand outside the wrap "
                    "rectangle, where the host kit drops them too\n",
                    f.hidden.size(), Indent);
    else
        std::printf(
            "hidden entries:      %zu, off the map for every reader; the host kit shows them far off it\n",
            f.hidden.size());
    // Continues the hidden entries above. A negative number, for which no answer exists, prints
    // nothing, while 0 has a line of its own.
    if (f.carriersNeeded > 0)
        std::printf("%sthe sums need %d such carrier%s ('kosmiq-map hide' leaves no more)\n", Indent,
                    f.carriersNeeded, f.carriersNeeded == 1 ? "" : "s");
    else if (f.carriersNeeded == 0)
        std::printf("%sthe sums need none\n", Indent);
    if (f.empty.empty())
        std::printf("at (0, 0):           none\n");
    else
        std::printf("at (0, 0):           %s, which no reader counts\n", Entries(f.empty.size()).c_str());
}

// The planets a reader drops, the duplicate positions, and what an editor reload would change.
void PrintFaults(const CheckFindings& f) {
    // The label line ends in "none" or in nothing, and in the second case the indented lines below
    // carry the planets.
    std::printf("dropped by a reader: %s\n", f.dropped.empty() ? "none" : "");
    for (size_t i = 0; i < f.dropped.size() && i < 5; ++i) {
        const Dropped& d = f.dropped[i];
        // ReaderList names the readers whose flag is set, so the flags of those that show the
        // planet are turned round first.
        bool dropping[ReaderCount];
        for (int32_t r = 0; r < ReaderCount; ++r)
            dropping[r] = !d.shown[r];
        std::printf("%splanet %d at (%d, %d): dropped by %s\n", Indent, d.planet, d.x, d.y,
                    ReaderList(dropping).c_str());
    }
    // Seven dropped planets give five lines and then "... (7 in all)"; five or fewer give no such
    // line. The duplicates below are cut in the same way.
    if (f.dropped.size() > 5) std::printf("%s... (%zu in all)\n", Indent, f.dropped.size());
    std::printf("duplicate positions: %s\n", f.duplicates.empty() ? "none" : "");
    for (size_t i = 0; i < f.duplicates.size() && i < 5; ++i)
        std::printf("%s(%d, %d): planets %s\n", Indent, f.duplicates[i].x, f.duplicates[i].y,
                    NumberList(f.duplicates[i].planets).c_str());
    if (f.duplicates.size() > 5) std::printf("%s... (%zu positions in all)\n", Indent, f.duplicates.size());
    // No line end yet: the first message that applies finishes this line, and at least one of the
    // three does.
    std::printf("editor reload:       ");
    if (f.reloadUnused.empty() && f.reloadInUse.empty()) std::printf("no planet taken for unused\n");
    if (!f.reloadUnused.empty())
        std::printf("its shift moves planets %s to x = 0 or 4000: taken for unused\n",
                    NumberList(f.reloadUnused).c_str());
    // Indented only when the message about unused planets has already ended the label's line;
    // otherwise this text follows the label directly.
    if (!f.reloadInUse.empty())
        std::printf("%sits shift moves parked entries %s off x = 0 and 4000: taken for planets\n",
                    f.reloadUnused.empty() ? "" : Indent, NumberList(f.reloadInUse).c_str());
}

// The wrap rectangle (with --wrap), the sums and the owner words.
void PrintWrapAndSums(const CheckFindings& f) {
    if (f.wrap.on) {
        // Taken from the rule table, so the sentence below names the readers that really do wrap.
        bool wraps[ReaderCount];
        for (int32_t r = 0; r < ReaderCount; ++r)
            wraps[r] = ReaderRules[r].wraps;
        // The upper edges lie outside: with X1 = 100 and X2 = 300, a planet at x = 299 is inside
        // and one at x = 300 is not.
        std::printf("wrap rectangle:      %d <= x < %d, %d <= y < %d: ", f.wrap.x1, f.wrap.x2, f.wrap.y1,
                    f.wrap.y2);
        if (f.outsideWrap.empty())
            std::printf("every planet in use inside\n");
        else
            std::printf("planets %s outside\n", NumberList(f.outsideWrap).c_str());
        std::printf("%sa wrap-around game: the readers that wrap (%s) keep only the planets\n"
                    "%swithin it, and their ship screens reach across its edges\n",
                    Indent, ReaderList(wraps).c_str(), Indent);
    }
    // The verbs differ because a wrong x sum makes the file unfit, while a wrong y sum is only
    // noted.
    PrintSum("x sum:               ", f.sumX, f.unsignedSumX, TargetSumX, "requires", "");
    PrintSum("y sum:               ", f.sumY, f.unsignedSumY, TargetSumY, "expects",
             " (reported, not enforced)");
    // The branches are a literal and a std::string, so the whole becomes a temporary string that
    // lasts until printf returns.
    std::printf("owner words:         %s\n",
                f.owners.empty() ? "all 0" : ("not 0 for planets " + NumberList(f.owners)).c_str());
}

// Each reader's fullest ship screen, and the first crowded one where that is another.
void PrintScreens(const CheckFindings& f) {
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ScreenVerdict& s = f.readers[r].screens;
        std::printf("%s%s: ", r == 0 ? "ship screens:        " : Indent, ReaderRules[r].name);
        // One centre for both means that the first crowded screen is also the fullest, so a single
        // count tells all; otherwise the next branch gives the two.
        if (s.crowded && s.fullestX == s.centerX && s.fullestY == s.centerY)
            std::printf("%d planets in the screen centred at (%d, %d): crowded\n", s.count, s.centerX,
                        s.centerY);
        else if (s.crowded)
            // The fullest, and the first crowded one in the order of the sweep where that is another.
            std::printf(
                "%d planets in the screen centred at (%d, %d): crowded (the first crowded: %d at (%d, "
                "%d))\n",
                s.fullest, s.fullestX, s.fullestY, s.count, s.centerX, s.centerY);
        else if (s.count > 0)
            std::printf("stable, tightest %d %s centred at (%d, %d)\n", s.count,
                        Plural(s.count, "planet", "planets"), s.centerX, s.centerY);
        else
            std::printf("stable, no planet\n");
    }
}

} // namespace

// Outside the unnamed namespace because the subcommand's verdict on stderr is joined with it too.
// An empty list gives an empty string.
std::string JoinedWords(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words)
        s += (s.empty() ? "" : ", ") + w;
    return s;
}

void PrintCheckReport(const char* file, const CheckFindings& f) {
    // The 500 is fixed text: records of three 16-bit words fill 3000 bytes, and no more than that
    // is read, even where the size printed beside it is larger.
    std::printf("%s: %lld bytes, 500 records\n", Printable(file).c_str(), static_cast<long long>(f.size));
    PrintShown(f);
    PrintEntries(f);
    PrintFaults(f);
    PrintWrapAndSums(f);
    PrintScreens(f);
    // Follows the same test as the exit status. The warnings are added only to a fit verdict; an
    // unfit one lists the problems alone.
    if (f.problems.empty())
        std::printf("verdict:             fit for the game%s%s\n",
                    f.warnings.empty() ? "" : "; note: ", JoinedWords(f.warnings).c_str());
    else
        std::printf("verdict:             not fit for the game: %s\n", JoinedWords(f.problems).c_str());
}
