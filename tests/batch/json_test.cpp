// kosmiq-map's JSON writer: nesting with the commas in place, and strings that stay valid JSON whatever
// their bytes (well-formed UTF-8 kept, every other byte escaped as the character of its value).
#include <gtest/gtest.h>

#include <string>

#include "batch/json.h"
#include "support/json_read.h"

namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithTheirCommas) {
    JsonText j;
    JsonOpenObject(j);
    JsonKey(j, "a");
    JsonInteger(j, -3);
    JsonKey(j, "b");
    JsonOpenArray(j);
    JsonDecimal(j, 2.5, 1);
    JsonBool(j, true);
    JsonNull(j);
    JsonOpenObject(j);
    JsonCloseObject(j);
    JsonOpenArray(j);
    JsonCloseArray(j);
    JsonCloseArray(j);
    JsonKey(j, "c");
    JsonString(j, "d");
    JsonKey(j, "seed");
    JsonUnsigned(j, 18446744073709551615ull);
    JsonCloseObject(j);
    EXPECT_EQ(j.text, R"({"a":-3,"b":[2.5,true,null,{},[]],"c":"d","seed":18446744073709551615})");
}

TEST(JsonWriter, StringsOfAnyBytesStayValidJson) {
    struct Case {
        const char* bytes;
        const char* written;
        std::string read; // what a JSON reader makes of it (our reader turns \u00XX into that byte)
    } cases[] = {
        {"plain.dat", R"("plain.dat")", "plain.dat"},
        {"a\"b\\c", R"("a\"b\\c")", "a\"b\\c"},
        {"tab\tnew\nline\x01\x7f", R"("tab\u0009new\u000aline\u0001\u007f")", "tab\tnew\nline\x01\x7f"},
        {"\xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80\"",
         "\xc3\xbc \xe2\x82\xac \xf0\x9f\x98\x80"},                  // two, three and four bytes
        {"\xff", R"("\u00ff")", "\xff"},                             // never in UTF-8
        {"\xc0\xaf", R"("\u00c0\u00af")", "\xc0\xaf"},               // overlong '/'
        {"\xed\xa0\x80", R"("\u00ed\u00a0\u0080")", "\xed\xa0\x80"}, // a surrogate
        {"\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")", "\xf4\x90\x80\x80"}, // beyond U+10FFFF
        {"end\xe2\x82", R"("end\u00e2\u0082")", "end\xe2\x82"},                    // cut short
    };
    for (const Case& c : cases) {
        JsonText j;
        JsonString(j, c.bytes);
        EXPECT_EQ(j.text, c.written);
        Json parsed;
        ASSERT_TRUE(JsonReader(j.text).Read(parsed)) << j.text;
        EXPECT_EQ(parsed.text, c.read) << j.text;
    }
}

} // namespace
