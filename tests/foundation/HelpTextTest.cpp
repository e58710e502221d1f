/*
 * Looks up help texts by their bracketed key in a text file, and checks what happens to the file
 * when a key is missing. A found text runs up to the next key, and blank lines before it are
 * skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/HelpText.h"
#include "platform/sys/FileSystem.h"
#include "tests/foundation/FoundationFixtures.h"

namespace helptext_test {

CString WriteHelpFile(const std::string& content) { return foundation_test::WriteSettingFile("help.txt", content); }

}  // namespace helptext_test

TEST(HelpTextTest, FindsTheTextAfterTheKey) {
    const CString file = helptext_test::WriteHelpFile("[10]\r\n第一条\r\n[20]\r\n\r\nsecond\r\n");
    EXPECT_EQ(LookupHelpText(file, "[10]"), "第一条\r\n");
    EXPECT_EQ(LookupHelpText(file, "[20]"), "second\r\n");
}

TEST(HelpTextTest, MissingKeysAreAppended) {
    const CString file = helptext_test::WriteHelpFile("[10]\r\ntext\r\n");
    EXPECT_EQ(LookupHelpText(file, "[30]"), "这是什么?");
    // A blank line and the bare key are added at the end. The second lookup finds that key without
    // a text, so it answers the same and adds nothing more.
    EXPECT_EQ(plat::ReadFileContents(file.str()), "[10]\r\ntext\r\n\r\n[30]\r\n");
    EXPECT_EQ(LookupHelpText(file, "[30]"), "这是什么?");
    EXPECT_EQ(plat::ReadFileContents(file.str()), "[10]\r\ntext\r\n\r\n[30]\r\n");
}

TEST(HelpTextTest, NoFileOrNoKey) {
    const CString placeholder("\xD5\xE2\xCA\xC7\xCA\xB2\xC3\xB4?");
    EXPECT_EQ(LookupHelpText("C:\\JolenStar\\Setting\\none.txt", "[10]"), placeholder);
    // A lookup in a file that does not exist must not create it.
    EXPECT_FALSE(plat::ReadFileContents("C:\\JolenStar\\Setting\\none.txt"));
    EXPECT_EQ(LookupHelpText(helptext_test::WriteHelpFile("[10]x"), ""), placeholder);
    EXPECT_EQ(LookupHelpText(nullptr, "[10]"), placeholder);
}
