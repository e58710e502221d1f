/*
 * Checks that plat::Fnv1aHash gives fixed 64-bit values, whether a text is hashed at once or in
 * two pieces.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "platform/base/Fnv1aHash.h"

// Values kept on disk are made of these: the published FNV-1a values.
TEST(Fnv1aHashTest, GivesThePublishedValues) {
    const struct {
        std::string_view text;
        std::uint64_t value;
    } cases[] = {
        {"", 0xCBF29CE484222325ull},
        {"a", 0xAF63DC4C8601EC8Cull},
        {"foobar", 0x85944171F73967E8ull},
        {"\xB9\xC9\xC6\xB1", 0x76CF6C638A2618A6ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plat::Fnv1aHash::Of(c.text), c.value);
        // "foobar" goes in as "foo" and "bar". The state must carry over between calls with no
        // separator or length mixed in.
        plat::Fnv1aHash pieces;
        pieces.AddText(c.text.substr(0, c.text.size() / 2));
        pieces.AddBytes(c.text.data() + c.text.size() / 2, c.text.size() - c.text.size() / 2);
        EXPECT_EQ(pieces.Value(), c.value);
    }
}
