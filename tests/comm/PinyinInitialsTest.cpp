#include <gtest/gtest.h>

#include <string>

#include "comm/PinyinInitials.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileApi.h"
#include "tests/comm/MarketFixture.h"

namespace {

class PinyinInitialsTest : public ::testing::Test {
protected:
    void Load(std::string_view table) {
        commtest::WriteProgramFile(GetAppPath(kPathSetting) + "pyjc.dat", table);
        LoadPinyinTable();
    }

    static std::string Initials(const char* name, int length = -1) {
        char buffer[kPinyinInitialsLength];
        std::memset(buffer, '?', sizeof buffer);
        BuildPinyinInitials(name, buffer, length < 0 ? static_cast<int>(std::strlen(name)) : length);
        return std::string(buffer, sizeof buffer);
    }
};

constexpr std::string_view kTable =
    "[P]\r\nP=浦\r\n[F]\r\nF=发\r\n[Y]\r\nY=银\r\n[H]\r\nH=行\r\n[X]\r\nX=行\r\n"
    "[S]\r\nS=石,沈,沈\r\n[Z]\r\nZ=石\r\n";

TEST_F(PinyinInitialsTest, GroupsFollowTheCharactersWithSeveralReadings) {
    Load(kTable);
    using namespace std::string_literals;
    // No character with two readings: the first group only.
    EXPECT_EQ(Initials("浦发沈"), "PFS\0\0\0\0\0\0\0\0\0\0\0\0\0"s);
    // One: the second group repeats the initials with its last reading.
    EXPECT_EQ(Initials("浦发银行"), "PFYHPFYX\0\0\0\0\0\0\0\0"s);
    // Two (石: S and Z, 行: H and X): all four groups.
    EXPECT_EQ(Initials("石行浦"), "SHP\0ZXP\0SXP\0ZHP\0"s);
    // Characters without readings contribute nothing; the length cuts the name.
    EXPECT_EQ(Initials("A浦", 3), "P\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s);
    EXPECT_EQ(Initials("浦发银行", 2), "P\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s);
}

TEST_F(PinyinInitialsTest, GroupOneStopsAtFourLettersAndCountsOnlyWhatItWalked) {
    Load(kTable);
    using namespace std::string_literals;
    EXPECT_EQ(Initials("浦发银浦石"), "PFYP\0\0\0\0\0\0\0\0\0\0\0\0"s);
}

// A zero byte in a folder's list (a damaged table) cuts nothing off: the
// characters after it keep their letter, and the merged ones are written.
TEST_F(PinyinInitialsTest, AMergeKeepsTheCharactersAfterAZeroByteAndAddsItsOwn) {
    using namespace std::string_literals;
    const CString file = GetAppPath(kPathSetting) + "pyjc.dat";
    commtest::WriteProgramFile(file, "[P]\r\nP=浦\0,朴\r\n"s);
    ASSERT_TRUE(AddPinyinLetters(file, PinyinLettersOf("[P]\r\nP=平\r\n[F]\r\nF=发\r\n")));
    LoadPinyinTable();
    EXPECT_EQ(Initials("浦朴平发"), "PPPF"s + std::string(12, '\0'));
}

TEST_F(PinyinInitialsTest, MissingTableGivesNoLetters) {
    Load(kTable);
    ASSERT_TRUE(DeleteFile(GetAppPath(kPathSetting) + "pyjc.dat"));
    LoadPinyinTable();
    EXPECT_EQ(Initials("浦发银行"), std::string(16, '\0'));
}

}  // namespace
