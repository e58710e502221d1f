#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "foundation/PageWord.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "grid/CKxGridTable.h"
#include "messages/RegisteredMessages.h"
#include "info/CKxFloatWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/support/TestWiring.h"
#include "tests/support/ui/WaitUntil.h"
#include "views/CPageTableWnd.h"
#include "views/RankingGrid.h"

namespace reportkeystest {
namespace {

constexpr int kQuotePage = -1;

class ReportKeysTest : public apptest::SampleReportTest {
protected:
    void SetUp() override {
        SampleReportTest::SetUp();
        report_ = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
        ASSERT_NE(report_, nullptr);
        grid_ = dynamic_cast<CKxGridTable*>(report_->GetTableWindow()->GetActiveGrid());
        ASSERT_NE(grid_, nullptr);
        grid_->SetFocus();
    }
    void PumpThroughApp() {
        MSG msg;
        while (PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) AfxPumpMessage();
    }

    CViewCutPage* report_ = nullptr;
    CKxGridTable* grid_ = nullptr;
};

// Alt held with a menu's letter opens the main menu bar from the report's
// grid, which hands the characters typed into it to the page frame.
TEST_F(ReportKeysTest, AltWithAMenusLetterOpensTheMenuBar) {
    std::vector<HWND> menuOwners;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::PopupMenu) menuOwners.push_back(request.owner);
        return 0;
    });
    backend_->KeyDown(VK_MENU);
    backend_->PressKey('Q');
    backend_->KeyUp(VK_MENU);
    PumpThroughApp();
    EXPECT_EQ(menuOwners, std::vector<HWND>{AfxGetMainWnd()->m_hWnd});
}

