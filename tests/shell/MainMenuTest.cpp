/*
 * Starts the shell application against registered market tables and written settings files, then
 * checks the main menu it builds. A test sets the market type of the open page and rebuilds or
 * follows the menu, or it sends the message that a pull-down is opening; it then compares item
 * texts, ids and states. The registered tables, the settings files and the profile strings are the
 * inputs. Tables and the filter file are put in place before Start(), while schemes, external
 * programs and help files may change later because they take effect when a menu opens.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "shell/CMainFrame.h"
#include "shell/MenuFilterApi.h"
#include "tests/shell/ShellAppTest.h"
#include "tests/shell/ShellFiles.h"
#include "widgets/CZelMenu.h"

namespace shelltest {
namespace {

// Zero-based positions in the menu bar, not command ids. They serve both GetSubMenu and the index
// sent with the opening message, so a pull-down inserted further left shifts them.
constexpr int kQuoteMenu = 0;
constexpr int kAnalysisMenu = 2;
constexpr int kFunctionMenu = 3;
constexpr int kInfoMenu = 4;
constexpr int kOptionsMenu = 5;

class MainMenuTest : public ShellAppTest {
protected:
    void SetUp() override {
        ShellAppTest::SetUp();
        // Set before a test calls Start(), so that Page() finds one page at index 0.
        app_.pages = {kPageTypeReport};
    }

    // The cast is unchecked and needs the main window to be a CMainFrame, so this and the helpers
    // built on it are for use after Start().
    CMainFrame* Main() const { return static_cast<CMainFrame*>(app_.m_pMainWnd); }
    CMenu* MenuBar() const { return Main()->GetMenuBar().GetMenu(); }
    TestPageFrame* Page() const { return OpenPages().at(0); }

    // A market with one empty sub-market per type.
    static void AddMarket(WORD marketType, std::initializer_list<WORD> subMarkets) {
        auto table = std::make_unique<CMarketTable>(marketType);
        MarketImage& image = table->marketImage;
        for (const WORD sub : subMarkets) {
            // The old count is the free slot and the increment records it as used: types {0x1101,
            // 0x1102} land in slots 0 and 1, and the count ends at 2. Tests rely on this order
            // when they index subMarkets.
            const int index = image.header.subMarketCount++;
            image.subMarkets[index].subMarketType = sub;
            // A count other than zero, so that a sub-market hidden by the filter, whose count
            // drops to 0, can be told from one that stays.
            image.subMarkets[index].stockCount = 5;
            CopyFixedText(image.subMarketNames[index], kSubMarketNameLength, "市场");
        }
        // The registry takes ownership; the reference into the table is not used after this.
        RegisterMarketTable(std::move(table));
    }
    // Dereferences the lookup without a check, so the market must have been added first.
    static const MarketImage& Image(WORD marketType) { return GetMarketTable(marketType)->marketImage; }

    // Reads the entries by position, which also covers those without a command id. Separators come
    // back as empty strings, which is why the expected lists contain "".
    static std::vector<std::string> Texts(CMenu* menu) {
        std::vector<std::string> texts;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            texts.push_back(text.str());
        }
        return texts;
    }
    std::vector<std::string> PopupTexts(int index) const { return Texts(MenuBar()->GetSubMenu(index)); }

    // The frame updates the pull-down menu as it opens.
    void OpenPopup(CMenu* popup, int index) const {
        // SendMessage returns only after the frame has handled the message, so the menu can be
        // inspected at once. The high word of 0 says this is not the window's system menu.
        SendMessage(Main()->m_hWnd, WM_INITMENUPOPUP, static_cast<WPARAM>(popup->m_hMenu.value), MAKELPARAM(index, 0));
    }
};

TEST_F(MainMenuTest, EachMarketHasItsMainMenuWithoutTheMarketsThatHaveNoTable) {
    AddMarket(0x1100, {0x1101});
    AddMarket(0x2100, {0x2101});
    ASSERT_TRUE(Start());
    Page()->m_marketType = 0x2101;
    ASSERT_TRUE(Main()->RebuildMainMenu());
    // The category lists stay, filled as the menu opens.
    EXPECT_EQ(PopupTexts(kQuoteMenu), (std::vector<std::string>{"香港股市", "港股综合排名", "", "沪深报价", "沪深排名", "",
                                                                 "沪深分类", "港股分类", "期货分类", "外盘分类", "外汇分类", "港股指数", "全部分类", "排名菜单", "", "大字报价\tCtrl+F6", "返回\tEsc"}));
    // This type has a main menu although no table is registered for its market. The items that
    // remain are those of the two registered markets, now in a different order and after a leading
    // separator.
    Page()->m_marketType = 0x4301;
    ASSERT_TRUE(Main()->RebuildMainMenu());
    EXPECT_EQ(PopupTexts(kQuoteMenu), (std::vector<std::string>{"", "沪深报价", "沪深排名", "香港股市", "港股综合排名", "",
                                                                 "沪深分类", "港股分类", "期货分类", "外盘分类", "外汇分类", "港股指数", "全部分类", "排名菜单", "", "大字报价\tCtrl+F6", "返回\tEsc"}));
    // A market without a main menu keeps the menu as it is.
    Page()->m_marketType = 0x3101;
    EXPECT_FALSE(Main()->RebuildMainMenu());
    // Position 1 is the first command after that separator, still the one from the 0x4301 menu.
    EXPECT_EQ(MenuBar()->GetSubMenu(kQuoteMenu)->GetMenuItemID(1), 28768u);
}

TEST_F(MainMenuTest, TheMainMenuFollowsThePagesStockIntoAnotherMarketOnly) {
    AddMarket(0x1100, {0x1101});
    AddMarket(0x2100, {0x2101});
    ASSERT_TRUE(Start());
    // This item is in the menu for 0x2101 but not in the one for 0x1101, so its presence tells
    // which of them is showing.
    const auto listsBrokerSeats = [this] {
        const std::vector<std::string> functions = PopupTexts(kFunctionMenu);
        return std::count(functions.begin(), functions.end(), "港股经纪追踪") == 1;
    };
    Page()->m_marketType = 0x1101;
    // Sets the market that the later FollowMarketMenu() calls are compared with.
    ASSERT_TRUE(Main()->RebuildMainMenu());
    EXPECT_FALSE(listsBrokerSeats());
    EXPECT_FALSE(Main()->FollowMarketMenu()) << "the same market";
    Page()->m_marketType = 0x2101;
    EXPECT_TRUE(Main()->FollowMarketMenu());
    EXPECT_TRUE(listsBrokerSeats());
    // 0x2101 and 0x2102 both belong to market 0x2100, so there is nothing to rebuild.
    Page()->m_marketType = 0x2102;
    EXPECT_FALSE(Main()->FollowMarketMenu()) << "another board of the market";
    Page()->m_marketType = 0;
    EXPECT_FALSE(Main()->FollowMarketMenu()) << "no stock keeps the menu";
    EXPECT_TRUE(listsBrokerSeats());
}

TEST_F(MainMenuTest, TheOptionsFileRemovesItemsByTextAndHidesSubMarkets) {
    AddMarket(0x1100, {0x1101, 0x1102, 0x1103});
    AddMarket(0x2100, {0x2101, 0x2102});
    // Without the options file there is nothing to apply, and the call reports that.
    EXPECT_FALSE(ApplyMarketFilter());
    // The number after a menu text is the position of its pull-down: 0 for the quote menu, 3 for
    // the function menu. In the market section the key and the list are hexadecimal types; the
    // keys 0 and 4000 match no table registered here.
    WriteTextFile(SettingFile("FilterMenu.cfg"),
                  "[主菜单]\r\n沪深排名=0\r\n设置自选=3\r\n退出系统(&X)=9\r\n"
                  "[市场菜单]\r\n1100=1101,1102\r\n2101=2102\r\n0=1101\r\n4000=4001\r\n");
    ASSERT_TRUE(Start());
    Page()->m_marketType = 0x1101;
    ASSERT_TRUE(Main()->RebuildMainMenu());
    const std::vector<std::string> quotes = PopupTexts(kQuoteMenu);
    EXPECT_EQ(std::count(quotes.begin(), quotes.end(), "沪深排名"), 0);
    EXPECT_EQ(std::count(quotes.begin(), quotes.end(), "沪深报价"), 1);
    const std::vector<std::string> functions = PopupTexts(kFunctionMenu);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), "设置自选"), 0);
    // Position 9 lies past the last pull-down, 7, so that entry leaves the bar at its eight menus.
    EXPECT_EQ(MenuBar()->GetMenuItemCount(), 8u);
    // The whole market keeps the two listed; the one sub-market named in
    // its own key, missing from its list, goes.
    EXPECT_EQ(Image(0x1100).subMarkets[1].stockCount, 5);
    // 1100=1101,1102 leaves out 0x1103, which AddMarket put in slot 2: its count is cleared and
    // its name emptied.
    EXPECT_EQ(Image(0x1100).subMarkets[2].stockCount, 0);
    EXPECT_EQ(Image(0x1100).subMarketNames[2][0], '\0');
    // 2101=2102 concerns 0x2101 alone. It is not in its own list, so slot 0 is cleared, while
    // 0x2102 in slot 1 is untouched.
    EXPECT_EQ(Image(0x2100).subMarkets[0].stockCount, 0);
    EXPECT_EQ(Image(0x2100).subMarkets[1].stockCount, 5);
}

TEST_F(MainMenuTest, RemovingByTextIgnoresCaseAndNeedsAPullDownMenu) {
    ASSERT_TRUE(Start());
    CMenu* menu = MenuBar();
    EXPECT_TRUE(RemoveMenuItemByText("修改密码", 1, menu));
    // The first call took the item out, so the same text is no longer found.
    EXPECT_FALSE(RemoveMenuItemByText("修改密码", 1, menu));
    EXPECT_FALSE(RemoveMenuItemByText("修改密码", 42, menu));
    // A null menu is accepted, and the item is still found in pull-down 7.
    EXPECT_TRUE(RemoveMenuItemByText("帮助主题(&h)", 7, nullptr));
}

TEST_F(MainMenuTest, InfoTreeSectionsGrowTheInformationAndFunctionMenus) {
    // A hyphen in a section name makes nested popups, so A-B and A-C share one popup A. The key
    // 菜单分割条 becomes a separator, and a key with an empty value, such as 公告, is still listed. The
    // keys of 添加资料子菜单 go straight into the information menu, those of 添加主菜单 into the analysis
    // menu; the underscored section and the empty one add nothing.
    WriteTextFile(SettingFile("InfoTree.ini"),
                  "[A-B]\r\n菜单分割条=\r\n个股资料=http://info/f10\r\n"
                  "[A-C]\r\n公告=\r\n"
                  "[添加资料子菜单]\r\n帮助文档=help.htm\r\n"
                  "[_系统信息_]\r\n内部=1\r\n"
                  "[空]\r\n"
                  "[添加主菜单-工具]\r\n计算器=calc\r\n"
                  "[添加主菜单]\r\n说明=readme\r\n");
    ASSERT_TRUE(Start());
    CMenu* info = MenuBar()->GetSubMenu(kInfoMenu);
    OpenPopup(info, kInfoMenu);
    // The menu's own commands stand before the sections (no page frame is
    // open here to take the chat item out).
    const std::vector<std::string> own{"请登陆!用户功能限制", "浏览器\tCtrl+F10", "资讯树\tCtrl+F1",
                                       "资讯检索(&F)...",    "资讯收藏夹(&S)...", "论坛资讯浏览",
                                       "特色资料浏览",       "数据搜索",          "发表地雷",
                                       "研报检索",          "实时解盘(&R)",      "交易系统",
                                       "更换当前资讯商(&M)", "聊天精灵",          "外部超连接",
                                       "外部委托"};
    std::vector<std::string> expected = own;
    expected.insert(expected.end(), {"", "A", "帮助文档"});
    EXPECT_EQ(Texts(info), expected);
    // The 16 own entries fill positions 0 to 15 and the new separator takes 16, so popup A stands
    // at 17.
    const int aPosition = static_cast<int>(own.size()) + 1;
    CMenu* a = info->GetSubMenu(aPosition);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Texts(a->GetSubMenu(0)), (std::vector<std::string>{"", "个股资料"}));
    // Command ids run on across the popups in file order: 28514 in B, 28515 in C, then 28516 for
    // the item placed directly in the menu.
    EXPECT_EQ(a->GetSubMenu(0)->GetMenuItemID(1), 28514u);
    EXPECT_EQ(a->GetSubMenu(1)->GetMenuItemID(0), 28515u);
    EXPECT_EQ(info->GetMenuItemID(aPosition + 1), 28516u);
    // The command id leads back to the section, key and value the item was built from.
    const MenuItemRecord* record = CZelMenu::FindItemRecord(28514);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->section + "|" + record->key + "|" + record->value, "A-B|个股资料|http://info/f10");
    // Opened again, nothing is built twice.
    OpenPopup(info, kInfoMenu);
    EXPECT_EQ(info->GetMenuItemCount(), expected.size());

    // The main-menu sections in the placeholder's place.
    CMenu* analysis = MenuBar()->GetSubMenu(kAnalysisMenu);
    OpenPopup(analysis, kAnalysisMenu);
    std::vector<std::string> texts = Texts(analysis);
    // Guards the iterator arithmetic below, which needs three entries at least.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), (std::vector<std::string>{"", "工具", "说明"}));
    // The popup is the last entry but one, hence the size less 2.
    EXPECT_EQ(Texts(analysis->GetSubMenu(static_cast<int>(texts.size()) - 2)), (std::vector<std::string>{"计算器"}));
    // No external program is configured: neither its item nor the
    // separator before it stays.
    CMenu* functions = MenuBar()->GetSubMenu(kFunctionMenu);
    OpenPopup(functions, kFunctionMenu);
    texts = Texts(functions);
    EXPECT_EQ(texts.back(), "外部程序设置(&E)...");
}

TEST_F(MainMenuTest, TheSavedExternalProgramsFollowTheirSetupItemEachTimeTheMenuOpens) {
    ASSERT_TRUE(Start());
    CWinApp* app = AfxGetApp();
    // The profile key is the command id, and the text before the first semicolon is the item's
    // name. Of the four entries, the one ending in 50 and the one under 28913 are not listed;
    // 28912 is, although it has only a name and a path.
    app->WriteProfileString("外部程序", "28902", "交易;Z:\\bin\\trade;无;无;无;48");
    app->WriteProfileString("外部程序", "28903", "隐藏;Z:\\bin\\hidden;无;无;无;50");
    app->WriteProfileString("外部程序", "28912", "第十一;Z:\\bin\\last");
    app->WriteProfileString("外部程序", "28913", "多余;Z:\\bin\\extra");
    CMenu* functions = MenuBar()->GetSubMenu(kFunctionMenu);
    // The second pass shows that the items are replaced on opening, not appended again.
    for (int opened = 0; opened < 2; ++opened) {
        OpenPopup(functions, kFunctionMenu);
        const std::vector<std::string> texts = Texts(functions);
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
                  (std::vector<std::string>{"外部程序设置(&E)...", "", "交易", "第十一"}));
        EXPECT_EQ(functions->GetMenuItemID(functions->GetMenuItemCount() - 1), 28912u);
    }
    // A null key deletes the whole section, so the next opening must take away both programs and
    // their separator.
    app->WriteProfileString("外部程序", nullptr, nullptr);
    OpenPopup(functions, kFunctionMenu);
    EXPECT_EQ(Texts(functions).back(), "外部程序设置(&E)...");
}

TEST_F(MainMenuTest, SchemeMenusListAtMostNineColoursAndTenFonts) {
    std::string colours;
    std::string fonts;
    // Eleven of each is more than either popup holds, so two colours and one font must be left
    // out.
    for (int i = 0; i < 11; ++i) {
        colours += "[色彩" + std::to_string(i) + "]\r\nx=1\r\n";
        fonts += "[字体" + std::to_string(i) + "]\r\nx=1\r\n";
    }
    WriteTextFile(SettingFile("ColorTempl.cfg"), colours);
    WriteTextFile(SettingFile("FontTempl.cfg"), fonts);
    ASSERT_TRUE(Start());
    CMenu* options = MenuBar()->GetSubMenu(kOptionsMenu);
    const int colourMenu = 5;
    const int fontMenu = 6;
    OpenPopup(options->GetSubMenu(colourMenu), colourMenu);
    OpenPopup(options->GetSubMenu(fontMenu), fontMenu);
    CMenu* colour = options->GetSubMenu(colourMenu);
    CMenu* font = options->GetSubMenu(fontMenu);
    // The colour popup starts with a separator, id 0, followed by nine schemes, 28880 to 28888.
    // The font popup has no separator, so its ten entries are all schemes, 28890 to 28899.
    ASSERT_EQ(colour->GetMenuItemCount(), 10u);
    EXPECT_EQ(colour->GetMenuItemID(0), 0u);
    EXPECT_EQ(colour->GetMenuItemID(1), 28880u);
    EXPECT_EQ(colour->GetMenuItemID(9), 28888u);
    ASSERT_EQ(font->GetMenuItemCount(), 10u);
    EXPECT_EQ(font->GetMenuItemID(0), 28890u);
    EXPECT_EQ(font->GetMenuItemID(9), 28899u);
}

TEST_F(MainMenuTest, OpeningTheOptionsMenuKeepsItsItemsAndFillsTheSchemePopups) {
    const std::vector<std::string> items{"主工具条", "画线工具条\tCtrl+X", "状态条", "跑马灯", "", "色彩风格(&C)",
                                         "字体风格(&F)", "界面风格(&S)", "", "系统设置", "字体设置…",
                                         "恢复默认设置", "资讯栏", "指数条设置", "更改图标...", "页面管理条", "关闭收藏"};
    ASSERT_TRUE(Start());
    CMenu* options = MenuBar()->GetSubMenu(kOptionsMenu);
    // Without schemes the popups keep their placeholders.
    OpenPopup(options, kOptionsMenu);
    EXPECT_EQ(Texts(options), items);
    EXPECT_EQ(Texts(options->GetSubMenu(5)), (std::vector<std::string>{"无"}));

    // Written after Start(): the scheme files are read when the menu opens, so no restart is
    // needed.
    WriteTextFile(SettingFile("ColorTempl.cfg"), "[经典]\r\nx=1\r\n[明亮]\r\nx=1\r\n");
    WriteTextFile(SettingFile("FontTempl.cfg"), "[小字]\r\nx=1\r\n");
    OpenPopup(options, kOptionsMenu);
    OpenPopup(options, kOptionsMenu);
    EXPECT_EQ(Texts(options), items);
    // The schemes replace the placeholder, and opening the parent twice does not double them.
    EXPECT_EQ(Texts(options->GetSubMenu(5)), (std::vector<std::string>{"", "经典", "明亮"}));
    EXPECT_EQ(Texts(options->GetSubMenu(6)), (std::vector<std::string>{"小字"}));
    // The popup opened after its parent lists the schemes once.
    OpenPopup(options->GetSubMenu(5), 5);
    EXPECT_EQ(Texts(options->GetSubMenu(5)), (std::vector<std::string>{"", "经典", "明亮"}));
}

// The window menu drops its new-window items when it opens, and only
// those, however often it opens.
TEST_F(MainMenuTest, OpeningTheWindowMenuAgainKeepsItsCommands) {
    constexpr int kWindowMenu = 6;
    ASSERT_TRUE(Start());
    CMenu* windows = MenuBar()->GetSubMenu(kWindowMenu);
    for (int opened = 0; opened < 3; ++opened) {
        OpenPopup(windows, kWindowMenu);
        const std::vector<std::string> texts = Texts(windows);
        ASSERT_GE(texts.size(), 4u) << opened;
        // If opening removed entries by position without checking what they are, the second pass
        // would already lose 返回上一窗口.
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
                  (std::vector<std::string>{"返回上一窗口", "排列图标(&A)", "层叠(&C)", "平铺(&T)"}))
            << opened;
    }
}

TEST_F(MainMenuTest, HelpAndAgreementAreGreyWithoutTheirFiles) {
    ASSERT_TRUE(Start());
    // Opens the menu before reading the state, because the greying is brought up to date at that
    // moment. A missing id would also read as grey, since GetMenuState then returns all bits set;
    // the later checks for not grey show that the items exist.
    const auto grey = [&](int popup, UINT id) {
        CMenu* menu = MenuBar()->GetSubMenu(popup);
        OpenPopup(menu, popup);
        return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    constexpr int kSystemMenu = 1;
    constexpr int kHelpMenu = 7;
    EXPECT_TRUE(grey(kHelpMenu, 30448));
    EXPECT_TRUE(grey(kSystemMenu, 30451));
    WriteTextFile(SettingFile("HELP.CHM"), "help");
    WriteTextFile(SettingFile("Agreement.txt"), "agreement");
    EXPECT_FALSE(grey(kHelpMenu, 30448));
    EXPECT_FALSE(grey(kSystemMenu, 30451));
}

}  // namespace
}  // namespace shelltest
