#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/PageTypeApi.h"
#include "views/PageParts.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/InfoPacketLayout.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/MarketValueTexts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "disk/info/InfoIndexApi.h"
#include "foundation/AppPath.h"
#include "frame/CKxChildFrame.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportFieldIds.h"
#include "grid/CTableBaseWnd.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CInfoTextCtrl.h"
#include "info/CViewInfo.h"
#include "info/service/CQorStockYjbg.h"
#include "info/service/ReportListPage.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CWinThread.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "resources/ShippedSettings.h"
#include "shell/CDialogBarBaseEx.h"
#include "shell/FrameBarTable.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/app/WiredProgram.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/ui/WaitUntil.h"
#include "views/CZelSplitViewInfo.h"

namespace infoanswerstest {
namespace {

constexpr int kQuotePage = -1;
constexpr UINT kInfoSplitBarCommand = 29875;
constexpr UINT kResearchReportsCommand = 30124;

// The program on the sample market with its services filled as it fills
// them when it starts.
class InfoAnswersTest : public apptest::SampleReportTest {
protected:
    void SetUp() override {
        wired_.emplace();
        SampleReportTest::SetUp();
    }
    void TearDown() override {
        if (CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance()) browser->DestroyWindow();
        SampleReportTest::TearDown();
        wired_.reset();
    }

    static InfoIndexRecord Titled(const std::string& title) {
        InfoIndexRecord record;
        record.SetTitle(title);
        return record;
    }
    // A 0x0502 answer: sequence, stock, path entry, then the index file.
    static std::string IndexAnswer(BYTE sequence, const StockCode& stock, const char* path,
                                   const std::vector<InfoIndexRecord>& records) {
        const std::string data = EncodeInfoIndexFile(records);
        RequestHeader header = testsupport::HeaderOf(kPacketInfoIndex);
        header.requestIndex = sequence;
        header.code = stock;
        PacketWriter packet(header);
        packet.Bytes(infolayout::kAnswerPathEntry, path);
        packet.Put(infolayout::kAnswerDataLength, static_cast<std::int32_t>(data.size()));
        packet.Bytes(infolayout::kAnswerData, data);
        return packet.Take();
    }
    static CViewCutPage* OpenChartOf(const StockCode& stock) {
        CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
        return chart != nullptr && Record(chart).stockCode == stock ? chart : nullptr;
    }
    static CKxChildFrame* FrameOf(int pageType) {
        PageFrame* page = FindOpenPageView(pageType, FALSE);
        return page != nullptr ? dynamic_cast<CKxChildFrame*>(page->GetFrameWnd()) : nullptr;
    }
    // The sample's chart page, its frame and the share it shows.
    struct ChartPage {
        CViewCutPage* chart = nullptr;
        CKxChildFrame* frame = nullptr;
        StockCode stock{};
    };
    static void OpenChartPage(ChartPage& page) {
        page.chart = OpenChart();
        ASSERT_NE(page.chart, nullptr);
        page.frame = FrameOf(kQuotePage);
        ASSERT_NE(page.frame, nullptr);
        page.stock = Record(page.chart).stockCode;
    }
    static void Deliver(CKxChildFrame* frame, const std::string& packet) {
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
        event.packet = reinterpret_cast<const BYTE*>(packet.data());
        frame->Router().RouteReport(event);
    }

