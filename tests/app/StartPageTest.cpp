#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "views/PageParts.h"
#include "app/pages/ShippedPages.h"
#include "comm/CStockInfo.h"
#include "comm/CommDataManager.h"
#include "comm/FormerNameTable.h"
#include "comm/CMarketTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/SubMarketCommands.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/PageStyleInfo.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "grid/CKxGridTable.h"
#include "grid/RankingMenuItem.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CString.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "resources/ShippedSettings.h"
#include "shell/CPageRegistry.h"
#include "shell/MainFrameApi.h"
#include "shell/MenuFilterApi.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/app/SampleReportFixture.h"
#include "views/CPageTableWnd.h"
#include "widgets/CXPMenu.h"

namespace startpagetest {
namespace {


class StartPageTest : public apptest::SampleReportTest {
protected:
    // Started as the program starts: no market table before start-up
    // reads the sample's files (writing the sample registers its own).
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample(11));
        DestroyAllMarketTables();
        RearmProgramInit();
        PageAppTest::SetUp();
    }
    static std::vector<CString> FirstPullDownTexts() {
        std::vector<CString> texts;
        CExtMenuControlBar* bar = CExtMenuControlBar::FromFrame(AfxGetMainWnd()->m_hWnd);
        CMenu* popup = bar ? GetPullDownMenu(bar->GetMenu(), 0) : nullptr;
        for (UINT position = 0; popup != nullptr && position < popup->GetMenuItemCount(); ++position) {
            texts.push_back(CXPMenu::GetItemText(popup, position).Trim());
        }
        return texts;
    }
};

// The start page is activated before start-up reads the market tables;
// its menu still holds the items of the markets the sample configures.
TEST_F(StartPageTest, TheStartPagesMenuKeepsTheItemsOfTheConfiguredMarkets) {
    const std::vector<CString> texts = FirstPullDownTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString("沪深排名")), texts.end());
}

// Started on the shipped settings, whose page style names the section of
// the keyboard spirit's market order.
class StyledStartTest : public StartPageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(viewtest::WriteSmallSample(11));
        ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
        DestroyAllMarketTables();
        RearmProgramInit();
        CKxChildFrame::RearmFirstFrame();
        PageAppTest::SetUp();
    }
};

// Start-up orders the keyboard spirit's markets once the market tables are
// read: the style's order is written down with the sample's markets.
TEST_F(StyledStartTest, StartUpOrdersTheKeyboardSpiritsMarketsFromTheMarketTables) {
    const CString style = GetPublicData()->GetStyleName();
    ASSERT_FALSE(style.IsEmpty());
    std::vector<CString> keys;
    IniReadSectionKeys(style, keys, GetAppPath(kPathSetting) + "KeyboardOrder.ini");
    EXPECT_NE(std::find(keys.begin(), keys.end(), CString("1101")), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), CString("1201")), keys.end());
}

// The sample names former names of a few shares in characters only the
// shipped pinyin table knows: the keyboard spirit finds each share by the
// initials of its former name, 重型机械厂 by either reading of 重.
TEST_F(StyledStartTest, TheKeyboardSpiritFindsASharesFormerNameByItsInitials) {
    constexpr int kQuotePage = -1;
    GetFrameServices().openStockInPage = [](CStockInfo* stock) {
        return CKxGridTable::OpenStockInPage(stock, nullptr, nullptr);
    };
    const CString file = GetAppPath(kPathSetting) + kFormerNameFile;
    std::vector<CString> codes;
    std::vector<CString> names;
    ASSERT_TRUE(IniReadSectionKeys(kShareFormerNames, codes, file));
    ASSERT_TRUE(IniReadSectionValues(kShareFormerNames, names, file));
    const auto codeOf = [&](const char* name) {
        const auto found = std::find(names.begin(), names.end(), CString(name));
        return found == names.end() ? CString() : codes[static_cast<std::size_t>(found - names.begin())];
    };
    const CString steel = codeOf("钢铁老厂");
    const CString machines = codeOf("重型机械厂");
    ASSERT_FALSE(steel.IsEmpty());
    ASSERT_FALSE(machines.IsEmpty());

    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    CWnd* focus = report->GetTableWindow()->GetActiveGrid();
    for (const auto& [initials, code] : {std::pair{"cxjx", machines}, std::pair{"gtlc", steel}, std::pair{"zxjx", machines}}) {
        focus->SetFocus();
        Type(initials);
        PressKey(VK_RETURN);
        CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
        ASSERT_NE(chart, nullptr) << initials;
        EXPECT_EQ(Record(chart).stockCode.GetCode(), code) << initials;
        focus = chart;
    }
    GetFrameServices() = FrameServices();
}

