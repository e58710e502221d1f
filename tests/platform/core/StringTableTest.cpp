/*
 * Checks string lookup by id, through StringTable::Load and through the Windows-style LoadString.
 * The tables are registered by static objects, before the tests use them.
 */
#include <gtest/gtest.h>

#include "platform/core/StringTable.h"

namespace string_table_test {

const plat::StringTable::Entry kEntries[] = {{60001, "ab中文"}, {60002, "first"}};
const plat::StringTable::Entry kLaterEntries[] = {{60002, "second"}};
const plat::StringTable::Registrar kRegistrar(kEntries);
// Statics in one source file are initialized from top to bottom, so "first" is registered for
// 60002 before "second".
const plat::StringTable::Registrar kLaterRegistrar(kLaterEntries);

}  // namespace string_table_test

TEST(StringTableTest, LoadsByIdAndCutsOnCharacterBoundaries) {
    CString text("untouched");
    EXPECT_FALSE(plat::StringTable::Load(60099, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_TRUE(plat::StringTable::Load(60002, text));
    EXPECT_EQ(text, "first");  // the first registration of an id stays

    struct Case {
        int bufferMax;
        const char* text;
    };
    // Each Chinese character takes two bytes and the terminator one. A size of 6 leaves room for
    // five bytes, half of the last character, so the text stops after four.
    const Case cases[] = {{1, ""}, {4, "ab"}, {5, "ab中"}, {6, "ab中"}, {7, "ab中文"}, {64, "ab中文"}};
    for (const Case& c : cases) {
        char buffer[64] = "xxxx";
        int length = LoadString(HINSTANCE(), 60001, buffer, c.bufferMax);
        EXPECT_STREQ(buffer, c.text) << c.bufferMax;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text)));
    }
    char buffer[8] = "keep";
    EXPECT_EQ(LoadString(HINSTANCE(), 60099, buffer, 8), 0);
    // With a size of 0 not even a terminator is written.
    EXPECT_EQ(LoadString(HINSTANCE(), 60001, buffer, 0), 0);
    EXPECT_STREQ(buffer, "keep");
}
