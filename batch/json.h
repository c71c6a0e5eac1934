// JSON text written in order (objects, arrays, keys and values) with the commas put in for the caller;
// every text value is valid JSON whatever its bytes.
#pragma once
#include <cstdint>
#include <string>

struct JsonText {
    std::string text;
    bool needComma = false; // a value or key before this one in the open object or array
    bool afterKey = false;  // a key has been written and waits for its value
};

void JsonOpenObject(JsonText& json);
void JsonCloseObject(JsonText& json);
void JsonOpenArray(JsonText& json);
void JsonCloseArray(JsonText& json);
void JsonKey(JsonText& json, const char* key);

// Well-formed UTF-8 stays as it is; quotes, backslashes and control characters are escaped, and any
// other byte is written as the escape of the character with its value (\u00XX), so that a file name
// of any bytes still makes valid JSON.
void JsonString(JsonText& json, const char* value);
void JsonInteger(JsonText& json, int64_t value);
void JsonUnsigned(JsonText& json, uint64_t value);
// A finite number with the given count of decimals (0..9), as printf's %.*f writes it.
void JsonDecimal(JsonText& json, double value, int32_t decimals);
void JsonBool(JsonText& json, bool value);
void JsonNull(JsonText& json);