// A page opened is its frame's focus view before any click, so what works
// on the focus view (printing the report, the keyboard spirit's periods on
// a chart) has one.
TEST_F(StartPageTest, APageOpenedIsItsFramesFocusViewBeforeAnyClick) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->IsFocusView());
    EXPECT_NE(report->GetActiveTableGrid(), nullptr);

    // So is a stock's chart page opened from it with Enter.
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->IsFocusView());
}

// 连接到行情... after the page style was changed on disk: the style is
// taken over, its page for the shown stock opens and the other pages close,
// and the channel reconnects through the page left open (the closed one's
// would be used after it is gone).
TEST_F(StartPageTest, ReconnectingTakesOverAPageStyleChangedMeanwhile) {
    ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
    for (const ShippedPage& page : ShippedPages()) {
        ASSERT_EQ(GetPageRegistry()->InstallPage(CString(page.name), page.section, page.file), 1);
    }
    ASSERT_NE(GetCommDataManager().FindChannelConnection(1), nullptr);
    PageFrame* report = FindOpenPageView(kPageTypeReport, FALSE);
    ASSERT_NE(report, nullptr);
    const HWND reportWindow = report->GetFrameWnd()->m_hWnd;
    const PageStyleInfo saved = GetPublicData()->GetPageStyle();
    const CString file = GetWindowStyleIniPath();
    const CString style = "分页风格";
    ASSERT_NE(GetPublicData()->GetStyleName(), style);
    IniWriteString(kPageStyleSection, "当前风格", style, file);

    AfxGetMainWnd()->SendMessage(WM_COMMAND, 30004, 0);
    Pump();
    EXPECT_EQ(GetPublicData()->GetStyleName(), style);
    PageFrame* active = GetActiveChildFrame();
    ASSERT_NE(active, nullptr);
    // The style's page for the report's stock.
    EXPECT_NE(active->GetPageEntry().styles & IniReadInt(style, "风格ID", 0, file), 0);
    EXPECT_FALSE(::IsWindow(reportWindow)) << "the other pages closed";
    EXPECT_EQ(ListFrameWindows().size(), 2u) << "the main frame and the style's page";
    GetPublicData()->GetPageStyle() = saved;
}

// 沪深排名 and 港股综合排名 open the comprehensive rankings of the A shares
// and of the Hong Kong main board.
TEST_F(StartPageTest, TheRankingItemsOfTheQuoteMenuOpenTheComprehensiveRankings) {
    const std::pair<UINT, const char*> cases[] = {{24201, "A股综合排名"}, {24202, "综合排名"}};
    for (const auto& [command, title] : cases) {
        AfxGetMainWnd()->SendMessage(WM_COMMAND, command, 0);
        Pump();
        PageFrame* page = FindOpenPageView(kPageTypeMulti, FALSE);
        ASSERT_NE(page, nullptr) << command;
        // The page's focus view is one of the ranking's grids.
        CViewCutPage* view = nullptr;
        for (CWnd* window = page->GetFocusView(); window != nullptr && view == nullptr; window = window->GetParent()) {
            view = ViewOfPage(PageOfWindow(window));
        }
        ASSERT_NE(view, nullptr) << command;
        const CString shown = view->GetFramePageView()->GetTitleText();
        EXPECT_NE(shown.Find(title), -1) << command << " " << shown.GetString();
        if (command == 24202) { EXPECT_EQ(shown.Find("A股"), -1) << shown.GetString(); }
    }
}

