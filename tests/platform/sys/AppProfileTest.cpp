/*
 * Checks the INI-style profile: strings, integers and binary blocks are written through AppProfile
 * and read back from the same file. Binary values are stored as text, so the tests also read and
 * write them through the string calls to pin the stored form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/AppProfile.h"
#include "tests/support/TestEnvironment.h"

namespace {

class AppProfileTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(testsupport::ProgramFolder() / "Setting"); }

    plat::AppProfile profile{"C:\\JolenStar\\Setting\\JolenStar.ini"};
};

TEST_F(AppProfileTest, StringsAndIntegersRoundTrip) {
    EXPECT_TRUE(profile.WriteProfileString("多日线天数", "多日线天数", "5"));
    EXPECT_TRUE(profile.WriteProfileInt("UserData", "Count", -12));
    EXPECT_EQ(profile.GetProfileString("多日线天数", "多日线天数", "0"), CString("5"));
    // Section and key match without regard to case, and the cast brings back the sign that the
    // unsigned result hides.
    EXPECT_EQ(static_cast<int>(profile.GetProfileInt("userdata", "count", 0)), -12);
    EXPECT_EQ(profile.GetProfileString("UserData", "Missing"), CString(""));
    EXPECT_EQ(profile.GetProfileInt("UserData", "Missing", 7), 7u);
    // A null entry lists the keys, of which the text shows the first.
    EXPECT_EQ(profile.GetProfileString("UserData", nullptr, "d"), CString("Count"));
    EXPECT_EQ(profile.GetProfileString(nullptr, nullptr, "d"), CString("多日线天数"));

    // A null entry deletes the section.
    EXPECT_TRUE(profile.WriteProfileString("UserData", nullptr, nullptr));
    EXPECT_EQ(profile.GetProfileString("UserData", "Count", "gone"), CString("gone"));
}

TEST_F(AppProfileTest, ValuesAreCutAtTheReadBuffer) {
    const std::string longValue(5000, 'x');
    EXPECT_TRUE(profile.WriteProfileString("s", "long", longValue.c_str()));
    // One place of a 4096-byte read buffer goes to the terminating zero.
    EXPECT_EQ(profile.GetProfileString("s", "long").GetLength(), 4095);
}

TEST_F(AppProfileTest, BinaryValuesAreLetterPairText) {
    unsigned char block[148];
    for (int i = 0; i < 148; ++i) block[i] = static_cast<unsigned char>(i * 7 + 0x80);
    EXPECT_TRUE(profile.WriteProfileBinary("UserData", "MoveCostData", block, sizeof block));
    EXPECT_EQ(profile.GetProfileString("UserData", "MoveCostData").GetLength(), 296);
    std::vector<BYTE> data;
    EXPECT_TRUE(profile.GetProfileBinary("UserData", "MoveCostData", data));
    EXPECT_EQ(data, std::vector<BYTE>(block, block + sizeof block));

    struct Case {
        const char* text;
        std::vector<BYTE> bytes;
    };
    // A counts as 0 and B as 1, so BA is 1 + 0 * 16 = 0x01 and AB is 0 + 1 * 16 = 0x10.
    const Case cases[] = {
        {"BAAB", {0x01, 0x10}},  // low half first
        {"BAA", {0x01}},         // an odd last character is dropped
        {"", {}},
    };
    for (const Case& c : cases) {
        profile.WriteProfileString("s", "bin", c.text);
        // Stale bytes go in first, so that the empty text has to clear the vector and not just
        // return FALSE.
        data.assign(3, 0xEE);
        EXPECT_EQ(profile.GetProfileBinary("s", "bin", data), c.bytes.empty() ? FALSE : TRUE) << c.text;
        EXPECT_EQ(data, c.bytes) << c.text;
    }
    EXPECT_FALSE(profile.GetProfileBinary("s", "missing", data));
}

}  // namespace
