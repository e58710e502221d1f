/*
 * Checks how the window style file is read: which style is current, what its section says, which
 * defaults fill the gaps and which keyboard layout it names. A test writes the ini text it needs
 * into the setting folder and reads it back through CWindowStyle or LoadKeyboardAndStyles. The
 * file and the hot key tables are shared by the tests, so each writes its own content before
 * reading.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyFileApi.h"
#include "chart/core/HotKeyTables.h"
#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tools/settings/CWindowStyle.h"
#include "tools/settings/KeyboardLayoutApi.h"

namespace toolstest {
namespace {

void WriteStyles(const std::string& content) {
    plat::ReplaceFileContents((GetAppPath(kPathSetting) + "windowstyle.ini").str(), content);
}

// Market 0x1101, code "600000", two characters a byte, low half first.
constexpr char kStockText[] = "BABBGDADADADADAD";

// The stock that kStockText stands for, built directly so that the decoded value has something to
// be compared with.
StockCode Stock600000() {
    StockCode code;
    code.marketType = 0x1101;
    code.SetCode("600000");
    return code;
}

TEST(WindowStyleTest, TheCurrentStylesKeyboardLayoutIsLoaded) {
    ResetHotKeys();
    auto entry = std::make_unique<HotKeyEntry>();
    entry->actionId = 2;
    entry->actionName = "个股资料";
    entry->pageName = "资料页";
    GetHotKeyTables().entries.push_back(std::move(entry));
    ApplyHotKeyEntry(*GetHotKeyTables().entries.back());
    // Called with FALSE, this writes the tables to the layout file. They are emptied right after,
    // so an entry seen later can only have come from that file.
    ASSERT_TRUE(LoadSaveHotKeys(GetAppPath(kPathKeyboard) + "布局", FALSE));
    ResetHotKeys();

    WriteStyles("[页面风格]\r\n当前风格=甲\r\n[甲]\r\n");
    LoadKeyboardAndStyles();
    EXPECT_TRUE(GetHotKeyTables().entries.empty()) << "the style names no layout";
    WriteStyles("[页面风格]\r\n当前风格=甲\r\n[甲]\r\n快键模板=布局\r\n");
    // The file has changed since the first call, so this also shows that it is read anew each
    // time.
    LoadKeyboardAndStyles();
    ASSERT_EQ(GetHotKeyTables().entries.size(), 1u);
    EXPECT_EQ(GetHotKeyTables().entries[0]->pageName, "资料页");
    // The tables are global; leaving the entry would show up in a later test.
    ResetHotKeys();
}

TEST(WindowStyleTest, ReadsTheCurrentStyleWithItsDefaults) {
    CWindowStyle& styles = *GetPageStyleTemplates();
    // Both calls must give the same shared object, not a fresh one.
    EXPECT_EQ(&styles, GetPageStyleTemplates());
    CWindowStyle::PageStyleInfo info;
    WriteStyles("[页面风格]\r\n配色模板=经典\r\n");
    EXPECT_FALSE(styles.GetDefaultPage(info)) << "no current style";
    EXPECT_EQ(info.styleName, "");

    // The values come from two places: the colour template from the general section, the key
    // template and the stock from the style's own.
    WriteStyles(std::string("[页面风格]\r\n当前风格=Plain\r\n配色模板=经典\r\n[Plain]\r\n快键模板=k.ini\r\n默认股票=") +
                kStockText + "\r\n");
    CString name;
    styles.GetCurrentStyleName(name);
    EXPECT_EQ(name, "Plain");
    ASSERT_TRUE(styles.GetDefaultPage(info));
    EXPECT_EQ(info.styleName, "Plain");
    EXPECT_EQ(info.colourTemplate, "经典");
    EXPECT_EQ(info.hotKeyTemplate, "k.ini");
    // The style's section names neither a page nor an index bar, so this and the 4096 below are
    // the defaults.
    EXPECT_EQ(info.defaultPage, "动态显示牌");
    EXPECT_EQ(info.indexBar, 4096);
    EXPECT_TRUE(info.defaultStock == Stock600000());
}

TEST(WindowStyleTest, ReadStyleCases) {
    struct Case {
        const char* section;
        bool result;
        const char* page;
        bool stock;
        WORD indexBar;
    };
    // The first case overrides each default. The second has 14 characters of stock text instead of
    // 16, one byte short: the stock stays empty but the read succeeds. In the third the page key
    // is present but empty, which fails the read before the stock is taken, though its text is
    // complete.
    const Case cases[] = {
        {"[A]\r\n默认页面=个股资料\r\n指数条=7\r\n默认股票=BABBGDADADADADAD\r\n", true, "个股资料", true, 7},
        {"[A]\r\n默认股票=BABBGDADADADAD\r\n", true, "动态显示牌", false, 4096},
        {"[A]\r\n默认页面=\r\n默认股票=BABBGDADADADADAD\r\n", false, "", false, 4096},
    };
    CWindowStyle styles;
    for (const Case& c : cases) {
        WriteStyles(c.section);
        // A fresh record for each case, so that a value left by the one before cannot pass for one
        // that was read.
        CWindowStyle::PageStyleInfo info;
        EXPECT_EQ(styles.ReadStyle("A", info), c.result ? TRUE : FALSE) << c.section;
        EXPECT_EQ(info.defaultPage, c.page) << c.section;
        EXPECT_EQ(info.indexBar, c.indexBar) << c.section;
        EXPECT_TRUE(info.defaultStock == (c.stock ? Stock600000() : StockCode())) << c.section;
    }
    CWindowStyle::PageStyleInfo untouched;
    untouched.defaultPage = "x";
    EXPECT_FALSE(styles.ReadStyle("", untouched));
    EXPECT_EQ(untouched.defaultPage, "x") << "an empty name leaves the record alone";
}

TEST(WindowStyleTest, AGivenPathIsTheFileRead) {
    const CString other = GetAppPath(kPathSetting) + "other.ini";
    plat::ReplaceFileContents(other.str(), "[页面风格]\r\n当前风格=B\r\n");
    CWindowStyle styles(other);
    EXPECT_EQ(styles.GetIniPath(), other);
    CString name;
    styles.GetCurrentStyleName(name);
    EXPECT_EQ(name, "B");
    // Without a path the object falls back to the usual file in the setting folder.
    EXPECT_EQ(CWindowStyle().GetIniPath(), GetAppPath(kPathSetting) + "windowstyle.ini");
}

}  // namespace
}  // namespace toolstest