// With the commentary window standing on top, a click on a row's name
// (which starts a row drag) keeps the report's keys: Enter opens the row.
TEST_F(ReportKeysTest, AClickOnARowUnderTheCommentaryWindowKeepsTheKeys) {
    const HWND commentary = CKxFloatWnd::Make(GetActiveChildFrame()->GetFrameWnd());
    ASSERT_TRUE(commentary);
    ::ShowWindow(commentary, SW_SHOWNA);
    ::SetWindowPos(commentary, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    constexpr int kNameColumn = 2;
    CRect cell;
    ASSERT_TRUE(grid_->GetCellRect(grid_->GetFixedRowCount() + 2, kNameColumn, cell));
    Click(grid_->m_hWnd, cell.CenterPoint());
    Pump();
    EXPECT_EQ(::GetActiveWindow(), AfxGetMainWnd()->m_hWnd);
    EXPECT_EQ(::GetFocus(), grid_->m_hWnd);
    const StockCode row = report_->GetPageInfo()->stockCode;
    PressKey(VK_RETURN);
    CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(Record(chart).stockCode, row);
}

// Ctrl+F opens the formula manager, which takes the keys.
TEST_F(ReportKeysTest, ControlFOpensTheFormulaManagerWithTheKeys) {
    backend_->KeyDown(VK_CONTROL);
    backend_->PressKey('F');
    backend_->KeyUp(VK_CONTROL);
    PumpThroughApp();
    const HWND active = ::GetActiveWindow();
    ASSERT_TRUE(active);
    EXPECT_NE(active, AfxGetMainWnd()->m_hWnd);
    EXPECT_EQ(::GetWindow(active, GW_OWNER), AfxGetMainWnd()->m_hWnd);
    EXPECT_TRUE(::GetFocus() == active || ::IsChild(active, ::GetFocus()));
    ::DestroyWindow(active);
}

// The ranking page opened with its quick code takes the keys in its
// first block, again after a window of its own had them (a dialog): a
// typed quick code opens its page, Esc goes back to the report.
TEST_F(ReportKeysTest, TheRankingPageTakesTheKeysAgainAfterADialog) {
    const auto openRanking = [this]() -> CWnd* {
        Type("81");
        PressKey(VK_RETURN);
        PageFrame* ranking = FindOpenPageView(kPageTypeMulti, FALSE);
        if (ranking == nullptr || GetActiveChildFrame() != ranking) return nullptr;
        CWnd* block = ranking->GetFocusView();
        if (block == nullptr || ::GetFocus() != block->m_hWnd) return nullptr;
        const HWND dialog = MakeTopLevel(WS_POPUP | WS_VISIBLE, {200, 200, 400, 300}, AfxGetMainWnd()->m_hWnd);
        ::SetActiveWindow(dialog);
        Pump();
        ::DestroyWindow(dialog);
        Pump();
        return block;
    };
    CWnd* block = openRanking();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(::GetFocus(), block->m_hWnd);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(GetActiveChildFrame(), FindOpenPageView(kPageTypeReport, FALSE));

    block = openRanking();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(::GetFocus(), block->m_hWnd);
    PressKey(VK_DOWN);
    const CStockInfo* row = dynamic_cast<RankingGrid*>(block)->GetFocusRowStock();
    ASSERT_NE(row, nullptr);
    Type("02");
    PressKey(VK_RETURN);
    CViewCutPage* table = ActiveView(FindOpenPageView(kPageTypeDetail, FALSE));
    ASSERT_NE(table, nullptr) << "02 opens the price table";
    EXPECT_EQ(Record(table).stockCode, row->code);
}

// A report sorted by 代码 sorts its whole list, so the chart its last row
// opens steps with Page Down on to the next page's first stock.
TEST_F(ReportKeysTest, PageDownOnAChartFromACodeSortedReportGoesPastThePage) {
    constexpr WORD kCodeField = 10058;
    // A low window shows the market on several pages.
    AfxGetMainWnd()->MoveWindow(0, 0, 1000, 360);
    Pump();
    const int codeColumn = grid_->FindColumnByField(kCodeField);
    ASSERT_GE(codeColumn, 0);
    CRect header;
    ASSERT_TRUE(grid_->GetCellRect(0, codeColumn, header));
    // Twice: by code descending, against the market's order.
    Click(grid_->m_hWnd, header.CenterPoint());
    Pump();
    Click(grid_->m_hWnd, header.CenterPoint());
    Pump();
    ASSERT_EQ(grid_->GetSortColumn(), codeColumn);
    ASSERT_EQ(grid_->GetSortOrder(), 0);
    ASSERT_GT(grid_->GetPageCount(), 1) << "the list runs past one page";
    const int lastRow = grid_->GetRowCount() - 1;
    const auto listed = grid_->GetRowStocks();
    const auto shown = std::find(listed.begin(), listed.end(), grid_->GetRowStock(lastRow));
    ASSERT_TRUE(shown != listed.end() && shown + 1 != listed.end());
    const CStockInfo* next = *(shown + 1);
    grid_->SetFocusCell(lastRow, codeColumn);
    grid_->SetFocus();
    PressKey(VK_RETURN);
    CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(Record(chart).stockCode, grid_->GetRowStock(lastRow)->code);
    chart->SetFocus();
    PressKey(VK_NEXT);
    EXPECT_EQ(Record(chart).stockCode, next->code);
}

// A report that pages asks for the page's whole push list, the order
// bar's stocks with it, not only the rows it now shows: the server keeps
// the list of the latest request alone.
TEST_F(ReportKeysTest, APagedReportKeepsTheOrderBarsStocksPushed) {
    // The market's first stock, which the next page does not show.
    static const CStockInfo* ordered = nullptr;
    ordered = grid_->GetRowStock(grid_->GetFixedRowCount());
    ASSERT_NE(ordered, nullptr);
    const testsupport::WiredEntry orderBar(GetFrameServices().orderBarStocks,
                                           +[] { return StockRecordList{ordered}; });
    AfxGetMainWnd()->MoveWindow(0, 0, 1000, 360);
    Pump();
    ASSERT_GT(grid_->GetPageCount(), 1);
    frametest::RecordingOfflineTarget offline;
    grid_->SetFocus();
    PressKey(VK_NEXT);
    plat::Clock::Advance(1000);
    Pump();
    const std::vector<StockCode> codes = offline.SubscribedCodes();
    const CStockInfo* row = grid_->GetRowStock(grid_->GetFixedRowCount());
    ASSERT_TRUE(row != nullptr && row != ordered);
    EXPECT_NE(std::find(codes.begin(), codes.end(), row->code), codes.end()) << "the page shown";
    EXPECT_NE(std::find(codes.begin(), codes.end(), ordered->code), codes.end()) << "the order bar's";
}

// The stocks of a sub-market in the market table's order.
std::vector<const CStockInfo*> SubMarketStocks(WORD marketType) {
    std::vector<const CStockInfo*> stocks;
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = FindMarketTable(static_cast<WORD>(marketType & 0xFFF0));
    const int first = GetSubMarketFirstIndex(marketType);
    if (table == nullptr || first < 0) return stocks;
    for (int i = first; i < first + GetSubMarketStockCount(marketType); ++i) stocks.push_back(table->GetStock(i));
    return stocks;
}

// The ranking of the Shenzhen A shares, sorted by the server, lists the
// growth board's stocks after the board's own and ranks them with them;
// its turnover sort sends their values too.
TEST_F(ReportKeysTest, TheShenzhenRankingListsAndRanksTheGrowthBoard) {
    constexpr WORD kTurnoverField = 10122;
    const std::vector<const CStockInfo*> board = SubMarketStocks(0x1201);
    const std::vector<const CStockInfo*> growth = SubMarketStocks(0x1206);
    ASSERT_FALSE(board.empty());
    ASSERT_FALSE(growth.empty());
    // Every row on one page.
    AfxGetMainWnd()->MoveWindow(0, 0, 1200, 900);
    Pump();
    Type("63");
    PressKey(VK_RETURN);
    ASSERT_EQ(Record(report_).pageWord & 0xFFFF, pageword::kRankingTable);
    auto* grid = dynamic_cast<CKxGridTable*>(report_->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    const auto& rows = grid->GetRowStocks();
    const std::vector<const CStockInfo*> listed(rows.begin() + grid->GetFixedRowCount(), rows.end());
    std::vector<const CStockInfo*> expected = board;
    expected.insert(expected.end(), growth.begin(), growth.end());
    EXPECT_EQ(listed, expected);

    plat::Clock::Advance(kRequestDelayMs);
    const auto shown = [grid] {
        std::vector<const CStockInfo*> stocks;
        for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) stocks.push_back(grid->GetRowStock(row));
        return stocks;
    };
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            const std::vector<const CStockInfo*> now = shown();
            return std::all_of(growth.begin(), growth.end(),
                               [&](const CStockInfo* stock) { return std::count(now.begin(), now.end(), stock) == 1; });
        },
        "the growth board's rows ranked"));

    frametest::RecordingOfflineTarget offline;
    const int turnover = grid->FindColumnByField(kTurnoverField);
    ASSERT_GE(turnover, 0);
    CRect header;
    ASSERT_TRUE(grid->GetCellRect(0, turnover, header));
    Click(grid->m_hWnd, header.CenterPoint());
    plat::Clock::Advance(kRequestDelayMs);
    Pump();
    ASSERT_EQ(grid->GetSortColumn(), turnover);
    std::string sort;
    for (const std::string& entry : offline.Entries()) {
        const PacketReader packet(entry.data(), static_cast<int>(entry.size()));
        if (packet.Type() == kPacketSortedReport &&
            packet.Get<SortedReportRequest>(sortedreportlayout::kRequestAt).field == kTurnoverField) {
            sort = entry;
        }
    }
    ASSERT_FALSE(sort.empty()) << "the turnover sort is asked of the server";
    const PacketReader asked(sort.data(), static_cast<int>(sort.size()));
    ASSERT_EQ(asked.Get<SortedReportRequest>(sortedreportlayout::kRequestAt).listed,
              static_cast<std::int16_t>(expected.size()));
    for (std::size_t k = board.size(); k < expected.size(); ++k) {
        SCOPED_TRACE(std::string(expected[k]->code.CodeView()));
        EXPECT_GT(asked.Get<float>(sortedreportlayout::kCodesAt + sizeof(float) * k), 0.0F) << "its value is sent";
    }
}

