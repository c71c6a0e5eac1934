// The JSON text of kosmiq-map's reports: commas by the writer's state, strings escaped byte by byte.
#include "batch/json.h"

#include <cstdio>

namespace {

// Runs before each value and key. A value after its key takes no comma, but needComma is set
// either way, so in {"a":1,"b":2} the 1 follows the colon directly and the key "b" gets the comma.
void BeforeValue(JsonText& json) {
    if (json.afterKey)
        json.afterKey = false;
    else if (json.needComma)
        json.text += ',';
    json.needComma = true;
}

void Open(JsonText& json, char bracket) {
    BeforeValue(json);
    json.text += bracket;
    // Cleared only after BeforeValue has set it, so the first item inside gets no comma.
    json.needComma = false;
}

void Close(JsonText& json, char bracket) {
    json.text += bracket;
    // The closed object or array is itself a value in its parent, so one flag serves any depth
    // without a stack, even after an empty {}.
    json.needComma = true;
}

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character that starts at s (2..4 bytes), or 0: no overlong forms,
// no surrogates, nothing beyond U+10FFFF. s ends with a 0 byte, which is never a continuation.
int32_t MultibyteLength(const unsigned char* s) {
    const unsigned char c = s[0];
    // C0 and C1 could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return Continuation(s[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would be a
        // surrogate.
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
        // The tests stop at the first failure, so nothing past the ending 0 is read.
        return s[1] >= low && s[1] <= high && Continuation(s[2]) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 needs 90 or more to reach U+10000; F4 above 8F would pass U+10FFFF.
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
        return s[1] >= low && s[1] <= high && Continuation(s[2]) && Continuation(s[3]) ? 4 : 0;
    }
    return 0;
}

} // namespace

void JsonOpenObject(JsonText& json) {
    Open(json, '{');
}

void JsonCloseObject(JsonText& json) {
    Close(json, '}');
}

void JsonOpenArray(JsonText& json) {
    Open(json, '[');
}

void JsonCloseArray(JsonText& json) {
    Close(json, ']');
}

void JsonKey(JsonText& json, const char* key) {
    JsonString(json, key);
    json.text += ':';
    // Set after JsonString, whose BeforeValue would otherwise clear it.
    json.afterKey = true;
}

void JsonString(JsonText& json, const char* value) {
    BeforeValue(json);
    json.text += '"';
    const unsigned char* s = reinterpret_cast<const unsigned char*>(value);
    while (*s != 0) {
        const int32_t length = *s >= 0x80 ? MultibyteLength(s) : 0;
        if (length > 0) {
            json.text.append(reinterpret_cast<const char*>(s), static_cast<size_t>(length));
            s += length;
            continue;
        }
        if (*s == '"' || *s == '\\') {
            json.text += '\\';
            json.text += static_cast<char>(*s);
        } else if (*s < 0x20 || *s >= 0x7F) {
            // Six characters and the ending 0 take 7 bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(*s));
            json.text += escape;
        } else {
            json.text += static_cast<char>(*s);
        }
        ++s;
    }
    json.text += '"';
}

void JsonInteger(JsonText& json, int64_t value) {
    BeforeValue(json);
    json.text += std::to_string(value);
}

// Kept apart from JsonInteger so that values above the int64_t maximum don't turn negative.
void JsonUnsigned(JsonText& json, uint64_t value) {
    BeforeValue(json);
    json.text += std::to_string(value);
}

void JsonDecimal(JsonText& json, double value, int32_t decimals) {
    BeforeValue(json);
    char number[64];
    std::snprintf(number, sizeof number, "%.*f", static_cast<int>(decimals), value);
    json.text += number;
}

void JsonBool(JsonText& json, bool value) {
    BeforeValue(json);
    json.text += value ? "true" : "false";
}

void JsonNull(JsonText& json) {
    BeforeValue(json);
    json.text += "null";
}