// An order of "排名菜单" picked on a chart page sorts the quote report by
// its field, the report brought up for it.
TEST_F(StartPageTest, ARankingOrderPickedOnAChartPageSortsTheReport) {
    RankingMenuItem order;
    order.fieldId = 10057;
    order.commandA = 27221;
    order.commandB = 27222;
    ASSERT_TRUE(WriteIniStruct("排名菜单项目", "10057", &order, sizeof order, GetDefaultProfileFile()));
    ASSERT_NE(OpenChart(), nullptr);
    PageFrame* report = FindOpenPageView(kPageTypeReport, FALSE);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(GetActiveChildFrame(), report);
    AfxGetMainWnd()->SendMessage(WM_COMMAND, static_cast<WPARAM>(order.commandB), 0);
    Pump();
    EXPECT_EQ(GetActiveChildFrame(), report);
    auto* grid = dynamic_cast<CKxGridTable*>(ActiveView(report)->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetServerSortField(), order.fieldId);
    EXPECT_EQ(grid->GetSortOrder(), 1);
}

// With no quote report open the order opens one, which shows its table
// sorted by the order's field.
TEST_F(StartPageTest, ARankingOrderWithNoReportOpenOpensASortedReport) {
    RankingMenuItem order;
    order.fieldId = 10057;
    order.commandA = 27221;
    ASSERT_TRUE(WriteIniStruct("排名菜单项目", "10057", &order, sizeof order, GetDefaultProfileFile()));
    ASSERT_NE(OpenChart(), nullptr);
    FindOpenPageView(kPageTypeReport, FALSE)->GetFrameWnd()->DestroyWindow();
    Pump();

    AfxGetMainWnd()->SendMessage(WM_COMMAND, static_cast<WPARAM>(order.commandA), 0);
    Pump();
    PageFrame* report = GetActiveChildFrame();
    ASSERT_EQ(report, FindOpenPageView(kPageTypeReport, FALSE));
    CPageTableWnd* table = ActiveView(report)->GetTableWindow();
    ASSERT_NE(table, nullptr) << "the report shows no table";
    auto* grid = dynamic_cast<CKxGridTable*>(table->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->GetRowStocks().empty());
    EXPECT_EQ(grid->GetServerSortField(), order.fieldId);
    EXPECT_EQ(grid->GetSortOrder(), 0);
}

// 所有A股 picked from the quote menu on a Shenzhen share's chart opens the
// Shanghai and Shenzhen A shares on the page that holds the share, the
// share focused.
TEST_F(StartPageTest, AllASharesOpenedFromAChartFocusTheShownShare) {
    constexpr WORD kShenzhenA = 0x1201;
    constexpr int kAllASharesCommand = kStockCommandBase + 70 + 1;
    CStockInfo* share = nullptr;
    {
        const MarketTableLock lock = LockMarketTables();
        const CMarketTable* shenzhen = FindMarketTable(0x1200);
        ASSERT_NE(shenzhen, nullptr);
        share = shenzhen->GetStock(GetSubMarketFirstIndex(kShenzhenA) + GetSubMarketStockCount(kShenzhenA) - 1);
    }
    ASSERT_NE(share, nullptr);
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    chart->ShowStock(share, 0);
    ASSERT_EQ(Record(chart).stockCode, share->code);

    AfxGetMainWnd()->SendMessage(WM_COMMAND, kAllASharesCommand, 0);
    Pump();
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    auto* grid = dynamic_cast<CKxGridTable*>(report->GetActiveTableGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetStockRecord().stockCode.marketType, 0x1141);
    ASSERT_NE(grid->GetCurrentStock(), nullptr);
    EXPECT_EQ(grid->GetCurrentStock()->code, share->code);
}

}  // namespace
}  // namespace startpagetest
