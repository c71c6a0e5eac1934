// The seed that both programs' --seed take.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

// Checks that SeedFromText accepts decimal digits from 0 to 2^64 - 1 and refuses empty, signed,
// padded, hexadecimal or larger text.
TEST(Seeds, AWholeNumberFromZeroUp) {
    uint64_t seed = 7;
    EXPECT_TRUE(SeedFromText("0", seed));
    EXPECT_EQ(seed, 0u);
    EXPECT_TRUE(SeedFromText("18446744073709551615", seed));
    EXPECT_EQ(seed, 18446744073709551615u);
    for (const char* text : {"", "-1", " 5", "5 ", "5x", "x", "18446744073709551616", "0x10"})
        EXPECT_FALSE(SeedFromText(text, seed)) << text;
}

} // namespace
