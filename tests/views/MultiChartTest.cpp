/*
 * Exercises a page that shows several charts in a grid: what the cells show after a build, how
 * keys and commands sent to one cell act on the whole page, how the page is stored and read back,
 * and how ranking answers are split. The fixture registers ten stocks, sets the grid option and
 * opens the page; the tests rebuild the grid from a command, a record and a stock list and read
 * the cells back as positions in that list. The cell list, ranking timer, page history and
 * ex-rights mode live outside the page object, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/ChartValueRange.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/BlockEdits.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "foundation/CPublicData.h"
#include "foundation/OptionItem.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritText.h"
#include "frame/PageHistory.h"
#include "messages/RegisteredMessages.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/CMemFile.h"
#include "platform/net/CommEvent.h"
#include "platform/core/CTime.h"
#include "platform/sys/Clock.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/comm/MarketFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"
#include "views/CViewMulti.h"
#include "views/RankingGrid.h"

namespace multicharttest {

// A multi-chart page that keeps the ranking parts its grids would get.
class RankingPageStandIn : public CViewMulti {
    // The test opens this page by its class name, so it needs the runtime class that creates it
    // from a string.
    DECLARE_DYNCREATE(RankingPageStandIn)
public:
    using CViewMulti::SplitRankingAnswer;
    // The bytes are copied together with their cell index, because the test looks at them after
    // the split has returned.
    void HandRankingPart(int cell, const std::vector<BYTE>& part) override { parts.push_back({cell, part}); }
    struct Part {
        int cell;
        std::vector<BYTE> bytes;
    };
    // Parts in the order they were handed over. They pile up over several answers, so the test
    // clears the list before the answer it inspects.
    std::vector<Part> parts;
};
IMPLEMENT_DYNCREATE(RankingPageStandIn, CViewMulti)

// A ranking cell that counts the requests the page asks it for.
class CountingRankingPane : public CWnd, public RankingGrid {
    DECLARE_DYNCREATE(CountingRankingPane)
public:
    void BindRanking(int, WORD) override {}
    void OnRankingData(const BYTE*, int) override {}
    // Both arguments are ignored and the shared string is returned as it is, so a byte that
    // differs in the request sent was changed after the pane built it.
    std::string BuildRankingRequest(BYTE, WORD) override {
        ++asked;
        return request;
    }
    // Static because the page creates the panes itself from their runtime class and the test holds
    // no pointer to them. One count covers all panes; set it to 0 before the step to be measured.
    static inline int asked = 0;
    // What the pane makes of a request.
    static inline std::string request;

protected:
    // Panes are created on the heap through the runtime class, so a pane frees itself once its
    // window is gone. Do not put one on the stack or delete it by hand.
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(CountingRankingPane, CWnd)

namespace {

// The market is registered under the first value, and its stock table is looked up under the
// second.
constexpr WORD kMarket = 0x1100;
constexpr WORD kShares = 0x1101;

class MultiChartTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        std::vector<commtest::StockEntry> entries;
        for (const char* code : kCodes) entries.push_back({code, "股票", 1000});
        commtest::MarketBuilder(kMarket).SubMarket("A股", 1, entries).Periods({{570, 690}, {780, 900}}, 240).Register();
        CMarketTable* table = GetMarketTable(kShares);
        ASSERT_NE(table, nullptr);
        for (int position = 0; position < table->GetStockCount(); ++position) stocks_.push_back(table->GetStock(position));
        // The positions expected in the tests count modulo ten, so another table size would break
        // them for an unrelated reason.
        ASSERT_EQ(stocks_.size(), 10u);
        // Set before the page is opened and built. With "2*2" a page of several stocks has up to
        // four cells; the pages of several periods or days show eight under the same value.
        GetPublicData()->GetOptionByKey(26187)->value = "2*2";
        frame_ = viewtest::OpenRegisteredPage("CViewMulti", kPageTypeMulti, &template_);
        ASSERT_NE(frame_, nullptr);
        frame_->MoveWindow(0, 0, 800, 600);
        page_ = dynamic_cast<CViewMulti*>(frame_->GetActiveView());
        ASSERT_NE(page_, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp failed, so the frame can still be null here.
        // The window goes before the base fixture takes down what it set up.
        if (frame_ != nullptr) frame_->DestroyWindow();
        DiscardPendingRequests();
        PageAppTest::TearDown();
    }
    // Fills in the page type and the stock code and leaves the other fields at their defaults, so
    // a period found later in a cell was supplied by the page.
    PageInfo Record(std::uint32_t type, int stock) const {
        PageInfo record;
        record.pageWord = type;
        record.stockCode = stocks_[static_cast<std::size_t>(stock)]->code;
        return record;
    }
    // Both addresses travel as LPARAM and point at the caller's record and at this function's own
    // copy of the list, so they are good until Build returns and no longer.
    void Build(UINT command, const PageInfo& record, CViewMulti::StockList stocks) {
        page_->BuildPaneGrid(RUNTIME_CLASS(CViewMulti), command, reinterpret_cast<LPARAM>(&record),
                             reinterpret_cast<LPARAM>(&stocks));
    }
    // The positions in the list of the stocks the cells show.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (CViewMulti* cell : CViewMulti::GetCells()) {
            const StockCode& code = cell->CKxView::GetPageInfo()->stockCode;
            // Stays -1 when the cell's code matches none of the ten stocks, so a wrong cell shows
            // up in the compared list instead of dropping out of it.
            int position = -1;
            for (std::size_t index = 0; index < stocks_.size(); ++index) {
                if (stocks_[index]->code.CodeView() == code.CodeView()) position = static_cast<int>(index);
            }
            shown.push_back(position);
        }
        return shown;
    }
    // A key handed up by the first cell; the page's answer.
    LRESULT CellKey(UINT key) {
        CViewMulti* cell = CViewMulti::GetCells().front();
        MSG message{};
        message.message = WM_KEYDOWN;
        message.wParam = key;
        // A cell passes a key up as the registered parent message, with its own window and the
        // address of the original message. SendMessage returns after the page has handled it, so a
        // MSG on the stack lives long enough.
        return page_->SendMessage(g_msgParent, static_cast<WPARAM>(cell->m_hWnd.value),
                                  reinterpret_cast<LPARAM>(&message));
    }

    // Ascending codes, so a stock's position equals its last digit: "600008" is position 8.
    static constexpr const char* kCodes[] = {"600000", "600001", "600002", "600003", "600004",
                                             "600005", "600006", "600007", "600008", "600009"};
    std::vector<CStockInfo*> stocks_;
    // The frame is opened from this template, which therefore has to outlive it. TearDown destroys
    // the frame before the members are released.
    std::unique_ptr<CKxMultiDocTemplate> template_;
    CLinkedPageFrame* frame_ = nullptr;
    CViewMulti* page_ = nullptr;
};

// Four cells over ten stocks, wrapping at the end: opened at stock 8, the cells hold 8, 9, 0 and
// 1. A page key moves the first index by the four cells modulo ten, so Next from 8 gives 12 - 10 =
// 2.
TEST_F(MultiChartTest, SeveralStocksArePagedThroughTheirList) {
    Build(kPageTypeMulti, Record(96, 8), stocks_);
    EXPECT_EQ(page_->GetViewTitle(), CString("多股票组合"));
    EXPECT_EQ(page_->GetFirstIndex(), 8);
    EXPECT_EQ(page_->GetPageStock().code.CodeView(), "600008");
    EXPECT_EQ(Shown(), (std::vector<int>{8, 9, 0, 1}));
    // The high half of the page word holds flags, so the page type is compared in the low 16 bits.
    EXPECT_EQ(CViewMulti::GetCells().front()->CKxView::GetPageInfo()->pageWord & 0xFFFF, 96u);

    // The steps run on one page, each from where the last one ended. Prior from 0 gives -4 + 10 =
    // 6, End gives 10 - 4 = 6 so that stock 9 lands in the last cell, and Next from 6 wraps to 0.
    const struct {
        UINT key;
        int first;
    } steps[] = {{VK_NEXT, 2}, {VK_HOME, 0}, {VK_PRIOR, 6}, {VK_END, 6}, {VK_NEXT, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_EQ(CellKey(step.key), 1);
        EXPECT_EQ(page_->GetFirstIndex(), step.first);
        EXPECT_EQ(Shown()[0], step.first);
        // The last cell shows that the whole grid moved and not just its first cell: from first
        // index 6 it holds 9, from 2 it holds 5.
        EXPECT_EQ(Shown()[3], (step.first + 3) % 10);
    }
    // F5 switches every cell between its intraday and day pages.
    EXPECT_EQ(CellKey(VK_F5), 1);
    // This proves that the cells left type 96; the test of typed function numbers pins the type
    // they go to, 105.
    for (CViewMulti* cell : CViewMulti::GetCells()) EXPECT_NE(cell->CKxView::GetPageInfo()->pageWord & 0xFFFF, 96u);
    EXPECT_EQ(Shown()[0], 0);
    // Keys the page does not take, and keys from the page itself.
    EXPECT_EQ(CellKey(VK_F9), 0);
    // The sender is the page's own window instead of a cell, so even a paging key is declined with
    // 0.
    MSG own{};
    own.message = WM_KEYDOWN;
    own.wParam = VK_NEXT;
    EXPECT_EQ(page_->SendMessage(g_msgParent, static_cast<WPARAM>(page_->m_hWnd.value),
                                 reinterpret_cast<LPARAM>(&own)),
              0);
}

// "05" and "08" typed in a cell of the several-stocks page go to the page
// as F5 and F8 there do: every cell switches, not the one typed in.
TEST_F(MultiChartTest, TypedFunctionNumbersFiveAndEightSwitchEveryCell) {
    Build(kPageTypeMulti, Record(96, 0), stocks_);
    // A copy of the pointers, taken before the switches. The same cells are asked afterwards, so a
    // switch has to change what a cell shows and not replace the cell.
    const std::vector<CViewMulti*> cells = CViewMulti::GetCells();
    ASSERT_EQ(cells.size(), 4u);
    // The second cell gets the focus and the keys, so a switch confined to it would show as a
    // mismatch in the other three.
    frame_->SetFocusView(cells[1]);
    const auto typeIntoCell = [&](const char* typed) {
        SetKeyboardSpiritText(typed);
        // The typed text must be in place before this Return arrives. The low word of lParam,
        // normally a key's repeat count, carries the value that marks the key as the keyboard
        // spirit's, and a key that was taken leaves the text empty.
        cells[1]->SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(kSpiritKeyRepeat, 0));
        EXPECT_TRUE(GetKeyboardSpiritText().IsEmpty()) << typed;
    };
    typeIntoCell("05");
    for (CViewMulti* cell : cells) EXPECT_EQ(cell->CKxView::GetPageInfo()->pageWord & 0xFFFF, 105u);
    // The low byte of the second word is the K-line period. It is read after the first switch,
    // because the cells showed trend pages before that.
    const std::uint32_t period = cells[0]->CKxView::GetPageInfo()->secondWord & 0xFF;
    typeIntoCell("08");
    for (CViewMulti* cell : cells) {
        EXPECT_EQ(cell->CKxView::GetPageInfo()->pageWord & 0xFFFF, 105u);
        EXPECT_NE(cell->CKxView::GetPageInfo()->secondWord & 0xFF, period);
    }
    // Neither switch may page the list: the cells still begin at stock 0.
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3}));
}

// The frame's commands build the multi-chart page from a chart page's
// stock: several stocks from it on, several periods of it, and the stocks
// of the self-select block; the multi-chart page comes to the front.
TEST_F(MultiChartTest, TheFramesCommandsBuildThePageFromAChartsStock) {
    // Owns the chart page's template and stays in scope until after the chart is destroyed at the
    // end of the test.
    std::unique_ptr<CKxMultiDocTemplate> holder;
    CLinkedPageFrame* chart = viewtest::OpenLinkedPage("CViewQuote", kPageTypeQuote, &holder);
    ASSERT_NE(chart, nullptr);
    auto* quote = ViewOfPage(PageOfWindow(chart->GetActiveView()));
    ASSERT_NE(quote, nullptr);
    quote->ShowRecord(Record(96, 3), FALSE);
    chart->ActivateFrame(-1);

    // The list runs on from the chart's own stock: position 3 gives 3, 4, 5 and 6.
    quote->OpenMultiChartPage(29856);
    EXPECT_EQ(page_->GetViewTitle(), CString("多股票组合"));
    EXPECT_EQ(Shown(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));

    // While a pane that is no page view is active (a ranking block), the
    // page itself takes the grid.
    frame_->SetActiveView(nullptr);
    quote->OpenMultiChartPage(29857);
    EXPECT_EQ(page_->GetViewTitle(), CString("多周期组合"));
    // Eight copies of position 3, as all the periods are of one stock.
    EXPECT_EQ(Shown(), (std::vector<int>(8, 3)));

    // The block holds two stocks, so the page gets two cells although the option allows four. It
    // starts with the block's first stock; the chart's stock 3 is not in the block.
    ASSERT_EQ(RewriteBlockStocks("自选板块", {stocks_[7], stocks_[1]}), 2);
    quote->OpenMultiChartPage(30062);
    EXPECT_EQ(page_->GetViewTitle(), CString("多股票组合"));
    EXPECT_EQ(page_->GetPageStocks(), (CViewMulti::StockList{stocks_[7], stocks_[1]}));
    EXPECT_EQ(Shown(), (std::vector<int>{7, 1}));
    chart->DestroyWindow();
}

TEST_F(MultiChartTest, NoPagingWhenTheListFitsTheCells) {
    // Three stocks from position 1 on wrap to 1, 2, 0 and leave no fourth cell. The paging keys
    // are still answered with 1, but no stock lies outside the cells, so the first index stays 1.
    Build(kPageTypeMulti, Record(105, 1), {stocks_[0], stocks_[1], stocks_[2]});
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 0}));
    // A K-line page keeps its period, a day period for none.
    EXPECT_EQ(page_->CKxView::GetPageInfo()->secondWord, 0x20006u);
    EXPECT_EQ(CellKey(VK_NEXT), 1);
    EXPECT_EQ(CellKey(VK_PRIOR), 1);
    EXPECT_EQ(page_->GetFirstIndex(), 1);
}

TEST_F(MultiChartTest, SeveralPeriodsShowTheTrendThenSuccessivePeriods) {
    // The empty list makes the page fall back to the ten stocks of the market that the record's
    // stock belongs to.
    Build(29857, Record(105, 3), {});
    EXPECT_EQ(page_->GetViewTitle(), CString("多周期组合"));
    const std::vector<CViewMulti*>& cells = CViewMulti::GetCells();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0]->CKxView::GetPageInfo()->pageWord & 0xFFFF, 96u);
    std::vector<std::uint32_t> periods;
    for (std::size_t cell = 1; cell < cells.size(); ++cell) {
        EXPECT_EQ(cells[cell]->CKxView::GetPageInfo()->pageWord & 0xFFFF, 105u);
        EXPECT_EQ(cells[cell]->CKxView::GetPageInfo()->stockCode.CodeView(), "600003");
        // The mask keeps bit 16 and the low byte. The byte climbs from 2 in the second cell to 8
        // in the eighth, while the first cell shows the trend and is left out of the loop.
        periods.push_back(cells[cell]->CKxView::GetPageInfo()->secondWord & 0x100FF);
    }
    EXPECT_EQ(periods, (std::vector<std::uint32_t>{0x10002, 0x10003, 0x10004, 0x10005, 0x10006, 0x10007, 0x10008}));
    // Without a list the stocks of the record's market are paged.
    EXPECT_EQ(page_->GetPageStocks().size(), 10u);
    // Home is declined with 0 here, although the page has a list of ten: this kind of page shows
    // one stock and does not page on this key.
    EXPECT_EQ(CellKey(VK_HOME), 0);

    // F3 to F5 of a cell go to the technical-analysis page, which shows
    // the page's stock first.
    std::unique_ptr<CKxMultiDocTemplate> holder;
    // Opened before the key is sent, so that there is a page to receive the stock.
    CLinkedPageFrame* chart = viewtest::OpenRegisteredPage("CViewQuote", kPageTypeQuote, &holder);
    ASSERT_NE(chart, nullptr);
    // Sent to the cell's own window and not through CellKey, so the cell's key handling is part of
    // the tested path.
    cells[2]->SendMessage(WM_KEYDOWN, VK_F4, 0);
    const CStockInfo* shown = ViewOfPage(PageOfWindow(chart->GetActiveView()))->GetCurrentStockInfo();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->code.CodeView(), "600003");
    chart->DestroyWindow();
}

// The stored page keeps its kind, and a page of several stocks the stock
// it was opened for; loading builds the page again from them.
TEST_F(MultiChartTest, AStoredPageIsBuiltAgainFromItsKindAndStock) {
    const auto stored = [this] {
        auto file = std::make_unique<CMemFile>();
        CArchive ar(file.get(), CArchive::store);
        page_->Serialize(ar);
        // Closing flushes the archive's buffer into the memory file. Rewinding before that would
        // leave data unwritten.
        ar.Close();
        file->SeekToBegin();
        return file;
    };
    const auto load = [this](CMemFile& file) {
        CArchive ar(&file, CArchive::load);
        page_->Serialize(ar);
    };
    Build(kPageTypeMulti, Record(96, 8), stocks_);
    std::unique_ptr<CMemFile> severalStocks = stored();
    Build(29857, Record(105, 3), {});
    std::unique_ptr<CMemFile> severalPeriods = stored();

    // Both pages are stored before either is loaded, and the periods page is showing at this
    // point. Each load therefore has to change the page's kind, and one that did nothing would be
    // caught.
    load(*severalStocks);
    EXPECT_EQ(page_->GetPaneKind(), CViewMulti::kModeStocks);
    EXPECT_EQ(page_->GetPageStock().code.CodeView(), "600008");
    // Guards the call to front() on the next line, which is undefined on an empty list.
    ASSERT_FALSE(CViewMulti::GetCells().empty());
    EXPECT_EQ(Shown().front(), 8) << "the page's own stock first";

    load(*severalPeriods);
    EXPECT_EQ(page_->GetPaneKind(), CViewMulti::kModePeriods);
    EXPECT_EQ(CViewMulti::GetCells().size(), 8u);
    EXPECT_EQ(page_->GetViewTitle(), CString("多周期组合"));
}

TEST_F(MultiChartTest, SeveralDaysEndWithTodayBottomRight) {
    Build(29857, Record(96, 2), stocks_);
    // The same command 29857 lays out periods when this mode is not set, so the mode has to be in
    // place before ArrangeCells runs.
    page_->SetMultiMode(CViewMulti::kModeDays);
    const PageInfo record = Record(96, 2);
    ASSERT_EQ(page_->ArrangeCells(29857, &record, &stocks_), 1);
    EXPECT_EQ(page_->GetViewTitle(), CString("多分时组合"));
    std::vector<int> days;
    for (CViewMulti* cell : CViewMulti::GetCells()) {
        auto* trend = dynamic_cast<CCutStockTrend*>(cell->GetCurrentRegion());
        ASSERT_NE(trend, nullptr);
        // A past day has the history style and a negative day offset. Today's trend lacks the
        // style and is noted as 0, so eight cells read -7 up to 0.
        days.push_back(trend->HasStyle(CKxBase::kStyleHistory) ? trend->GetToday().day.date : 0);
        ASSERT_NE(trend->GetPriceFigure(), nullptr);
        EXPECT_EQ(trend->GetPriceFigure()->GetTitle(), CString()) << "the page's title band names the stock";
    }
    EXPECT_EQ(days, (std::vector<int>{-7, -6, -5, -4, -3, -2, -1, 0}));

    // After an answer every day reaches as far from its previous close,
    // relatively, as the widest one.
    const auto figure = [](std::size_t cell) {
        return dynamic_cast<CCutStockTrend*>(CViewMulti::GetCells()[cell]->GetCurrentRegion())->GetPriceFigure();
    };
    ASSERT_TRUE(figure(0) && figure(1));
    // The fields are value, first and second. The wide range reaches 100 / 1000 = 10 percent, the
    // narrow one 50 / 2000 = 2.5 percent. Levelled to 10 percent, the narrow one reaches 200 of
    // 2000, and its value grows by the same factor, 200 / 50 = 4.
    ChartValueRange wide{1.0, 100, 1000};
    ChartValueRange narrow{1.0, 50, 2000};
    // TRUE puts the range into the figure; FALSE, used further down, reads it out.
    figure(0)->TransferAxisRange(&wide, TRUE);
    figure(1)->TransferAxisRange(&narrow, TRUE);
    // The event is left at its defaults: its arrival is enough to make the page level the ranges.
    CommEvent event;
    page_->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
    ChartValueRange shared;
    figure(1)->TransferAxisRange(&shared, FALSE);
    EXPECT_EQ(shared.first, 200);
    EXPECT_EQ(shared.second, 2000);
    EXPECT_DOUBLE_EQ(shared.value, 4.0);
    // The widest day sets the scale, so its own range comes back unchanged.
    figure(0)->TransferAxisRange(&shared, FALSE);
    EXPECT_EQ(shared.first, 100);
}

TEST_F(MultiChartTest, TheExRightsCommandsSetTheProgramsModeForEveryCell) {
    Build(29857, Record(105, 3), {});
    // The mode carries over from step to step. 29925 and 29929 each give -1 and, sent again, 0, so
    // they act as toggles; 29926 gives 1. 29928 takes -1 back to 0 and 29927 leaves 0 as it is, so
    // the test ends with mode 0.
    const struct {
        UINT command;
        int mode;
    } steps[] = {{29925, -1}, {29925, 0}, {29926, 1}, {29929, -1}, {29929, 0}, {29925, -1}, {29928, 0}, {29927, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        CViewMulti::GetCells().front()->SendMessage(WM_COMMAND, step.command, 0);
        EXPECT_EQ(GetExRightsMode(), step.mode);
        EXPECT_EQ(CViewMulti::GetCells()[2]->CKxView::GetPageInfo()->pageWord & 0xFFFF, 105u);
    }
}

// Changed fonts or colours reach every cell of the page, not only the
// focus cell: each is painted again whole.
TEST_F(MultiChartTest, ChangedSettingsRepaintEveryCell) {
    Build(kPageTypeMulti, Record(96, 0), stocks_);
    ASSERT_EQ(CViewMulti::GetCells().size(), 4u);
    // Clears what the build left to paint, so an update region found later comes from the
    // broadcast.
    for (CViewMulti* cell : CViewMulti::GetCells()) ::ValidateRect(cell->m_hWnd, nullptr);
    CKxChildFrame::BroadcastSettingsChanged(frame_);
    for (CViewMulti* cell : CViewMulti::GetCells()) {
        CRect update;
        ::GetUpdateRect(cell->m_hWnd, &update, FALSE);
        EXPECT_FALSE(update.IsRectEmpty()) << cell->CKxView::GetPageInfo()->stockCode.CodeView();
    }
}

// A chart reached from the multi-chart page brings it back on a double
// click, as the page history says.
TEST_F(MultiChartTest, ADoubleClickOnAChartReachedFromTheMultiChartPageGoesBackToIt) {
    std::unique_ptr<CKxMultiDocTemplate> holder;
    CLinkedPageFrame* chart = viewtest::OpenLinkedPage("CViewQuote", kPageTypeQuote, &holder);
    ASSERT_NE(chart, nullptr);
    // The history refers to pages by name, so the frame needs an entry whose name
    // FindOpenPageFrame can resolve.
    PageEntry entry = frame_->GetPageEntry();
    entry.name = "多图组合";
    frame_->SetPageEntry(entry);
    ASSERT_EQ(FindOpenPageFrame("多图组合"), static_cast<PageFrame*>(frame_));
    // The history is shared by the program, so records left from opening the pages must go before
    // the two records under test are made.
    ClearPageHistory();
    RecordPageHistory(frame_, "多图组合");
    RecordPageHistory(chart, "别页");
    chart->ActivateFrame(-1);
    ASSERT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(chart));
    chart->GetActiveView()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(chart));

    // The multi-chart page's own double click records the chart once.
    RecordPageHistory(frame_, "多图组合");
    // The one change in procedure from the first round. There the two records left the chart in
    // front after a double click; with the skip asked for between them, the double click brings
    // the multi-chart page back.
    SkipNextPageHistory();
    RecordPageHistory(chart, "技术分析");
    chart->GetActiveView()->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));
    ClearPageHistory();
    chart->DestroyWindow();
}

// A ranking answer of the kinds with n records each; record k starts with
// the byte k.
std::string RankingAnswer(WORD kinds, WORD count, int records, WORD minutes) {
    PacketWriter answer;
    answer.Put(rankinglayout::kKindsAt, kinds);
    // The count is per kind, while records is the total, and nothing here ties them together.
    // Kinds 0x005 has two bits set, so a count of 10 needs 20 records.
    answer.Put(rankinglayout::kCountAt, count);
    answer.Put(rankinglayout::kMinutesAt, minutes);
    // Fills the header up to the fixed offset where the records begin.
    answer.PadTo(rankinglayout::kRecordsAt);
    for (int record = 0; record < records; ++record) {
        RankingRecord entry{};
        // The market type opens the record and is stored low byte first, so record k starts with
        // byte k as long as k is below 256.
        entry.code.marketType = static_cast<WORD>(record);
        answer.Put(entry);
    }
    return answer.Take();
}

TEST_F(MultiChartTest, ARankingAnswerIsSplitIntoItsCellsAndAShortOneDropped) {
    std::unique_ptr<CKxMultiDocTemplate> holder;
    CLinkedPageFrame* frame = viewtest::OpenLinkedPage("RankingPageStandIn", kPageTypeMulti, &holder);
    ASSERT_NE(frame, nullptr);
    auto* ranking = dynamic_cast<RankingPageStandIn*>(frame->GetActiveView());
    ASSERT_NE(ranking, nullptr);
    ranking->SetMultiMode(CViewMulti::kModeRanking);

    // The first live answer with the total-amount ranking starts the
    // refresh; later ones only before the share market's close (15:00),
    // and the offline provider's never.
    const std::string total = RankingAnswer(0x100, 1, 1, 0);
    const auto* totalData = reinterpret_cast<const BYTE*>(total.data());
    const int totalLength = static_cast<int>(total.size());
    // The program's clock is kept and put back after the loop. No ASSERT stands between, so an
    // early return cannot leave the changed time to later tests.
    const std::int64_t started = plat::Clock::UnixTime();
    plat::Clock::SetUnixTime(CTime(2024, 3, 15, 16, 0, 0, -1).GetTime());
    EXPECT_EQ(ranking->SplitRankingAnswer(totalData, totalLength, true), 1);
    EXPECT_NE(CViewMulti::GetRankingTimer(), 0u);
    const struct {
        int hour;
        bool live;
        bool refreshes;
    } later[] = {{16, true, false}, {14, false, false}, {14, true, true}};
    for (const auto& answer : later) {
        // Drops the timer of the round before, so a timer found after the split was started by
        // this answer.
        ranking->ResetPanes();
        plat::Clock::SetUnixTime(CTime(2024, 3, 15, answer.hour, 0, 0, -1).GetTime());
        ranking->SplitRankingAnswer(totalData, totalLength, answer.live);
        EXPECT_EQ(CViewMulti::GetRankingTimer() != 0u, answer.refreshes) << answer.hour << answer.live;
    }
    plat::Clock::SetUnixTime(started);
    // The answer said 0 minutes, so the title names no period. The next answer says 5, and the
    // titles then begin with 5 minutes.
    EXPECT_EQ(CViewMulti::GetRankingTitle(1), CString("快速涨幅排名"));
    ranking->ResetPanes();
    EXPECT_EQ(CViewMulti::GetRankingTimer(), 0u);
    ranking->parts.clear();
    const std::string answer = RankingAnswer(0x005, 10, 20, 5);
    const auto* data = reinterpret_cast<const BYTE*>(answer.data());
    // One byte less than the header and records need: the split returns 0 and hands out nothing,
    // not even the first kind, whose records are complete.
    EXPECT_EQ(ranking->SplitRankingAnswer(data, static_cast<int>(answer.size()) - 1, true), 0);
    EXPECT_TRUE(ranking->parts.empty());
    EXPECT_EQ(ranking->SplitRankingAnswer(data, static_cast<int>(answer.size()), true), 2);
    ASSERT_EQ(ranking->parts.size(), 2u);
    // Kinds 0x005 is 0x001 plus 0x004. The set bits take cells 0 and 1 in rising order, with
    // records 0 to 9 for the first and 10 to 19 for the second.
    const struct {
        int cell;
        WORD kind;
        int firstRecord;
    } expected[] = {{0, 0x001, 0}, {1, 0x004, 10}};
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& part = ranking->parts[index];
        EXPECT_EQ(part.cell, expected[index].cell);
        // A part is a complete small answer: the 24-byte header and ten records of 16 bytes, 184
        // bytes in all, with its single kind at offset 16. The last record starts at 24 + 9 * 16 =
        // 168.
        ASSERT_EQ(part.bytes.size(), 24u + 10 * 16);
        WORD kind = 0;
        std::memcpy(&kind, part.bytes.data() + 16, 2);
        EXPECT_EQ(kind, expected[index].kind);
        EXPECT_EQ(part.bytes[24], expected[index].firstRecord);
        EXPECT_EQ(part.bytes[24 + 9 * 16], expected[index].firstRecord + 9);
    }
    EXPECT_EQ(CViewMulti::GetRankingTitle(1), CString("5分钟涨幅排名"));
    EXPECT_EQ(CViewMulti::GetRankingTitle(4), CString("5分钟跌幅排名"));
    // Only the total-amount ranking starts the refresh timer.
    EXPECT_EQ(ranking->GetAnswerState(), 2);
    frame->DestroyWindow();
    // The timer is read through a static function, so it can still be asked after the page is
    // gone.
    EXPECT_EQ(CViewMulti::GetRankingTimer(), 0u);
}

// A ranking page sized while its frame is active asks again; sizes while
// another frame is active ask nothing.
TEST_F(MultiChartTest, ARankingPageSizedInItsActiveFrameAsksAgain) {
    const PageInfo record = Record(130, 0);
    page_->BuildPaneGrid(RUNTIME_CLASS(CountingRankingPane), 27331, reinterpret_cast<LPARAM>(&record), 0);
    ASSERT_TRUE(page_->HasPaneKind(CViewMulti::kModeRanking));
    // Grown by one on each call, because moving a window to the size it already has would bring no
    // size message.
    int width = 600;
    const auto asksOnSize = [&] {
        // Requests made by the build or by an activation are wiped here, so the answer speaks for
        // this one move.
        CountingRankingPane::asked = 0;
        page_->MoveWindow(0, 0, ++width, 400);
        return CountingRankingPane::asked > 0;
    };
    ASSERT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));
    EXPECT_TRUE(asksOnSize());
    std::unique_ptr<CKxMultiDocTemplate> holder;
    CLinkedPageFrame* other = viewtest::OpenLinkedPage("CViewQuote", kPageTypeQuote, &holder);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(other));
    EXPECT_FALSE(asksOnSize()) << "another frame is active";
    // Coming forward sizes the page once more: that size asks nothing, the
    // next one does.
    frame_->ActivateFrame(-1);
    EXPECT_TRUE(asksOnSize());
    other->DestroyWindow();
}

// The page's quick-ranking period (the second byte of its second word)
// goes where the request names its stored ranking; the rest is the pane's.
TEST_F(MultiChartTest, TheRankingRequestCarriesThePagesPeriod) {
    frametest::RecordingOfflineTarget offline;
    // A recognisable filler of 36 bytes. Its length singles the request out among those recorded,
    // and its bytes show which places were written over.
    CountingRankingPane::request = std::string(36, '\x5A');
    const PageInfo record = Record(130, 0);
    page_->BuildPaneGrid(RUNTIME_CLASS(CountingRankingPane), 27331, reinterpret_cast<LPARAM>(&record), 0);
    page_->CKxBaseView::GetPageInfo()->secondWord = 0x0A05;
    // Forgets the requests sent while the grid was built, when the period was not yet set.
    offline.handed.clear();
    page_->MoveWindow(0, 0, 640, 400);
    // The string is static and would reach later tests. It is emptied before the ASSERT below can
    // leave the test.
    CountingRankingPane::request.clear();
    const std::vector<std::string> sent = offline.Entries();
    const auto asked = std::find_if(sent.begin(), sent.end(), [](const std::string& entry) { return entry.size() == 36; });
    ASSERT_NE(asked, sent.end());
    // The route byte is the dispatcher's.
    std::string expected(36 - offsetof(RequestHeader, key), '\x5A');
    // The second byte of 0x0A05 is 0x0A, expected at offsets 26 and 27 as the bytes 0A 00. Both
    // strings are cut at the key field, so that offset is taken off. The explicit length 2 keeps
    // the zero byte in the literal.
    expected.replace(26 - offsetof(RequestHeader, key), 2, std::string("\x0A\0", 2));
    EXPECT_EQ(asked->substr(offsetof(RequestHeader, key)), expected);
}

}  // namespace
}  // namespace multicharttest
