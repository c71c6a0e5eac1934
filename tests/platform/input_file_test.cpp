// Inputs taken from a descriptor that is already open (standard input, for one) and the measure of a
// stream: a pipe is a stream whose length is known once read to its end, a plain file is not.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/input_file.h"

namespace {

TEST(InputFile, AnOpenPipeIsAStreamAndAnOpenFileKnowsItsSize) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "abcdef", 6), 6);
    close(ends[1]);
    InputFile pipeInput = InputFromDescriptor(ends[0]);
    ASSERT_EQ(pipeInput.error, 0);
    EXPECT_TRUE(pipeInput.stream);
    char bytes[4];
    EXPECT_EQ(ReadInput(pipeInput, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_EQ(SkipInput(pipeInput, 100), 2) << "the rest, to the end";
    CloseInputFile(pipeInput);
    EXPECT_EQ(close(ends[0]), 0) << "a descriptor taken in stays open";

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("0123456789", file);
    std::fflush(file);
    std::rewind(file);
    InputFile plain = InputFromDescriptor(fileno(file));
    EXPECT_FALSE(plain.stream);
    EXPECT_EQ(plain.size, 10);
    EXPECT_EQ(SkipInput(plain, 4), 5) << "more than the limit";
    std::fclose(file);
}

} // namespace
