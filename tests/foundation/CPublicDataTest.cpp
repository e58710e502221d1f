/*
 * Checks how CPublicData reads and writes settings when a call can name two ini files. Each test
 * writes small files, makes the call, then compares both the returned result and the output
 * argument, because the two can disagree. A string found in the second file replaces one from the
 * first, while key lists from both files are joined. The fixture works on the one shared object,
 * so what a test expects must come from the files it writes itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/CPublicData.h"
#include "tests/foundation/FoundationFixtures.h"

namespace publicdata_test {

using foundation_test::WriteSettingFile;

const CString kMissing = "C:\\JolenStar\\Setting\\missing.ini";

class CPublicDataTest : public ::testing::Test {
protected:
    CPublicData& data = *GetPublicData();
};

}  // namespace publicdata_test

using publicdata_test::CPublicDataTest;
using publicdata_test::kMissing;
using publicdata_test::WriteSettingFile;

TEST_F(CPublicDataTest, OneInstance) { EXPECT_EQ(GetPublicData(), GetPublicData()); }

TEST_F(CPublicDataTest, SecondFileWins) {
    // The key only is absent from the second file and empty has no text here, so the cases tell a
    // fallback to the first file from a replacement by the second.
    const CString one = WriteSettingFile("one.ini", "[S]\r\nk=1\r\nonly=first\r\nempty=\r\n");
    const CString two = WriteSettingFile("two.ini", "[S]\r\nk=2\r\nempty=second\r\n");
    struct Case {
        CString file, second;
        const char* key;
        int result;
        const char* value;
    } cases[] = {
        {one, two, "k", 1, "2"},          {one, two, "only", 1, "first"},
        {kMissing, two, "k", 1, "2"},     {kMissing, kMissing, "k", 0, "untouched"},
        {one, two, "empty", 1, "second"}, {"", two, "k", 1, "2"},
        {one, "", "k", 1, "1"},           {one, two, "none", 0, "untouched"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a read that finds nothing can be seen to leave the caller's text
        // alone.
        CString value = "untouched";
        EXPECT_EQ(data.ReadIniString("S", c.key, value, c.file, c.second), c.result) << c.file << c.key;
        EXPECT_EQ(value, c.value) << c.file << " " << c.key;
    }
    CString value;
    const CString longValue = WriteSettingFile("long.ini", "[S]\r\nk=" + std::string(200, 'x') + "\r\n");
    EXPECT_EQ(data.ReadIniString("S", "k", value, longValue), 1);
    // A value of 200 characters arrives cut to 127, and the read still reports success.
    EXPECT_EQ(value.GetLength(), 127);
}

TEST_F(CPublicDataTest, DefaultProfileFile) {
    foundation_test::AppProfileScope app;
    WriteSettingFile("JolenStar.ini", "[S]\r\nk=default\r\nlist=3;;5;x7\r\nn=9\r\n");
    CString value;
    // With both file names empty the read goes to JolenStar.ini.
    EXPECT_EQ(data.ReadIniString("S", "k", value, "", ""), 1);
    EXPECT_EQ(value, "default");

    std::vector<int> list{1};
    EXPECT_EQ(data.ReadIniIntList("S", "list", list), 1);
    // Numbers are appended after the 1 already there. In "3;;5;x7" the empty piece is skipped and
    // x7, which does not start with a digit, becomes 0.
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5, 0}));
    EXPECT_EQ(data.ReadIniIntList("S", "none", list), 0);

    int number = -1;
    EXPECT_EQ(data.ReadIniInt("S", "n", number), 1);
    EXPECT_EQ(number, 9);
    // A key missing from the default file still returns 1 and stores 0, whereas a missing file
    // returns 0 and leaves the number as it was.
    EXPECT_EQ(data.ReadIniInt("S", "none", number), 1);
    EXPECT_EQ(number, 0);
    number = -1;
    EXPECT_EQ(data.ReadIniInt("S", "n", number, kMissing), 0);
    EXPECT_EQ(number, -1);
}

TEST_F(CPublicDataTest, WritesOnlyToFilesThatExist) {
    const CString one = WriteSettingFile("one.ini", "[S]\r\n");
    const CString two = WriteSettingFile("two.ini", "");
    EXPECT_EQ(data.WriteIniString("S", "k", "v", one, two), 1);
    // The file was empty, so the write had to create the section as well as the key.
    EXPECT_EQ(foundation_test::ReadProgramFile(two), "[S]\r\nk=v\r\n");
    EXPECT_EQ(data.WriteIniString("S", "k", "w", kMissing, two), 1);
    EXPECT_EQ(data.WriteIniString("S", "k", "v", kMissing, ""), 0);
    EXPECT_EQ(foundation_test::ReadProgramFile(kMissing), "<missing>");
    CString value;
    data.ReadIniString("S", "k", value, one);
    // The first write reached both files. The second named a missing file and two.ini, so one.ini
    // still holds v, not w.
    EXPECT_EQ(value, "v");
}

TEST_F(CPublicDataTest, SectionKeysOfBothFiles) {
    const CString one = WriteSettingFile("one.ini", "[S]\r\na=1\r\nb=2\r\n[T]\r\nt=1\r\n");
    const CString two = WriteSettingFile("two.ini", "[S]\r\nb=3\r\nc=4\r\n");
    const CString empty = WriteSettingFile("empty.ini", "");
    std::vector<CString> keys{"kept"};
    EXPECT_EQ(data.ReadSectionKeys("S", keys, one, two), 1);
    // Names go after the existing entries, first file before second, and b appears twice because
    // duplicates are kept.
    EXPECT_EQ(keys, (std::vector<CString>{"kept", "a", "b", "b", "c"}));
    keys.clear();
    // A null section lists the section names instead of keys.
    EXPECT_EQ(data.ReadSectionKeys(nullptr, keys, one, two), 1);
    EXPECT_EQ(keys, (std::vector<CString>{"S", "T", "S"}));
    keys.clear();
    // The result does not tell whether keys were found: an empty first file gives 0 although b and
    // c are appended, while a missing first file gives 1.
    EXPECT_EQ(data.ReadSectionKeys("S", keys, empty, two), 0);
    EXPECT_EQ(keys, (std::vector<CString>{"b", "c"}));
    keys.clear();
    EXPECT_EQ(data.ReadSectionKeys("S", keys, kMissing, two), 1);
    EXPECT_EQ(data.ReadSectionKeys("S", keys, kMissing, kMissing), 0);
}

TEST_F(CPublicDataTest, SectionsWithoutKeysGiveTheirLines) {
    const CString file = WriteSettingFile("raw.ini", "[A]\r\nx=1\r\n[s]\r\n;note\r\n\r\nplain line\r\n[B]\r\ny=2\r\n");
    std::vector<CString> keys;
    EXPECT_EQ(data.ReadSectionKeys("S", keys, file), 1);
    // The section is found although its header is a lower-case [s]. Its comment, blank line and
    // plain text come back as they stand, up to the next header.
    EXPECT_EQ(keys, (std::vector<CString>{";note", "", "plain line"}));
}