    std::optional<apptest::WiredProgram> wired_;
};

// The answer to typed 15 or to an information tree's "url" item (a
// "%s特色资讯路径" index) opens the pop-up browser over the page with
// the records of the shown share, under the provider's caption; an
// answer of an older request opens nothing.
TEST_F(InfoAnswersTest, ASpecialInformationIndexOpensTheBrowserWithTheSharesRecords) {
    ChartPage page;
    ASSERT_NO_FATAL_FAILURE(OpenChartPage(page));
    const auto& [chart, frame, stock] = page;
    const std::string code(stock.CodeView());
    const std::vector<InfoIndexRecord> records = {Titled(code + " 年报"), Titled("其他公司"),
                                                  Titled("关于" + code + "的公告")};
    const char* path = "%s特色资讯路径;商甲;公告;InfoTree.ini";

    Deliver(frame, IndexAnswer(static_cast<BYTE>(NextRequestIndex(0) + 1), stock, path, records));
    EXPECT_EQ(CDlgKxInfoDataBrowse::PopupInstance(), nullptr) << "an older request's answer";

    Deliver(frame, IndexAnswer(NextRequestIndex(0), stock, path, records));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->IsWindowVisible());
    std::vector<CString> titles;
    for (int row = 0; row < browser->m_list.GetItemCount(); ++row) titles.push_back(browser->m_list.GetItemText(row, 0));
    EXPECT_EQ(titles.size(), 2u);
    for (const CString& title : titles) EXPECT_NE(title.Find(code.c_str()), -1) << title.GetString();
    CString caption;
    browser->GetWindowText(caption);
    EXPECT_NE(caption.Find("商甲-公告"), -1) << caption.GetString();
}

// The browser's list is refreshed by answers the page frame asks for every
// ten seconds: a refresh while another window is active takes neither the
// activation nor the keys, so a dialog opened after the browser stays in
// front of it; the refresh still lists the new titles.
TEST_F(InfoAnswersTest, ARefreshOfTheBrowserLeavesAWindowOpenedAfterItInFront) {
    ChartPage page;
    ASSERT_NO_FATAL_FAILURE(OpenChartPage(page));
    const auto& [chart, frame, stock] = page;
    const std::string code(stock.CodeView());
    const char* path = "%s特色资讯路径;商甲;公告;Special.ini";
    Deliver(frame, IndexAnswer(NextRequestIndex(0), stock, path, {Titled(code + " 年报")}));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_NE(browser, nullptr);

    CWnd later;
    ASSERT_TRUE(later.CreateEx(0, AfxRegisterWndClass(0), "later", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               CRect(100, 100, 300, 200), AfxGetMainWnd(), 0));
    later.SetFocus();
    const auto above = [&](HWND upper, HWND lower) {
        for (HWND hwnd = GetTopWindow(GetDesktopWindow()); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT)) {
            if (hwnd == upper || hwnd == lower) return hwnd == upper;
        }
        return false;
    };
    ASSERT_TRUE(above(later.m_hWnd, browser->m_hWnd));

    Deliver(frame, IndexAnswer(NextRequestIndex(0), stock, path, {Titled(code + " 年报"), Titled(code + " 公告")}));
    EXPECT_EQ(browser->m_list.GetItemCount(), 2);
    EXPECT_EQ(GetActiveWindow(), later.m_hWnd);
    EXPECT_EQ(GetFocus(), later.m_hWnd);
    EXPECT_TRUE(above(later.m_hWnd, browser->m_hWnd));
    later.DestroyWindow();

    // Active, the browser focuses its refreshed list.
    browser->SetActiveWindow();
    Deliver(frame, IndexAnswer(NextRequestIndex(0), stock, path, {Titled(code + " 季报")}));
    EXPECT_EQ(GetFocus(), browser->m_list.m_hWnd);
}

// Closing the browser by its close box gives the keys back to the page in
// front, whether its title list or its content pane (a click there) had
// them.
TEST_F(InfoAnswersTest, ClosingTheBrowserGivesTheKeysBackToThePage) {
    ChartPage page;
    ASSERT_NO_FATAL_FAILURE(OpenChartPage(page));
    const auto& [chart, frame, stock] = page;
    const char* path = "%s特色资讯路径;商甲;公告;Special.ini";
    const std::string title = std::string(stock.CodeView()) + " 年报";
    const auto clickCloseBox = [this](CDlgKxInfoDataBrowse* browser) {
        CRect window;
        browser->GetWindowRect(&window);
        CPoint box(window.right - 12, window.top + 10);
        ASSERT_EQ(browser->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTCLOSE);
        browser->ScreenToClient(&box);
        Click(browser->m_hWnd, box);
    };
    const std::pair<const char*, std::function<void(CDlgKxInfoDataBrowse*)>> focuses[] = {
        {"list", [](CDlgKxInfoDataBrowse* browser) { browser->m_list.SetFocus(); }},
        {"content",
         [this](CDlgKxInfoDataBrowse* browser) {
             CRect content;
             browser->m_pContent->GetClientRect(&content);
             Click(browser->m_pContent->m_hWnd, content.CenterPoint());
         }},
    };
    for (const auto& [how, focus] : focuses) {
        chart->SetFocus();
        Deliver(frame, IndexAnswer(NextRequestIndex(0), stock, path, {Titled(title)}));
        CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
        ASSERT_NE(browser, nullptr) << how;
        ASSERT_NE(browser->m_pContent, nullptr) << how;
        focus(browser);
        ASSERT_EQ(GetActiveWindow(), browser->m_hWnd) << how;
        clickCloseBox(browser);
        EXPECT_EQ(CDlgKxInfoDataBrowse::PopupInstance(), nullptr) << how;
        EXPECT_EQ(GetFocus(), chart->m_hWnd) << how;
    }
}

