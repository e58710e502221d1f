/*
 * Checks that inflating a zlib stream succeeds at exactly the stated output length.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/InflateApi.h"

namespace {

// "hello hello hello" as zlib writes it.
const std::string kStream("\x78\x9c\xcb\x48\xcd\xc9\xc9\x57\xc8\x40\x90\x00\x3a\x2e\x06\x7d", 16);

TEST(InflateTest, AStreamInflatesOnlyToItsExactLength) {
    EXPECT_EQ(plat::InflateExact(kStream, 17), std::string("hello hello hello"));
    // The text has 17 characters; one fewer, one more, a truncated stream or plain text must give
    // no value.
    EXPECT_FALSE(plat::InflateExact(kStream, 16).has_value());
    EXPECT_FALSE(plat::InflateExact(kStream, 18).has_value());
    EXPECT_FALSE(plat::InflateExact(kStream.substr(0, 10), 17).has_value());
    EXPECT_FALSE(plat::InflateExact("not a stream", 17).has_value());
}

}  // namespace
