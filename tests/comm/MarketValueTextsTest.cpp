/*
 * Checks the texts that stand for a field's coded values in a market. NegativeIndex.ini lists the
 * markets and the file each one reads. The tests write these files into the settings folder, call
 * LoadValueTextIndex to take in the list, then LoadMarketValueTexts to read one market's file, and
 * look texts up with GetValueText under "field-value". The index outlives a single test, so the
 * list has to be written first and loaded after.
 */
#include <gtest/gtest.h>

#include "comm/MarketValueTexts.h"
#include "comm/ServerDataFiles.h"
#include "comm/ValueTextIndex.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/MarketFixture.h"

namespace {

using commtest::WriteProgramFile;

// Loading the index before and after each test drops the texts another test left, which would make
// a first load look like a repeated one.
class ValueTextsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadValueTextIndex(); }
    void TearDown() override { LoadValueTextIndex(); }
};

// The low byte is cleared before the type is printed, so 0x1100 and 0x1103 share the key "1100"
// and with it one file. Nothing is padded: 0x0100 gives three digits.
TEST_F(ValueTextsTest, MarketKeysAreTheLastFourHexDigitsUpperCased) {
    EXPECT_EQ(GetValueTextMarketKey(0x1100), "1100");
    EXPECT_EQ(GetValueTextMarketKey(0x1103), "1100");
    EXPECT_EQ(GetValueTextMarketKey(0x8105), "8100");
    EXPECT_EQ(GetValueTextMarketKey(0x2A0F), "2A00");
    EXPECT_EQ(GetValueTextMarketKey(0x0100), "100");
}

TEST_F(ValueTextsTest, ListedMarketsLoadTheirTextsOnDemand) {
    // An empty value stands for the key plus ".ini", so 1100 reads 1100.ini while 2100 reads
    // hk.ini. In the next file \x02 parts the items; its literal is split there because a hex
    // escape also takes the hex digits after it, the "1" as well as the "bad".
    WriteProgramFile(GetSettingsFilePath("NegativeIndex.ini"),
                     "[SHOWVALUE]\r\n1100=\r\n2100=hk.ini\r\n4100=\r\n5100=\r\n");
    // Three items, one without "=", one starting with it; the text keeps later "=".
    WriteProgramFile(GetSettingsFilePath("1100.ini"),
                     "[INFO]\r\n状态=0=正常\x02" "1=停牌\x02" "bad\x02=x\x02" "2=a=b\r\n空=\r\n");
    WriteProgramFile(GetSettingsFilePath("hk.ini"), "[INFO]\r\n状态=1=暂停\r\n");
    WriteProgramFile(GetSettingsFilePath("4100.ini"), "[OTHER]\r\nk=v\r\n");
    LoadValueTextIndex();

    EXPECT_EQ(GetValueText("状态-1", 0x1101), "");  // listed, not loaded yet
    // A load that had something to do returns how many markets hold texts afterwards: 1 here, 2
    // after 2100, still 2 after 4100, which has none. 0 means there was nothing to do.
    EXPECT_EQ(LoadMarketValueTexts(0x1101, TRUE), 1);
    EXPECT_EQ(GetValueText("状态-0", 0x1101), "正常");
    // 0x1102 was not loaded by itself; it shares the key 1100 with 0x1101.
    EXPECT_EQ(GetValueText("状态-1", 0x1102), "停牌");
    EXPECT_EQ(GetValueText("状态-2", 0x1101), "a=b");
    EXPECT_EQ(GetValueText("状态-bad", 0x1101), "");
    EXPECT_EQ(GetValueText("状态-", 0x1101), "");
    EXPECT_EQ(LoadMarketValueTexts(0x1100, TRUE), 0);  // loaded already

    EXPECT_EQ(LoadMarketValueTexts(0x2101, TRUE), 2);  // the file named in the list
    EXPECT_EQ(GetValueText("状态-1", 0x2100), "暂停");
    // No "INFO" keys: loaded, without texts.
    EXPECT_EQ(LoadMarketValueTexts(0x4100, TRUE), 2);
    EXPECT_EQ(LoadMarketValueTexts(0x4100, TRUE), 0);
    // A missing file leaves the market unloaded.
    EXPECT_EQ(LoadMarketValueTexts(0x5100, TRUE), 2);
    WriteProgramFile(GetSettingsFilePath("5100.ini"), "[INFO]\r\n状态=9=到期\r\n");
    EXPECT_EQ(LoadMarketValueTexts(0x5100, TRUE), 3);
    EXPECT_EQ(GetValueText("状态-9", 0x5100), "到期");
    EXPECT_EQ(LoadMarketValueTexts(0x1200, TRUE), 0);  // not listed

    // Dropping a market's texts: the next load reads the new file.
    WriteProgramFile(GetSettingsFilePath("1100.ini"), "[INFO]\r\n状态=0=新\r\n");
    // FALSE drops the texts of 1100, which leaves 2100 and 5100 holding some.
    EXPECT_EQ(LoadMarketValueTexts(0x1100, FALSE), 2);
    EXPECT_EQ(GetValueText("状态-0", 0x1100), "");
    EXPECT_EQ(LoadMarketValueTexts(0x1100, TRUE), 3);
    EXPECT_EQ(GetValueText("状态-0", 0x1100), "新");

    // Loading the list again forgets loaded texts, even where the market's file is unchanged.
    LoadValueTextIndex();
    EXPECT_EQ(GetValueText("状态-1", 0x2100), "");
}