// 15 typed on a Shanghai share's page on the sample market asks for the
// exchange's information item, whose offline answer opens the browser
// with that share's bulletins, and so do its refreshes.
TEST_F(InfoAnswersTest, FifteenTypedOnAShanghaiSharesPageOpensTheBrowserWithItsBulletins) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    std::vector<CStockInfo*> stocks;
    CollectMarketStocks(&stocks, kMarketClassStock);
    const auto share = std::find_if(stocks.begin(), stocks.end(), [](const CStockInfo* stock) {
        return (stock->code.marketType & 0xFF00) == kMarketShanghai && !IsIndexCodeType(stock->code.marketType) &&
               stock->code.CodeView().size() == 6;
    });
    ASSERT_NE(share, stocks.end());
    const std::string code((*share)->code.CodeView());
    chart->SetFocus();
    Type(code);
    PressKey(VK_RETURN);
    chart = OpenChartOf((*share)->code);
    ASSERT_NE(chart, nullptr);

    chart->SetFocus();
    Type("15");
    PressKey(VK_RETURN);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([] { return CDlgKxInfoDataBrowse::PopupInstance() != nullptr; }, "the browser"));
    CDlgKxInfoDataBrowse* browser = CDlgKxInfoDataBrowse::PopupInstance();
    ASSERT_GT(browser->m_list.GetItemCount(), 0);
    for (int row = 0; row < browser->m_list.GetItemCount(); ++row) {
        EXPECT_NE(browser->m_list.GetItemText(row, 0).Find(code.c_str()), -1) << row;
    }
    CString caption;
    browser->GetWindowText(caption);
    EXPECT_NE(caption.Find("上证信息"), -1) << caption.GetString();

    // The browser's refreshes ask for the share's bulletins again, so the
    // list and the text shown keep to them.
    plat::Clock::Advance(CDlgKxInfoDataBrowse::kRefreshMs);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_EQ(CDlgKxInfoDataBrowse::PopupInstance(), browser);
    ASSERT_GT(browser->m_list.GetItemCount(), 0);
    for (int row = 0; row < browser->m_list.GetItemCount(); ++row) {
        EXPECT_NE(browser->m_list.GetItemText(row, 0).Find(code.c_str()), -1) << "refreshed " << row;
    }
    CString text;
    browser->m_pContent->GetTextPane()->GetWindowText(text);
    EXPECT_NE(text.Find(code.c_str()), -1) << text.GetString();
}

