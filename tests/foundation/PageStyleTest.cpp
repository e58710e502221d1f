/*
 * Checks how page styles are loaded, changed and written back through CPublicData, then a few
 * small settings helpers. The style tests write windowstyle.ini as text, call the object under
 * test and compare its results or the whole file, so key order and line ends count too. The
 * section [页面风格] names the current style, and the section of that name holds the style's own keys.
 * A CPublicData keeps what it has loaded, which is why some tests go on with one object while the
 * file changes and others create a second one to read afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "foundation/ErrorDump.h"
#include "platform/sys/Clock.h"
#include "tests/foundation/FoundationFixtures.h"

namespace page_style_test {

using foundation_test::ReadProgramFile;
using foundation_test::WriteSettingFile;

CString WriteStyles(const std::string& content) { return WriteSettingFile("windowstyle.ini", content); }

std::string StyleFile() { return ReadProgramFile(GetWindowStyleIniPath()); }

}  // namespace page_style_test

using page_style_test::ReadProgramFile;
using page_style_test::StyleFile;
using page_style_test::WriteSettingFile;
using page_style_test::WriteStyles;

TEST(PageStyleTest, LoadCurrentStyle) {
    CPublicData data;
    EXPECT_EQ(data.LoadCurrentStyle(), 0) << "no file";
    // The name is "Plain" but the section is [plain]: the section is found whatever the letter
    // case, and the name keeps the spelling of the 当前风格 entry.
    WriteStyles("[页面风格]\r\n当前风格=Plain\r\n[plain]\r\n是否显示窗口tab=2\r\n");
    // Without its id the style is given id 0 and taken over next time.
    EXPECT_EQ(data.LoadCurrentStyle(), 0);
    EXPECT_EQ(data.GetStyleName(), "");
    EXPECT_EQ(StyleFile(), "[页面风格]\r\n当前风格=Plain\r\n[plain]\r\n是否显示窗口tab=2\r\n风格ID=0\r\n");
    EXPECT_EQ(data.LoadCurrentStyle(), 1);
    EXPECT_EQ(data.GetStyleName(), "Plain");
    EXPECT_EQ(data.TestDisplayFlags(0x84), 0);
    EXPECT_EQ(data.GetPageStyle().showWindowTab, 2);
    // The same name in another letter case changes nothing.
    WriteStyles("[页面风格]\r\n当前风格=PLAIN\r\n[PLAIN]\r\n风格ID=5\r\n");
    // The file now says id 5, yet the flags stay 0: a load that finds the same name does not read
    // the style again.
    EXPECT_EQ(data.LoadCurrentStyle(), 0);
    EXPECT_EQ(data.TestDisplayFlags(0xFF), 0);

    CPublicData other;
    WriteStyles("[页面风格]\r\n当前风格=Wide\r\n[Wide]\r\n风格ID=5\r\n");
    EXPECT_EQ(other.LoadCurrentStyle(), 1);
    // The flags follow the style id: 5 is binary 101, so masking with 0x84 leaves 4 and with 0x01
    // leaves 1. The style with id 0 above gave 0 for 0x84.
    EXPECT_EQ(other.TestDisplayFlags(0x84), 4);
    EXPECT_EQ(other.TestDisplayFlags(0x01), 1);
    EXPECT_EQ(other.GetPageStyle().showWindowTab, 1) << "no tab key: tabs show";
}

TEST(PageStyleTest, ShowWindowTabToggleKeepsBit1) {
    WriteStyles("[页面风格]\r\n当前风格=A\r\n[A]\r\n风格ID=1\r\n");
    CPublicData data;
    ASSERT_EQ(data.LoadCurrentStyle(), 1);
    PageStyleInfo& style = data.GetPageStyle();
    // Pairs of value before and after. -1 flips bit 0, keeps bit 1 and drops the higher bits: 2
    // becomes 3, and 0xF5, with bit 0 set and bit 1 clear, becomes 0.
    const int toggled[][2] = {{1, 0}, {0, 1}, {2, 3}, {3, 2}, {0xF5, 0}};
    for (const auto& [before, after] : toggled) {
        style.showWindowTab = static_cast<BYTE>(before);
        EXPECT_EQ(style.SetShowWindowTab(-1), TRUE);
        EXPECT_EQ(style.showWindowTab, after) << before;
    }
    EXPECT_EQ(style.SetShowWindowTab(3), TRUE);
    EXPECT_EQ(StyleFile(), "[页面风格]\r\n当前风格=A\r\n[A]\r\n风格ID=1\r\n是否显示窗口tab=3\r\n");
    CPublicData reloaded;
    ASSERT_EQ(reloaded.LoadCurrentStyle(), 1);
    EXPECT_EQ(reloaded.GetPageStyle().showWindowTab, 3);
}

TEST(PageStyleTest, Templates) {
    CPublicData data;
    CString colour = "c", font = "f", hotKey = "h";
    // The colour and font templates stand in [页面风格] and are shared by the styles, while the hot
    // key template belongs to the section of the current style.
    WriteStyles("[页面风格]\r\n当前风格=A\r\n配色模板=经典\r\n字体模板=大字\r\n[A]\r\n风格ID=1\r\n快键模板=K\r\n");
    EXPECT_EQ(data.ReadStyleTemplates(colour, font, hotKey), 0) << "no current style yet";
    EXPECT_EQ(colour, "c");
    ASSERT_EQ(data.LoadCurrentStyle(), 1);
    EXPECT_EQ(data.ReadStyleTemplates(colour, font, hotKey), 1);
    EXPECT_EQ(colour + font + hotKey, "经典大字K");

    WriteStyles("[页面风格]\r\n配色模板=经典\r\n[A]\r\n");
    EXPECT_EQ(data.ReadStyleTemplates(colour, font, hotKey), 0) << "no font template";

    // An empty argument means "leave this entry alone", not "clear it". The call still returns 1
    // and the file keeps its text.
    EXPECT_EQ(data.WriteStyleTemplates("", "", ""), 1);
    EXPECT_EQ(StyleFile(), "[页面风格]\r\n配色模板=经典\r\n[A]\r\n");
    EXPECT_EQ(data.WriteStyleTemplates("新", "", "H"), 1);
    EXPECT_EQ(StyleFile(), "[页面风格]\r\n配色模板=新\r\n[A]\r\n快键模板=H\r\n");
    CPublicData noStyle;
    // Without a loaded style there is no section to take the hot key, so "Lost" is dropped while
    // the font is written; the result is 1 all the same.
    EXPECT_EQ(noStyle.WriteStyleTemplates("", "小字", "Lost"), 1);
    EXPECT_EQ(StyleFile(), "[页面风格]\r\n配色模板=新\r\n字体模板=小字\r\n[A]\r\n快键模板=H\r\n");
    EXPECT_EQ(data.ReadStyleTemplates(colour, font, hotKey), 1);
    EXPECT_EQ(colour + font + hotKey, "新小字H");
}

TEST(PageStyleTest, StyleNamesAreReadOnce) {
    CPublicData data;
    EXPECT_TRUE(data.GetPageStyleNames().empty());
    WriteStyles("[页面风格]\r\n当前风格=A\r\n");
    // An empty result is not kept, so the names are looked up again on the next call. Once A and B
    // have been found, the list stays even though the file then holds [C] alone.
    EXPECT_TRUE(data.GetPageStyleNames().empty());
    WriteStyles("[页面风格]\r\n[A]\r\n[B]\r\n");
    EXPECT_EQ(data.GetPageStyleNames(), (std::vector<CString>{"A", "B"}));
    WriteStyles("[C]\r\n");
    EXPECT_EQ(data.GetPageStyleNames(), (std::vector<CString>{"A", "B"}));
}

TEST(SmallSettingsTest, HelpTextAndFontAdjust) {
    WriteSettingFile("HelpID.cfg", "[1]帮助一\r\n[2]帮助二\r\n");
    CPublicData data;
    EXPECT_EQ(data.GetHelpText("[2]"), "帮助二\r\n");
    EXPECT_EQ(data.GetFontSizeAdjust(2003), 0);
}

TEST(SmallSettingsTest, ProfileEntriesByStringId) {
    // Without a profile the result is 0, not the default 20. The default applies once a profile
    // exists and the entry is missing from it; an unknown string id gives 0 again.
    EXPECT_EQ(GetAppProfileIntById(30549, 30557, 20), 0) << "no application profile";
    EXPECT_EQ(WriteAppProfileIntById(30549, 30557, 25), FALSE);
    foundation_test::AppProfileScope app;
    EXPECT_EQ(GetAppProfileIntById(30549, 30557, 20), 20);
    EXPECT_EQ(WriteAppProfileIntById(30549, 30557, 25), TRUE);
    EXPECT_EQ(WriteAppProfileStringById(30549, "列", "7"), TRUE);
    EXPECT_EQ(GetAppProfileIntById(30549, 30557, 20), 25);
    EXPECT_EQ(GetAppProfileIntById(30549, 1, 20), 0) << "no such string";
    EXPECT_EQ(WriteAppProfileStringById(1, "列", "7"), FALSE);
    EXPECT_EQ(ReadProgramFile(app.Profile().Path()), "[system]\r\n表格行高度=25\r\n列=7\r\n");
}

TEST(SmallSettingsTest, WeekdayNames) {
    // Days count from 1 for 日 to 7 for 六; 0 and 8 lie just outside the range and give an empty
    // name.
    const char* names[] = {"", "日", "一", "二", "三", "四", "五", "六", ""};
    for (int day = 0; day <= 8; ++day) EXPECT_EQ(GetWeekdayName(day), names[day]) << day;
}

TEST(SmallSettingsTest, ErrorDumpRecords) {
    const CString path = GetAppFolder() + "error.dat";
    // A length of 0 writes no record and does not create the file either.
    AppendErrorDump("x", 0);
    EXPECT_EQ(ReadProgramFile(path), "<missing>");
    // 2024-03-15 10:00:00 is the test clock's start.
    AppendErrorDump("a\nb", 3);
    plat::Clock::Advance((9 * 3600 + 5 * 60 + 7) * 1000);
    AppendErrorDump("c", 1);
    // A record starts with day, hour, minute and second between asterisks: 10:00:00 plus 9:05:07
    // on the 15th gives 15190507. The line feed inside the text becomes a carriage return and line
    // feed, while the record ends in a spelled-out backslash r, backslash n.
    EXPECT_EQ(ReadProgramFile(path), "***15100000***a\r\nb\\r\\n***15190507***c\\r\\n");
}
