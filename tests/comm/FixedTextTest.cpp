#include <gtest/gtest.h>

#include <string>

#include "comm/FixedText.h"

namespace {

TEST(FixedTextTest, FieldsAreCutToWholeCharactersAndZeroFilled) {
    struct Case {
        const char* text;
        std::size_t width;
        std::string field;
    };
    // "板块" is B0 E5 BF E9; "誠" is D5 5C, its trail byte a backslash.
    const Case cases[] = {
        {"ABCDEF", 4, "ABCD"},
        {"AB", 4, std::string("AB\0\0", 4)},
        {"A板块", 4, std::string("A\xB0\xE5\0", 4)},
        {"A板块", 5, "A板块"},
        {"AB誠", 3, std::string("AB\0", 3)},
        {"\xB0", 2, std::string("\xB0\0", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string field(c.width, 'x');
        CopyFixedText(field.data(), c.width, c.text);
        EXPECT_EQ(field, c.field);
    }
}

}  // namespace