// A header click on the report sorts its rows while the information
// browser is open over it, also when the browser's refresh asks for its
// list between the click and the sorted page: the refresh takes the next
// request index of the program, and the sorted page is the only answer
// the click brings.
TEST_F(InfoAnswersTest, AHeaderClickSortsTheReportThoughTheBrowserRefreshesMeanwhile) {
    constexpr int kStepMs = 50;
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    const int column = grid->FindColumnByField(kFieldChangePercent);
    ASSERT_GE(column, 0);
    grid->SetFocus();
    Type("15");
    PressKey(VK_RETURN);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([] { return CDlgKxInfoDataBrowse::PopupInstance() != nullptr; }, "the browser"));
    // The rows show their quotes in code order.
    const int first = grid->GetFixedRowCount();
    const auto shownStocks = [&] {
        std::vector<const CStockInfo*> stocks;
        for (int row = first; row < grid->GetRowCount(); ++row) stocks.push_back(grid->GetRowStock(row));
        return stocks;
    };
    const std::vector<const CStockInfo*> before = shownStocks();
    // The click comes less than the request delay before the next refresh.
    const BYTE index = GetCurrentRequestIndex();
    for (int waited = 0; GetCurrentRequestIndex() == index; waited += kStepMs) {
        ASSERT_LE(waited, static_cast<int>(CDlgKxInfoDataBrowse::kRefreshMs)) << "no refresh";
        plat::Clock::Advance(kStepMs);
    }
    plat::Clock::Advance(CDlgKxInfoDataBrowse::kRefreshMs - 2 * kStepMs);
    CRect header;
    ASSERT_TRUE(grid->GetCellRect(0, column, header));
    Click(grid->m_hWnd, header.CenterPoint());
    ASSERT_EQ(grid->GetSortColumn(), column);
    ASSERT_EQ(grid->GetSortOrder(), 1) << "ascending";
    const BYTE clicked = GetCurrentRequestIndex();
    plat::Clock::Advance(kRequestDelayMs);
    Pump();
    ASSERT_NE(GetCurrentRequestIndex(), clicked) << "the browser refreshed after the click";
    EXPECT_NE(shownStocks(), before) << "the rows left in code order";
    std::vector<double> changes;
    for (int row = first; row < grid->GetRowCount(); ++row) {
        changes.push_back(std::atof(grid->GetItemText(row, column).GetString()));
    }
    EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end()));
}

// 信息地雷 (Shift+Enter, the chart's menu) opens the information split bar
// under the chart with the chart's stock, and switches it afterwards; a
// stock opened on the chart while it shows goes to its pages.
TEST_F(InfoAnswersTest, TheMinesCommandOpensTheInformationSplitBarThatFollowsTheChartsStock) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    CKxChildFrame* frame = FrameOf(kQuotePage);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetBarTable().Find(CKxChildFrame::kInfoSplitBarId), nullptr);

    frame->SendMessage(WM_COMMAND, kInfoSplitBarCommand, 0);
    auto* bar = dynamic_cast<CDialogBarBaseEx*>(frame->GetBarTable().Find(CKxChildFrame::kInfoSplitBarId));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsBarOpen());
    auto* info = dynamic_cast<CZelSplitViewInfo*>(bar->GetView());
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->GetTabWindows().empty());
    const auto shownStock = [info] {
        auto* page = ViewOfPage(PageOfWindow(info->GetTabWindows().front()));
        return page != nullptr ? page->GetPageInfo()->stockCode : StockCode();
    };
    EXPECT_EQ(shownStock(), Record(chart).stockCode);
    EXPECT_EQ(frame->GetActivePageView(), chart) << "the chart keeps the keys";

    std::vector<CStockInfo*> shares;
    CollectMarketStocks(&shares, 0x1000);
    const auto other = std::ranges::find_if(shares, [&](const CStockInfo* stock) {
        return !IsIndexCodeType(stock->code.marketType) && stock->code != Record(chart).stockCode;
    });
    ASSERT_NE(other, shares.end());
    chart->SetFocus();
    Type(std::string((*other)->code.CodeView()));
    PressKey(VK_RETURN);
    ASSERT_EQ(Record(chart).stockCode, (*other)->code);
    EXPECT_EQ(shownStock(), (*other)->code);

    frame->SendMessage(WM_COMMAND, kInfoSplitBarCommand, 0);
    EXPECT_FALSE(bar->IsBarOpen());
}

