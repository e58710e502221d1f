/*
 * Drives the intraday region the way a user does, with keys, mouse, menus and typed stocks, and
 * checks the mode, cursor, texts and pixels that result. The test fixture adds a futures and a
 * forex market to the inherited share market, opens a headless screen and puts a recording view on
 * its window. Page builds a laid-out region with five minutes already answered, Key sends it
 * cursor keys, and Deliver feeds it further answers and pushes. The request index, the test clock,
 * the typed stock and the history window are global, so tests compare against a starting value or
 * reset what they set. Regions keep using the view they were made with, so they have to be
 * destroyed before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/core/CChartPainter.h"
#include "chart/core/TitleItem.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/figure/CDrawHint.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOpenInterest.h"
#include "chart/trend/CDrawTVolumeRatio.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/MarketAttributes.h"
#include "comm/RequestIndexApi.h"
#include "formula/DragDataRecord.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/gdi/FillApi.h"
#include "platform/gdi/GdiConstants.h"
#include "chart/trend/TrendUpdate.h"
#include "platform/sys/Clock.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "tests/chart/trend/StockTrendFixture.h"
#include "tests/support/ui/UiTest.h"
#include "widgets/HistoryWindowApi.h"

namespace {

using trendtest::Item;
using trendtest::kIndexes;
using trendtest::kShares;

// The low digit picks the sub-market: SetUp registers market 0x4100 with a sub-market 1, which
// makes 0x4101, just as the shares are sub-market 1 of 0x1100. A lookup with a type that SetUp
// does not register would give Page no stock to work with.
constexpr WORD kFutures = 0x4101;
constexpr WORD kForex = 0x8101;

// A view that keeps the popups the region has it show: the type and the
// items' ids.
class MenuView : public charttest::RecordingView {
public:
    using RecordingView::RecordingView;
    int ShowPopupMenu(int type, POINT point, CMenu* menu, HWND owner) override {
        (void)point, (void)owner;
        // The ids are copied out while the menu is at hand, so a test can check them after the
        // call without keeping the menu pointer. No real popup opens, which would wait for input.
        popups.push_back({type, {}});
        for (UINT at = 0; at < menu->GetMenuItemCount(); ++at) popups.back().second.push_back(menu->GetMenuItemID(static_cast<int>(at)));
        return 1;
    }
    std::vector<std::pair<int, std::vector<UINT>>> popups;
};

// The headless screen with the window the view paints and times on.
class TrendScreen : public testsupport::UiTest {
public:
    // The screen is a member of another fixture and is not run as a test itself, so these wrappers
    // open up the protected SetUp and TearDown for the owner to call.
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    // A borderless popup at the origin with the size of the test regions, so a region coordinate
    // is also the client coordinate that Pixel takes.
    HWND Window() { return MakeTopLevel(WS_POPUP | WS_VISIBLE, {0, 0, 400, 300}); }
    COLORREF Pixel(HWND window, POINT at) const { return ScreenPixel(window, at); }
    // An empty body is needed because the pure virtual TestBody of gtest would otherwise keep this
    // class from being instantiated as a member.
    void TestBody() override {}
};

class StockTrendKeysTest : public trendtest::StockTrendTest {
protected:
    // The order matters: the base registers shares and indexes first, the screen must be open
    // before a window can be made on it, and the view needs that window's handle.
    void SetUp() override {
        StockTrendTest::SetUp();
        commtest::MarketBuilder(0x4100, 20240503)
            .SubMarket("期货", 1, {{"IF0001", "股指期货", 3000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
        commtest::MarketBuilder(0x8100, 20240503)
            .SubMarket("外汇", 1, {{"USDJPY", "美元日元", 15000}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
        screen_.Open();
        window_ = screen_.Window();
        windowView_ = std::make_unique<MenuView>(window_);
        windowView_->SetMainData(&mainData_);
    }
    // Undoes SetUp from the top down: regions hold a plain pointer to the view, and the view holds
    // the window of the screen. The base comes last, as it set up the market tables that the
    // regions' stocks come from.
    void TearDown() override {
        regions_.clear();
        windowView_.reset();
        screen_.Close();
        StockTrendTest::TearDown();
    }

    // A page region on the window's view, laid out, with five minutes.
    CCutStockTrend& Page(WORD type = kShares, const char* code = "600000") {
        auto region = std::make_unique<CCutStockTrend>(CRect(0, 0, 400, 300), windowView_.get(), Stock(type, code),
                                                       CCutStockTrend::kStyleFullPage);
        region->Layout(CRect(0, 0, 400, 300), windowView_.get(), FALSE);
        // The answer carries the region's own request key, so it can only be built once the region
        // exists. Its five items fill slots 0 to 4 against a reference price of 1000, and later
        // tests count on 4 being the last received slot.
        Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {1010, 300}, {990, 600}, {1020, 1000}, {1000, 1200}}));
        regions_.push_back(std::move(region));
        // The vector owns the regions through pointers, so this reference stays valid when a test
        // adds more pages and the vector grows. It dangles once regions_ is cleared.
        return *regions_.back();
    }

    // Goes straight to OnCursorKey, past OnKeyDown. In these tests 1 means the key was taken and 0
    // that it was not; Enter can also answer with a negative code.
    int Key(CCutStockTrend& region, UINT key) { return region.OnCursorKey(key, 0, 0, windowView_.get()); }

    TrendScreen screen_;
    HWND window_ = HWND();
    std::unique_ptr<MenuView> windowView_;
    std::vector<std::unique_ptr<CCutStockTrend>> regions_;
};

TEST_F(StockTrendKeysTest, EndAndHomeCycleTheSubFigureFuturesThroughOpenInterest) {
    struct Case {
        WORD type;
        const char* code;
        UINT key;
        std::vector<int> modes;
    };
    // The rows for End and Home run one step past a full round to show the wrap: a share goes 48,
    // 49, 50, 48, 49 with End. Futures start at 51, so End gives 49, 50, 48, 51, 49 and Home goes
    // the other way round. The multiply key steps like End, and VK_OEM_2 like Home.
    const std::vector<Case> cases{
        {kShares, "600000", VK_END, {49, 50, 48, 49}},
        {kShares, "600000", VK_HOME, {50, 49, 48, 50}},
        {kShares, "600000", VK_MULTIPLY, {49, 50, 48}},
        {kShares, "600000", VK_OEM_2, {50, 49, 48}},
        {kFutures, "IF0001", VK_END, {49, 50, 48, 51, 49}},
        {kFutures, "IF0001", VK_HOME, {48, 50, 49, 51, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh page for each row, since the expected modes count from the mode a new region
        // starts in.
        CCutStockTrend& region = Page(c.type, c.code);
        for (int mode : c.modes) {
            EXPECT_EQ(Key(region, c.key), 1);
            EXPECT_EQ(region.GetMode(), mode);
        }
    }
    // Exchange rates and the tick chart keep their figures.
    CCutStockTrend& forex = Page(kForex, "USDJPY");
    const int mode = forex.GetMode();
    EXPECT_EQ(Key(forex, VK_END), 0);
    EXPECT_EQ(forex.GetMode(), mode);
}

TEST_F(StockTrendKeysTest, TabTogglesTheTickChartInPriceAndVolume) {
    CCutStockTrend& region = Page();
    // Leaves the starting mode first, so that the price and volume mode after Tab is proved to be
    // set by Tab and not just left over.
    Key(region, VK_END);
    ASSERT_EQ(region.GetMode(), CCutStockTrend::kModeBuySellForce);
    EXPECT_EQ(Key(region, VK_TAB), 1);
    EXPECT_TRUE(region.HasStyle(CCutStockTrend::kStyleTick));
    EXPECT_EQ(region.GetMode(), CCutStockTrend::kModePriceVolume);
    // The minutes already received are dropped on the switch to ticks; the count stays 0 here
    // because no tick answer is delivered.
    EXPECT_EQ(region.GetReceivedCount(), 0);
    // No sub-figures in the tick chart: End moves the cursor instead.
    EXPECT_EQ(Key(region, VK_END), 0);
    EXPECT_EQ(region.GetMode(), CCutStockTrend::kModePriceVolume);
    Key(region, VK_TAB);
    EXPECT_FALSE(region.HasStyle(CCutStockTrend::kStyleTick));
}

// Keys fall at 0, 100 and 200 ms and the loop ends at 300. A timer that was not restarted by each
// key would fire 150 ms after the first one, so the unchanged index after the loop proves the
// restart. The steps of 49 and 1 then reach 349 and 350 ms, the last being exactly 150 ms after
// the third key.
TEST_F(StockTrendKeysTest, PagingFastAsksOnce150MsAfterTheLastKeyForTheLastStock) {
    CCutStockTrend& region = Page();
    std::vector<CString> stocks;
    const int before = GetCurrentRequestIndex();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Key(region, VK_NEXT), 1);
        stocks.push_back(region.GetStockInfo()->GetName());
        plat::Clock::Advance(100);
    }
    EXPECT_EQ(GetCurrentRequestIndex(), before);
    EXPECT_NE(stocks[0], stocks[1]);
    plat::Clock::Advance(49);
    EXPECT_EQ(GetCurrentRequestIndex(), before);
    plat::Clock::Advance(1);
    // The request index counts in one byte, so the expected value is masked: after 255 comes 0.
    EXPECT_EQ(GetCurrentRequestIndex(), (before + 1) & 0xFF);
    EXPECT_EQ(region.GetStockInfo()->GetName(), stocks.back());
    EXPECT_EQ(region.GetScrollTimer(), 0u);
    // A long wait without keys shows that the timer fires once and does not repeat.
    plat::Clock::Advance(1000);
    EXPECT_EQ(GetCurrentRequestIndex(), (before + 1) & 0xFF);

    // A region that goes while its timer runs asks for nothing.
    Key(region, VK_PRIOR);
    // Destroys the region with its timer still pending; the reference taken at the top must not be
    // used from here on. The clock then passes the due time, and a timer left alive would reach a
    // dead region or raise the index.
    regions_.clear();
    plat::Clock::Advance(1000);
    EXPECT_EQ(GetCurrentRequestIndex(), (before + 1) & 0xFF);
}

// The history window, which steps its day by its commands.
class HistoryCommands : public CWnd {
public:
    // Notes the command id from the low word and still passes each message on, so that creating
    // and destroying the window work as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

TEST_F(StockTrendKeysTest, PageKeysOnAHistoryDayStepTheHistoryWindowsDay) {
    CCutStockTrend& region = Page();
    region.AddStyle(CKxBase::kStyleHistory);
    EXPECT_EQ(region.OnKeyDown(VK_PRIOR, 1, 0), 0) << "without the history window";
    HistoryCommands history;
    history.CreateEx(0, testsupport::kTestClass, "history", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU());
    // The global pointer now refers to a window object on this test's stack. It has to be set back
    // to null before that object is destroyed, or later page keys would reach a dead window.
    SetHistoryWindow(&history);
    EXPECT_EQ(region.OnKeyDown(VK_PRIOR, 1, 0), 1);
    EXPECT_EQ(region.OnKeyDown(VK_NEXT, 1, 0), 1);
    SetHistoryWindow(nullptr);
    history.DestroyWindow();
    EXPECT_EQ(history.commands, (std::vector<UINT>{10085, 10086}));
}

TEST_F(StockTrendKeysTest, CursorKeysWalkTheReceivedSlots) {
    CCutStockTrend& region = Page();
    // The first Right only shows the cursor, at slot 0, and the second one moves it. From a hidden
    // cursor Left starts at the other end, as the second page below shows.
    EXPECT_EQ(Key(region, VK_RIGHT), 1);
    EXPECT_EQ(region.GetCursorSlot(), 0);
    EXPECT_EQ(Key(region, VK_RIGHT), 1);
    EXPECT_EQ(region.GetCursorSlot(), 1);
    Key(region, VK_LEFT);
    EXPECT_EQ(Key(region, VK_LEFT), 0) << "the first slot is drawn: Left is not taken";
    EXPECT_EQ(region.GetCursorSlot(), 0);
    // Nine steps from slot 0 would reach 9, but only five minutes were received, so the cursor
    // stops at 4. Both figures have to follow the region's cursor, as each keeps a bar of its own.
    for (int i = 0; i < 9; ++i) Key(region, VK_RIGHT);
    EXPECT_EQ(region.GetCursorSlot(), 4) << "at most the last received slot";
    EXPECT_EQ(region.GetPriceFigure()->GetCursorBar(), 4);
    EXPECT_EQ(region.GetVolumeFigure()->GetCursorBar(), 4);

    CCutStockTrend& other = Page();
    EXPECT_EQ(Key(other, VK_LEFT), 1);
    EXPECT_EQ(other.GetCursorSlot(), 4) << "Left shows the cursor at the last received slot";
    EXPECT_EQ(Key(other, VK_ESCAPE), 1);
    EXPECT_TRUE(other.IsCursorShown());
}

// A sub-figure chosen from the page menu (or stepped to by key) shows its
// values at the cursor minute at once and after its data changes, the
// newest minute's without a cursor.
TEST_F(StockTrendKeysTest, ASubFigureChosenShowsTheCursorMinutesValuesAtOnce) {
    CCutStockTrend& region = Page();
    region.SetCursor(2, 100, windowView_.get());
    region.SetSubIndicator(CCutStockTrend::kModeVolumeRatio, FALSE);
    EXPECT_EQ(region.GetVolumeRatioFigure()->GetCursorBar(), 2);
    region.SetSubIndicator(CCutStockTrend::kModeBuySellForce, FALSE);
    EXPECT_EQ(region.GetBuySellFigure()->GetCursorBar(), 2);
    // Data that comes later leaves the values at the cursor minute.
    region.SetCursor(1, 100, windowView_.get());
    // Each minute's buy and sell volumes.
    PacketWriter answer(AnswerHeader(region, kPacketBuySellMinutes, 3));
    // Three pairs for the count of 3 in the header: 0 and 50, 100 and 50, 200 and 50. Without a
    // cursor the figure would move to its newest minute, 2, so a bar of 1 afterwards shows that
    // the cursor has precedence.
    answer.Records<std::int32_t>(std::vector<std::int32_t>{0, 50, 100, 50, 200, 50});
    Deliver(region, answer.Take());
    EXPECT_EQ(region.GetBuySellFigure()->GetCursorBar(), 1);
    Key(region, VK_END);
    EXPECT_EQ(region.GetVolumeRatioFigure()->GetCursorBar(), 1);
    // A slot of -1 hides the cursor, after which a sub-figure that is chosen falls back to its
    // last minute, the count less one.
    region.SetCursor(-1, -1, windowView_.get());
    region.SetSubIndicator(CCutStockTrend::kModeBuySellForce, FALSE);
    EXPECT_EQ(region.GetBuySellFigure()->GetCursorBar(), region.GetBuySellFigure()->GetCount() - 1);
}

// What a sub-figure shows: its minutes' values, their range and the
// cursor minute.
struct SubFigureView {
    int count;
    double maximum;
    double minimum;
    int cursor;
    std::vector<double> values;
    // Compares the doubles exactly. That is intended, as both figures should come to the same
    // values from the same data, whatever the time at which they were shown.
    bool operator==(const SubFigureView&) const = default;
};

// Flattens the title items of each minute into one list, so two figures are equal only if count,
// range, cursor and every value agree.
SubFigureView ViewOf(const CDrawTMinuteIndicator& figure) {
    SubFigureView view{figure.GetCount(), figure.GetMaximum(), figure.GetMinimum(), figure.GetCursorBar(), {}};
    for (int minute = 0; minute < figure.GetCount(); ++minute) {
        for (const TitleItem& item : figure.MinuteValueItems(minute)) view.values.push_back(item.value);
    }
    return view;
}

// The quotes reach only the sub-figure shown; one shown later shows the
// day as one shown all along does.
TEST_F(StockTrendKeysTest, ASubFigureShownAfterTheQuotesShowsWhatOneShownAllAlongShows) {
    const StockCode code = Stock(kShares, "600000")->code;
    // Written to the shared stock record before the pages are made, so all three regions start
    // from the same value.
    FindStockByCode(&code, FALSE)->extraValue = 240;
    CCutStockTrend& later = Page();
    CCutStockTrend& force = Page();
    CCutStockTrend& ratio = Page();
    Key(force, VK_END);
    Key(ratio, VK_END);
    Key(ratio, VK_END);
    ASSERT_EQ(force.GetMode(), CCutStockTrend::kModeBuySellForce);
    ASSERT_EQ(ratio.GetMode(), CCutStockTrend::kModeVolumeRatio);
    using trendtest::Quote;
    // Minute 4 is the last one the page already has, so the first two quotes change an existing
    // slot. Minute 7 then skips 5 and 6, and the figure must count 8 minutes, 0 to 7, with the gap
    // included. Each minute comes twice, so that a repeated quote is covered as well.
    for (const Quote& quote : {Quote{.minute = 4, .last = 1010, .volume = 1300, .bids = {5, 5, 5, 5, 5}, .asks = {9}},
                               Quote{.minute = 4, .last = 1030, .volume = 1700, .bids = {1, 2}, .asks = {40, 2}},
                               Quote{.minute = 7, .last = 990, .volume = 2100, .bids = {60}, .asks = {3, 3, 3}},
                               Quote{.minute = 7, .last = 995, .volume = 2500, .bids = {70, 1}, .asks = {4}}}) {
        for (CCutStockTrend* region : {&later, &force, &ratio}) {
            Deliver(*region, trendtest::Push(kPacketCodeList, {trendtest::QuoteRecord(code, quote)}));
        }
    }
    Key(later, VK_END);
    EXPECT_EQ(ViewOf(*later.GetBuySellFigure()), ViewOf(*force.GetBuySellFigure()));
    EXPECT_EQ(later.GetBuySellFigure()->GetCount(), 8);
    Key(later, VK_END);
    EXPECT_EQ(ViewOf(*later.GetVolumeRatioFigure()), ViewOf(*ratio.GetVolumeRatioFigure()));
    // Keeps the comparison above from passing merely because both figures hold nothing but zeros.
    EXPECT_GT(later.GetVolumeRatioFigure()->GetMaximum(), 0);
}

TEST_F(StockTrendKeysTest, TheCrossHairIsDrawnInXorSoDrawingItAgainErasesIt) {
    CCutStockTrend& region = Page();
    const HDC screen = GetDC(window_);
    // On a black window any pixel that is not 0 belongs to the cross-hair, and XOR drawing
    // restores exactly 0 when it is repeated.
    PatBlt(screen, 0, 0, 400, 300, BLACKNESS);
    ReleaseDC(window_, screen);
    const int x = static_cast<int>(region.GetPriceFigure()->GetPointX(2));
    const CRect price = region.GetPriceFigure()->GetPainter()->GetDrawArea();
    // One point lies on the vertical line only, one on the horizontal line at 100 only, and one on
    // neither. The third has y 120, the height of the next cursor, so after the move a new point
    // at x + 40 is checked instead.
    const CPoint onVertical(x, price.bottom - 5);
    const CPoint onHorizontal(x + 20, 100);
    const CPoint elsewhere(x + 20, 120);

    region.SetCursor(2, 100, windowView_.get());
    EXPECT_NE(screen_.Pixel(window_, onVertical), 0u);
    EXPECT_NE(screen_.Pixel(window_, onHorizontal), 0u);
    EXPECT_EQ(screen_.Pixel(window_, elsewhere), 0u);
    region.SetCursor(3, 120, windowView_.get());
    EXPECT_EQ(screen_.Pixel(window_, onVertical), 0u);
    EXPECT_EQ(screen_.Pixel(window_, onHorizontal), 0u);
    EXPECT_NE(screen_.Pixel(window_, CPoint(x + 40, 120)), 0u);
    region.SetCursor(-1, -1, windowView_.get());
    EXPECT_EQ(screen_.Pixel(window_, CPoint(x + 40, 120)), 0u);
    EXPECT_FALSE(region.IsCursorShown());
}

TEST_F(StockTrendKeysTest, TheDataBoxShowsTheCursorMinuteByMarket) {
    struct Case {
        WORD type;
        const char* code;
        int layout;
        std::vector<CString> texts;
    };
    // Empty texts are not compared here; price and volume are worked out further down. Slot 2
    // reads 09:32 because the session opens at minute 570, which is 09:30, and 570 + 2 is 572. The
    // date comes from the markets' trading day, 20240503.
    const std::vector<Case> cases{
        {kShares, "600000", 2, {"05/03", "+09:32", "", "", "", ""}},
        {kIndexes, "1A0001", 1, {"+09:32", "", "", ""}},
        {kFutures, "IF0001", 258, {"05/03", "+09:32", "", "", "", "", ""}},
        {kForex, "USDJPY", 64, {"05/03", "+09:32", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CCutStockTrend& region = Page(c.type, c.code);
        const CStockInfo& stock = *region.GetStockInfo();
        int layout = 0;
        const std::vector<CString> texts = region.FormatDataBox(2, &layout);
        EXPECT_EQ(layout, c.layout);
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (!c.texts[i].IsEmpty()) {
                EXPECT_EQ(texts[i], c.texts[i]) << i;
            }
        }
        // The index box has no date, so its price stands one place earlier, at 1 instead of 2. The
        // expected 990 is the price of the third minute that Page delivers.
        const std::size_t priceAt = c.layout == 1 ? 1 : 2;
        EXPECT_EQ(texts[priceAt], CKxDrawObj::FormatInteger(990, stock.referencePrice, GetPriceUnit(&stock.code),
                                                           static_cast<short>(GetRecordPriceDecimals(&stock)), 0));
        // Volumes in lots, but for indexes.
        const unsigned lots = c.layout == 1 ? 1 : static_cast<unsigned>(region.GetLotSize());
        // The futures box has one more text after the volume, so there the volume is last but one;
        // in the others it is last.
        const std::size_t volumeAt = c.layout == 258 ? texts.size() - 2 : texts.size() - 1;
        EXPECT_EQ(texts[volumeAt],
                  CKxDrawObj::FormatUnsigned(static_cast<unsigned>(region.GetVolumes()[2]) / lots, 0, 1, 0, 0));
        // Slots 0 to 4 were received, so 5 is the first one without data and has to give no texts
        // at all.
        EXPECT_TRUE(region.FormatDataBox(5, &layout).empty()) << "not received";
    }
}

// A region that keeps the texts its data box was given last.
class BoxRegion : public CCutStockTrend {
public:
    using CCutStockTrend::CCutStockTrend;
    void ShowDataBox(int position, int unused, int kind, void* data, int unused2) override {
        // The data is taken as a vector of texts and copied before the base sees it. A call
        // without data leaves the last texts in place.
        if (data != nullptr) shown = *static_cast<const std::vector<CString>*>(data);
        CCutStockTrend::ShowDataBox(position, unused, kind, data, unused2);
    }
    std::vector<CString> shown;
};

TEST_F(StockTrendKeysTest, ALiveQuoteOfTheCursorMinuteRefreshesTheDataBox) {
    // Built by hand because Page makes plain regions. As a local it is destroyed at the end of the
    // test, before TearDown drops the view it uses.
    BoxRegion region(CRect(0, 0, 400, 300), windowView_.get(), Stock(kShares, "600000"), CCutStockTrend::kStyleFullPage);
    // The page binds its region to its view, which gives it its data box.
    region.AttachToView(windowView_.get(), TRUE);
    region.Layout(CRect(0, 0, 400, 300), windowView_.get(), FALSE);
    Deliver(region, MinuteAnswer(region, 1000, {{1000, 100}, {1010, 300}, {990, 600}}));
    ASSERT_NE(region.GetDataBox(), nullptr);
    const StockCode code = region.GetStockInfo()->code;
    const auto quote = [&](std::uint16_t minute, std::int32_t last, std::uint32_t volume) {
        const trendtest::Quote live{.minute = minute, .last = last, .volume = volume};
        Deliver(region, trendtest::Push(kPacketCodeList, {trendtest::QuoteRecord(code, live)}));
    };
    region.SetCursor(2, 100, windowView_.get());
    EXPECT_EQ(region.shown, region.FormatDataBox(2, nullptr));

    // Minute 2 is both the last received minute and the one under the cursor, so this quote
    // changes the slot the box shows. The later quote for minute 3 opens a new slot, and the box
    // must stay as it was.
    quote(2, 1020, 800);
    EXPECT_EQ(region.shown, region.FormatDataBox(2, nullptr)) << "the cursor's minute changed";
    const std::vector<CString> before = region.shown;
    quote(3, 1030, 900);
    EXPECT_EQ(region.shown, before) << "a new minute leaves the cursor's box";
}

TEST_F(StockTrendKeysTest, ADoubleClickShowsThePriceAloneAndTheNextGoesBack) {
    CCutStockTrend& region = Page();
    // Moves off the starting mode, so the second double click is shown to return to the mode
    // before the first and not to the default.
    Key(region, VK_END);
    EXPECT_EQ(region.OnLButtonDblClk(0, 50, 50), 1);
    EXPECT_EQ(region.GetMode(), CCutStockTrend::kModePriceOnly);
    EXPECT_FALSE(region.GetVolumeFigure()->IsVisible());
    EXPECT_EQ(region.GetPriceFigure()->GetRect(), CRect(0, 0, 400, 300));
    region.OnLButtonDblClk(0, 50, 50);
    EXPECT_EQ(region.GetMode(), CCutStockTrend::kModeBuySellForce);
    EXPECT_TRUE(region.GetVolumeFigure()->IsVisible());
}

TEST_F(StockTrendKeysTest, AClickShowsTheCursorTheMouseMovesItAndLeavingHidesIt) {
    CCutStockTrend& region = Page();
    // Just right of the slots' points.
    const int x = static_cast<int>(region.GetPriceFigure()->GetPointX(1)) + 1;
    EXPECT_EQ(region.HitTestHandle(x, 100, windowView_.get(), 1, 0), 2);
    EXPECT_EQ(region.GetCursorSlot(), 1);
    const int x3 = static_cast<int>(region.GetPriceFigure()->GetPointX(3)) + 1;
    region.OnMouseMove(0, x3, 120);
    EXPECT_EQ(region.GetCursorSlot(), 3);
    // Still inside the 400 wide region, but right of the chart's plotted part, so the cursor has
    // to go.
    region.OnMouseMove(0, 398, 120);
    EXPECT_FALSE(region.IsCursorShown());
    region.HitTestHandle(x, 100, windowView_.get(), 1, 0);
    EXPECT_EQ(region.HitTestHandle(x, 100, windowView_.get(), 1, 0), 2);
    EXPECT_FALSE(region.IsCursorShown()) << "a second click hides it";
}

TEST_F(StockTrendKeysTest, TheRegionNamesItsPageMenuAndTogglesTheFixedAxis) {
    CCutStockTrend& region = Page();
    EXPECT_EQ(region.GetContextMenuId(10, 10), 24300);
    windowView_->SetViewFlags(viewflag::kNested, FALSE);
    EXPECT_EQ(region.GetContextMenuId(10, 10), 31901);
    // The flag sits on the view that the other regions share, so it is cleared before the panel is
    // made.
    windowView_->ClearViewFlags(viewflag::kNested, FALSE);
    auto panel = std::make_unique<CCutStockTrend>(CRect(0, 0, 200, 100), windowView_.get(), Stock(kShares, "600000"),
                                                  CCutStockTrend::kStyleSmallPanel);
    EXPECT_EQ(panel->GetContextMenuId(10, 10), -1);

    region.OnCommand(29881);
    EXPECT_EQ(region.GetAxisMode(), 2);
    region.OnCommand(29881);
    EXPECT_EQ(region.GetAxisMode(), 0);
}

TEST_F(StockTrendKeysTest, TheBuySellForceFigureGrowsItsRangeAndTitlesTheCursorMinute) {
    CCutStockTrend& region = Page();
    Key(region, VK_END);
    CDrawTBuySellForce* force = region.GetBuySellFigure();
    ASSERT_TRUE(force->IsVisible());
    // The sub-figure takes the lowest quarter of the 300 high region: from 225 to 300.
    EXPECT_EQ(force->GetRect(), CRect(0, 225, 400, 300));
    EXPECT_FALSE(region.GetVolumeRatioFigure()->IsVisible());
    PacketWriter answer(AnswerHeader(region, kPacketBuySellMinutes, 3));
    // Pairs of buy and sell volumes. The range has to cover both sides, so the largest value is
    // the second minute's sell of 20000 and the smallest is the third minute's buy of -50.
    answer.Records<std::int32_t>(std::vector<std::int32_t>{12345, 6789, 100, 20000, -50, 0});
    Deliver(region, answer.Take());
    EXPECT_EQ(force->GetCount(), 3);
    EXPECT_EQ(force->GetMaximum(), 20000);
    EXPECT_EQ(force->GetMinimum(), -50);
    EXPECT_EQ(force->GetCursorBar(), 2) << "the values follow the newest minute";
    // In lots: the minutes gave the figure the stock's 100 shares a lot.
    const std::vector<TitleItem> items = force->MinuteValueItems(0);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_STREQ(items[1].name, " Buy：");
    EXPECT_EQ(items[1].value, 123);
    EXPECT_EQ(items[2].value, 67);
    // In lots of 100, 12345 gives 123 and 6789 gives 67, so the difference is 56. Dividing after
    // the subtraction would give 5556 / 100, which is 55.
    EXPECT_EQ(items[3].value, 56) << "divided before the difference";

    // An empty update resets the range; the next one grows it from 0.
    Deliver(region, Answer(region, kPacketBuySellMinutes, 0, ""));
    EXPECT_EQ(force->GetMaximum(), 0);
    EXPECT_EQ(force->GetCursorBar(), -1);

    Key(region, VK_END);
    EXPECT_TRUE(region.GetVolumeRatioFigure()->IsVisible());
    EXPECT_FALSE(force->IsVisible());
    region.GetVolumeRatioFigure()->OnUpdate(TrendUpdate{1, 0}, {region.GetVolumeRatios()}, nullptr);
    // The region keeps the ratio in hundredths, and the title shows it multiplied by 0.01.
    EXPECT_EQ(region.GetVolumeRatioFigure()->MinuteValueItems(0)[1].value, region.GetVolumeRatios()[0] * 0.01);
}

TEST_F(StockTrendKeysTest, TheMenuChecksTheModeAndTheDaysFuturesAloneKeepOpenInterest) {
    struct Case {
        WORD type;
        const char* code;
        std::vector<UINT> keys;
        UINT checkedMode;
        UINT checkedDays;
        bool keepsOpenInterest;
    };
    // A 0 in the days column means that no day item may be checked. The third share row presses
    // Down twice, which checks 29938 while the mode item stays at 28403.
    const std::vector<Case> cases{
        {kShares, "600000", {VK_END}, 28405, 0, false},
        {kShares, "600000", {VK_HOME}, 28404, 0, false},
        {kShares, "600000", {VK_DOWN, VK_DOWN}, 28403, 29938, false},
        {kFutures, "IF0001", {}, 28406, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CCutStockTrend& region = Page(c.type, c.code);
        for (UINT key : c.keys) Key(region, key);
        CMenu menu;
        menu.CreatePopupMenu();
        for (UINT id : {28403u, 28404u, 28405u, 28406u, 29858u, 29937u, 29938u}) menu.AppendMenu(MF_STRING, id, "x");
        region.UpdateMenu(&menu);
        EXPECT_EQ(menu.GetMenuState(28406, MF_BYCOMMAND) != static_cast<UINT>(-1), c.keepsOpenInterest);
        for (UINT id : {28403u, 28404u, 28405u, 28406u, 29858u, 29937u, 29938u}) {
            const UINT state = menu.GetMenuState(id, MF_BYCOMMAND);
            // GetMenuState returns all bits set for an item that is gone, which would read as
            // checked. Only futures keep 28406, so for the other rows this item is skipped.
            if (state == static_cast<UINT>(-1)) continue;
            EXPECT_EQ((state & MF_CHECKED) != 0, id == c.checkedMode || id == c.checkedDays) << id;
        }
    }
}

TEST_F(StockTrendKeysTest, ASelectedRangeOffersOnlyTheStatistics) {
    CCutStockTrend& region = Page();
    const int x = static_cast<int>(region.GetPriceFigure()->GetPointX(1)) + 1;
    region.HitTestHandle(x, 100, windowView_.get(), 0, 0);
    EXPECT_EQ(region.OnContextMenuOfType(38, x, 100), 1);
    ASSERT_EQ(windowView_->popups.size(), 1u);
    EXPECT_EQ(windowView_->popups[0].first, 38);
    EXPECT_EQ(windowView_->popups[0].second, std::vector<UINT>{28716});
    // A plain release without overlays shows nothing of its own.
    EXPECT_EQ(region.OnContextMenuOfType(0, x, 100), 0);
    EXPECT_EQ(windowView_->popups.size(), 1u);
}

TEST_F(StockTrendKeysTest, EnterTakesTheTypedStockElseAsksForTheOtherChart) {
    struct Case {
        WORD type;
        const char* code;
        const char* name;
        int result;
        const char* shown;
    };
    // A result of 1 means the region changed to the typed share, found by code or by name. With
    // nothing typed, or the share already shown, Enter gives -40003. The index gives 0: the region
    // does not take it and keeps its stock.
    const std::vector<Case> cases{
        {kShares, "600001", "", 1, "600001"},
        {0, nullptr, "邯郸钢铁", 1, "600001"},
        {0, nullptr, "", -40003, "600000"},
        {kIndexes, "1A0001", "", 0, "600000"},
        // The pick that opened the page is no new stock.
        {kShares, "600000", "", -40003, "600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        CCutStockTrend& region = Page();
        DragDataRecord& typed = GetSharedDragData();
        if (c.code != nullptr) {
            const StockCode code = commtest::MakeCode(c.type, c.code);
            typed.SetStockCode(&code);
        } else {
            typed.SetName(c.name);
        }
        EXPECT_EQ(Key(region, VK_RETURN), c.result);
        EXPECT_EQ(StockInfo::GetCodeText(*region.GetStockInfo()), c.shown);
        if (c.result != 0) {
            EXPECT_TRUE(typed.IsEmpty()) << "the typed stock is used up";
        }
        // The record is shared by the whole program, and after a result of 0 nothing here requires
        // it to be empty. Clearing it keeps one case from typing into the next, or into another
        // test.
        typed.Clear();
    }
}

TEST_F(StockTrendKeysTest, TheMouseLabelsTheTimeAndTheValueOnTheAxes) {
    CCutStockTrend& region = Page();
    region.AttachToView(windowView_.get(), TRUE);
    auto* time = dynamic_cast<CDrawHint*>(region.GetHintBox(0));
    auto* value = dynamic_cast<CDrawHint*>(region.GetHintBox(1));
    ASSERT_NE(time, nullptr);
    ASSERT_NE(value, nullptr);
    const int x = static_cast<int>(region.GetPriceFigure()->GetPointX(2)) + 1;
    region.OnMouseMove(0, x, 60);
    EXPECT_EQ(time->GetText(), region.FormatTimeLabel(2, 1));
    EXPECT_FALSE(value->GetText().IsEmpty());
    EXPECT_TRUE(time->IsVisible());
    const CRect volume = region.GetVolumeFigure()->GetRect();
    EXPECT_EQ(time->GetRect().left, x) << "placed at the point, on the time axis";
    // The label lies below the top of the volume figure although the mouse is at y 60, so its
    // height comes from the axis and not from the pointer.
    EXPECT_GT(time->GetRect().top, volume.top);
    // The value box is a line high around the point, so that its repaint
    // shows the text and not a sliver of the box.
    EXPECT_EQ(value->GetRect().Height(), time->GetRect().Height());
    EXPECT_LE(value->GetRect().top, 60);
    EXPECT_GT(value->GetRect().bottom, 60);
    region.OnMouseMove(0, 399, 299);
    EXPECT_FALSE(time->IsVisible()) << "leaving the chart hides them";
}

TEST_F(StockTrendKeysTest, TheOpenInterestFigureCopiesItsSeriesAndRestartsItsRangeOnAnAnswer) {
    CCutStockTrend& region = Page(kFutures, "IF0001");
    ASSERT_EQ(region.GetMode(), CCutStockTrend::kModeOpenInterest);
    CDrawTOpenInterest* interest = region.GetOpenInterestFigure();
    ASSERT_TRUE(interest->IsVisible());
    EXPECT_EQ(region.GetUpperSubFigure(), interest);
    const std::int32_t first[] = {500, 700, 600};
    // The update gives the count and the first changed minute: 3 and 0 mean that all three values
    // are new.
    interest->OnUpdate(TrendUpdate{3, 0}, first, nullptr);
    EXPECT_EQ(interest->GetMinimum(), 500);
    EXPECT_EQ(interest->GetMaximum(), 700);
    const int cursor = interest->GetCursorBar();
    // A complete answer starts again from its first value.
    const std::int32_t second[] = {900, 950, 1000};
    interest->OnUpdate(TrendUpdate{3, 0}, second, nullptr);
    EXPECT_EQ(interest->GetMinimum(), 900);
    EXPECT_EQ(interest->GetMaximum(), 1000);
    EXPECT_EQ(interest->GetValues()[1], 950) << "a copy";
    EXPECT_EQ(interest->GetCursorBar(), cursor) << "the cursor stays";
    EXPECT_STREQ(interest->MinuteValueItems(2)[1].name, "总持:");
    EXPECT_EQ(interest->MinuteValueItems(2)[1].value, 1000);
    // Empty: zeros, the cursor kept.
    interest->OnUpdate(TrendUpdate{0, 0}, second, nullptr);
    EXPECT_EQ(interest->GetValues()[1], 0);
    EXPECT_EQ(interest->GetMaximum(), 0);
    // A push copies from its first changed minute, but after the empty
    // update every minute is copied again.
    const std::int32_t third[] = {300, 400, 450};
    interest->OnUpdate(TrendUpdate{3, 2}, third, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(interest->GetValues().begin(), interest->GetValues().begin() + 3),
              (std::vector<std::int32_t>{300, 400, 450}));
    // The first two values differ from what the figure holds but lie before the first changed
    // minute, 2. They must be ignored, which leaves 300 and 400 in place and takes only 480.
    const std::int32_t fourth[] = {1, 1, 480};
    interest->OnUpdate(TrendUpdate{3, 2}, fourth, nullptr);
    EXPECT_EQ(interest->GetValues()[0], 300) << "minutes before the change are kept";
    EXPECT_EQ(interest->GetValues()[2], 480);
}

}  // namespace
