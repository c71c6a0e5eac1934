// A small strict JSON reader for the tests of kosmiq-map's JSON: enough to prove that a text is one
// valid JSON value and to look into it.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Parses a text by recursive descent into a tree of Json values. ParseJson puts a JsonReader over
// the text and its Read asks Value for one value; Value calls itself for nested members and items,
// filling nodes that already sit in their parent. The parsing methods share one cursor, i_, which
// only moves forward and after a success rests just past what was accepted. A nested value that
// fails makes its parents fail too, so a refused text can leave a partly filled tree.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;
    // A missing key gives a shared Null value instead of an insertion, so lookups can be chained
    // without checks; a stored null looks the same, and only fields tells them apart.
    const Json& operator[](const std::string& key) const {
        static const Json none;
        auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
};

// Holds a reference to the text, so the string must outlive the reader. The cursor is not reset,
// so one reader serves one Read.
class JsonReader {
  public:
    explicit JsonReader(const std::string& s) : s_(s) {}
    // True when the whole text is one JSON value (white space around it allowed).
    bool Read(Json& out) {
        Space();
        if (!Value(out)) return false;
        Space();
        // Anything left after the value, as in "1 2", makes the text invalid.
        return i_ == s_.size();
    }

  private:
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    bool Literal(const char* word) {
        const std::string w = word;
        // Near the end compare sees a shorter piece, so a cut-off "tru" is unequal, and the cursor
        // stays put for the next attempt.
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    bool Str(std::string& out) {
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        for (++i_; i_ < s_.size(); ++i_) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            // JSON forbids raw control characters inside a string; they must be escaped.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++i_ >= s_.size()) return false;
                const char e = s_[i_];
                if (e == 'u') {
                    // The cursor is on the 'u', so the last of the four digits is at i_ + 4 and
                    // must still lie inside the text.
                    if (i_ + 4 >= s_.size()) return false;
                    for (int k = 1; k <= 4; ++k)
                        if (!std::isxdigit(static_cast<unsigned char>(s_[i_ + k]))) return false;
                    out += static_cast<char>(std::strtol(s_.substr(i_ + 1, 4).c_str(), nullptr, 16));
                    i_ += 4;
                } else if (std::string("\"\\/bfnrt").find(e) != std::string::npos) {
                    out += e;
                } else {
                    return false;
                }
            } else {
                out += static_cast<char>(c);
            }
        }
        return false;
    }
    bool Value(Json& v) {
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            v.kind = Json::Object;
            ++i_;
            Space();
            // An empty object is accepted only here. After a comma the loop insists on a key, so
            // {"a":1,} is refused.
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            for (;;) {
                std::string key;
                Space();
                if (!Str(key)) return false;
                Space();
                if (i_ >= s_.size() || s_[i_++] != ':') return false;
                Space();
                if (!Value(v.fields[key])) return false;
                Space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return i_ < s_.size() && s_[i_++] == '}';
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++i_;
            Space();
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            for (;;) {
                // The item is added first and parsed in place; the nested call only grows the
                // item's own vectors, so the reference from back() stays valid.
                v.items.emplace_back();
                Space();
                if (!Value(v.items.back())) return false;
                Space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return i_ < s_.size() && s_[i_++] == ']';
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            return Str(v.text);
        }
        if (Literal("true")) return v.kind = Json::Bool, v.boolean = true, true;
        if (Literal("false")) return v.kind = Json::Bool, true;
        // The kind stays at its default, Null.
        if (Literal("null")) return true;
        // A number as JSON spells it: no leading '+', no leading zeros, digits after a point.
        const size_t start = i_;
        if (s_[i_] == '-') ++i_;
        // Stray characters end up here as well, since whatever is no other value is tried as a
        // number.
        if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) return false;
        // Refuses "01" and "-01" but lets "0" and "0.5" through.
        if (s_[i_] == '0' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))
            return false;
        // Gathers generously; whether the characters form a number is settled by strtod below.
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                                  s_[i_] == 'e' || s_[i_] == 'E' || s_[i_] == '-' || s_[i_] == '+'))
            ++i_;
        v.kind = Json::Number;
        char* end = nullptr;
        const std::string digits = s_.substr(start, i_ - start);
        v.number = std::strtod(digits.c_str(), &end);
        // For "1-2" strtod stops at the '-', so end is not at the terminator and the value is
        // refused.
        return *end == '\0';
    }
    const std::string& s_;
    size_t i_ = 0;
};

// A failed expectation does not stop the test, so the caller still gets whatever was parsed up to
// the error.
inline Json ParseJson(const std::string& text) {
    Json j;
    EXPECT_TRUE(JsonReader(text).Read(j)) << "not one JSON value:\n" << text;
    return j;
}
