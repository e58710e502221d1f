/*
 * Tests how a chart region answers keys and the mouse, and what it tells about the bar under the
 * cursor. Page builds a region on a recording view and delivers weekday bars to it; the tests then
 * press keys or click, and read the region's state, the requests the view received, or the drawing
 * operations and pixels of a recording device context. The held keys, the crosshair flag, the
 * shared drag data and the browser callback live outside the region, so the fixture resets them
 * around a test. The data box texts are tested apart, without a region.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "chart/core/ChartInfoBrowser.h"
#include "chart/core/ChartModeParams.h"
#include "chart/core/ChartServices.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "comm/FinanceData.h"
#include "chart/figure/CDrawHint.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CCutPageBox.h"
#include "comm/ExRightsData.h"
#include "comm/MemoRecord.h"
#include "comm/PacketTypes.h"
#include "disk/files/ExRightsAdjust.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/DragDataRecord.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/SelectionHitMap.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/PageWord.h"
#include "messages/RegisteredMessages.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/gdi/DrawRecord.h"
#include "platform/gdi/GdiConstants.h"
#include "tests/chart/kline/TechRegionFixture.h"

namespace klinetest {
namespace {

using Record = CCutTechAnalysis::CursorValueRecord;
using Market = CCutTechAnalysis::CursorTextMarket;

// A page view that records the region's requests with their records.
class AskedView : public charttest::RecordingView {
public:
    // Answers 1 to whatever is asked. The data behind the pointer depends on the code, so it is
    // read as ChartModeParams for the two codes known to pass that type; for others only the code
    // is kept. The copy is shallow: pointers inside params still lead to the caller's objects.
    int OnObjectRequest(int code, void* data) override {
        asked.push_back(code);
        if (data != nullptr && (code == CCutTechAnalysis::kKeyHistoryDay || code == static_cast<int>(g_msgOpenDetailReport))) {
            params = *static_cast<ChartModeParams*>(data);
        }
        return 1;
    }

    std::vector<int> asked;
    ChartModeParams params;
};

// Global because the browser callbacks in the tests capture nothing and need a place to leave the
// request. TearDown empties it, so a value seen in a test comes from that test.
std::optional<ChartInfoRequest> g_browsed;

class TechRegionKeysTest : public TechRegionFixture {
protected:
    // The crosshair flag and the drag data are shared by all regions. Left over from another test,
    // the flag would show a cross cursor that nobody switched on, and a name in the drag data
    // would be run by the next Enter.
    void SetUp() override {
        TechRegionFixture::SetUp();
        page_.SetMainData(&main_);
        GetPublicData()->ClearChartFlags(chartflag::kCrosshair, 0);
        GetSharedDragData().Clear();
    }
    void TearDown() override {
        // Keys, callback and request are reset before the base class takes its own part down.
        HoldKeys({});
        GetChartServices().openInfoBrowser = nullptr;
        g_browsed.reset();
        TechRegionFixture::TearDown();
    }
    // A daily page on the asking view with count bars.
    std::unique_ptr<OpenRegion> Page(int count) {
        auto region = std::make_unique<OpenRegion>(CRect(0, 0, 800, 600), &page_, const_cast<CStockInfo*>(Share()), 3,
                                                   CCutTechAnalysis::kPeriodDay, 0, 0, nullptr);
        // The bars come in as the answer to the region's own request, so on return the working
        // bars are filled and the main figure has its visible range.
        Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(count)));
        return region;
    }
    // Replaces the whole table of 256 keys, so a key not listed is released, and an empty list
    // releases them all. 0x80 is the bit that marks a key as down.
    static void HoldKeys(const std::vector<int>& keys) {
        std::array<BYTE, 256> state{};
        for (int key : keys) state[static_cast<std::size_t>(key)] = 0x80;
        SetKeyboardState(state.data());
    }
    // Goes straight to OnCursorKey; the tests that call OnKeyDown enter one step earlier, where
    // the period, zoom and paging keys are handled.
    int Key(CCutTechAnalysis& region, UINT key, int repeat = 1, int flags = 0) {
        return region.OnCursorKey(key, repeat, flags, &page_);
    }

    AskedView page_;
};

// One text of the data box for the record and market, by its place.
CString TextAt(const Record& record, const Market& market, std::size_t at, int* kind = nullptr) {
    const std::vector<CString> texts = CCutTechAnalysis::CursorValueTexts(record, market, "", kind);
    return at < texts.size() ? texts[at] : CString("<none>");
}

// Prices are in thousandths, to go with the price unit 1000 of the market: 10000 is 10.00. A
// previous close of 0 stands for a first bar, which has no bar before it.
Record Day(std::uint32_t volume = 100, std::int32_t amount = 1000, std::int32_t previous = 10000) {
    Record record;
    record.time = 20240315;
    record.open = 10000, record.high = 10500, record.low = 9500, record.close = 10200;
    record.volume = volume, record.amount = amount, record.previousClose = previous;
    return record;
}

constexpr Market kShare{0x1101, 1000, 2, 0.0};

// Amounts are in thousands: 10 is 1万, 100000 is 1.00亿 and 250000000 is 2.50千亿. Whole units are cut
// off, not rounded, so a volume of 999999999 reads 99999万 and an amount of 99999 reads 9999万. The
// pairs of rows stand on both sides of a change of unit.
TEST(TechCursorTextsTest, VolumesAndAmountsTakeTheirUnitsFromTheirSize) {
    struct {
        std::uint32_t volume;
        std::int32_t amount;
        const char* volumeText;
        const char* amountText;
    } cases[] = {
        {999999999, 9, " 99999万", " 9"},
        {1000000000, 10, " 10亿", " 1万"},
        {999999, 99999, " 999999", " 9999万"},
        {5, 100000, " 5", " 1.00亿"},
        {5, 250000000, " 5", " 2.50千亿"},
    };
    for (const auto& c : cases) {
        const Record record = Day(c.volume, c.amount);
        EXPECT_EQ(TextAt(record, kShare, 5), c.volumeText) << c.volume;
        EXPECT_EQ(TextAt(record, kShare, 6), c.amountText) << c.amount;
    }
}

TEST(TechCursorTextsTest, PricesChangeTurnoverAndAmplitudeFollowThePreviousClose) {
    Market market = kShare;
    // Circulating shares come in lots: a million shares, of which the
    // 15000 traded are 1.5%.
    market.shares = 10000.0;
    const std::vector<CString> texts = CCutTechAnalysis::CursorValueTexts(Day(15000), market, "说明", nullptr);
    // The first character tells the direction against the previous close 10.00, not the sign of
    // the number: the low of 9.50 is written -9.50, and the open, equal to it, gets a blank. The
    // change is 200 / 10000 = 2%, and the amplitude (10500 - 9500) / 10000 = 10%.
    EXPECT_EQ(texts, (std::vector<CString>{" 20240315", " 10.00", "+10.50", "-9.50", "+10.20", " 15000", " 100万",
                                           "+2.00%", "-1.5%", "+10.00%", " 说明"}));

    // The first bar: its own close is the reference and there is no
    // amplitude.
    const std::vector<CString> first = CCutTechAnalysis::CursorValueTexts(Day(15000, 1000, 0), kShare, "", nullptr);
    // Against its own close of 10.20 the open of 10.00 counts as down and the close as unchanged.
    // The list is one text shorter, as the amplitude is left out altogether, while the unknown
    // shares still give a turnover of 0.00%.
    EXPECT_EQ(first, (std::vector<CString>{" 20240315", "-10.00", "+10.50", "-9.50", " 10.20", " 15000", " 100万",
                                           " 0.00%", " 0.00%", " "}));
}

TEST(TechCursorTextsTest, TheTimeIsADateOrAMonthDayAndTime) {
    Record record = Day();
    EXPECT_EQ(TextAt(record, kShare, 0), " 20240315");
    record.time = MinuteKey(315, 1030);
    // Month, day, hour and minute are run together, without a zero in front of the month.
    EXPECT_EQ(TextAt(record, kShare, 0), " 3151030");
}

TEST(TechCursorTextsTest, MarketsChooseTheBoxKindAndTheirTexts) {
    struct {
        WORD market;
        int kind;
        std::size_t at;
        const char* text;
    } cases[] = {
        {0x1104, CCutPageBox::kNetValueBarKind, 9, " 1.23"},           // a fund's net value
        {0x1103, CCutPageBox::kInterestBarKind, 9, " 1.23"},           // a bond's interest
        {0x2101, 0x204, 8, "+10.00%"},                                  // no turnover
        {0x4101, CCutPageBox::kBarKind | 0x100, 6, " 1000"},           // a plain amount
        {0x8101, CCutPageBox::kBarKind | 0x40, 5, "+2.00%"},           // no volume, no amount
        {0x5900, CCutPageBox::kBarKind | 0x100, 7, "+0.20"},           // the change as a difference
        {0x5900, CCutPageBox::kBarKind | 0x100, 8, ""},                // and no amplitude
    };
    for (const auto& c : cases) {
        Record record = Day();
        record.interest = 1234;
        int kind = 0;
        EXPECT_EQ(TextAt(record, {c.market, 1000, 2, 0.0}, c.at, &kind), c.text) << std::hex << c.market;
        EXPECT_EQ(kind, c.kind) << std::hex << c.market;
    }
}

// The minute values carry the year counted from 1990 in front: 3403151030 is year 34, so 2024,
// then 03/15 and 10:30. With period 9 and sub kind 2 the value has seconds and no year. The
// character at the end is the weekday of the date, which period 9 leaves out, and the value 0
// gives no text at all.
TEST_F(TechRegionKeysTest, BarTimesAreFormattedByThePeriod) {
    auto region = Region();
    struct {
        int period;
        int subKind;
        const char* value;
        const char* text;
    } cases[] = {
        {6, 0, "20240315", "2024/03/15,五"},
        {8, 0, "20240317", "2024/03/17,日"},
        {1, 0, "3403151030", "2024/03/15/10:30,五"},
        {10, 0, "3403181500", "2024/03/18/15:00,一"},
        {9, 2, "315103045", "03/15-10:30:45"},
        {9, 1, "3403151030", "2024/03/15-10:30"},
        {6, 0, "0", ""},
    };
    for (const auto& c : cases) {
        region->SetPeriodCode(c.period);
        region->SetPeriodSubKind(c.subKind);
        CString text;
        EXPECT_EQ(region->FormatBarTime(text, c.value), c.text) << c.period << " " << c.value;
    }
}

// The cycle runs from 1 to 9 and back to 1, while 10 goes on to 6. The last two rows differ in the
// repeat count only, and both lead from 6 to 7.
TEST_F(TechRegionKeysTest, F8CyclesThePeriodAndTheSpiritsCommandDoesTheSame) {
    struct {
        int from;
        UINT repeat, flags;
        int to;
    } cases[] = {{1, 1, 0, 2}, {5, 1, 0, 6}, {8, 1, 0, 9}, {9, 1, 0, 1}, {10, 1, 0, 6}, {6, 7, 7, 7}, {6, 1, 7, 7}};
    for (const auto& c : cases) {
        auto region = Region();
        region->SetPeriodCode(c.from);
        EXPECT_EQ(region->OnKeyDown(VK_F8, c.repeat, c.flags), 1);
        EXPECT_EQ(region->GetPeriod(), c.to) << c.from << " " << c.repeat << "/" << c.flags;
    }
    auto region = Region(6);
    // The name typed into the shared drag data is run by Enter: "08" takes period 6 to 7, as F8
    // would. It is used up by this, so a second Enter does not run it again.
    GetSharedDragData().SetName("08");
    EXPECT_EQ(region->OnKeyDown(VK_RETURN, 1, 0), 1);
    EXPECT_EQ(region->GetPeriod(), 7);
    EXPECT_FALSE(GetSharedDragData().HasName()) << "the command runs once";
}

// The history request depends on the first visible bar. Ten bars all fit, so it is 0 and Left or
// Down asks for 100 older ones; with 300 bars the view starts further right and the key just moves
// inside what is there. SetHeld(-1) notes that nothing older can be had, and no request goes out.
TEST_F(TechRegionKeysTest, UpZoomsWithoutHistoryAndLeftOrDownAskForOlderBarsOnce) {
    auto up = Page(300);
    up->SetZoomLevel(-1);
    EXPECT_EQ(up->OnKeyDown(VK_UP, 1, 0), 0);
    EXPECT_EQ(up->GetZoomLevel(), 1);
    EXPECT_FALSE(up->IsHistoryPending());

    for (UINT key : {VK_LEFT, VK_DOWN}) {
        auto region = Page(10);
        ASSERT_EQ(region->GetMainFigure()->GetFirstBar(), 0);
        EXPECT_EQ(region->OnKeyDown(key, 1, 0), 0);
        EXPECT_TRUE(region->IsHistoryPending());
        EXPECT_EQ(region->GetPeriodRequest().asked, 100);
        auto none = Page(10);
        none->SetHeld(-1);
        none->OnKeyDown(key, 1, 0);
        EXPECT_FALSE(none->IsHistoryPending()) << "the server has no older bars";
        auto inside = Page(300);
        inside->OnKeyDown(key, 1, 0);
        EXPECT_FALSE(inside->IsHistoryPending()) << "older bars are asked for at the left edge only";
    }
}

TEST_F(TechRegionKeysTest, PageKeysStepThroughThePagesStocks) {
    auto region = Page(30);
    const CKxView::StockList stocks{const_cast<CStockInfo*>(Share()), const_cast<CStockInfo*>(Share("600002"))};
    // The keys walk the list held by the page, so it has to be set first; 0 is the place of the
    // stock the region shows already.
    page_.SetStockList(page_.GetPageInfo(), &stocks, 0);
    EXPECT_EQ(region->OnKeyDown(VK_NEXT, 1, 0), 1);
    EXPECT_EQ(region->GetMainBlock()->stock, Share("600002")->code);
    EXPECT_EQ(region->OnKeyDown(VK_PRIOR, 1, 0), 1);
    EXPECT_EQ(region->GetMainBlock()->stock, Share()->code);
}

// The request passes the bars through the field rect and their count through barOffset. That
// pointer is followed only after OnKeyDown has returned, so it must not lead to a local of the
// call.
TEST_F(TechRegionKeysTest, F1OpensTheBarDetailsAndThePaneCountCodeSetsThePanes) {
    auto region = Page(30);
    EXPECT_EQ(region->OnKeyDown(VK_F1, 1, 0), 1);
    ASSERT_EQ(page_.asked.back(), static_cast<int>(g_msgOpenDetailReport));
    EXPECT_EQ(page_.params.request, pageword::kBarDetail);
    EXPECT_EQ(page_.params.rect, region->GetMainBlock()->working.data());
    ASSERT_NE(page_.params.barOffset, nullptr);
    EXPECT_EQ(*page_.params.barOffset, 30);
    // The pane count code is accepted when repeat and flags carry the same number, and refused
    // with 0 when they differ.
    EXPECT_EQ(region->OnKeyDown(CCutTechAnalysis::kKeyPaneCount, 3, 3), 1);
    EXPECT_EQ(region->OnKeyDown(CCutTechAnalysis::kKeyPaneCount, 1, 2), 0);
    EXPECT_EQ(region->OnKeyDown(VK_F11, 1, 0), 0);
}

// The first Left both switches the cursor on and places it, one bar before the end index. Home
// goes to the first bar in view, and End with Ctrl to the last bar loaded, 299. The step right
// from there gives 300, one past the last index, so GetCursorBar is not always a valid index into
// the bars.
TEST_F(TechRegionKeysTest, ArrowsMoveTheCrossCursorAndEscLeavesIt) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const int end = main->GetEndIndex();
    EXPECT_EQ(Key(*region, VK_LEFT), 1);
    EXPECT_TRUE(region->IsCrossCursorOn());
    EXPECT_NE(GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair, 0u);
    EXPECT_EQ(region->GetCursorBar(), end - 1);
    EXPECT_EQ(Key(*region, VK_LEFT), 1);
    EXPECT_EQ(region->GetCursorBar(), end - 2);
    EXPECT_EQ(main->GetCursorBar(), end - 2) << "the figures follow";
    EXPECT_EQ(Key(*region, VK_HOME), 1);
    EXPECT_EQ(region->GetCursorBar(), main->GetFirstBar());
    HoldKeys({VK_CONTROL});
    EXPECT_EQ(Key(*region, VK_END), 1);
    EXPECT_EQ(region->GetCursorBar(), 299);
    HoldKeys({});
    EXPECT_EQ(Key(*region, VK_RIGHT), 1);
    EXPECT_EQ(region->GetCursorBar(), 300) << "no upper bound";

    EXPECT_EQ(Key(*region, VK_ESCAPE), 1);
    EXPECT_FALSE(region->IsCrossCursorOn());
    EXPECT_EQ(GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair, 0u);
    EXPECT_EQ(Key(*region, VK_ESCAPE), 0) << "the page takes Esc when the cursor is off";
}

TEST_F(TechRegionKeysTest, ToggleCrossCursorSwitchesItOnAndOff) {
    auto region = Page(300);
    // Reads the shared flags anew at each call, so the checks see the state after the toggle.
    const auto crossFlag = [] { return GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair; };
    region->ToggleCrossCursor(0, &page_);
    EXPECT_TRUE(region->IsCrossCursorOn()) << "without a selected drawing the region takes it";
    EXPECT_NE(crossFlag(), 0u);
    EXPECT_EQ(region->GetCursorBar(), -1) << "the next mouse move places it";
    region->ToggleCrossCursor(1, &page_);
    EXPECT_FALSE(region->IsCrossCursorOn());
    EXPECT_EQ(crossFlag(), 0u);
}

// One record is used for all the calls, so a time of 0 also shows that a request without a bar
// clears what the call before had written. The point 0, 0 means no point. It is asked before any
// key is pressed, while there is no cursor bar, and again after Left has placed one.
TEST_F(TechRegionKeysTest, TheDataBoxRecordHoldsTheBarUnderAPointOrElseTheCursorBar) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const KLineArray& bars = region->GetMainBlock()->working;
    const int bar = main->GetFirstBar() + 5;
    const int x = static_cast<int>(main->GetBarX(bar));
    const int y = main->GetChartPainter()->GetDrawArea().CenterPoint().y;
    CCutTechAnalysis::DataBoxRecord record;
    EXPECT_EQ(region->GetDataBoxRecord(x, y, &record), 1);
    EXPECT_EQ(record.bar.time, bars[bar].time);
    EXPECT_EQ(record.bar.close, bars[bar].close);
    EXPECT_EQ(record.bar.previousClose, bars[bar - 1].close);
    ASSERT_NE(record.stock, nullptr);
    EXPECT_EQ(record.stock->code, Share()->code);
    EXPECT_EQ(record.period, CCutTechAnalysis::kPeriodDay);

    // Without a point the cursor bar; before there is one, no bar.
    region->GetDataBoxRecord(0, 0, &record);
    EXPECT_EQ(record.bar.time, 0);
    Key(*region, VK_LEFT);
    region->GetDataBoxRecord(0, 0, &record);
    EXPECT_EQ(record.bar.time, bars[region->GetCursorBar()].time);
    // A point below every pane.
    region->GetDataBoxRecord(x, 5000, &record);
    EXPECT_EQ(record.bar.time, 0);
    // Both conditions must hold: 1 as the first argument, and a point inside a pane.
    EXPECT_TRUE(region->AcceptsAt(1, x, y));
    EXPECT_FALSE(region->AcceptsAt(0, x, y));
    EXPECT_FALSE(region->AcceptsAt(1, x, 5000));
}

TEST_F(TechRegionKeysTest, TheCostPictureShowsTheBarsAroundTheCursorWhileTheBarsAreNarrow) {
    auto region = Page(2000);
    CDrawTechKLine* main = region->GetMainFigure();
    EXPECT_EQ(region->GetCostPicture(), nullptr);
    region->AttachToView(&page_, TRUE);
    const CKxDrawObj* picture = region->GetCostPicture();
    ASSERT_NE(picture, nullptr) << "a region on a view keeps one";
    // Down narrows the bars step by step until their pitch is 3 pixels or less, the width at which
    // the picture shows. Twelve steps at most: if the pitch stopped changing, the assertion below
    // would fail instead of the loop running forever.
    for (int i = 0; i < 12 && main->GetBarPitch() > 3.0F; ++i) Key(*region, VK_DOWN);
    ASSERT_LE(main->GetBarPitch(), 3.0F);
    Key(*region, VK_LEFT);
    ASSERT_TRUE(picture->IsVisible());
    const CRect place = picture->GetRect();
    EXPECT_EQ(place.Size(), CSize(150, 120));
    EXPECT_TRUE(CRect(region->GetRect()).PtInRect(place.TopLeft()));

    plat::RecordingDC dc(800, 600);
    region->DrawCostPicture(&dc);
    // Holds only if all points of a record lie in the picture, so a line that runs out of it does
    // not count.
    const auto inside = [&place](const plat::DrawRecord& record) {
        return std::ranges::all_of(record.points, [&place](POINT p) {
            return p.x >= place.left && p.x <= place.right && p.y >= place.top && p.y <= place.bottom;
        });
    };
    const std::vector<plat::DrawRecord> lines = dc.RecordsOf(plat::DrawOp::Line);
    // Dotted lines mark the cursor bar. Two lie wholly inside, one for the prices and one for the
    // volume.
    const auto marker = std::ranges::find_if(lines, [](const plat::DrawRecord& r) { return r.pen.lopnStyle == PS_DOT; });
    ASSERT_NE(marker, lines.end()) << "the cursor bar is marked";
    EXPECT_TRUE(inside(*marker));
    EXPECT_EQ(std::ranges::count_if(lines, [&](const plat::DrawRecord& r) {
                  return r.pen.lopnStyle == PS_DOT && inside(r);
              }),
              2) << "in the bars and in the volume below them";

    // The same picture object goes and comes back with the pitch, with the cursor left on. While
    // it is hidden, drawing it leaves no line behind.
    for (int i = 0; i < 12 && main->GetBarPitch() <= 3.0F; ++i) Key(*region, VK_UP);
    EXPECT_FALSE(picture->IsVisible()) << "wide bars are read in the chart";
    plat::RecordingDC none(800, 600);
    region->DrawCostPicture(&none);
    EXPECT_TRUE(none.RecordsOf(plat::DrawOp::Line).empty());
    for (int i = 0; i < 12 && main->GetBarPitch() > 3.0F; ++i) Key(*region, VK_DOWN);
    EXPECT_TRUE(picture->IsVisible());
    Key(*region, VK_ESCAPE);
    EXPECT_FALSE(picture->IsVisible()) << "it goes with the data box";
}

// With the cursor off, Right starts at the first visible bar, here 0, whereas Left starts from the
// end. A further Left has no bar to go to and no older ones to scroll in: it returns 0 and the
// cursor stays.
TEST_F(TechRegionKeysTest, LeftStopsAtTheFirstBarWhenAllBarsShow) {
    auto region = Page(10);
    ASSERT_EQ(region->GetMainFigure()->GetFirstBar(), 0);
    EXPECT_EQ(Key(*region, VK_RIGHT), 1);
    EXPECT_EQ(region->GetCursorBar(), 0);
    EXPECT_EQ(Key(*region, VK_LEFT), 0);
    EXPECT_EQ(region->GetCursorBar(), 0);
}

// On a past day the return value is the code itself; the page receives the day's date and the
// region remembers it. On the last bar the code comes back negative and the page is asked nothing,
// which is why the list is cleared before the second Enter.
TEST_F(TechRegionKeysTest, EnterOnAPastDayShowsItAndOnTheLastBarSwitchesToIntraday) {
    auto region = Page(300);
    Key(*region, VK_LEFT);
    Key(*region, VK_LEFT);
    const int bar = region->GetCursorBar();
    EXPECT_EQ(Key(*region, VK_RETURN), CCutTechAnalysis::kKeyHistoryDay);
    ASSERT_EQ(page_.asked.back(), CCutTechAnalysis::kKeyHistoryDay);
    EXPECT_EQ(page_.params.date, region->GetMainBlock()->working[static_cast<std::size_t>(bar)].time);
    EXPECT_EQ(region->GetHistoryDay(), page_.params.date);

    HoldKeys({VK_CONTROL});
    EXPECT_EQ(Key(*region, VK_END), 1);
    // Ctrl is needed for End only; still held at Enter, it would open the information browser
    // instead.
    HoldKeys({});
    page_.asked.clear();
    EXPECT_EQ(Key(*region, VK_RETURN), -CCutTechAnalysis::kKeyHistoryDay);
    EXPECT_TRUE(page_.asked.empty());
}

TEST_F(TechRegionKeysTest, CtrlEnterOpensTheInformationBrowserEvenWithoutInformation) {
    GetChartServices().openInfoBrowser = [](const ChartInfoRequest& request) { g_browsed = request; };
    auto region = Page(30);
    HoldKeys({VK_CONTROL});
    // The bar has no information, so the request carries a null item, yet still the stock and
    // where the path is to be looked up.
    EXPECT_EQ(Key(*region, VK_RETURN), CCutTechAnalysis::kKeyInformation);
    ASSERT_TRUE(g_browsed.has_value());
    EXPECT_EQ(g_browsed->keyPattern, "%s盘后资讯路径");
    EXPECT_EQ(g_browsed->pathFile, "infopath.ini");
    EXPECT_EQ(g_browsed->item, nullptr);
    EXPECT_EQ(g_browsed->stock, region->GetStockInfo());
}

// The common indicators MACD, KDJ, RSI: the numeric * and . step the
// indicator pane to the next one, / back, End and Home too while the
// cross cursor is off; the moving averages over the bars stay.
TEST_F(TechRegionKeysTest, TheStepKeysTurnThePanesIndicatorThroughTheCommonIndicators) {
    auto region = Page(300);
    const Panes before = PanesOf(*region);
    ASSERT_EQ(before[1], std::vector<std::string>{"VOL"});
    EXPECT_EQ(Key(*region, VK_MULTIPLY), 1) << "handled with no common indicators";
    EXPECT_EQ(PanesOf(*region), before);
    // The outer loop runs over the names, so the list is MACD, KDJ, RSI whatever the order of the
    // formula table. Entries that are no CValue, or have no expression, are passed over.
    for (const char* name : {"MACD", "KDJ", "RSI"}) {
        for (CObject* entry : GetPublicFormulaObjects().GetFormulaTable(0)->Order()) {
            auto* value = dynamic_cast<CValue*>(entry);
            if (value != nullptr && value->GetExpression() != nullptr && value->GetExpression()->GetName() == name) {
                LoadIndicatorList(value, 0, 0, '+');
            }
        }
    }
    const struct {
        UINT key;
        const char* shown;
    } steps[] = {
        {VK_MULTIPLY, "RSI"},  // VOL is not listed: next gives the last entry
        {VK_OEM_PERIOD, "MACD"},
        {VK_END, "KDJ"},
        {VK_DIVIDE, "MACD"},
        {VK_OEM_2, "RSI"},
        {VK_HOME, "KDJ"},
    };
    // The steps build on each other. From RSI the next one wraps to MACD, End goes on to KDJ, the
    // first / goes back to MACD, the second wraps back to RSI, and Home goes back to KDJ. So End
    // steps forward and Home back. Pane 0, with the bars and their averages, must not change in
    // any step.
    for (const auto& step : steps) {
        EXPECT_EQ(Key(*region, step.key), 1);
        const Panes panes = PanesOf(*region);
        EXPECT_EQ(panes[0], before[0]) << step.shown;
        EXPECT_EQ(panes[1], std::vector<std::string>{step.shown});
    }
    // The list is shared, and the check at the start of this test counts on finding it empty, so
    // it is emptied again.
    LoadIndicatorList(nullptr, 0, 0, 'd');
}

// The moving averages write their title after the bars' title and
// values, not over the stock's name.
TEST_F(TechRegionKeysTest, AFigureOverTheBarsWritesItsTitleAfterTheirs) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    // The null group is the one of the bars; its member 1 is the first figure laid over them.
    CDrawTechKLine* average = region->GetFigure(region->FindGroupOf(nullptr)->GetMemberIds()[1]);
    const auto titleTexts = [&](CDrawTechKLine* figure) {
        plat::RecordingDC dc(800, 600);
        figure->Draw(&dc, figure->GetRect());
        std::vector<plat::DrawRecord> texts;
        for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
            CRect inTitle;
            // IntersectRect is nonzero only for rectangles that overlap, so texts outside the
            // title row, such as axis values, are not compared.
            if (inTitle.IntersectRect(&text.rect, main->GetTitleRect())) texts.push_back(text);
        }
        return texts;
    };
    const std::vector<plat::DrawRecord> bars = titleTexts(main);
    const std::vector<plat::DrawRecord> averages = titleTexts(average);
    ASSERT_FALSE(bars.empty());
    ASSERT_FALSE(averages.empty());
    // The rightmost edge of the bars' texts is the limit; an average's text may touch it but not
    // start left of it.
    int barsEnd = 0;
    for (const plat::DrawRecord& text : bars) barsEnd = std::max(barsEnd, static_cast<int>(text.rect.right));
    EXPECT_GE(main->GetTitleEnd(), barsEnd);
    for (const plat::DrawRecord& text : averages) EXPECT_GE(text.rect.left, barsEnd) << text.text;
}

// The key is handled, as the 1 tells, yet no figure goes. More than one figure is asserted first,
// so that there is something a deletion could have taken.
TEST_F(TechRegionKeysTest, DelKeepsTheIndexOfAComparisonRegion) {
    CCutTechAnalysis comparison(CRect(0, 0, 800, 600), &page_, const_cast<CStockInfo*>(Share()), 6, nullptr);
    const int figures = comparison.GetFigureCount();
    ASSERT_GT(figures, 1);
    EXPECT_EQ(comparison.OnCursorKey(VK_DELETE, 1, 0, &page_), 1);
    EXPECT_EQ(comparison.GetFigureCount(), figures);
}

TEST_F(TechRegionKeysTest, TheCrossCursorIsDrawnInXorSoDrawingItAgainErasesIt) {
    auto region = Page(300);
    Key(*region, VK_LEFT);
    const int x = static_cast<int>(region->GetMainFigure()->GetBarX(region->GetCursorBar()));
    const int y = region->GetCrossY();
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    plat::RecordingDC dc(800, 600);
    // Three points are compared with the empty background: x, 100 lies on the vertical line, x +
    // 40, y on the horizontal one, and x + 40, y + 5 on neither. The second drawing erases the
    // first only because the cursor has not moved in between; to move it, the old cross must be
    // drawn once more before the position changes.
    const COLORREF white = dc.GetPixel(x, 100);
    region->DrawCrossCursor(&dc);
    EXPECT_NE(dc.GetPixel(x, 100), white);
    EXPECT_NE(dc.GetPixel(x + 40, y), white);
    EXPECT_EQ(dc.GetPixel(x + 40, y + 5), white);
    region->DrawCrossCursor(&dc);
    EXPECT_EQ(dc.GetPixel(x, 100), white);
    EXPECT_EQ(dc.GetPixel(x + 40, y), white);
}

// Minute bars name the day a bar starts ("MM/DD"), so that the same
// times of several days tell apart; a day that starts within the labels'
// reach is named before a time.
TEST_F(TechRegionKeysTest, TimeLabelsMarkTheMonthsYearsDaysOrTimesThatChange) {
    // A bar is labelled when it differs from the bar before it in the unit the period shows: the
    // month for 6, the year for 7, the day or else the time for minutes. Bar 0 has no bar before
    // it and gets a label, while a start past the last bar gives -1. In the pair of equal keys for
    // period 5, reach 1 finds 15:00 at bar 1, but reach 3 also sees the new day at bar 2 and
    // prefers it.
    auto region = Region();
    struct {
        int period;
        std::vector<std::int32_t> keys;
        int start;
        int bar;
        const char* label;
        int reach = 1;
    } cases[] = {
        {6, {20240229, 20240301}, 0, 0, "2024/02"},
        {6, {20240229, 20240301}, 1, 1, "2024/03"},
        {6, {20240228, 20240229}, 1, -1, ""},
        {7, {20240105, 20240112, 20241227}, 1, -1, ""},
        {7, {20241227, 20250103}, 1, 1, "2025"},
        {1, {MinuteKey(315, 1030), MinuteKey(315, 1031)}, 1, 1, "10:31"},
        {1, {MinuteKey(315, 1030), MinuteKey(315, 1031)}, 0, 0, "03/15"},
        {5, {MinuteKey(314, 1500), MinuteKey(315, 1030), MinuteKey(315, 1130)}, 1, 1, "03/15"},
        {5, {MinuteKey(314, 1400), MinuteKey(314, 1500), MinuteKey(315, 1030)}, 1, 1, "15:00"},
        {5, {MinuteKey(314, 1400), MinuteKey(314, 1500), MinuteKey(315, 1030)}, 1, 2, "03/15", 3},
        {6, {20240229}, 1, -1, ""},
    };
    for (const auto& c : cases) {
        region->SetPeriodCode(c.period);
        // The region's own bars are replaced through the reference, so the search reads the new
        // ones without another delivery.
        KLineArray& bars = region->GetMainBlock()->working;
        bars.clear();
        for (std::int32_t key : c.keys) bars.push_back(Bar(key, 10000));
        CString label;
        EXPECT_EQ(region->FindTimeLabelBar(c.start, &label, c.reach), c.bar) << c.period << " " << c.keys.back();
        // The label is compared only where a bar was found; for -1 its content is left open.
        if (c.bar >= 0) { EXPECT_EQ(label, c.label) << c.period << " " << c.start; }
    }
}

TEST_F(TechRegionKeysTest, TheTimeAxisShowsSpacedMonthsAndThePeriodBoxOutsideTheFormulaLineMode) {
    auto region = Page(300);
    plat::RecordingDC dc(800, 600);
    region->DrawTimeAxis(&dc);
    std::vector<std::string> labels;
    // Starts far to the left, so that the first label passes the check. From then on at least 4
    // pixels must lie between two labels, which are taken in the order they were drawn.
    int previousEnd = -1000;
    for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
        if (text.text == region->GetPeriodCaption().GetString()) continue;
        labels.push_back(text.text);
        EXPECT_GE(text.rect.left, previousEnd + 4) << text.text;
        previousEnd = text.rect.right;
    }
    ASSERT_GE(labels.size(), 2u);
    // Seven characters are a year and a month, such as 2024/03.
    for (const std::string& label : labels) EXPECT_EQ(label.size(), 7u) << label;
    const CRect box = region->PeriodBoxRect();
    EXPECT_EQ(box.Width(), 100);
    EXPECT_EQ(box.Height(), 20);
    EXPECT_EQ(box.right, region->GetBottomFigure()->GetRect().right - 1);
    // The box is filled yellow; 3 pixels in from its corner the sample avoids the border. In the
    // formula line mode the same pixel has another colour, as the box is not drawn there.
    EXPECT_EQ(dc.GetPixel(box.left + 3, box.top + 3), RGB(255, 255, 0));

    plat::RecordingDC formulaLine(800, 600);
    region->SetModeByte(CCutTechAnalysis::kModeFormulaLine);
    region->DrawTimeAxis(&formulaLine);
    EXPECT_NE(formulaLine.GetPixel(box.left + 3, box.top + 3), RGB(255, 255, 0));
}

TEST_F(TechRegionKeysTest, AClickSwitchesTheCrossCursorOnAtTheBarAndOffToTheLastBar) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const int bar = main->GetFirstBar() + 10;
    const int x = static_cast<int>(main->GetBarX(bar));
    const int y = main->GetRect().CenterPoint().y;
    EXPECT_EQ(region->OnLButtonDown(0, x, y), 1);
    EXPECT_TRUE(region->IsCrossCursorOn());
    EXPECT_EQ(region->GetCursorBar(), bar);
    EXPECT_EQ(region->GetCurrentFigure(), main);
    // The same click again finds the cursor on, so it switches it off and puts the figure's cursor
    // bar back on the last bar, 299.
    EXPECT_EQ(region->OnLButtonDown(0, x, y), 1);
    EXPECT_FALSE(region->IsCrossCursorOn());
    EXPECT_EQ(GetPublicData()->ChartFlags()[0] & chartflag::kCrosshair, 0u);
    EXPECT_EQ(main->GetCursorBar(), 299);
}

// With series lines selectable by click, a press on a candle's body
// selects the candles, which then carry markers over their highs; a press
// between bodies drops the selection.
TEST_F(TechRegionKeysTest, APressOnACandleBodySelectsTheCandles) {
    constexpr std::uint32_t kSelectableLines = 0x1000;
    // The bit goes into flags that all regions share and is taken off at the end. No ASSERT stands
    // in between, so the last line is reached even if a check fails.
    GetPublicData()->ChartFlags()[0] |= kSelectableLines;
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const CAreaStatChart* painter = main->GetPainter();
    const int bar = main->GetFirstBar() + 10;
    const KLineRecord& record = region->GetMainBlock()->working[static_cast<std::size_t>(bar)];
    const int x = static_cast<int>(main->GetBarX(bar));
    // What is drawn in the rising candles' colour: the markers are too.
    const COLORREF up = GetPublicData()->GetColorItem(41)->GetColor();
    // Counts the records whose visible pen has the rising colour. The candles are the same in all
    // three drawings, so a higher count comes from the markers alone.
    const auto drawn = [&main, up] {
        plat::RecordingDC dc(800, 600);
        main->Draw(&dc, main->GetRect());
        return std::ranges::count_if(dc.Records(), [up](const plat::DrawRecord& record) {
            return record.pen.lopnColor == up && record.pen.lopnStyle != PS_NULL;
        });
    };
    const auto unselected = drawn();
    // The value axis is laid out by the paint.
    const int body = painter->GetDrawArea().bottom - painter->ValueToY((record.open + record.close) / 2.0);
    region->OnLButtonDown(0, x, body);
    EXPECT_EQ(painter->GetSelectionId(), CAreaStatChart::kCandleSelection);
    const auto selected = drawn();
    EXPECT_GT(selected, unselected);
    // The same bar but 2 pixels under the top edge, away from the body, so the selection goes.
    region->OnLButtonDown(0, x, painter->GetDrawArea().top + 2);
    EXPECT_EQ(painter->GetSelectionId(), 0);
    EXPECT_LT(drawn(), selected);
    GetPublicData()->ChartFlags()[0] &= ~kSelectableLines;
}

TEST_F(TechRegionKeysTest, TheInformationStripOpensTheBarsInformationAndElseTheClickSwitches) {
    GetChartServices().openInfoBrowser = [](const ChartInfoRequest& request) { g_browsed = request; };
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const int bar = main->GetFirstBar() + 10;
    InfoDateGroup day;
    day.records.resize(2);
    // The region keeps the address of the group and not a copy: the request later points at
    // day.records[0] itself. The group must therefore outlive the clicks below.
    region->MarkBar(bar, kBarHasEvent, CCutTechAnalysis::kInfoMineSlot, &day);
    // Five pixels below the top of the draw area lies the strip with the information marks.
    const int y = main->GetChartPainter()->GetDrawArea().top + 5;
    EXPECT_EQ(region->OnLButtonDown(0, static_cast<int>(main->GetBarX(bar)), y), 1);
    ASSERT_TRUE(g_browsed.has_value());
    EXPECT_EQ(g_browsed->item, &day.records[0]);
    EXPECT_FALSE(region->IsCrossCursorOn());

    g_browsed.reset();
    // The next bar has no mark, so the same height counts as a plain click and switches the cross
    // cursor on.
    EXPECT_EQ(region->OnLButtonDown(0, static_cast<int>(main->GetBarX(bar + 1)), y), 1);
    EXPECT_FALSE(g_browsed.has_value());
    EXPECT_TRUE(region->IsCrossCursorOn()) << "a bar without information";
}

// The settings pile up through the test. The page kind changes the menu of the chart from 24400 to
// 31900; the view flag, set while that kind still holds, wins over it with 24410. The axis point,
// 2 pixels above the bottom edge, has its own menu, which follows the region's mode.
TEST_F(TechRegionKeysTest, TheContextMenuDependsOnTheModeThePointAndTheView) {
    auto region = Page(30);
    const CRect bottom = region->GetBottomFigure()->GetRect();
    const CPoint axis(bottom.left + 20, bottom.bottom - 2);
    const CPoint chart = region->GetMainFigure()->GetRect().CenterPoint();
    EXPECT_EQ(region->GetContextMenuId(axis.x, axis.y), 26033);
    EXPECT_EQ(region->GetContextMenuId(chart.x, chart.y), 24400);
    page_.SetPageKind(viewkind::kTablePane);
    EXPECT_EQ(region->GetContextMenuId(chart.x, chart.y), 31900);
    page_.SetViewFlags(0x1000000, FALSE);
    EXPECT_EQ(region->GetContextMenuId(chart.x, chart.y), 24410);
    region->SetModeByte(CCutTechAnalysis::kModeFormulaLine);
    EXPECT_EQ(region->GetContextMenuId(axis.x, axis.y), 26034);
}

TEST_F(TechRegionKeysTest, ARightPressMakesThePaneUnderItTheCurrentFigure) {
    auto region = Page(30);
    CDrawTechKLine* bottom = region->GetBottomFigure();
    const CPoint inside = bottom->GetRect().CenterPoint();
    EXPECT_EQ(region->OnRButtonDown(0, inside.x, inside.y), 1);
    EXPECT_EQ(region->GetCurrentFigure(), bottom);
    EXPECT_EQ(region->OnContextMenu(inside.x, inside.y), 0) << "the page shows the region's menu";
    // A press outside all panes is not handled, but it still clears the current figure.
    EXPECT_EQ(region->OnRButtonDown(0, 2000, 2000), 0);
    EXPECT_EQ(region->GetCurrentFigure(), nullptr);
}

TEST_F(TechRegionKeysTest, TheRegionsCaptionIsThePressedFiguresFormula) {
    auto region = Page(30);
    CDrawTechKLine* bottom = region->GetBottomFigure();
    const CPoint inside = bottom->GetRect().CenterPoint();
    EXPECT_EQ(region->GetCaptionText(0), nullptr) << "no figure pressed yet";
    region->OnRButtonDown(0, inside.x, inside.y);
    ASSERT_NE(region->GetCaptionText(0), nullptr);
    EXPECT_EQ(CString(region->GetCaptionText(0)), bottom->GetSeries()->m_ref.formulaName);
    // The figure stays the current one while hidden; only its caption is withheld, so callers must
    // expect null after a press as well.
    bottom->Show(FALSE, nullptr);
    EXPECT_EQ(region->GetCaptionText(0), nullptr) << "a hidden figure";
}

TEST_F(TechRegionKeysTest, TheMarkStripPromptsTheExRightsDayNearTheBar) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const int marked = main->GetFirstBar() + 20;
    ExRightsRecord record = MakeExRightsRecord(20240315, 0, 0, 0, 0.5f);
    // The mark holds the address of the record. The test changes the record in place further down
    // and gets the new text without marking the bar again.
    region->MarkBar(marked, kBarHasExRights, kExRightsEventSlot, &record);
    const int y = main->GetChartPainter()->GetDrawArea().bottom - 5;
    // A "-" as title stands for no prompt, so that found and not found can be compared the same
    // way.
    const auto promptAt = [&](int bar, int dx) {
        ChartTip prompt;
        const int x = static_cast<int>(main->GetBarX(bar)) + dx;
        return main->GetEventPrompt(&prompt, bar, x, y) != 0 ? prompt : ChartTip{"-", "-", ""};
    };
    const ChartTip at = promptAt(marked, 0);
    EXPECT_EQ(at.title, "除权日提示");
    // Amounts are stored per share and told per ten: 0.5 gives 5.000元.
    EXPECT_EQ(at.text, "2024年03月15日除权(每十股:红利5.000元)");
    struct {
        int offset, dx;
        bool found;
    } cases[] = {{0, -8, true}, {0, -9, false}, {0, 8, true}, {3, 0, true}, {4, 0, false}, {-2, 0, true}, {-3, 0, false}};
    // At the marked bar the mouse may be up to 8 pixels off to either side. Over other bars the
    // reach is uneven: three bars to the right still find the mark, but only two to the left.
    for (const auto& c : cases) {
        EXPECT_EQ(promptAt(marked + c.offset, c.dx).title == "除权日提示", c.found) << c.offset << " " << c.dx;
    }
    EXPECT_EQ(promptAt(marked, 0).title, at.title);
    ChartTip above;
    // Seventeen pixels higher is outside the lower strip, although the bar is the marked one.
    EXPECT_EQ(main->GetEventPrompt(&above, marked, static_cast<int>(main->GetBarX(marked)), y - 17), 0);

    record = MakeExRightsRecord(20240315, 0.1f, 0.3f, 8.5f, 0);
    // Bonus and rights shares are multiplied by ten, 0.1 to 1.000 and 0.3 to 3.000, but the rights
    // price stays 8.500. Parts that are 0, here the dividend, are left out of the text.
    EXPECT_EQ(promptAt(marked, 0).text, "2024年03月15日除权(每十股:送1.000股,配3.000股,配股价8.500)");
}

TEST_F(TechRegionKeysTest, TheMarkStripsPromptSelectionHitsAndTheMemosOfTheBarsDay) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const KLineArray& bars = region->GetMainBlock()->working;
    const int hit = main->GetFirstBar() + 20;
    const int memo = hit + 10;
    const std::int32_t memoDay = bars[static_cast<std::size_t>(memo)].time;
    RegisterStockHits("600000", {{-1, -1}, {bars[static_cast<std::size_t>(hit)].time, hit}});
    // The index file is the plain bytes of the memo records one after another, in a folder named
    // by the stock's code. Both memos carry the same day, so they fall on one bar.
    std::string index;
    for (const char* subject : {"年报预告", "减持公告"}) {
        MemoRecord record;
        record.SetDate(memoDay);
        record.SetSubject(subject);
        index.append(reinterpret_cast<const char*>(record.Bytes().data()), record.Bytes().size());
    }
    const CString folder = GetAppPath(kPathMemo) + "600000\\";
    ASSERT_TRUE(plat::CreateFolders(folder.str()));
    ASSERT_TRUE(plat::ReplaceFileContents((folder + "600000.idx").str(), index));
    // Saving a memo tells the page so; the bars are marked again.
    region->OnCompileUpdate(&page_, g_msgCompileUpdateData, 0);
    // Two strips lie above the bottom edge: selection hits 5 pixels up, memos another 17 pixels
    // higher.
    const int bottom = main->GetChartPainter()->GetDrawArea().bottom - 5;
    const auto promptAt = [&](int bar, int y) {
        ChartTip prompt;
        return main->GetEventPrompt(&prompt, bar, static_cast<int>(main->GetBarX(bar)), y) != 0 ? prompt
                                                                                               : ChartTip{"-", "-", ""};
    };
    const CString day = CString(std::to_string(bars[static_cast<std::size_t>(hit)].time).c_str());
    const ChartTip selection = promptAt(hit, bottom);
    EXPECT_EQ(selection.title, "选股提示");
    EXPECT_EQ(selection.text, day.Left(4) + "年" + day.Mid(4, 2) + "月" + day.Right(2) + "日 条件选股");
    for (int offset : {-2, 3}) EXPECT_EQ(promptAt(hit + offset, bottom).title, "选股提示") << offset;
    for (int offset : {-3, 4}) EXPECT_EQ(promptAt(hit + offset, bottom).title, "-") << offset;
    const ChartTip memos = promptAt(memo, bottom - 17);
    EXPECT_EQ(memos.title, "备忘录提示");
    EXPECT_EQ(memos.text, "1、年报预告\r\n2、减持公告\r\n");
    EXPECT_EQ(promptAt(memo + 1, bottom - 17).title, "-") << "memos are the bar's own";
    // The mouse over the strip names the prompt beside the bar's time.
    region->HitTestHandle(static_cast<int>(main->GetBarX(memo)), bottom - 17, &page_, 0, 0);
    EXPECT_EQ(region->GetTipMessage().tipName, "备忘录提示");
    EXPECT_EQ(region->GetTipMessage().description, memos.text);
    const CString memoDate = CString(std::to_string(memoDay).c_str());
    EXPECT_EQ(region->GetTipMessage().tipText.Left(10),
              memoDate.Left(4) + "/" + memoDate.Mid(4, 2) + "/" + memoDate.Right(2));
    EXPECT_EQ(promptAt(memo, bottom).title, "-") << "a memo is no mark of the lower strip";
    // The memos beside the price axis, on one line, readable also without
    // the cross cursor; gone where the bar has nothing to say.
    region->AttachToView(&page_, TRUE);
    auto* hint = dynamic_cast<CDrawHint*>(region->GetHintBox(1));
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(region->IsCrossCursorOn());
    region->OnMouseMove(0, static_cast<int>(main->GetBarX(memo)), bottom - 17);
    EXPECT_TRUE(hint->IsVisible());
    // The line breaks of the prompt become two blanks, and the last one is dropped.
    EXPECT_EQ(hint->GetText(), "1、年报预告  2、减持公告");
    const CRect chart = main->GetChartPainter()->GetDrawArea();
    // A copy, taken while the box shows: the repaint checked below must cover the place it had
    // before it was hidden.
    const CRect place = hint->GetRect();
    EXPECT_EQ(place.right, chart.right) << "the box opens into the chart from the axis";
    EXPECT_GT(place.Width(), 80) << "as wide as its text";
    EXPECT_GT(place.Height(), 10) << "a line high, so that the view repaints it whole";
    EXPECT_TRUE(place.top < bottom - 17 && bottom - 17 < place.bottom) << "at the mouse's height";
    // Forgets the repaints up to here, so that the one found below comes from leaving the bar.
    page_.repaints.clear();
    region->HitTestHandle(static_cast<int>(main->GetBarX(memo + 1)), 100, &page_, 0, 0);
    region->OnMouseMove(0, static_cast<int>(main->GetBarX(memo + 1)), 100);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_TRUE(std::ranges::any_of(page_.repaints, [&](const charttest::Repaint& repaint) {
        return repaint.object == region.get() && repaint.update == place;
    })) << "the chart under the box it left is painted again";
    // Past the last bar the memos are not told again at the mouse's height.
    region->HitTestHandle(static_cast<int>(main->GetBarX(memo)), bottom - 17, &page_, 0, 0);
    region->HitTestHandle(chart.right + 5, 200, &page_, 0, 0);
    region->OnMouseMove(0, chart.right + 5, 200);
    EXPECT_FALSE(hint->IsVisible()) << "off the bars";

    // Hits and files outlive the region, so both are removed. The message sent afterwards makes
    // the region read them again, and the marks must then be gone.
    ClearStockHits(false);
    ASSERT_TRUE(plat::DeleteTree(folder.str()));
    region->OnCompileUpdate(&page_, g_msgCompileUpdateData, 0);
    EXPECT_EQ(promptAt(hit, bottom).title, "-");
    EXPECT_EQ(promptAt(memo, bottom - 17).title, "-");
}

// The tip of a bar reckons its turnover with the shares of the stock shown,
// not of whatever stock the program's formulas last ran on, and leaves it
// out while they are not known.
TEST_F(TechRegionKeysTest, ABarsTipTellsTheTurnoverWithTheSharesOfTheStockShown) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    const int bar = main->GetFirstBar() + 5;
    const KLineRecord& record = region->GetMainBlock()->working[static_cast<std::size_t>(bar)];
    plat::RecordingDC dc(800, 600);
    // The paint lays out the value axis that DataToPoint needs to place the close.
    main->Draw(&dc, main->GetRect());
    const CPoint onBar(static_cast<int>(main->GetBarX(bar)), main->DataToPoint(bar, record.close).y);
    ChartTip tip;
    ASSERT_EQ(main->GetTipText(&tip, bar, onBar), 1);
    // Right counts bytes: three characters of two bytes, the colon and three blanks make 10.
    EXPECT_EQ(tip.text.Right(10), CString("换手率:   ")) << "no shares, no turnover";

    EmptyFinanceData();
    FinanceRecord finance;
    finance.SetHead(1);
    // 2.0 is 20000 shares, so the turnover in percent is volume / 20000 * 100, which the text
    // below writes as volume / 200.
    finance.values[9] = 2.0F;  // 流通A股, in 10 thousand shares
    AddFinanceRecord(Share()->code, finance);
    ASSERT_EQ(main->GetTipText(&tip, bar, onBar), 1);
    CString turnover;
    turnover.Format("换手率: %.3f%%  ", record.volume / 200.0);
    EXPECT_EQ(tip.text.Right(turnover.GetLength()), turnover) << tip.text.GetString();
    // The finance data are kept outside the region and would otherwise give later tests the shares
    // of this stock.
    ClearFinanceData(TRUE);
}

TEST_F(TechRegionKeysTest, DateLinesStandAtTheTimeLabelsAtLeastTwentyPixelsApart) {
    auto region = Page(300);
    CDrawTechKLine* main = region->GetMainFigure();
    plat::RecordingDC dc(800, 600);
    main->DrawDateLines(&dc);
    const std::vector<plat::DrawRecord> lines = dc.RecordsOf(plat::DrawOp::Line);
    ASSERT_GE(lines.size(), 2u);
    CString label;
    // The same search that places the axis labels, started at the first visible bar, must give the
    // place of the first line.
    const int first = region->FindTimeLabelBar(main->GetFirstBar(), &label);
    EXPECT_EQ(lines[0].points[0].x, static_cast<int>(main->GetBarX(first)));
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i].points[0].x - lines[i - 1].points[0].x, 20);

    // Minute bars label every bar: the lines keep their distance.
    region->SetPeriodCode(1);
    KLineArray& bars = region->GetMainBlock()->working;
    // i % 60 gives neighbouring bars different times, so that they all have a label and only the
    // distance rule thins out the lines.
    for (std::size_t i = 0; i < bars.size(); ++i) bars[i].time = MinuteKey(315, 930 + static_cast<int>(i % 60));
    plat::RecordingDC minutes(800, 600);
    main->DrawDateLines(&minutes);
    const std::vector<plat::DrawRecord> dense = minutes.RecordsOf(plat::DrawOp::Line);
    ASSERT_GE(dense.size(), 2u);
    for (std::size_t i = 1; i < dense.size(); ++i) EXPECT_GE(dense[i].points[0].x - dense[i - 1].points[0].x, 20);
}

}  // namespace
}  // namespace klinetest