// 研报检索 in the information menu searches the research reports of the
// page's stock in the research-report window, whose page template ships.
TEST_F(InfoAnswersTest, TheResearchReportCommandSearchesThePagesStockWithTheShippedTemplate) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    CKxChildFrame* frame = FrameOf(kQuotePage);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(GetStockYjbgDialog(nullptr, FALSE), nullptr);
    frame->SendMessage(WM_COMMAND, kResearchReportsCommand, 0);
    Pump();
    CQorStockYjbg* dialog = GetStockYjbgDialog(nullptr, FALSE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetMode(), CQorStockYjbg::kModeSearch);
    EXPECT_EQ(dialog->GetStockCodes(), CString(Record(chart).stockCode.CodeView()) + ",");
    dialog->SendMessage(WM_CLOSE, 0, 0);

    ASSERT_TRUE(InstallShippedSettings(GetAppPath(kPathSetting).str()));
    const ReportListPage::Templates templates = ReportListPage::Templates::Load();
    for (const CString* section : {&templates.body, &templates.table, &templates.row, &templates.titleCell,
                                   &templates.codeCell, &templates.linkCell}) {
        EXPECT_NE(section->Find("@@@CODE@@@"), -1) << section->GetString();
    }
    EXPECT_NE(templates.linkCell.Find("@@@HREFADDRESS@@@"), -1);
}

// A page view's figures answer "Compile Data" 32 at its frame.
TEST_F(InfoAnswersTest, TheChartsFiguresAnswerTheFigureList) {
    ASSERT_NE(OpenChart(), nullptr);
    CKxChildFrame* frame = FrameOf(kQuotePage);
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->SendMessage(g_msgCompileData, 32, -1), 0);
}

// Main-link sub-code 4 through the main window: the report page's active
// grid takes the value and asks for its rows again; a chart page, without
// a table container, answers 0.
TEST_F(InfoAnswersTest, AReportParameterGoesToTheActiveGridOfTheActivePage) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    auto* grid = dynamic_cast<CKxGridTable*>(report->GetActiveTableGrid());
    ASSERT_NE(grid, nullptr);
    const BYTE index = GetCurrentRequestIndex();
    const WPARAM reportParam = SubCommand(g_msgGetZelMain, 4);
    EXPECT_EQ(AfxGetMainWnd()->SendMessage(g_msgGetZelMain, reportParam, 77), 1);
    EXPECT_EQ(grid->GetReportParam(), 77);
    EXPECT_NE(GetCurrentRequestIndex(), index) << "the grid asks again";

    ASSERT_NE(OpenChart(), nullptr);
    EXPECT_EQ(AfxGetMainWnd()->SendMessage(g_msgGetZelMain, reportParam, 78), 0);
    EXPECT_EQ(grid->GetReportParam(), 77);
}

// The program reads the list of markets with value texts as it starts; a
// report row of a listed market shows the word its market's file gives
// the field and code.
class ValueTextsTest : public InfoAnswersTest {
protected:
    void SetUp() override {
        const std::string settings = GetAppPath(kPathSetting).str();
        ASSERT_TRUE(plat::ReplaceFileContents(settings + "NegativeIndex.ini", "[SHOWVALUE]\r\n1100=\r\n"));
        InfoAnswersTest::SetUp();
    }
    void TearDown() override {
        InfoAnswersTest::TearDown();
        const std::string settings = GetAppPath(kPathSetting).str();
        ::DeleteFile((settings + "NegativeIndex.ini").c_str());
        ::DeleteFile((settings + "1100.ini").c_str());
    }
};

TEST_F(ValueTextsTest, AListedMarketsRowShowsTheWordOfItsCode) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    const int row = grid->GetFixedRowCount();
    const int codeColumn = grid->FindColumnByField(kFieldCode);
    const int nameColumn = grid->FindColumnByField(kFieldName);
    ASSERT_GE(codeColumn, 0);
    ASSERT_GE(nameColumn, 0);
    const CString code = grid->GetItemText(row, codeColumn).Trim();
    ASSERT_FALSE(code.IsEmpty());
    ASSERT_NE(grid->GetItemText(row, nameColumn), "停牌甲");
    // The server's copy of the market's file arrives.
    const std::string text = "[INFO]\r\n" + GetColumnTitle(kFieldName).str() + "=" + code.str() + "=停牌甲\x02X=Y\r\n";
    ASSERT_TRUE(plat::ReplaceFileContents(GetAppPath(kPathSetting).str() + "1100.ini", text));
    MarkValueTextsForReload("1100");
    grid->RedrawPage(grid->GetCurrentPageRange());
    EXPECT_EQ(grid->GetItemText(row, nameColumn), "停牌甲");
}

}  // namespace
}  // namespace infoanswerstest
