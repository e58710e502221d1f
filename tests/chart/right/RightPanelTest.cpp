/*
 * Tests the right-hand panel of a chart page, from the manager that picks a panel down to the
 * tables and charts in it. A test gives a region its rectangle, sets a mode, and then reads back
 * positions, visibility, request packets, or the notices a recording view collected. Modes decide
 * which objects exist and are shown, so the rectangle and view flags are in place before the mode
 * is set. The price-level tests work on a chart fed by their own data object, either with ticks
 * directly or with a whole answer packet, and the last tests follow a cost figure from its
 * registration in the main data to its removal.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/AnswerReceiptApi.h"
#include "chart/core/CChartPainter.h"
#include "chart/core/ChartModeParams.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CCutRCostChart.h"
#include "chart/right/CCutRMainManager.h"
#include "chart/right/CDrawRNameCode.h"
#include "chart/right/CDrawRPriceTable.h"
#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/CDrawRTickDetail.h"
#include "chart/right/DisplayItemFlags.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RTableTextDC.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketWriter.h"
#include "comm/TickRecord.h"
#include "foundation/FontItem.h"
#include "foundation/ViewFlagBits.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/right/RightTableFixture.h"

namespace righttest {
namespace {

// The right-hand pane's view object as the panel meets it: the mode and
// window notices it gets, and whether it is embedded.
class PanelView : public charttest::RecordingView {
public:
    // Keeps the code and whether a record came with it, not the pointer, so nothing here depends
    // on how long the sender's record lives. The hook runs inside the call, which lets a test look
    // at the panel at the very moment of the notice.
    int OnObjectRequest(int code, void* data) override {
        notices.push_back({code, data != nullptr});
        if (onNotice) onNotice(code);
        return 0;
    }
    BOOL IsEmbedded() override { return embedded ? TRUE : FALSE; }

    struct Notice {
        int code;
        bool withRecord;
    };
    // Looks through everything collected since the view was made or the list was last cleared. It
    // says nothing of how often or in what order a notice came.
    bool Noticed(int code) const {
        return std::ranges::any_of(notices, [code](const Notice& notice) { return notice.code == code; });
    }
    std::vector<Notice> notices;
    // Runs synchronously within the sender's call. A hook that captures a test's locals has to be
    // taken off before they go, because the view belongs to the fixture and outlives them.
    std::function<void(int)> onNotice;
    // Set before the region is built, since it decides which objects the region makes.
    bool embedded = false;
};

// Starts at 0, 0 and is 240 by 600, so bottom limits in the tests can be worked out from 600.
constexpr CRect kPanel(0, 0, 240, 600);

class RightPanelTest : public RightTableTest {
protected:
    // The base fixture goes first. The panel's view then shares main_ with it, which is how a
    // figure made in the panel can be looked up from outside the panel.
    void SetUp() override {
        RightTableTest::SetUp();
        panelView_.SetMainData(&main_);
    }

    // Builds a manager ready for use: attached to the view first, then laid out in kPanel. It
    // keeps working with panelView_, a fixture member, so a manager held in a test's local goes
    // away before its view.
    std::unique_ptr<CCutRMainManager> Manager(int kind, const char* code = "600000", WORD type = kShares) {
        auto manager = std::make_unique<CCutRMainManager>(kind, Share(type, code), &panelView_);
        manager->AttachToView(&panelView_, TRUE);
        manager->SetRect(kPanel, &panelView_);
        return manager;
    }
    // The fixture hands out const stocks while the manager and SetStock take plain pointers.
    static CStockInfo* Share(WORD type, const char* code) { return const_cast<CStockInfo*>(Stock(type, code)); }

    // A bottom region alone in the panel, in the mode.
    std::unique_ptr<CCutRBottom> Bottom(int mode, const char* code = "600000") {
        auto bottom = std::make_unique<CCutRBottom>(CRect(), Stock(kShares, code), &panelView_);
        // The region is constructed with an empty rectangle, so it gets its real one before the
        // mode is chosen; the mode's objects are then placed in a real area.
        bottom->SetRect(kPanel, &panelView_);
        bottom->SetBottomMode(mode);
        return bottom;
    }

    // A tick list answer (0x0601) of the stock: price, total volume, bid
    // and ask of each trade.
    static std::string TickList(std::initializer_list<std::array<std::int32_t, 4>> trades,
                                const char* code = "600000") {
        // The count is 32 bits over the header's count and option.
        PacketWriter out(AnswerHeader(kPacketTicks, Stock(kShares, code), 0));
        // Written at a fixed position inside the header, whereas the ticks below are appended
        // after it.
        out.Put(trendlayout::kTickListCountAt, static_cast<std::int32_t>(trades.size()));
        for (const auto& [price, volume, bid, ask] : trades) {
            TickRecord tick;
            tick.minuteIndex = 1;
            tick.price = price;
            // A running total and not the size of the trade: totals of 100 and 300 stand for
            // trades of 100 and 200.
            tick.volume = static_cast<std::uint32_t>(volume);
            tick.bid = bid;
            tick.ask = ask;
            out.Put(tick);
        }
        return out.Take();
    }

    PanelView panelView_;
};

TEST(DisplayItemFlagsTest, EachItemOwnsOneBitAndTheAllMaximisedStyleAnswersForAll) {
    struct Case {
        UINT command;
        int byte;
        BYTE mask;
    };
    // Each case gives a command, the byte its bit is stored in and the bit itself. For 40034 byte
    // 1 must read 0x04 while byte 0, reached as 1 - 1, stays 0.
    for (const Case& item : {Case{40001, 0, 0x01}, Case{40004, 0, 0x08}, Case{40030, 0, 0x10}, Case{40007, 0, 0x80},
                             Case{40008, 1, 0x01}, Case{40034, 1, 0x04}, Case{40031, 1, 0x08}}) {
        DisplayItemFlags flags;
        flags.Set(item.command, true);
        EXPECT_EQ(flags.GetByte(item.byte), item.mask) << item.command;
        EXPECT_EQ(flags.GetByte(1 - item.byte), 0) << item.command;
        // A null view means that no view style can answer, so the result comes from the stored
        // bits.
        EXPECT_TRUE(flags.IsSet(item.command, nullptr));
        flags.Set(item.command, false);
        EXPECT_FALSE(flags.IsSet(item.command, nullptr));
    }
    DisplayItemFlags flags;
    flags.Set(40033, true);
    flags.Set(40010, true);
    EXPECT_FALSE(flags.IsSet(40033, nullptr)) << "a command without a bit is never set";
    EXPECT_EQ(flags.GetByte(0) | flags.GetByte(1), 0);

    charttest::RecordingView view;
    view.SetViewFlags(viewflag::kAllMaximised, FALSE);
    // 40033 has no bit of its own and was unset a moment ago, so this answer comes from the view's
    // style alone.
    EXPECT_TRUE(flags.IsSet(40033, &view));
    EXPECT_TRUE(flags.IsSet(40001, &view));
    EXPECT_EQ(flags.GetByte(0) | flags.GetByte(1), 0) << "the stored bits stay untouched";
}

TEST_F(RightPanelTest, APageKindChoosesThePanelAndAShareAlwaysGetsTheBottomRegion) {
    // A share built for an index page kind ends on the stock trend kind.
    for (int kind : {6, 17, 0}) {
        auto manager = Manager(kind);
        EXPECT_EQ(manager->GetPageKind(), 3) << kind;
        EXPECT_EQ(manager->GetCurrentPanel(), manager->GetRBottom()) << kind;
        EXPECT_EQ(manager->GetRBottom()->GetBottomMode(), CCutRBottom::kModeTicks) << kind;
    }
    // Kind 4 starts the same region in another mode, the stock trend in place of the tick list.
    auto kline = Manager(4);
    EXPECT_EQ(kline->GetRBottom()->GetBottomMode(), CCutRBottom::kModeStockTrend);

    // Switching knows the Gann kind; a kind outside the table only takes
    // the panel's objects off the view.
    auto manager = Manager(3);
    manager->SwitchPanel(17);
    EXPECT_EQ(manager->GetCurrentPanel(), manager->GetRBottom());
    ASSERT_FALSE(panelView_.GetObjectList()->empty());
    manager->SwitchPanel(-1);
    EXPECT_TRUE(panelView_.GetObjectList()->empty());
    EXPECT_EQ(manager->GetCurrentPanel(), manager->GetRBottom()) << "the old panel stays current";
    // A null stock compares as no difference, so a caller can't take 0 as proof that a stock was
    // given.
    EXPECT_EQ(manager->CompareStock(nullptr), 0);
    EXPECT_NE(manager->CompareStock(Share(kShares, "600001")), 0);
}

// A Gann page's region asks no quote of its stock, so it asks the panel's
// quote apart: the top table's request, beside the tick list the page
// gets from the panel itself.
TEST_F(RightPanelTest, TheQuoteRequestsAreTheTopTablesAlone) {
    auto manager = Manager(17);
    CCutRBottom* bottom = manager->GetRBottom();
    ASSERT_NE(bottom->GetTopTable(), nullptr);
    // The same number 5 is passed to each request call in this test, so that packets can be
    // compared byte for byte.
    const std::string quote = bottom->GetTopTable()->BuildRequests(5, nullptr);
    ASSERT_FALSE(quote.empty());
    std::vector<std::string> packets;
    std::vector<const CStockInfo*> stocks;
    manager->AppendQuoteRequests(5, &packets, &stocks);
    EXPECT_EQ(packets, std::vector<std::string>{quote});
    EXPECT_NE(manager->BuildRequests(5, nullptr), quote) << "the page's packet of the panel is its tick list";
}

TEST_F(RightPanelTest, ANestedViewsPaneWindowModeLeavesNoPanelAndEveryOperationItsDefault) {
    auto manager = Manager(3);
    // The flag goes on after the manager was built with a normal panel, so the next call has to
    // drop a current panel and not merely fail to make one.
    panelView_.SetViewFlags(viewflag::kNested, FALSE);
    manager->SetPanelMode(40035);
    EXPECT_EQ(manager->GetCurrentPanel(), nullptr);
    EXPECT_EQ(manager->GetStockInfo(), nullptr);
    // With no current panel each call needs an answer of its own: -1 for no menu, 0 for a key not
    // handled, an empty string for no request.
    EXPECT_EQ(manager->GetContextMenuId(1, 1), -1);
    EXPECT_EQ(manager->OnKeyDown(VK_DOWN, 1, 0), 0);
    EXPECT_TRUE(manager->BuildRequests(1, nullptr).empty());
    // A mode of the bottom region makes the region current again, so the state without a panel is
    // not final.
    manager->SetPanelMode(CCutRBottom::kModePriceLevels);
    EXPECT_EQ(manager->GetCurrentPanel(), manager->GetRBottom());
    EXPECT_EQ(manager->GetRBottom()->GetBottomMode(), CCutRBottom::kModePriceLevels);
}

TEST_F(RightPanelTest, TheTickModeStacksNameLineQuoteTableAndTickList) {
    auto manager = Manager(3);
    CCutRBottom* bottom = manager->GetRBottom();
    ASSERT_NE(bottom->GetNameCode(), nullptr);
    // The region hands out its tables by their base type. The casts prove that this mode put the
    // right kind in each slot.
    ASSERT_NE(dynamic_cast<CDrawRStockInfo*>(bottom->GetTopTable()), nullptr);
    ASSERT_NE(dynamic_cast<CDrawRTickDetail*>(bottom->GetBottomTable()), nullptr);
    const CRect name = bottom->GetNameCode()->GetPosRect();
    const CRect top = bottom->GetTopTable()->GetPosRect();
    const CRect ticks = bottom->GetBottomTable()->GetPosRect();
    EXPECT_EQ(name.top, kPanel.top);
    EXPECT_EQ(top.top, name.bottom);
    EXPECT_GT(top.Height(), name.Height());
    EXPECT_EQ(ticks.top, top.bottom);
    // Down to 4 pixels above the bottom (1 for the frame, 3 for the list),
    // in whole rows.
    EXPECT_LE(ticks.bottom, kPanel.bottom - 4);
    // The space left under the list must be less than one row. With rows of 20 pixels the limit is
    // 596, so the bottom lies from 577 to 596; at 576 another row would have fitted. The max keeps
    // the division valid when the table reports no rows.
    EXPECT_GT(ticks.bottom, kPanel.bottom - 4 - ticks.Height() / std::max(bottom->GetBottomTable()->GetRowsPerGroup(), 1));
    for (CKxBase* object : {static_cast<CKxBase*>(bottom->GetNameCode()), static_cast<CKxBase*>(bottom->GetTopTable()),
                            static_cast<CKxBase*>(bottom->GetBottomTable())}) {
        EXPECT_TRUE(object->IsVisible());
    }
    EXPECT_TRUE(panelView_.Noticed(CCutRBottom::kCompanionCommand)) << "the companion window follows the list";

    // A double click on the list shows it alone under the name line, a
    // second one brings the quote table back.
    const CPoint inList = ticks.CenterPoint();
    // The point is the centre of the list at its normal size. Enlarging moves the list's top up to
    // the name line, so the same point still hits it for the second double click.
    bottom->OnLButtonDblClk(0, inList.x, inList.y);
    EXPECT_FALSE(bottom->GetTopTable()->IsVisible());
    EXPECT_EQ(bottom->GetBottomTable()->GetPosRect().top, name.bottom + 1);
    // The enlarged state is held as a display item, command 40001, and not just in the rectangles.
    EXPECT_TRUE(bottom->GetDisplayItems().IsSet(40001, nullptr));
    bottom->OnLButtonDblClk(0, inList.x, inList.y);
    EXPECT_TRUE(bottom->GetTopTable()->IsVisible());
    EXPECT_EQ(bottom->GetBottomTable()->GetPosRect().top, top.bottom);
}

// A changed table font reaches the shown tables: rows, labels and columns
// are measured again, so that no label runs into its value, no value is
// cut and no row overlaps the next, in a small and a large font.
TEST_F(RightPanelTest, TheTablesMeasureThemselvesAgainInAChangedFont) {
    FontItem* item = GetPublicData()->GetFontItem(rtable::kTableFontItem);
    ASSERT_NE(item, nullptr);
    // The font item is shared public data, so its own font is set aside here and moved back after
    // the loop, followed by one more update.
    std::unique_ptr<CFont> kept = std::move(item->font);
    auto manager = Manager(3);
    CCutRBottom* bottom = manager->GetRBottom();
    const auto* quote = dynamic_cast<const CDrawRStockInfo*>(bottom->GetTopTable());
    const auto* ticks = dynamic_cast<const CDrawRTickDetail*>(bottom->GetBottomTable());
    ASSERT_TRUE(quote && ticks);
    for (const int height : {-12, -20}) {
        SCOPED_TRACE(height);
        LOGFONT look{};
        // A negative height asks GDI for a character height, so these are characters of 12 and 20
        // pixels.
        look.lfHeight = height;
        look.lfWeight = 700;
        std::strcpy(look.lfFaceName, "宋体");
        item->font = std::make_unique<CFont>();
        ASSERT_TRUE(item->font->CreateFontIndirect(&look));
        // Replacing the font object alone changes no layout. This call makes the tables measure
        // again, and the checks below would otherwise meet sizes from the previous font.
        manager->OnCompileUpdate(&panelView_, 0, 0);

        // Measures with the same font item the tables use, so the expected widths follow the font
        // of this pass and are not fixed numbers.
        RTableTextDC dc(&panelView_, item);
        const auto width = [&](const char* text) { return static_cast<int>(dc.Get()->GetTextExtent(text).cx); };
        EXPECT_GE(quote->GetLabelWidth(), width("委比"));
        EXPECT_GE(quote->GetLabelWidth(), width("卖⑤"));
        EXPECT_GT(quote->GetColumnDefs()[0].size, width("-14.87%"));
        // Strictly greater, so that at least one pixel separates the text of neighbouring rows.
        for (const RTableLineDef& row : quote->GetRowDefs()) EXPECT_GT(row.size, dc.TextHeight()) << row.label;
        EXPECT_GT(ticks->GetColumnDefs()[0].size, width("13:18:00"));
        EXPECT_GT(ticks->GetRowDefs()[0].size, dc.TextHeight());
        // The tables are stacked again in their new heights.
        EXPECT_EQ(quote->GetPosRect().top, bottom->GetNameCode()->GetPosRect().bottom);
        EXPECT_EQ(ticks->GetPosRect().top, quote->GetPosRect().bottom);
        const int needed = manager->GetNeededWidth();
        // Compares with the column's minimum size, because its actual size may include room the
        // panel had to spare.
        EXPECT_GE(needed, quote->GetLabelWidth() + quote->GetColumnDefs()[0].minSize);
        // Doubles the width to 480 and asks again. A need taken from stretched columns would rise
        // with each widening.
        manager->SetRect(CRect(0, 0, 2 * kPanel.Width(), kPanel.Height()), &panelView_);
        EXPECT_EQ(manager->GetNeededWidth(), needed) << "the need does not grow with the room";
        // Back to the normal panel, so that the next font is measured under the same conditions.
        manager->SetRect(kPanel, &panelView_);
    }
    item->font = std::move(kept);
    manager->OnCompileUpdate(&panelView_, 0, 0);
}

TEST_F(RightPanelTest, UnderTheAllMaximisedStyleEveryObjectFillsThePanelAndDoubleClicksChangeNothing) {
    // Set before the region is built, so the first layout already follows the style.
    panelView_.SetViewFlags(viewflag::kAllMaximised, FALSE);
    auto bottom = Bottom(CCutRBottom::kModeStockTrend);
    ASSERT_NE(bottom->GetStockTrend(), nullptr);
    EXPECT_FALSE(bottom->GetTopTable()->IsVisible());
    EXPECT_EQ(bottom->GetStockTrend()->GetPosRect().top, bottom->GetNameCode()->GetPosRect().bottom + 1);
    const CPoint inside = bottom->GetStockTrend()->GetPosRect().CenterPoint();
    bottom->OnLButtonDblClk(0, inside.x, inside.y);
    // The stored bits stay 0: under this style a double click must not leave a state behind that
    // would show once the style is gone.
    EXPECT_EQ(bottom->GetDisplayItems().GetByte(0), 0);
    EXPECT_FALSE(bottom->GetTopTable()->IsVisible());
}

TEST_F(RightPanelTest, ModesMakeTheirObjectsAskForTheirDataAndKeepThemAcrossStocks) {
    auto bottom = Bottom(CCutRBottom::kModeTicks);
    // The tick list asks for its rows plus 2 of the latest ticks.
    std::string ticks = bottom->BuildRequests(7, nullptr);
    // This is 8 bytes more than the 28 of the plain tick request further down. The extra part
    // starts at offset 28 with the number of ticks wanted.
    ASSERT_EQ(ticks.size(), 36u);
    const PacketReader request(ticks.data(), static_cast<int>(ticks.size()));
    EXPECT_EQ(request.Type(), kPacketRecentTicks);
    EXPECT_EQ(request.Key(), bottom->GetBottomTable()->GetRequestKey());
    EXPECT_EQ(request.Count(), 2);
    const int rows = bottom->GetBottomTable()->GetRowsPerGroup();
    // A table of 20 rows asks for 22 ticks. One with no more than a single row, as before a useful
    // layout, asks for 18.
    EXPECT_EQ(request.Get<WORD>(28), rows <= 1 ? 18 : rows + 2);

    // Counts are taken before the repeated call, since building the region has already caused
    // notices and repaints.
    const std::size_t repaints = panelView_.repaints.size();
    const std::size_t notices = panelView_.notices.size();
    bottom->SetBottomMode(CCutRBottom::kModeTicks);
    EXPECT_EQ(panelView_.repaints.size(), repaints) << "the current mode lays out nothing";
    EXPECT_EQ(panelView_.notices.size(), notices);

    bottom->SetBottomMode(CCutRBottom::kModePriceLevels);
    ASSERT_NE(bottom->GetPriceTable(), nullptr);
    EXPECT_TRUE(bottom->GetPriceTable()->IsVisible());
    EXPECT_FALSE(bottom->GetBottomTable()->IsVisible());
    const std::string levels = bottom->BuildRequests(7, nullptr);
    ASSERT_EQ(levels.size(), 28u);
    EXPECT_EQ(PacketReader(levels.data(), 28).Type(), kPacketTicks);
    EXPECT_TRUE(panelView_.Noticed(CCutRBottom::kModePriceLevels)) << "the view is told of the mode";

    CStockInfo* other = Share(kShares, "600001");
    bottom->SetStock(other);
    EXPECT_EQ(bottom->GetBottomMode(), CCutRBottom::kModePriceLevels);
    // The price table must follow too, not just the quote table: both show one stock, and the mode
    // has stayed the same.
    EXPECT_EQ(bottom->GetPriceTable()->GetStockInfo()->code.CodeView(), "600001");
    EXPECT_EQ(bottom->GetTopTable()->GetStockInfo()->code.CodeView(), "600001");

    // An unknown market class keeps the tables of the stock before.
    CDrawRTable* top = bottom->GetTopTable();
    CStockInfo foreign;
    foreign.code = commtest::MakeCode(0x6000, "000001");
    bottom->SetStock(&foreign);
    // Compares the pointers, so a table of the same kind built anew would fail as well.
    EXPECT_EQ(bottom->GetTopTable(), top);
}

// The data object reads only the panel stock's answers: a table kept from
// a contract shows the share that follows once it is shown, whether it was
// shown or hidden when the share came.
TEST_F(RightPanelTest, AHighLowTableKeptFromAContractShowsTheShareThatFollows) {
    // The market has to be registered before the contract can be looked up by its class and code.
    commtest::MarketBuilder(0x4200, 20240503)
        .SubMarket("期货", 0, {{"CU2604", "沪铜2604", 70000}})
        .Periods({{540, 690}, {810, 900}}, 225)
        .PriceUnit(1)
        .Decimals(0)
        .Register();
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        auto bottom = Bottom(CCutRBottom::kModeTicks);
        bottom->SetStock(Share(0x4200, "CU2604"));
        bottom->SetBottomMode(CCutRBottom::kModeHighLow);
        CDrawRTable* highLow = bottom->GetHighLowTable();
        ASSERT_NE(highLow, nullptr);
        ASSERT_EQ(highLow->GetStockInfo()->code.CodeView(), "CU2604");
        // In the hidden pass the region leaves the mode before the stock changes, so the table
        // misses being on screen at that moment.
        if (hidden) bottom->SetBottomMode(CCutRBottom::kModeTicks);
        bottom->SetStock(Share(kShares, "600001"));
        bottom->SetBottomMode(CCutRBottom::kModeHighLow);
        EXPECT_TRUE(highLow->IsVisible());
        // Read through the pointer taken while the contract was shown, which shows that the kept
        // table itself changed its stock.
        EXPECT_EQ(highLow->GetStockInfo()->code.CodeView(), "600001");
    }
}

TEST_F(RightPanelTest, TheHistoryWindowAsksForTheShownDaysTicks) {
    // Comes before the region is built. With this page mode the tick mode asks for a range of
    // ticks where it would otherwise ask for the latest ones.
    panelView_.SetPageMode(2);
    auto bottom = std::make_unique<CCutRBottom>(CRect(), Stock(kShares, "600000"), &panelView_);
    bottom->SetRect(kPanel, &panelView_);
    bottom->SetBottomMode(CCutRBottom::kModeTopOnly);
    bottom->SetPageKind(3);
    EXPECT_EQ(bottom->GetBottomMode(), CCutRBottom::kModeTopOnly) << "the page kind does not change the mode";
    bottom->SetBottomMode(CCutRBottom::kModeTicks);
    const std::string request = bottom->BuildRequests(3, nullptr);
    // The packet has 16 bytes behind the first 28, against 8 in the request for the latest ticks.
    ASSERT_EQ(request.size(), 44u);
    const PacketReader day(request.data(), 44);
    EXPECT_EQ(day.Type(), kPacketTickRange);
    EXPECT_EQ(day.Count(), 3);
    // The same offset holds the number of rows plus 2 in the request for the latest ticks; here it
    // doesn't depend on the table's height.
    EXPECT_EQ(day.Get<WORD>(28), 0xFFFF);
}

TEST_F(RightPanelTest, AnEmbeddedViewMakesOnlyTheObjectOfItsMode) {
    panelView_.embedded = true;
    auto bottom = Bottom(CCutRBottom::kModeTicksOnly);
    ASSERT_NE(bottom->GetBottomTable(), nullptr);
    EXPECT_EQ(bottom->GetTopTable(), nullptr);
    EXPECT_EQ(bottom->GetObjects().size(), 1u) << "no quote table nor name line";

    // In the quote mode the stock table fills the view and the name line
    // stays hidden.
    auto quote = Bottom(CCutRBottom::kModeTopOnly);
    ASSERT_NE(quote->GetTopTable(), nullptr);
    EXPECT_EQ(quote->GetTopTable()->GetPosRect().TopLeft(), kPanel.TopLeft());
    // GetNameCode returns null in this mode, so a caller must check it before reading a position.
    EXPECT_EQ(quote->GetNameCode(), nullptr);
}

TEST_F(RightPanelTest, ThePaneWindowModesHideEveryTableAndPlaceTheirWindow) {
    auto bottom = Bottom(CCutRBottom::kModeTicks);
    // Drops the notices from building the region in tick mode, which would otherwise be judged
    // below as if the new mode had sent them.
    panelView_.notices.clear();
    bottom->SetBottomMode(CCutRBottom::kModeWholePane);
    for (CKxBase* object : bottom->GetObjects()) EXPECT_FALSE(object->IsVisible());
    bool placed = false;
    for (const PanelView::Notice& notice : panelView_.notices) {
        // The record tells the two uses of a notice apart: with one, a window is placed; without
        // one, it is hidden.
        if (notice.code == CCutRBottom::kModeWholePane && notice.withRecord) placed = true;
        if (notice.code == 40031) {
            EXPECT_FALSE(notice.withRecord) << "the other windows hide";
        }
    }
    EXPECT_TRUE(placed);
}

TEST_F(RightPanelTest, KeysAndTheWheelGoToTheModesObject) {
    auto bottom = Bottom(CCutRBottom::kModePriceLevels);
    CDrawRPriceTable* chart = bottom->GetPriceTable();
    // Two trades at different prices give two levels, the fewest with which a key turns the cursor
    // on.
    const std::string answer = TickList({{1000, 100, 990, 1000}, {990, 200, 990, 1000}});
    const CommEvent ticks = charttest::CompleteAnswer(answer);
    bottom->ReceiveAnswer(&ticks, &panelView_);
    ASSERT_EQ(chart->GetLevels().size(), 2u);
    EXPECT_EQ(bottom->OnKeyDown(VK_DOWN, 1, 0), 1);
    EXPECT_TRUE(chart->IsCursorOn());
    bottom->SetBottomMode(CCutRBottom::kModeTopOnly);
    // The same key that was handled a moment ago now returns 0, because this mode has no object to
    // take it.
    EXPECT_EQ(bottom->OnKeyDown(VK_DOWN, 1, 0), 0);
    // 120 is one notch of the wheel in Windows.
    EXPECT_EQ(bottom->OnMouseWheel(0, 120, 1, 1), 0);
}

// The price-level chart.

// The chart draws the levels of a data object of the fixture, centred on
// the stock's reference price (10.00).
class PriceTableTest : public RightPanelTest {
protected:
    // The data object is handed over by address and belongs to the fixture, so it outlives a chart
    // held in a test's local. It gets the same stock as the chart.
    std::unique_ptr<CDrawRPriceTable> Chart(CRect rect = CRect(0, 0, 240, 300)) {
        auto chart = std::make_unique<CDrawRPriceTable>(rect, CRect(60, 30, 30, 40));
        chart->SetView(&view_);
        chart->SetPriceStock(Stock(kShares, "600000"), 1, &view_);
        data_.SetStock(Stock(kShares, "600000"));
        chart->SetPanelData(&data_);
        return chart;
    }

    // Trades of price, total volume, bid and ask; a fresh list counts its
    // volumes from 0.
    void Trade(std::initializer_list<std::array<std::int32_t, 4>> trades, bool fresh) {
        std::vector<TickRecord> ticks;
        for (const auto& [price, volume, bid, ask] : trades) {
            TickRecord tick;
            tick.price = price;
            tick.volume = static_cast<std::uint32_t>(volume);
            tick.bid = bid;
            tick.ask = ask;
            ticks.push_back(tick);
        }
        data_.TakePriceTicks(ticks, fresh, &view_);
    }

    // Takes the longer way through a complete answer, so reading the packet is tested too. An
    // answer that isn't recognised leaves the levels as they were.
    void Deliver(const std::string& packet) {
        const CommEvent event = charttest::CompleteAnswer(packet);
        if (const auto received = ReceivedAnswer(&event, false)) data_.OnAnswer(*received, &view_);
    }

    RightPanelData data_;
};

TEST_F(PriceTableTest, TradesGoToTheSideTheyMetAndLevelsRunHighestFirst) {
    // The volumes come from differences of the totals. At 1002 the bid is 2 away and the ask 8, so
    // 400 - 300 = 100 counts as sold. At 1005 both are 5 away, and 405 - 400 = 5 splits into 2
    // sold and 3 bought.
    auto chart = Chart();
    // price, total volume, bid, ask
    Trade({{1000, 100, 1000, 1010},   // at the bid: sell 100
           {1010, 300, 1000, 1010},   // at the ask: buy 200
           {1002, 400, 1000, 1010},   // nearer the bid: sell 100
           {1005, 405, 1000, 1010},   // half-way: 2 + 3, the odd one the ask's
           {1005, 405, 1000, 1010}},  // no new volume
          true);
    const std::vector<CDrawRPriceTable::Level>& levels = chart->GetLevels();
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[0].price, 1010);
    EXPECT_EQ(levels[0].buy, 200);
    EXPECT_EQ(levels[1].price, 1005);
    EXPECT_EQ(levels[1].sell, 2);
    EXPECT_EQ(levels[1].buy, 3) << "the sides sum to the volume, as the panel's 外盘 and 内盘 do";
    EXPECT_EQ(levels[2].sell, 100);
    EXPECT_EQ(levels[3].price, 1000);
    EXPECT_EQ(levels[3].sell, 100);
    // The largest volume is the buy side at 1010.
    EXPECT_EQ(chart->GetMaxVolume(), 200);
    EXPECT_EQ(chart->GetMinVolume(), 0);

    // A fresh list starts from nothing again.
    data_.ClearPriceLevels();
    // The trade is at the ask and counts from 0, giving 50 bought. Measured against the old total
    // of 405 it would make no sense.
    Trade({{1000, 50, 990, 1000}}, true);
    ASSERT_EQ(chart->GetLevels().size(), 1u);
    EXPECT_EQ(chart->GetLevels()[0].buy, 50);
}

TEST_F(PriceTableTest, ATickAnswerReplacesTheLevels) {
    auto chart = Chart();
    // Puts in a level that the answer doesn't contain. Merging would leave three levels, replacing
    // leaves two.
    Trade({{1200, 10, 1200, 1210}}, true);
    std::string packet = TickList({{1000, 100, 1000, 1010}, {1010, 300, 1000, 1010}});
    Deliver(packet);
    ASSERT_EQ(chart->GetLevels().size(), 2u);
    EXPECT_EQ(chart->GetLevels()[0].buy, 200);
    EXPECT_EQ(chart->GetLevels()[1].sell, 100);

    // A count beyond the packet is cut to the ticks it holds.
    packet.replace(16, 4, std::string("\xE8\x03\x00\x00", 4));
    // Keeps the 20 bytes up to the end of the count and one tick of 24 bytes, which is the trade
    // of 100 at the bid.
    packet.resize(20 + 24);
    Deliver(packet);
    ASSERT_EQ(chart->GetLevels().size(), 1u);
    EXPECT_EQ(chart->GetLevels()[0].sell, 100);
}

TEST_F(PriceTableTest, KeysMoveTheCursorOnlyWithMoreThanOneLevel) {
    auto chart = Chart();
    Trade({{1000, 100, 990, 1000}}, true);
    // The key counts as handled although no cursor appears.
    EXPECT_EQ(chart->OnCursorKey(VK_UP, 0, 0, &view_), 1);
    EXPECT_FALSE(chart->IsCursorOn()) << "one level shows no cursor";
    // Continues the list, so there are now three levels, 1000, 990 and 980, and the last index is
    // 2.
    Trade({{990, 200, 990, 1000}, {980, 300, 980, 990}}, false);
    chart->OnCursorKey(VK_UP, 0, 0, &view_);
    EXPECT_EQ(chart->GetCursorIndex(), 2) << "Up starts at the last level";
    chart->OnCursorKey(VK_DOWN, 0, 0, &view_);
    EXPECT_EQ(chart->GetCursorIndex(), 0) << "and wraps to the first";
    chart->OnCursorKey(VK_UP, 0, 0, &view_);
    EXPECT_EQ(chart->GetCursorIndex(), 2);
    chart->OnCursorKey(VK_HOME, 0, 0, &view_);
    EXPECT_EQ(chart->GetCursorIndex(), 0);
    EXPECT_EQ(chart->OnCursorKey(VK_ESCAPE, 0, 0, &view_), 1);
    EXPECT_FALSE(chart->IsCursorOn());
    EXPECT_EQ(chart->OnCursorKey(VK_ESCAPE, 0, 0, &view_), 0) << "Esc without a cursor is not handled";
}

TEST_F(PriceTableTest, PaintingScalesEvenGridsAndClicksPickTheNearestLevel) {
    auto chart = Chart();
    // The empty style is set by drawing and not by construction, so the chart is painted once
    // without data and once with it.
    plat::RecordingDC empty(300, 400);
    chart->Draw(&empty, CRect(0, 0, 300, 400));
    EXPECT_TRUE(chart->HasStyle(CDrawRPriceTable::kStyleEmpty));

    // Prices are in thousandths here: 10500, 10000 and 9500 lie evenly around the reference of
    // 10.00.
    Trade({{10500, 100, 10400, 10500}, {10000, 300, 10000, 10100}, {9500, 400, 9500, 9600}}, true);
    plat::RecordingDC dc(300, 400);
    chart->Draw(&dc, CRect(0, 0, 300, 400));
    EXPECT_FALSE(chart->HasStyle(CDrawRPriceTable::kStyleEmpty));
    // An even number of rows puts a grid line exactly in the middle, where the reference price
    // belongs.
    EXPECT_EQ(chart->GetRowCount() % 2, 0);
    EXPECT_EQ(chart->GetColumnCount() % 2, 0);
    EXPECT_EQ(chart->GetTopPrice() - 10000, 10000 - chart->GetBottomPrice()) << "centred on the reference";
    EXPECT_NE(FindText(dc.RecordsOf(plat::DrawOp::Text), "价位:"), nullptr);

    const std::vector<int>& bars = chart->GetBarPositions();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_LT(bars[0], bars[1]) << "the highest price is drawn on top";
    // Clicks are tried after painting, when the plot rectangle and the bar positions are known.
    chart->HitTestHandle(100, chart->GetPlotRect().top - 5, &view_, 1);
    EXPECT_FALSE(chart->IsCursorOn()) << "above the highest level nothing is chosen";
    // One pixel below the middle bar, so the nearest level is chosen without an exact hit.
    chart->HitTestHandle(100, bars[1] + 1, &view_, 1);
    EXPECT_TRUE(chart->IsCursorOn());
    EXPECT_EQ(chart->GetCursorIndex(), 1);
    chart->HitTestHandle(100, chart->GetPlotRect().bottom - 1, &view_, 1);
    EXPECT_EQ(chart->GetCursorIndex(), 2) << "below the lowest the last level";

    // The cursor line is drawn exclusive-or, so a second pass restores it.
    plat::RecordingDC cursor(300, 400);
    chart->Draw(&cursor, CRect(0, 0, 300, 400));
    const std::vector<plat::DrawRecord> lines = cursor.RecordsOf(plat::DrawOp::Line);
    EXPECT_TRUE(std::ranges::any_of(lines, [](const plat::DrawRecord& line) { return line.rop == R2_XORPEN; }));
}

TEST_F(PriceTableTest, TheVolumeAxisNamesTheLargestVolumeAtBothEndsInItsOwnColour) {
    auto chart = Chart(CRect(0, 0, 170, 560));
    // The totals 100, 300 and 400 mean volumes of 100, 200 and 100, so the axis has to end at 200.
    Trade({{10500, 100, 10400, 10500}, {10000, 300, 10000, 10100}, {9500, 400, 9500, 9600}}, true);
    plat::RecordingDC dc(300, 600);
    chart->Draw(&dc, CRect(0, 0, 300, 600));
    ASSERT_EQ(chart->GetColumnCount(), 2);
    // "图元内顶部标题文本", an item the settings dialog does not list.
    const COLORREF labelColour = CChartPainter::ItemColor(8);
    // Guards the colour check below: a label in the background's colour could match and still be
    // invisible.
    ASSERT_NE(labelColour, *rtable::ColourOf(rtable::kBackgroundItem));
    std::vector<plat::DrawRecord> ends = dc.RecordsOf(plat::DrawOp::Text);
    // Removes the texts that begin at or above the plot's lower edge, which leaves the labels of
    // the volume axis beneath it.
    std::erase_if(ends, [&](const plat::DrawRecord& text) { return text.rect.top <= chart->GetPlotRect().bottom; });
    ASSERT_EQ(ends.size(), 2u);
    for (const plat::DrawRecord& end : ends) {
        EXPECT_EQ(end.text, "2") << "200 shares in lots";
        EXPECT_EQ(end.color, labelColour);
    }
}

TEST_F(PriceTableTest, SmallChartsGrowAndPricesKeepTheirDecimals) {
    auto chart = Chart(CRect(0, 0, 120, 100));
    Trade({{1000, 100, 990, 1000}}, true);
    plat::RecordingDC dc(300, 300);
    chart->Draw(&dc, CRect(0, 0, 300, 300));
    // The plot has a least size that wins over the small rectangle given, so the drawing may need
    // more room than was asked for.
    EXPECT_GE(chart->GetPlotRect().Height(), CDrawRPriceTable::kMinPlotHeight);
    EXPECT_GE(chart->GetPlotRect().Width(), CDrawRPriceTable::kMinPlotWidth);
    EXPECT_EQ(chart->PriceText(10050), CString("10.05"));
}

// The cost chart.

TEST_F(RightPanelTest, TheCostPanelIsAnnouncedOnceItsFigureIsPlaced) {
    auto bottom = std::make_unique<CCutRBottom>(CRect(), Stock(kShares, "600000"), &panelView_);
    bottom->SetRect(kPanel, &panelView_);
    CRect placed;
    // Reads the rectangle while the notice is being sent. Reading it after SetBottomMode would not
    // show whether the figure was placed before the notice or after it.
    panelView_.onNotice = [&](int code) {
        CCutRCostChart* chart = code == CCutRBottom::kModeCost ? bottom->GetCostChart(0) : nullptr;
        if (chart != nullptr) placed = chart->GetRect();
    };
    bottom->SetBottomMode(CCutRBottom::kModeCost);
    // The hook refers to the locals bottom and placed, while the view lives on after them.
    panelView_.onNotice = nullptr;
    EXPECT_TRUE(panelView_.Noticed(CCutRBottom::kModeCost));
    EXPECT_FALSE(placed.IsRectEmpty()) << "the chips are computed into a placed figure";
}

TEST_F(RightPanelTest, TheCostChartRegistersItsFigureUntilItIsDestroyed) {
    auto variant = std::make_unique<CCutRCostChart>(CRect(), Stock(kShares, "600000"), &panelView_, 1);
    EXPECT_EQ(variant->GetFigure(40008), nullptr) << "nothing to register yet";
    EXPECT_EQ(main_.GetCostFigure(1), nullptr);
    // The figure comes into being here and not in the constructor, hence the null results above.
    variant->SetUp(40041);
    // The figure takes two thirds of the height, rounded down: 90 gives 60, and 100 gives 66.
    for (auto [height, figure] : {std::pair{90, 60}, std::pair{100, 66}}) {
        variant->SetRect(CRect(0, 0, 200, height), &panelView_);
        EXPECT_EQ(variant->GetFigure(40008)->GetRect().Height(), figure);
    }
    // The main data keeps figures by the chart's number, so variant 1 and the panel's chart 0 can
    // be registered side by side.
    EXPECT_EQ(main_.GetCostFigure(1), variant->GetFigure(1));

    auto bottom = Bottom(CCutRBottom::kModeCost);
    CCutRCostChart* chart = bottom->GetCostChart(0);
    ASSERT_NE(chart, nullptr);
    CKxBase* figure = bottom->GetBottomFigure(CCutRBottom::kModeCost);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->GetId(), CDrawTechKLine::kCostFigureId);
    EXPECT_EQ(main_.GetCostFigure(0), figure);
    // view_ is not the view the panel lives in, so the figure is found from a different page.
    EXPECT_EQ(CDrawTechKLine::FindCostFigure(&view_), figure) << "a K-line page finds the panel's figure";
    EXPECT_TRUE(chart->IsVisible());
    bottom.reset();
    variant.reset();
    // Destroying a chart has to clear its entry, or the main data would go on handing out a
    // pointer to a deleted figure.
    EXPECT_EQ(main_.GetCostFigure(0), nullptr);
    EXPECT_EQ(main_.GetCostFigure(1), nullptr);
}

}  // namespace
}  // namespace righttest