// F3 and F4 on a report's grid open the Shanghai and Shenzhen lead pages
// of their indices with no chart page open before, as on a chart page:
// on the start page, on a block, on a ranking table and on the blocks of
// the comprehensive ranking alike.
enum class LeadKeySource { kStartPage, kBlock, kRanking, kOverallRanking };

class LeadKeysTest : public ReportKeysTest,
                     public ::testing::WithParamInterface<std::tuple<LeadKeySource, UINT>> {
protected:
    // The grid the source shows.
    CKxGridTable* OpenSource(LeadKeySource source) {
        if (source == LeadKeySource::kBlock) {
            DragDataRecord block;
            block.SetName("银行");
            GetActiveChildFrame()->GetFrameWnd()->SendMessage(g_msgCompileDragData, CKxChildFrame::kOpenBlockDragCode,
                                                              reinterpret_cast<LPARAM>(&block));
            if (Record(report_).GetText() != "银行") return nullptr;
        } else if (source == LeadKeySource::kRanking || source == LeadKeySource::kOverallRanking) {
            Type(source == LeadKeySource::kRanking ? "63" : "81");
            PressKey(VK_RETURN);
        }
        if (source == LeadKeySource::kOverallRanking) {
            PageFrame* ranking = FindOpenPageView(kPageTypeMulti, FALSE);
            return ranking != nullptr ? dynamic_cast<CKxGridTable*>(ranking->GetFocusView()) : nullptr;
        }
        return dynamic_cast<CKxGridTable*>(report_->GetTableWindow()->GetActiveGrid());
    }
};