// The server writes the list: a market's file outside the settings folder
// is neither read nor asked for, a file of the folder still is.
TEST_F(ValueTextsTest, AListNamingFilesOutsideTheSettingsFolderIsNotFollowed) {
    // outside.ini and inner.ini really exist, so an empty text below comes from the refused name
    // and not from a missing file.
    WriteProgramFile(GetAppPath(kPathSetting) + "..\\outside.ini", "[INFO]\r\n状态=0=外\r\n");
    ASSERT_TRUE(plat::CreateFolders(GetSettingsFilePath("sub\\").str()));
    WriteProgramFile(GetSettingsFilePath("sub\\inner.ini"), "[INFO]\r\n状态=0=内\r\n");
    WriteProgramFile(GetSettingsFilePath("6100.ini"), "[INFO]\r\n状态=0=正常\r\n");
    WriteProgramFile(GetSettingsFilePath("NegativeIndex.ini"),
                     "[SHOWVALUE]\r\n1100=..\\outside.ini\r\n2100=../outside.ini\r\n"
                     "4100=C:\\JolenStar\\outside.ini\r\n5100=sub\\inner.ini\r\n8100=..\r\n6100=\r\n");
    LoadValueTextIndex();
    for (const WORD market : {0x1100, 0x2100, 0x4100, 0x5100, 0x8100}) {
        EXPECT_EQ(LoadMarketValueTexts(market, TRUE), 0) << std::hex << market;
        EXPECT_EQ(GetValueText("状态-0", market), "") << std::hex << market;
    }
    // 6100 stands last in the list: the refused entries before it do not stop it from loading.
    EXPECT_EQ(LoadMarketValueTexts(0x6100, TRUE), 1);
    EXPECT_EQ(GetValueText("状态-0", 0x6100), "正常");
    for (const char* name : {"..\\outside.ini", "sub\\inner.ini", "6100.ini"}) {
        EXPECT_EQ(ValueTextIndex::IsValueTextFile(name), CString(name) == "6100.ini") << name;
    }
}

TEST_F(ValueTextsTest, AFileFromTheServerReloadsTheMarketsItNames) {
    WriteProgramFile(GetSettingsFilePath("NegativeIndex.ini"), "[SHOWVALUE]\r\n1100=\r\n2100=hk.ini\r\n4100=\r\n");
    WriteProgramFile(GetSettingsFilePath("1100.ini"), "[INFO]\r\n状态=0=正常\r\n");
    WriteProgramFile(GetSettingsFilePath("hk.ini"), "[INFO]\r\n状态=1=暂停\r\n");
    WriteProgramFile(GetSettingsFilePath("4100.ini"), "[INFO]\r\n状态=2=停\r\n");
    LoadValueTextIndex();
    // The markets are loaded before their files change, so a new text below can only come from a
    // second reading.
    for (WORD market : {0x1100, 0x2100, 0x4100}) LoadMarketValueTexts(market, TRUE);
    WriteProgramFile(GetSettingsFilePath("1100.ini"), "[INFO]\r\n状态=0=新\r\n");
    WriteProgramFile(GetSettingsFilePath("hk.ini"), "[INFO]\r\n状态=1=新港\r\n");

    // The name matches without its extension and in either case: "HK" finds hk.ini. Without the
    // mark the next load would take the market as loaded and keep the old text.
    MarkValueTextsForReload("1100");
    MarkValueTextsForReload("HK");
    for (WORD market : {0x1100, 0x2100, 0x4100}) LoadMarketValueTexts(market, TRUE);
    EXPECT_EQ(GetValueText("状态-0", 0x1100), "新");
    EXPECT_EQ(GetValueText("状态-1", 0x2100), "新港");
    EXPECT_EQ(GetValueText("状态-2", 0x4100), "停");

    // A file the server sends arrives under its whole name.
    WriteProgramFile(GetSettingsFilePath("1100.ini"), "[INFO]\r\n状态=0=再新\r\n");
    WriteProgramFile(GetSettingsFilePath("hk.ini"), "[INFO]\r\n状态=1=再新港\r\n");
    MarkValueTextsForReload("1100.ini");
    MarkValueTextsForReload("HK.INI");
    for (WORD market : {0x1100, 0x2100}) LoadMarketValueTexts(market, TRUE);
    EXPECT_EQ(GetValueText("状态-0", 0x1100), "再新");
    EXPECT_EQ(GetValueText("状态-1", 0x2100), "再新港");
}

}  // namespace
