/*
 * Covers reading and writing INI files: single values, numbers, whole sections, hexadecimal lists
 * and binary records stored as text. Tests write a file into the settings folder or let the write
 * functions create it, then read it back through the same family of functions. What differs
 * between the readers is how they report an empty value, an absent key or a missing file, and
 * whether they then touch the caller's variable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "tests/foundation/FoundationFixtures.h"

using foundation_test::WriteSettingFile;


TEST(IniFileTest, ReadsValuesAndIntegers) {
    const CString file = WriteSettingFile("a.ini",
                                  "[S]\r\nname=行情\r\nempty=\r\nnumber=42\r\nword=abc\r\n"
                                  "lowest=-2147483648\r\n");
    CString value = "old";
    EXPECT_TRUE(IniReadString("S", "name", value, file));
    EXPECT_EQ(value, "行情");
    // An empty value also gives FALSE, but it does overwrite the caller's string. With a missing
    // file or a null path the string keeps its old content.
    EXPECT_FALSE(IniReadString("S", "empty", value, file));
    EXPECT_EQ(value, "");
    value = "old";
    EXPECT_FALSE(IniReadString("S", "name", value, "C:\\JolenStar\\Setting\\missing.ini"));
    EXPECT_FALSE(IniReadString("S", "name", value, nullptr));
    EXPECT_EQ(value, "old");

    EXPECT_EQ(IniGetString("S", "name", "def", file), "行情");
    // IniGetString treats an empty value like an absent key and returns the default.
    EXPECT_EQ(IniGetString("S", "empty", "def", file), "def");
    EXPECT_EQ(IniGetString("S", "absent", "def", file), "def");

    EXPECT_EQ(IniReadInt("S", "number", 7, file), 42);
    // Text that is not a number reads as 0; the default is for absent keys and files.
    EXPECT_EQ(IniReadInt("S", "word", 7, file), 0);
    EXPECT_EQ(IniReadInt("S", "absent", 7, file), 7);
    EXPECT_EQ(IniReadInt("S", "number", 7, "C:\\JolenStar\\Setting\\missing.ini"), 7);

    int number = 5;
    EXPECT_TRUE(IniReadIntEx("S", "number", number, file));
    EXPECT_EQ(number, 42);
    // The lowest int gives the same answer as an absent key, FALSE and 0, so it cannot be read
    // back this way. Only the null path leaves the number untouched.
    EXPECT_FALSE(IniReadIntEx("S", "lowest", number, file));
    EXPECT_EQ(number, 0);
    number = 5;
    EXPECT_FALSE(IniReadIntEx("S", "absent", number, file));
    EXPECT_EQ(number, 0);
    number = 5;
    EXPECT_FALSE(IniReadIntEx("S", "number", number, nullptr));
    EXPECT_EQ(number, 5);
}

TEST(IniFileTest, LongValuesAreReadWhole) {
    // The lengths lie on both sides of 256 and far beyond it, so a value cut at a fixed buffer
    // size would show.
    for (int length : {255, 256, 1000, 5000}) {
        const std::string text(length, 'v');
        const CString file = WriteSettingFile("long.ini", "[S]\r\nk=" + text + "\r\n");
        EXPECT_EQ(IniReadLongString("S", "k", "", file).str(), text) << length;
    }
    EXPECT_EQ(IniReadLongString("S", "k", "def", nullptr), "def");
}

TEST(IniFileTest, SectionKeysAndValues) {
    const CString file = WriteSettingFile("keys.ini", "[A]\r\nb=2\r\na=1\r\n[B]\r\nx=行情\r\n");
    std::vector<CString> keys{"old"};
    EXPECT_TRUE(IniReadSectionKeys("A", keys, file));
    EXPECT_EQ(keys, (std::vector<CString>{"b", "a"}));
    // A null section name lists the sections themselves instead of the keys of one.
    EXPECT_TRUE(IniReadSectionKeys(nullptr, keys, file));
    EXPECT_EQ(keys, (std::vector<CString>{"A", "B"}));
    EXPECT_TRUE(IniReadSectionValues("B", keys, file));
    EXPECT_EQ(keys, (std::vector<CString>{"行情"}));
    // An absent section in a file with content is a success with an empty list. An empty or
    // missing file is a failure, and the list is cleared there too.
    EXPECT_TRUE(IniReadSectionKeys("none", keys, file));
    EXPECT_TRUE(keys.empty());

    const CString empty = WriteSettingFile("empty.ini", "");
    keys = {"old"};
    EXPECT_FALSE(IniReadSectionKeys("A", keys, empty));
    EXPECT_TRUE(keys.empty());
    keys = {"old"};
    EXPECT_FALSE(IniReadSectionValues("A", keys, "C:\\JolenStar\\Setting\\missing.ini"));
    EXPECT_TRUE(keys.empty());
}

// The section's values come from one read of the section; each is what
// reading its key alone gives.
TEST(IniFileTest, SectionValuesAreWhatEachKeyReadsAlone) {
    const std::string longValue(5000, 'v');
    // Two GBK keys whose second bytes differ only as "A" and "a" do.
    const std::string upperTrail = "\x81\x41";
    // Ignoring case must not reach into the second byte of a GBK character; otherwise these two
    // keys would count as one and both read the first value.
    const std::string lowerTrail = "\x81\x61";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"long values", "[S]\r\nk=" + longValue + "\r\nnext=1\r\n"},
        {"duplicate keys", "[S]\r\na=1\r\nb=2\r\nA=3\r\n a =4\r\n"},
        {"empty values", "[S]\r\ne=\r\nf=  \r\ng=\"\"\r\n"},
        {"GBK texts", "[S]\r\n行情=上证指数\r\n" + upperTrail + "=1\r\n" + lowerTrail + "=2\r\n"},
        {"quotes, equals signs and other lines",
         "[S]\r\nq=\"a b\"\r\nr='x'\r\ns=\"x'\r\nt=a=b\r\n; comment\r\nplain line\r\n=nokey\r\n\r\n"},
        {"comments", "[S]\r\n;a=9\r\n a = 1 \r\n  ; b=2\r\nb=\"q\"\r\n;a=8\r\n"},
        {"a repeated section", "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\n"},
        {"no such section", "[T]\r\na=1\r\n"},
    };
    for (const auto& c : cases) {
        const CString file = WriteSettingFile("values.ini", c.text);
        std::vector<CString> keys;
        ASSERT_TRUE(IniReadSectionKeys("S", keys, file)) << c.name;
        std::vector<CString> expected;
        // The expected values are computed from single reads, not spelled out, so the loop checks
        // that both ways of reading agree on duplicates, quotes, spaces and comments.
        for (const CString& key : keys) expected.push_back(IniReadLongString("S", key, "", file));
        std::vector<CString> values{"old"};
        EXPECT_TRUE(IniReadSectionValues("S", values, file)) << c.name;
        EXPECT_EQ(values, expected) << c.name;
    }
}

TEST(IniFileTest, Writes) {
    const CString file = GetAppPath(kPathSetting) + "w.ini";
    EXPECT_TRUE(IniWriteString("S", "k", "v", file));
    EXPECT_TRUE(IniWriteInt("S", "n", -12, file));
    EXPECT_EQ(IniGetString("S", "k", "", file), "v");
    EXPECT_EQ(IniReadInt("S", "n", 0, file), -12);
    // A null value deletes the key, so the next read falls back to its default.
    EXPECT_TRUE(IniWriteString("S", "k", nullptr, file));
    EXPECT_EQ(IniGetString("S", "k", "gone", file), "gone");
    EXPECT_FALSE(IniWriteString("S", "k", "v", nullptr));
    EXPECT_FALSE(IniWriteInt("S", "k", 1, nullptr));
}

TEST(IniFileTest, HexLists) {
    const std::vector<CString> list{"1100", "0x4000", "zz", "11200"};
    EXPECT_TRUE(IsInHexList(list, 0x1100));
    EXPECT_TRUE(IsInHexList(list, 0x4000));
    // "11200" matches because only the low 16 bits count: 0x11200 becomes 0x1200.
    EXPECT_TRUE(IsInHexList(list, 0x1200));
    // "zz" holds no hexadecimal digits and parses as 0, so it matches 0. An empty list matches
    // nothing.
    EXPECT_TRUE(IsInHexList(list, 0));
    EXPECT_FALSE(IsInHexList(list, 0x2000));
    EXPECT_FALSE(IsInHexList({}, 0));
}

TEST(IniFileTest, RecordsAsLetterPairText) {
    const CString file = GetAppPath(kPathSetting) + "r.ini";
    const unsigned char record[4] = {0x01, 0x7F, 0x80, 0xFF};
    EXPECT_TRUE(WriteIniStruct("S", "r", record, sizeof record, file));
    // Each byte becomes two characters, 'A' plus the remainder and 'A' plus the quotient of a
    // division by 16, with the byte taken as signed. 0x7F gives 15 and 7, so "PH"; 0x80 is -128
    // and gives 0 and -8, so "A9"; 0xFF is -1 and gives -1 and 0, so "@A".
    EXPECT_EQ(IniGetString("S", "r", "", file), "BAPHA9@A");

    unsigned char read[6] = {9, 9, 9, 9, 9, 9};
    // The result is the length of the stored text, 4 * 2 = 8, whatever the buffer size. Bytes past
    // the end of the record are set to 0.
    EXPECT_EQ(ReadIniStruct("S", "r", read, 6, file), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 6), std::string("\x01\x7F\x80\xFF\0\0", 6));
    // Only as many bytes as the record holds.
    unsigned char small[2] = {};
    EXPECT_EQ(ReadIniStruct("S", "r", small, 2, file), 8);
    EXPECT_EQ(small[1], 0x7F);
    EXPECT_EQ(ReadIniStruct("S", "none", read, 6, file), 0);
    // The buffer held 0x01 here, so an absent key clears it instead of leaving old data.
    EXPECT_EQ(read[0], 0);
}

TEST(IniFileTest, ASectionIsWrittenAtOnceKeepingItsOtherLines) {
    const CString file = WriteSettingFile("s.ini", "[S]\r\nkeep=1\r\nB=old\r\n[T]\r\nb=other\r\n");
    EXPECT_TRUE(IniWriteSectionValues("S", {{"c", "新"}, {"b", "2"}, {"d", ""}}, file));
    std::vector<CString> keys;
    IniReadSectionKeys("S", keys, file);
    // "b" replaces "B" in place because keys match without regard to case, and it brings its own
    // spelling. New keys follow at the end in the order given, and "d" is listed although its
    // value is empty.
    EXPECT_EQ(keys, (std::vector<CString>{"keep", "b", "c", "d"}));
    EXPECT_EQ(IniGetString("S", "keep", "", file), "1");
    EXPECT_EQ(IniGetString("S", "b", "", file), "2");
    EXPECT_EQ(IniGetString("S", "c", "", file), "新");
    // The key of the same name in the next section is left alone.
    EXPECT_EQ(IniGetString("T", "b", "", file), "other");

    // A section that does not exist yet is created.
    EXPECT_TRUE(IniWriteSectionValues("New", {{"k", "v"}}, file));
    EXPECT_EQ(IniGetString("New", "k", "", file), "v");
    EXPECT_FALSE(IniWriteSectionValues("S", {{"k", "v"}}, nullptr));
}
