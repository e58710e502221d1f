/*
 * Saves, reads and applies colour schemes, font schemes and column groups through files in the
 * settings directory. Items or list rows go out through WriteScheme, WriteOptionToScheme or
 * WriteTemplValue as lines of a scheme's section, SchemeLines reads those lines back as text, and
 * ApplyColorScheme or ApplyStyleSetting puts them into the items again. The file windowstyle.ini
 * names the style's colour and font templates: saving such a scheme records its name there, and a
 * call without a name falls back on it. Items, flags, fonts and zoom are shared by the whole test
 * program, so the tests rely on the fixture's teardown to restore them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CListBox.h"
#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/sys/FileApi.h"
#include "platform/win/WinStyles.h"
#include "shell/ShellServices.h"
#include "shell/StartSchemesApi.h"
#include "tests/support/KillLoop.h"
#include "tests/tools/SchemeTest.h"
#include "tools/settings/SchemeTemplApi.h"

namespace toolstest {
namespace {

// Every key of the scheme with its value, "key=value" in file order.
std::vector<std::string> SchemeLines(const char* file, const char* scheme) {
    const CString path = GetAppPath(kPathSetting) + file;
    std::vector<CString> keys;
    IniReadSectionKeys(scheme, keys, path);
    std::vector<std::string> lines;
    // The empty default makes a key without a value come out as "key=", and a scheme that is not
    // in the file gives no lines at all.
    for (const CString& key : keys) lines.push_back(key.str() + "=" + IniGetString(scheme, key, "", path).str());
    return lines;
}

// Replaces the item's font by a bold one of the given height. The fields left at zero, the weight
// 700 and the character set 134 turn up again in the line the font scheme test expects, so a
// change here must be made there too.
void SetFont(int id, LONG height) {
    LOGFONT look{};
    look.lfHeight = height;
    look.lfWeight = 700;
    look.lfCharSet = 134;
    std::strcpy(look.lfFaceName, "宋体");
    auto font = std::make_unique<CFont>();
    // The assertion returns from this helper only; the calling test runs on with the item's former
    // font.
    ASSERT_TRUE(font->CreateFontIndirect(&look));
    GetPublicData()->GetFontItem(id)->font = std::move(font);
}

// Asks the item's live font rather than any stored size, so the result is the height after the
// zoom was applied.
LONG FontHeight(int id) {
    LOGFONT look{};
    GetPublicData()->GetFontItem(id)->GetFont()->GetLogFont(&look);
    return look.lfHeight;
}

class SchemeTemplTest : public SchemeTest {};

// The path function makes the file on the way, so the first read must come before it to see
// "<missing>" turn into an empty file.
TEST_F(SchemeTemplTest, TemplateFilesAreMadeAndListTheirSchemesInFileOrder) {
    // The kind is a set of bits with an order of precedence: 3 (1 + 2) and 9 (8 + 1) still give
    // the colour file, and 130 (128 + 2) gives the font file, so 128 counts only without the lower
    // bits.
    const std::pair<int, const char*> names[] = {{1, "ColorTempl.cfg"}, {3, "ColorTempl.cfg"},  {9, "ColorTempl.cfg"},
                                                 {2, "FontTempl.cfg"},  {130, "FontTempl.cfg"}, {128, "外部程序"},
                                                 {4, "TableColGroup.cfg"}, {0, "TableColGroup.cfg"}};
    for (const auto& [kind, name] : names) EXPECT_EQ(GetTemplFileName(kind), name) << kind;

    EXPECT_EQ(ReadSettingsFile("FontTempl.cfg"), "<missing>");
    EXPECT_EQ(GetTemplFilePath(kTemplFont), SettingsFile("FontTempl.cfg"));
    EXPECT_EQ(ReadSettingsFile("FontTempl.cfg"), "") << "made empty";
    // Names are appended, never replacing what the vector holds; "before" proves it in both calls.
    std::vector<CString> names2 = {"before"};
    EXPECT_EQ(GetTemplSchemeNames(names2, kTemplFont), 0);
    EXPECT_EQ(names2.size(), 1u);

    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\na=1\r\n[Dark]\r\n[亮色]\r\nb=2\r\n");
    // The result is the size of the vector, not the number of schemes found: "before" and the
    // three sections make 4. A section without keys, such as Dark, counts as a scheme too.
    EXPECT_EQ(GetTemplSchemeNames(names2, kTemplColour), 4);
    EXPECT_EQ(names2, (std::vector<CString>{"before", "经典", "Dark", "亮色"}));
}

// The keys are dropped and only the values are split. An empty field is kept: "8;4024;2;" gives
// four fields, the last one empty, and "x=" gives one empty field, so positions within a line stay
// dependable.
TEST_F(SchemeTemplTest, SchemeItemsAreTheirValuesSplitAtSemicolons) {
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;255\r\n多日线天数-4024=8;4024;2;\r\nx=\r\n[B]\r\ny=1\r\n");
    SchemeItems items = {{"kept"}};
    EXPECT_EQ(ReadSchemeItems("A", items, kTemplColour), 4);
    EXPECT_EQ(items, (SchemeItems{{"kept"}, {"1", "4", "-1", "0", "255"}, {"8", "4024", "2", ""}, {""}}));
    // An unknown scheme adds nothing, and the result is still the vector's size of 4, so a caller
    // can't tell a missing scheme by a zero.
    EXPECT_EQ(ReadSchemeItems("none", items, kTemplColour), 4);
    SchemeItems fonts;
    EXPECT_EQ(ReadSchemeItems("A", fonts, kTemplFont), 0) << "empty file";
}

// The scheme written to is the one the profile names, and failing that the style's template from
// windowstyle.ini. The option itself takes the new value in either case, even when there is no
// scheme to store it in.
TEST_F(SchemeTemplTest, OptionsGoIntoTheProfilesCurrentColourScheme) {
    // Sets the bit behind kHighlight, which decides the last field of that option's line further
    // down.
    Flags() |= 0x1;
    EXPECT_FALSE(WriteOptionToScheme(Option(kDayCount), 8, "15")) << "no current scheme";
    EXPECT_EQ(ReadSettingsFile("ColorTempl.cfg"), "<missing>");
    EXPECT_EQ(Option(kDayCount).value, "15");
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n配色模板=样式\r\n");
    EXPECT_TRUE(WriteOptionToScheme(Option(kDayCount), 8, "16")) << "the style's template, which the start applies";
    // An option's line is its name and id as the key, then 8, the id, a field telling flags (1)
    // from values (2), and the value.
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "样式"), std::vector<std::string>{"多日线天数-4024=8;4024;2;16"});

    // From here the profile names a scheme, and it goes before the style's template 样式, which is
    // still set.
    profile_->WriteProfileString("system", "ColorTempl.cfg", "经典");
    EXPECT_TRUE(WriteOptionToScheme(Option(kDayCount), 8, "20"));
    // For a flag option the text passed is not used; the line ends in the state of the flag bit,
    // here 1.
    EXPECT_TRUE(WriteOptionToScheme(Option(kHighlight), 8, "ignored"));
    EXPECT_TRUE(WriteTemplValue("k", "v", kTemplColour));
    EXPECT_EQ(Option(kDayCount).value, "20");
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "经典"),
              (std::vector<std::string>{"多日线天数-4024=8;4024;2;20", "日线图, 最大最小值加亮显示-4002=8;4002;1;1",
                                        "k=v"}));
    EXPECT_FALSE(WriteTemplValue("k", "v", kTemplFont)) << "no current font scheme";
}

// With colour rows in the list a save replaces the whole section, so "old=1" goes, while other
// sections and the style's font template stay. A row whose id belongs to no item is passed over
// without a line.
TEST_F(SchemeTemplTest, AColourSchemeIsRewrittenFromTheListAndBecomesTheStylesTemplate) {
    MakeList();
    for (int id : {kBackground, kRise, kGridLine}) AddRow(PropertyListItem::kColor, id);
    for (int id : {kHighlight, kDayCount}) AddRow(PropertyListItem::kOption, id);
    AddRow(PropertyListItem::kColor, 9999);  // no such item
    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\nold=1\r\n[Other]\r\nkeep=1\r\n");
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n字体模板=大字\r\n");
    Flags() &= ~0x1u;
    // Stored in decimal: 0x123456 is 18 * 65536 + 52 * 256 + 86 = 1193046, the last field of the
    // 上涨 line.
    Colour(kRise).colour = 0x123456;

    WriteScheme("经典", &list_, kTemplColour);
    // A colour's line holds 1, the id, the pen style, the pen width and the colour, in row order.
    // The lines of options follow in the same order as their rows.
    const std::vector<std::string> five = {"背景-4=1;4;-1;0;0", "上涨-9=1;9;-1;0;1193046",
                                           "分时图，网格横线-19=1;19;0;1;128",
                                           "日线图, 最大最小值加亮显示-4002=8;4002;1;0", "多日线天数-4024=8;4024;2;10"};
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "经典"), five);
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "Other"), (std::vector<std::string>{"keep=1"}));
    EXPECT_EQ(IniGetString("页面风格", "配色模板", "", SettingsFile("windowstyle.ini")), "经典");
    EXPECT_EQ(IniGetString("页面风格", "字体模板", "", SettingsFile("windowstyle.ini")), "大字") << "kept";
    EXPECT_EQ(ReadSettingsFile("FontTempl.cfg"), "<missing>");

    // Row 1 is 上涨, so the second save must lose exactly that line; a save that only updated keys
    // would leave it behind.
    list_.DeleteItem(1);
    WriteScheme("经典", &list_, kTemplColour);
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "经典"),
              (std::vector<std::string>{five[0], five[2], five[3], five[4]}));
}

// A rewrite keeps the lines of value options that have no row in the list, so saving colours
// doesn't lose a setting made elsewhere. The kept 4019 line moves behind the written ones, the
// 4024 line takes the option's present 10 over the stored 20, and "old=1", which is no option
// line, is dropped.
TEST_F(SchemeTemplTest, ValueOptionLinesTheListDoesNotWriteOutliveTheRewrite) {
    MakeList();
    AddRow(PropertyListItem::kColor, kBackground);
    AddRow(PropertyListItem::kOption, kDayCount);
    WriteSettingsFile("ColorTempl.cfg", "[经典]\r\n自动换页时间-4019=8;4019;2;7\r\n多日线天数-4024=8;4024;2;20\r\n"
                                        "old=1\r\n");
    WriteScheme("经典", &list_, kTemplColour);
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "经典"),
              (std::vector<std::string>{"背景-4=1;4;-1;0;0", "多日线天数-4024=8;4024;2;10", "自动换页时间-4019=8;4019;2;7"}));
}

// Only colour rows make a save replace the section. With option rows alone the stored colour line
// stays in front and the option's line is added after it, yet the scheme still becomes the style's
// template.
TEST_F(SchemeTemplTest, OptionRowsAloneAddToTheSchemeWithoutReplacingIt) {
    MakeList();
    AddRow(PropertyListItem::kOption, kDayCount);
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;255\r\n");
    WriteScheme("A", &list_, kTemplColour);
    EXPECT_EQ(SchemeLines("ColorTempl.cfg", "A"),
              (std::vector<std::string>{"背景-4=1;4;-1;0;255", "多日线天数-4024=8;4024;2;10"}));
    EXPECT_EQ(IniGetString("页面风格", "配色模板", "", SettingsFile("windowstyle.ini")), "A");
}

// Sizes are stored free of the zoom and rounded, so saving and applying
// again keeps a font's size at any zoom (truncating lost a pixel a time).
TEST_F(SchemeTemplTest, FontSchemesStoreSizesWithoutTheZoom) {
    struct Case {
        int zoomSteps;
        LONG stored;
    };
    for (const Case c : {Case{0, -12}, Case{2, -10}, Case{-2, -15}}) {
        // A step of 0 puts the zoom back to normal. Without it the steps would add up over the
        // cases, and the last one, -2 after 2, would end at no zoom.
        GetPublicData()->StepFontZoom(0);
        GetPublicData()->StepFontZoom(c.zoomSteps);
        MakeList();
        AddRow(PropertyListItem::kFont, kFixedTextFont);
        SetFont(kFixedTextFont, -12);
        // The row's kind decides the file, not the kind passed: a font row saved as kTemplColour
        // goes to FontTempl.cfg and sets the style's font template, and no colour file is made.
        WriteScheme("大字", &list_, kTemplColour);
        CString expected;
        // After 2 and the id come the LOGFONT members in their order, from the height to the face
        // name, with the height as the only one free of the zoom.
        expected.Format("固定文本-2003=2;2003;%ld;0;0;0;700;0;0;0;134;0;0;0;0;宋体", static_cast<long>(c.stored));
        EXPECT_EQ(SchemeLines("FontTempl.cfg", "大字"), (std::vector<std::string>{expected.str()})) << c.zoomSteps;
        EXPECT_EQ(IniGetString("页面风格", "字体模板", "", SettingsFile("windowstyle.ini")), "大字");
        EXPECT_EQ(ReadSettingsFile("ColorTempl.cfg"), "<missing>");

        // A height far from the saved one, so that -12 below can only come from applying the
        // scheme: the stored -10 grows back to -12 at two steps in, and -15 shrinks to it at two
        // steps out.
        SetFont(kFixedTextFont, -30);
        EXPECT_EQ(ApplyStyleSetting("大字", kTemplFont, nullptr), 0) << "a font scheme needs no colour scheme";
        EXPECT_EQ(FontHeight(kFixedTextFont), -12) << c.zoomSteps;
        // The next round calls MakeList again on the same member, which must have no window by
        // then.
        list_.DestroyWindow();
    }
}

// One bad line must not stop the others: a line with too few fields or with an unknown id is
// skipped, and the lines after it still apply.
TEST_F(SchemeTemplTest, ApplyingAColourSchemeSetsColoursFlagsAndValues) {
    WriteSettingsFile("ColorTempl.cfg",
                      "[A]\r\n背景-4=1;4;2;3;255\r\n上涨-9=1;9;0\r\nx-9999=1;9999;0;1;7\r\n"
                      "日线图, 最大最小值加亮显示-4002=8;4002;1;0\r\n分时图, 横坐标-4000=8;4000;1;8\r\n"
                      "多日线天数-4024=8;4024;2;25\r\n短-4019=8;4019\r\n");
    // The two bits start opposite to what the scheme stores, so both must change: 4002 is stored
    // as 0 and clears 0x1, and 4000 is stored as 8 and sets 0x8.
    Flags() |= 0x1;
    Flags() &= ~0x8u;
    // Taken before applying, as the short 上涨 line must leave the colour as it was.
    const COLORREF rise = Colour(kRise).colour;
    EXPECT_EQ(ApplyColorScheme("A", "", kTemplColour, nullptr), 0);
    EXPECT_EQ(Colour(kBackground).colour, 255u);
    EXPECT_EQ(Colour(kBackground).penStyle, 2);
    EXPECT_EQ(Colour(kBackground).penWidth, 3);
    EXPECT_EQ(Colour(kRise).colour, rise) << "too few fields";
    EXPECT_EQ(Flags() & 0x9u, 0x8u) << "an option stored off clears its bit";
    EXPECT_EQ(Option(kDayCount).value, "25");
    EXPECT_EQ(Option(4019).value, "1") << "too few fields";
}

// Contrast of two colours as the eye takes their brightness (the
// relative luminance of sRGB): 1 for the same, 21 for black on white.
double Contrast(COLORREF a, COLORREF b) {
    const auto luminance = [](COLORREF c) {
        const auto channel = [](unsigned v) {
            const double x = v / 255.0;
            // Undoes the sRGB curve so that the weighted sum works on light and not on stored
            // values; dark values lie on the curve's straight part.
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        // A COLORREF holds red in its lowest byte, then green, then blue, so the weights go in
        // that order.
        return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The larger luminance goes on top, so the order of the two colours doesn't matter, and the
    // 0.05 keeps black from dividing by zero. White on black gives 1.05 / 0.05 = 21, pure blue on
    // black 0.1222 / 0.05 = 2.44, just short of the 2.5 asked for below.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every text and line drawn on the chart and report background (item 4),
// and the texts of the tabs, information, highlight and tip colours on
// their own backgrounds, stand out in every shipped scheme, whichever
// scheme was applied before it.
TEST_F(SchemeTemplTest, EveryShippedSchemeKeepsItsTextsAndLinesReadable) {
    std::ifstream shipped(JS_SHIPPED_COLOUR_SCHEMES);
    std::stringstream text;
    text << shipped.rdbuf();
    // The text is turned from UTF-8 into GBK before it becomes the settings file that the scheme
    // functions read.
    WriteSettingsFile("ColorTempl.cfg", plat::Utf8ToGbk(text.str()));
    std::vector<CString> schemes;
    // Stops the test if the shipped file could not be read, since the loops below would then pass
    // without checking anything. Two schemes are the least that let one be applied over another.
    ASSERT_GE(GetTemplSchemeNames(schemes, kTemplColour), 2);
    std::vector<std::pair<int, int>> pairs;
    for (int id : {5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38,
                   39, 40, 41, 42, 44, 55, 125, 126, 127, 128}) {
        pairs.emplace_back(id, kBackground);
    }
    // The ids of the indicator lines are looked up by line number, from 0 to 22, and not listed
    // here.
    for (int line = 0; line < 23; ++line) pairs.emplace_back(GetPublicData()->GetIndicatorLineColor(line)->id, kBackground);
    // Each pair is a text item and the item of its own background.
    pairs.insert(pairs.end(), {{49, 48}, {51, 50}, {74, 73}, {84, 83}, {90, 89}, {140, 139}});
    const auto expectReadable = [&pairs](const std::string& scheme) {
        for (const auto& [text, background] : pairs) {
            EXPECT_GE(Contrast(Colour(text).colour, Colour(background).colour), 2.5)
                << scheme << ": " << Colour(text).name.str() << " on " << Colour(background).name.str();
        }
    };
    for (const CString& scheme : schemes) {
        for (const CString& before : schemes) {
            // Applying a scheme sets only the items it has lines for, so a colour missing from it
            // would stay from the scheme before. Starting each pair from the defaults makes sure
            // that what remains comes from "before" and not from an earlier round.
            RestoreDefaultColours();
            ASSERT_EQ(ApplyColorScheme(before, "", kTemplColour, nullptr), 0);
            ASSERT_EQ(ApplyColorScheme(scheme, "", kTemplColour, nullptr), 0);
            expectReadable(scheme.str() + " after " + before.str());
        }
    }
}

// A value or face name holding ";" comes back whole, and a line can set
// flag bits only for an option that is a flag.
TEST_F(SchemeTemplTest, AppliedLinesKeepTheirLastFieldWholeAndSetOnlyFlagBits) {
    profile_->WriteProfileString("system", "ColorTempl.cfg", "A");
    ASSERT_TRUE(WriteOptionToScheme(Option(kDayCount), 8, "10;20"));
    // The third field says flag, yet 4019 is a value option: applying must take 7 as its value and
    // leave the flags alone.
    ASSERT_TRUE(WriteTemplValue("自动换页时间-4019", "8;4019;1;7", kTemplColour));
    WriteSettingsFile("FontTempl.cfg", "[F]\r\n固定文本-2003=2;2003;-20;0;0;0;400;0;0;0;134;0;0;0;0;a;b\r\n");
    // Writing the option above has already set it to "10;20", so it is changed here to show that
    // the value checked below comes from the file.
    Option(kDayCount).value = "1";
    const std::uint32_t flags = Flags();
    // The kinds are joined as bits, and each has its own scheme name, A for colours and F for
    // fonts.
    EXPECT_EQ(ApplyColorScheme("A", "F", kTemplColour | kTemplFont, nullptr), 0);
    EXPECT_EQ(Option(kDayCount).value, "10;20");
    EXPECT_EQ(Flags(), flags) << "the control id of a value option is no flag mask";
    EXPECT_EQ(Option(4019).value, "7");
    LOGFONT look{};
    GetPublicData()->GetFontItem(kFixedTextFont)->GetFont()->GetLogFont(&look);
    EXPECT_STREQ(look.lfFaceName, "a;b");
}

// An empty name with no template in windowstyle.ini gives -1 for colours, for fonts and for both
// together, and leaves the items untouched.
TEST_F(SchemeTemplTest, WithoutASchemeNothingIsApplied) {
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;255\r\n");
    const COLORREF background = Colour(kBackground).colour;
    EXPECT_EQ(ApplyColorScheme("", "", kTemplColour, nullptr), -1);
    EXPECT_EQ(ApplyColorScheme("", "", kTemplColour | kTemplFont, nullptr), -1);
    EXPECT_EQ(ApplyStyleSetting("", kTemplFont, nullptr), -1);
    EXPECT_EQ(Colour(kBackground).colour, background);

    // The page style's template serves for an empty name.
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n配色模板=A\r\n");
    EXPECT_EQ(ApplyColorScheme("", "", kTemplColour, nullptr), 0);
    EXPECT_EQ(Colour(kBackground).colour, 255u);
}

// A column group stores field ids under their positions in the list box. Saving looks the fields
// up in the column definition table, which must be built first; applying works after its release,
// as it only hands back the stored ids.
TEST_F(SchemeTemplTest, ColumnGroupsAreFieldIdsByPosition) {
    BuildColumnDefTable();
    CListBox fields;
    // Without LBS_SORT the box keeps the order of adding, which gives the keys 0, 1 and 2. The
    // field id travels as the item's data, not as its text.
    ASSERT_TRUE(fields.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), &ownerWnd_, 901));
    // A field without a definition is left out and leaves its key's gap.
    for (const DWORD_PTR id : {10049u, 3u, 10058u}) fields.SetItemData(fields.AddString("f"), id);
    WriteSettingsFile("TableColGroup.cfg", "[组一]\r\n0=1\r\n1=2\r\n2=3\r\n3=4\r\n");
    // The four old keys are replaced as a whole: 3 is gone, and so is 1, whose place now belongs
    // to the field without a definition.
    WriteScheme("组一", &fields, kTemplColumnGroup);
    ReleaseColumnDefTable();
    EXPECT_EQ(SchemeLines("TableColGroup.cfg", "组一"), (std::vector<std::string>{"0=10049", "2=10058"}));
    EXPECT_EQ(ReadSettingsFile("windowstyle.ini"), "<missing>") << "a column group is no style template";

    SchemeItems items;
    EXPECT_EQ(ApplyStyleSetting("组一", kTemplColumnGroup, &items), 2);
    EXPECT_EQ(items, (SchemeItems{{"10049"}, {"10058"}}));
    std::vector<CString> names;
    EXPECT_EQ(GetTemplSchemeNames(names, kTemplColumnGroup), 1);
    SchemeItems none;
    EXPECT_EQ(ApplyStyleSetting("", kTemplColumnGroup, &none), -1);
}

// Saving with nothing in the list writes no scheme. If the name is the profile's current scheme,
// that entry is cleared; with another name it stays. A null list counts as an empty one, and an
// empty name makes no file either.
TEST_F(SchemeTemplTest, AnEmptyListForgetsTheProfilesSchemeAndLogs) {
    MakeList();
    profile_->WriteProfileString("system", "ColorTempl.cfg", "A");
    WriteScheme("B", &list_, kTemplColour);
    EXPECT_EQ(profile_->GetProfileString("system", "ColorTempl.cfg"), "A") << "another name";
    WriteScheme("A", nullptr, kTemplColour);
    EXPECT_EQ(profile_->GetProfileString("system", "ColorTempl.cfg"), "");
    const std::string log = ReadSettingsFile("runlog.dat");
    EXPECT_NE(log.find("模块：Oriel  文件：.\\DlgColorSetting 行：957 \r\n\t\t\t描述：色彩出错喽"), std::string::npos) << log;
    WriteScheme("", &list_, kTemplColour);
    EXPECT_EQ(ReadSettingsFile("ColorTempl.cfg"), "<missing>");
}

// A save killed at any point leaves the scheme of one save whole: every
// colour of the version saved before or every colour of the one saved.
TEST_F(SchemeTemplTest, ASchemeSaveKilledAnywhereLeavesOneWholeVersion) {
    MakeList();
    // Static, so the lambda "held" can use it without a capture.
    static constexpr int kColourIds[] = {kBackground, kRise, kGridLine};
    for (int id : kColourIds) AddRow(PropertyListItem::kColor, id);
    AddRow(PropertyListItem::kOption, kDayCount);
    const auto save = [&](int version) {
        // Each colour carries the version and its own id: version 3 stores 304, 309 and 319. A
        // mixture of two saves therefore shows in any single line.
        for (int id : kColourIds) Colour(id).colour = static_cast<COLORREF>(version * 100 + id);
        return WriteScheme("经典", &list_, kTemplColour) != FALSE;
    };
    // Gives the version found in the file, or nothing when the scheme is not whole. One version
    // past the reported one is accepted too, as a save may be complete on disk before it could be
    // reported.
    const auto held = [](int reported) -> std::optional<int> {
        const std::vector<std::string> lines = SchemeLines("ColorTempl.cfg", "经典");
        // Three colours and one option make four lines. No lines at all are right only before the
        // first reported save.
        if (lines.size() != 4) return reported == 0 && lines.empty() ? std::optional<int>(0) : std::nullopt;
        // The whole division strips the id, 309 / 100 = 3, which works because the ids used are
        // below 100.
        const int version = std::stoi(lines[1].substr(lines[1].rfind(';') + 1)) / 100;
        if (version != reported && version != reported + 1) return std::nullopt;
        for (std::size_t row = 0; row < 3; ++row) {
            const std::string& line = lines[row];
            if (std::stoi(line.substr(line.rfind(';') + 1)) != version * 100 + kColourIds[row]) return std::nullopt;
        }
        return version;
    };
    testsupport::KillLoop kills(3301);
    const testsupport::KillFigures figures =
        kills.Run(testsupport::KillCount(40), save, held, [] { DeleteFile(GetAppPath(kPathSetting) + "ColorTempl.cfg"); });
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
}

// Goes through the start's own step by way of the service hook, first with a font template alone
// and then with both, so that a missing colour template is seen not to hold back the fonts.
TEST_F(SchemeTemplTest, TheStartAppliesTheStylesSchemes) {
    WriteSettingsFile("ColorTempl.cfg", "[A]\r\n背景-4=1;4;-1;0;255\r\n");
    WriteSettingsFile("FontTempl.cfg", "[F]\r\n固定文本-2003=2;2003;-20;0;0;0;400;0;0;0;134;0;0;0;0;黑体\r\n");
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n字体模板=F\r\n");
    GetShellServices().applyStartSchemes = &ApplySavedSchemes;
    RunStartSchemesStep();
    EXPECT_EQ(FontHeight(kFixedTextFont), -20) << "the font scheme without a colour scheme";
    WriteSettingsFile("windowstyle.ini", "[页面风格]\r\n配色模板=A\r\n字体模板=F\r\n");
    RunStartSchemesStep();
    EXPECT_EQ(Colour(kBackground).colour, 255u);
    // The services are shared by the test program, so the hook goes back to the value a fresh
    // ShellServices has.
    GetShellServices().applyStartSchemes = ShellServices().applyStartSchemes;
}

}  // namespace
}  // namespace toolstest
