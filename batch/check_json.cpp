// kosmiq-map check's JSON object, written through the JSON writer in the order kosmiq-map(1) lists
// its fields.
#include "batch/check_report.h"
#include "batch/json.h"

namespace {

// Builds one JSON object as text from a set of findings, appending to a single JsonText that every
// helper takes by reference. CheckJson fixes the order of the fields; helpers such as Readers and
// Sums write their own key and then a complete value, so they belong directly inside an open
// object. Numbers and TextList write a value alone and need a key written just before them. Every
// open needs its matching close on each path, or the text that follows lands at the wrong depth.
void Numbers(JsonText& j, const std::vector<int32_t>& v) {
    JsonOpenArray(j);
    for (const int32_t n : v)
        JsonInteger(j, n);
    JsonCloseArray(j);
}

void TextList(JsonText& j, const std::vector<std::string>& v) {
    JsonOpenArray(j);
    for (const std::string& w : v)
        JsonString(j, w.c_str());
    JsonCloseArray(j);
}

void Field(JsonText& j, const char* key, int64_t value) {
    JsonKey(j, key);
    JsonInteger(j, value);
}

// A braced pair such as {s.centerX, s.centerY} selects this overload. A braced single number would
// select the integer one instead and be written without brackets.
void Field(JsonText& j, const char* key, const std::vector<int32_t>& numbers) {
    JsonKey(j, key);
    Numbers(j, numbers);
}

void Readers(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "readers");
    JsonOpenObject(j);
    for (int32_t r = 0; r < ReaderCount; ++r) {
        const ReaderFindings& rf = f.readers[r];
        const ScreenVerdict& s = rf.screens;
        // The key is separate from the name that the text report prints, so rewording a name
        // leaves the JSON fields as they are.
        JsonKey(j, ReaderRules[r].key);
        JsonOpenObject(j);
        Field(j, "planets", rf.shown);
        Field(j, "in_use", rf.inUse);
        Field(j, "not_in_use", rf.notInUse);
        JsonKey(j, "crowded");
        JsonBool(j, s.crowded);
        // On a crowded map these two describe the first crowded screen and the next two the
        // fullest: 53 planets first and 60 at most gives count 53 and fullest 60.
        Field(j, "count", s.count);
        Field(j, "center", {s.centerX, s.centerY});
        Field(j, "fullest", s.fullest);
        Field(j, "fullest_center", {s.fullestX, s.fullestY});
        JsonCloseObject(j);
    }
    JsonCloseObject(j);
}

void Parked(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "parked");
    JsonOpenObject(j);
    for (int32_t line = 0; line < 2; ++line) {
        JsonKey(j, line == 0 ? "x0" : "x4000");
        JsonOpenObject(j);
        Field(j, "planets", f.parked[line]);
        JsonKey(j, "shown_by");
        JsonOpenObject(j);
        // Readers that show none are written too, with 0, so the same keys are present for either
        // line.
        for (int32_t r = 0; r < ReaderCount; ++r)
            Field(j, ReaderRules[r].key, f.parkedSeen[line][r]);
        JsonCloseObject(j);
        JsonCloseObject(j);
    }
    JsonCloseObject(j);
}

void DroppedPlanets(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "dropped");
    JsonOpenArray(j);
    // The list is complete here, while the text report stops after five planets.
    for (const Dropped& d : f.dropped) {
        JsonOpenObject(j);
        Field(j, "planet", d.planet);
        Field(j, "x", d.x);
        Field(j, "y", d.y);
        JsonKey(j, "dropped_by");
        JsonOpenArray(j);
        // The flags say who shows the planet, so the names written are those whose flag is false.
        for (int32_t r = 0; r < ReaderCount; ++r)
            if (!d.shown[r]) JsonString(j, ReaderRules[r].key);
        JsonCloseArray(j);
        JsonCloseObject(j);
    }
    JsonCloseArray(j);
}

void Duplicates(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "duplicates");
    JsonOpenArray(j);
    for (const Duplicate& d : f.duplicates) {
        JsonOpenObject(j);
        Field(j, "x", d.x);
        Field(j, "y", d.y);
        Field(j, "planets", d.planets);
        JsonCloseObject(j);
    }
    JsonCloseArray(j);
}

void WrapAround(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "wrap");
    // The key is written in either case, with null for a game without wrapping, so a consumer can
    // rely on it.
    if (!f.wrap.on) {
        JsonNull(j);
        return;
    }
    JsonOpenObject(j);
    Field(j, "rectangle", {f.wrap.x1, f.wrap.y1, f.wrap.x2, f.wrap.y2});
    Field(j, "outside", f.outsideWrap);
    JsonCloseObject(j);
}

void Sums(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "sums");
    JsonOpenObject(j);
    Field(j, "x", f.sumX);
    Field(j, "x_unsigned", f.unsignedSumX);
    Field(j, "x_target", TargetSumX);
    Field(j, "y", f.sumY);
    Field(j, "y_unsigned", f.unsignedSumY);
    Field(j, "y_target", TargetSumY);
    JsonCloseObject(j);
}

void OwnerWords(JsonText& j, const CheckFindings& f) {
    JsonKey(j, "owner_words");
    JsonOpenArray(j);
    // The two vectors run in parallel: entry i of ownerValues belongs to planet owners[i], and
    // both need the same length.
    for (size_t i = 0; i < f.owners.size(); ++i) {
        JsonOpenObject(j);
        Field(j, "planet", f.owners[i]);
        Field(j, "value", f.ownerValues[i]);
        JsonCloseObject(j);
    }
    JsonCloseArray(j);
}

} // namespace

std::string CheckJson(const char* file, const CheckFindings& f) {
    JsonText j;
    JsonOpenObject(j);
    Field(j, "schema", CheckJsonSchema);
    JsonKey(j, "file");
    JsonString(j, file);
    Field(j, "bytes", f.size);
    JsonKey(j, "fit");
    // The same test as the one behind the exit status, so the two agree; warnings do not count.
    JsonBool(j, f.problems.empty());
    JsonKey(j, "problems");
    TextList(j, f.problems);
    JsonKey(j, "warnings");
    TextList(j, f.warnings);
    Field(j, "players", f.players);
    Field(j, "planets_in_use", f.inUse);
    Field(j, "shown", f.shown);
    Readers(j, f);
    Parked(j, f);
    Field(j, "hidden", f.hidden);
    JsonKey(j, "carriers_needed");
    // A negative number means that there is no answer and becomes null; 0 is a real answer, that
    // no carrier is needed.
    if (f.carriersNeeded >= 0)
        JsonInteger(j, f.carriersNeeded);
    else
        JsonNull(j);
    Field(j, "empty", f.empty);
    DroppedPlanets(j, f);
    Duplicates(j, f);
    JsonKey(j, "editor_reload");
    JsonOpenObject(j);
    Field(j, "taken_for_unused", f.reloadUnused);
    Field(j, "taken_for_planets", f.reloadInUse);
    JsonCloseObject(j);
    WrapAround(j, f);
    Sums(j, f);
    OwnerWords(j, f);
    // Looks at crowding alone, apart from "fit": a map whose only problem is an owner word is
    // stable but not fit.
    bool stable = true;
    for (const ReaderFindings& r : f.readers)
        stable = stable && !r.screens.crowded;
    JsonKey(j, "stable");
    JsonBool(j, stable);
    JsonCloseObject(j);
    // The caller prints with fputs, which adds no line end of its own.
    return j.text + "\n";
}