INSTANTIATE_TEST_SUITE_P(ReportBlockRanking, LeadKeysTest,
                         ::testing::Combine(::testing::Values(LeadKeySource::kStartPage, LeadKeySource::kBlock,
                                                              LeadKeySource::kRanking, LeadKeySource::kOverallRanking),
                                            ::testing::Values(VK_F3, VK_F4)));

TEST_P(LeadKeysTest, OpenTheLeadPageOfTheirIndex) {
    const auto [source, key] = GetParam();
    CKxGridTable* grid = OpenSource(source);
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->GetRowCount(), grid->GetFixedRowCount());
    CRect row;
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 2, row));
    Click(grid->m_hWnd, row.CenterPoint());
    Pump();
    ASSERT_EQ(::GetFocus(), grid->m_hWnd);
    ASSERT_EQ(FindOpenPageView(kQuotePage, FALSE), nullptr) << "no chart page is open";
    PressKey(static_cast<int>(key));
    const std::uint32_t lead = key == VK_F3 ? pageword::kShanghaiIndexTrend : pageword::kShenzhenIndexTrend;
    const CStockInfo* index = FindIndexStock(static_cast<int>(lead));
    ASSERT_NE(index, nullptr);
    CViewCutPage* page = ActiveView(GetActiveChildFrame());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetActiveChildFrame(), FindOpenPageView(kQuotePage, FALSE));
    EXPECT_EQ(Record(page).pageWord, lead);
    EXPECT_EQ(Record(page).stockCode, index->code);
}

// A block opened from the blocks of a stock (所属板块, a double click on a
// block) asks for its rows' quotes: the rows show their prices, not only
// their codes, names and last closes.
TEST_F(ReportKeysTest, ABlockOpenedByItsNameShowsItsRowsQuotes) {
    DragDataRecord block;
    block.SetName("银行");
    CWnd* frame = GetActiveChildFrame()->GetFrameWnd();
    frame->SendMessage(g_msgCompileDragData, CKxChildFrame::kOpenBlockDragCode, reinterpret_cast<LPARAM>(&block));
    ASSERT_EQ(Record(report_).pageWord, pageword::kQuoteTable);
    ASSERT_EQ(Record(report_).GetText(), "银行");
    auto* grid = dynamic_cast<CKxGridTable*>(report_->GetTableWindow()->GetActiveGrid());
    ASSERT_NE(grid, nullptr);
    int price = -1;
    for (int column = 0; column < grid->GetColumnCount(); ++column) {
        if (grid->GetItemText(0, column) == "现价") price = column;
    }
    ASSERT_GE(price, 0);
    ASSERT_GT(grid->GetRowCount(), 1);
    plat::Clock::Advance(kRequestDelayMs);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !grid->GetItemText(1, price).Trim().IsEmpty(); }, "the prices"));
}

}  // namespace
}  // namespace reportkeystest
