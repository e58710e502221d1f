/*
 * Feeds a trend region with packets built in memory and checks what each one changes in its minute
 * series, figures, information marks and overlays. A region first needs a minute or tick answer;
 * after it, minute pushes carry the volume of their own ticks, while quotes carry the day's total,
 * from which the region takes the growth. A push for an earlier minute changes the last one
 * received, and a later one fills the gap. The overlay tests add a second market and catch message
 * boxes, so that requests, answers and quotes can be checked for several stocks in one region.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "chart/core/ChartServices.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/core/ChartInfoBrowser.h"
#include "chart/core/RequestList.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/RequestIndexApi.h"
#include "comm/TickRecord.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/trend/InfoPluginStandIn.h"
#include "tests/chart/trend/StockTrendFixture.h"
#include "tests/support/InfoIndexAnswer.h"
#include "tests/support/PacketHeaders.h"

namespace trendtest {
namespace {

class PushTest : public StockTrendTest {};

// A minute push's block with one tick (or count ticks of which the first
// is given).
std::string MinuteRecord(const StockCode& code, std::int16_t minute, std::int32_t price, std::uint32_t volume,
                         std::int32_t count = 1) {
    // The count is written as given, even when it is zero, while the loop writes that many copies
    // of one tick. A minute of -1 becomes 65535 in the WORD field, which lets a test send a minute
    // outside the day.
    PacketWriter out;
    out.Put(code);
    out.Put(tickblocklayout::kCountAt, count);
    TickRecord tick;
    tick.minuteIndex = static_cast<WORD>(minute);
    tick.price = price;
    tick.volume = volume;
    for (std::int32_t i = 0; i < std::max(count, 0); ++i) out.Put(tick);
    return out.Take();
}

TEST_F(PushTest, AMinutePushCorrectsTheLastMinuteOrFillsTheGapUpToItsMinute) {
    auto region = Region();
    const StockCode code = region->GetStockInfo()->code;
    // The answer's volumes are running totals: 100, 300 and 600 become 100, 200 and 300 for the
    // single minutes.
    Deliver(*region, MinuteAnswer(*region, 0, {{1010, 100}, {1020, 300}, {1030, 600}}));
    ASSERT_EQ(region->GetReceivedCount(), 3);

    // An earlier minute changes the last one received: 600 + 50 shares.
    Deliver(*region, Push(kPacketMinutePush, {MinuteRecord(code, 1, 1040, 50)}));
    // Minute 1 lies before the last received minute 2, so no slot is added. Slot 2 takes the price
    // 1040 and 300 + 50 shares, and slot 1 stays as it was.
    EXPECT_EQ(region->GetReceivedCount(), 3);
    EXPECT_EQ(Prices(*region, 3), (std::vector<std::int32_t>{1010, 1020, 1040}));
    EXPECT_EQ(Series(region->GetVolumes(), 3), (std::vector<std::int32_t>{100, 200, 350}));
    // (1010*100 + 1020*200 + 1030*300 + 1040*50) / 650
    EXPECT_EQ(region->GetAverages()[2], 1025);

    // Two minutes without a push copy the last price with no volume.
    Deliver(*region, Push(kPacketMinutePush, {MinuteRecord(code, 5, 1050, 70)}));
    // Slots 3 and 4 are the gap. They repeat 1040 with volume 0 and carry the average 1025 on,
    // because nothing was traded in them; slot 5 then takes the push.
    EXPECT_EQ(region->GetReceivedCount(), 6);
    EXPECT_EQ(Prices(*region, 6), (std::vector<std::int32_t>{1010, 1020, 1040, 1040, 1040, 1050}));
    EXPECT_EQ(Series(region->GetVolumes(), 6), (std::vector<std::int32_t>{100, 200, 350, 0, 0, 70}));
    EXPECT_EQ(Series(region->GetAverages(), 5)[4], 1025);
    EXPECT_EQ(region->GetAverages()[5], 1027);  // 739500 / 720
}

TEST_F(PushTest, PushesOfAnotherStockOutsideTheDayOrBeforeTheFirstAnswerChangeNothing) {
    auto region = Region();
    const StockCode code = region->GetStockInfo()->code;
    const StockCode other = Stock(kShares, "600001")->code;
    const std::string early = Push(kPacketMinutePush, {MinuteRecord(code, 0, 990, 10)});
    // Without a first answer there is no series to extend, so even a valid push for the region's
    // own stock must be dropped.
    Deliver(*region, early);
    EXPECT_EQ(region->GetReceivedCount(), 0) << "before the first answer";

    Deliver(*region, MinuteAnswer(*region, 0, {{1010, 100}}));
    // Each push fails for one reason: another stock, a minute after the last slot 240, a minute
    // below zero, no ticks, or a packet that ends too early. The state is checked after each one,
    // so a failure shows up at the push that caused it.
    for (const std::string& push : {
             Push(kPacketMinutePush, {MinuteRecord(other, 0, 990, 10)}),
             Push(kPacketMinutePush, {MinuteRecord(code, 241, 990, 10)}),
             Push(kPacketMinutePush, {MinuteRecord(code, -1, 990, 10)}),
             Push(kPacketMinutePush, {MinuteRecord(code, 0, 990, 10, 0)}),
             Push(kPacketCodeList, {QuoteRecord(other, {.minute = 0, .last = 990, .volume = 500})}),
             Push(kPacketCodeList, {QuoteRecord(code, {.minute = 300, .last = 990, .volume = 500})}),
             // Cut short: the record claims more items than the packet holds.
             Push(kPacketMinutePush, {MinuteRecord(code, 0, 990, 10)}).substr(0, 40),
         }) {
        Deliver(*region, push);
        EXPECT_EQ(region->GetReceivedCount(), 1);
        EXPECT_EQ(Prices(*region, 1), (std::vector<std::int32_t>{1010}));
        EXPECT_EQ(region->GetVolumes()[0], 100);
    }
}

TEST_F(PushTest, AQuoteExtendsTheMinutesWithItsVolumeGrowthOrderSumsAndBars) {
    auto region = Region();
    const StockCode code = region->GetStockInfo()->code;
    Deliver(*region, MinuteAnswer(*region, 0, {{1010, 100}, {1020, 300}}));

    Quote quote{.minute = 4, .last = 1030, .volume = 400, .bids = {1, 2, 3, 4, 5}, .asks = {10, 20, 30, 40, 50}};
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, quote)}));
    EXPECT_EQ(region->GetReceivedCount(), 5);
    EXPECT_EQ(Prices(*region, 5), (std::vector<std::int32_t>{1010, 1020, 1020, 1020, 1030}));
    // The quote's 400 is the day's total and 300 are already counted, so minute 4 gets 100.
    // Minutes 2 and 3 are filled with the price 1020 and no volume.
    EXPECT_EQ(Series(region->GetVolumes(), 5), (std::vector<std::int32_t>{100, 200, 0, 0, 100}));
    // The sums run over all five levels of a side: 1+2+3+4+5 = 15 for the bids and 150 for the
    // asks.
    EXPECT_EQ(region->GetBuySums()[4], 15);
    EXPECT_EQ(region->GetSellSums()[4], 150);
    EXPECT_EQ(region->GetAverages()[4], 1020);  // 408000 / 400
    EXPECT_EQ(region->GetBars()[4].close, 1030);
    EXPECT_EQ(region->GetBars()[3].close, 1020);

    // An earlier minute updates minute 4; a quote without trade keeps it.
    quote = {.minute = 2, .last = 1040, .volume = 450};
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, quote)}));
    EXPECT_EQ(region->GetReceivedCount(), 5);
    EXPECT_EQ(Prices(*region, 5)[4], 1040);
    // The total grew from 400 to 450, and the 50 are added to the 100 that minute 4 already had,
    // although the quote names minute 2.
    EXPECT_EQ(region->GetVolumes()[4], 150);
    EXPECT_EQ(region->GetBars()[4].close, 1040);
    EXPECT_EQ(region->GetToday().day.SnapshotValue(12), 1040) << "the snapshot is copied";
}

// A pushed minute's bar is dated with the market's trade date as it is at
// the push, also when the date moved on since the last one.
TEST_F(PushTest, PushedBarsTakeTheMarketsTradeDateAsItIsAtThePush) {
    auto region = Region();
    const StockCode code = region->GetStockInfo()->code;
    Deliver(*region, MinuteAnswer(*region, 0, {{1010, 100}}));
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, Quote{.minute = 1, .last = 1020, .volume = 200})}));
    // A bar's time ends in four digits for the clock, so dividing by 10000 leaves the month and
    // day, 503 for 3 May.
    EXPECT_EQ(region->GetBars()[1].time / 10000, 503);
    // The date is changed in the market table itself, with no new answer to the region. A date
    // remembered from the first push would give 503 again for the next bar.
    GetMarketTable(kShares)->marketImage.header.tradeDate = 20240506;
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, Quote{.minute = 2, .last = 1030, .volume = 300})}));
    EXPECT_EQ(region->GetBars()[2].time / 10000, 506);
    // The two bars are one minute apart on the clock; comparing only the last four digits keeps
    // the changed date out of it.
    EXPECT_EQ(region->GetBars()[2].time % 10000, region->GetBars()[1].time % 10000 + 1);
}

TEST_F(PushTest, ThePriceAndVolumeFiguresShowThePushedMinutesAndTheQuotesExtraValues) {
    auto region = Region();
    ASSERT_NE(region->GetPriceFigure(), nullptr);
    ASSERT_NE(region->GetVolumeFigure(), nullptr);
    const StockCode code = region->GetStockInfo()->code;
    Deliver(*region, MinuteAnswer(*region, 0, {{1010, 100}, {1020, 300}}));

    Deliver(*region, Push(kPacketMinutePush, {MinuteRecord(code, 3, 1030, 500)}));
    EXPECT_EQ(region->GetPriceFigure()->GetCount(), 4);
    EXPECT_EQ(region->GetVolumeFigure()->GetDataCount(), 4);
    // The volumes are now 100, 200, 0 and 500. The push brings its own 500 shares, which are not a
    // day's total, so nothing is subtracted.
    EXPECT_EQ(region->GetVolumeFigure()->GetMaximum(), 500);
    const std::int32_t before = region->GetPriceFigure()->GetDeviation();

    // 1000 +- 200: wider than any price so far.
    Deliver(*region, Push(kPacketCodeList,
                          {QuoteRecord(code, {.minute = 3, .last = 1030, .volume = 1000, .extraAbove = 1200,
                                              .extraBelow = 800})}));
    // The minutes add up to 800 before this quote, so its total of 1000 adds 200 to the 500 of
    // minute 3.
    EXPECT_EQ(region->GetVolumeFigure()->GetMaximum(), 700);  // 500 + 1000 - 800
    EXPECT_LT(before, 200);
    // The price itself stays at 1030; only the quote's extra values, both 200 away from the base
    // 1000, can widen the scale this far.
    EXPECT_EQ(region->GetPriceFigure()->GetDeviation(), 200);
}

TEST_F(PushTest, TheTickChartAppendsATradeOnlyWhenTheVolumeGrewAndGrowsItsSeries) {
    auto region = Region(CCutStockTrend::kStyleFullPage | CCutStockTrend::kStyleTick);
    const StockCode code = region->GetStockInfo()->code;
    Deliver(*region, TickAnswer(*region, 1000, {{5, 1010, 100}, {6, 1020, 300}}));
    ASSERT_EQ(region->GetReceivedCount(), 2);
    // A tick chart has one slot for each trade, not for each minute, so the series is full after
    // the answer and the next trade has to enlarge it.
    ASSERT_EQ(region->GetSlotCount(), 2);

    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 7, .last = 1030, .volume = 300})}));
    // The total is still 300, as in the last tick. The new minute and price alone do not make a
    // trade.
    EXPECT_EQ(region->GetReceivedCount(), 2) << "no new trade";

    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(code, {.minute = 7, .last = 1030, .volume = 360})}));
    EXPECT_EQ(region->GetReceivedCount(), 3);
    // The series grew by 100 slots to take one trade, so the slot count no longer equals the
    // number received. The first two prices are read again below, since growing must keep what was
    // there.
    EXPECT_EQ(region->GetSlotCount(), 102);
    // Packed: fields are copied, never bound.
    const std::int32_t minute = region->GetMinutes()[2].value;
    EXPECT_EQ(minute, 7);
    EXPECT_EQ(Prices(*region, 3)[2], 1030);
    // A trade's volume is the growth of the total, 360 - 300.
    EXPECT_EQ(region->GetVolumes()[2], 60);
    EXPECT_EQ(Prices(*region, 2), (std::vector<std::int32_t>{1010, 1020}));

    // A buy/sell answer sizes the series for a day: the figures draw the
    // series as they are now (under ASan a read of the freed ones fails).
    Deliver(*region, Answer(*region, kPacketBuySellMinutes, 0, std::string()));
    ASSERT_NE(region->GetPriceFigure(), nullptr);
    EXPECT_NE(region->GetSlotCount(), 102);
    region->Layout(CRect(0, 0, 400, 300), &view_, FALSE);
    plat::RecordingDC dc(400, 300);
    // Both figures must be drawn after the change of size, because each could still hold the
    // address of the old series.
    for (CKxDrawObj* figure : std::initializer_list<CKxDrawObj*>{region->GetPriceFigure(), region->GetVolumeFigure()}) {
        figure->Draw(&dc, CRect(0, 0, 400, 300));
    }
}

// An information answer for the stock: the path entry of the intraday
// kind, then the index records.
std::string InfoAnswer(const StockCode& code, const std::vector<InfoIndexRecord>& items) {
    RequestHeader header = testsupport::HeaderOf(kPacketInfoIndex);
    header.requestIndex = GetCurrentRequestIndex();
    header.code = code;
    // The path entry has four parts separated by semicolons; its first part is what the browser
    // request later carries as its key pattern.
    return testsupport::InfoIndexAnswer(header, "%s分时资讯路径;资讯-公告;最新;InfoTree.ini", items);
}

InfoIndexRecord InfoItem(LONG date, LONG time, const char* title) { return testsupport::InfoIndexItem(date, time, title); }

TEST_F(PushTest, InformationItemsMarkTheirMinutesAndTwoOfOneMinuteGiveTwoNumberedTipLines) {
    auto region = Region();
    // Four equal minutes make slots 0 to 3, so the slot to be marked is the last one received.
    Deliver(*region, MinuteAnswer(*region, 0, std::vector<Item>(4, Item{1010, 100})));
    // 09:33 is minute 3 of the day; one item of another day.
    const LONG today = 20240503;
    // Times are written as HHMMSS: 93300 and 93310 fall into the same minute and share slot 3. The
    // item of the day before must not mark a slot by its clock time alone.
    Deliver(*region, InfoAnswer(region->GetStockInfo()->code, {InfoItem(today, 93300, "业绩预告"),
                                                              InfoItem(today, 93310, "股东大会"),
                                                              InfoItem(today - 1, 93500, "旧闻")}));
    EXPECT_EQ(region->GetInfoReceived(), 1);
    for (int slot = 0; slot < 4; ++slot) {
        const std::uint16_t flags = region->GetMinutes()[slot].flags;
        EXPECT_EQ(flags, slot == 3 ? TrendPoint::kHasInfo : 0) << slot;
        EXPECT_EQ(region->GetInfoGroupAt(slot) != nullptr, slot == 3) << slot;
    }
    struct Case {
        int slot;
        const char* tip;
    };
    // The tip is also found from slots near the marked one: slot 0, three before it, and slot 5,
    // two after it, still show it, but slot 6 does not.
    for (const Case c : {Case{3, "1、业绩预告\r\n2、股东大会"}, Case{0, "1、业绩预告\r\n2、股东大会"},
                         Case{5, "1、业绩预告\r\n2、股东大会"}, Case{6, ""}, Case{7, ""}}) {
        EXPECT_EQ(region->GetInfoTipText(c.slot), CString(c.tip)) << c.slot;
    }
    // Opening an item reaches differently from the tip: slots 1 and 6 find the item of slot 3,
    // while 0 and 7 do not. The two ranges must not be merged, since slot 0 has a tip but nothing
    // to open, and slot 6 the reverse.
    for (int slot : {1, 3, 6}) {
        const InfoIndexRecord* item = region->GetInfoItemToOpen(slot);
        ASSERT_NE(item, nullptr) << slot;
        EXPECT_EQ(item->Title(), CString("业绩预告"));
    }
    EXPECT_EQ(region->GetInfoItemToOpen(0), nullptr);
    EXPECT_EQ(region->GetInfoItemToOpen(7), nullptr);

    // The browser opens on the slot's first item of the intraday path.
    static ChartInfoRequest browsed;
    // The lambda captures nothing and can write to this variable only because it is static. A
    // static keeps its value between runs, so it is cleared first.
    browsed = ChartInfoRequest();
    GetChartServices().openInfoBrowser = [](const ChartInfoRequest& request) { browsed = request; };
    EXPECT_EQ(region->OpenInfoAtSlot(7), 0);
    EXPECT_EQ(browsed.item, nullptr);
    EXPECT_EQ(region->OpenInfoAtSlot(4), 1);
    // The services are shared by the tests of the program, so the hook is taken out again once the
    // request has been recorded.
    GetChartServices().openInfoBrowser = nullptr;
    ASSERT_NE(browsed.item, nullptr);
    EXPECT_EQ(browsed.item->Title(), CString("业绩预告"));
    EXPECT_EQ(browsed.keyPattern, CString("%s分时资讯路径"));
    EXPECT_EQ(browsed.pathFile, CString("infopath.ini"));
    EXPECT_EQ(browsed.stock, region->GetStockInfo());

    // Minutes filled after the marked one carry no mark of their own.
    Deliver(*region, Push(kPacketMinutePush, {MinuteRecord(region->GetStockInfo()->code, 6, 0, 0)}));
    for (int slot = 4; slot < 7; ++slot) {
        const std::uint16_t flags = region->GetMinutes()[slot].flags;
        EXPECT_EQ(flags, 0) << slot;
        EXPECT_EQ(region->GetInfoGroupAt(slot), nullptr) << slot;
    }

    // A new stock forgets the marks.
    region->SetStock(Stock(kShares, "600001"));
    EXPECT_EQ(region->GetInfoReceived(), 0);
    EXPECT_TRUE(region->GetInfoList().empty());
}

TEST_F(PushTest, InformationLeavesTheTradeMinutesOfTheTickChart) {
    auto region = Region(CCutStockTrend::kStyleFullPage | CCutStockTrend::kStyleTick);
    // The trade's minute 3 is the same as the item's 09:33, so a match by minute would mark it. On
    // a tick chart the slot must keep its minute and get no flag.
    Deliver(*region, TickAnswer(*region, 1000, {{3, 1010, 100}}));
    Deliver(*region, InfoAnswer(region->GetStockInfo()->code, {InfoItem(20240503, 93300, "业绩预告")}));
    const std::int32_t minute = region->GetMinutes()[0].value;
    const std::uint16_t flags = region->GetMinutes()[0].flags;
    EXPECT_EQ(minute, 3);
    EXPECT_EQ(flags, 0);
}

TEST_F(PushTest, ThePluginsDatedItemsMarkTheMinutesOfFullDayPagesOnly) {
    struct Case {
        DWORD style;
        WORD type;
        bool marked;
    };
    const std::vector<Case> cases{
        {CCutStockTrend::kStyleFullPage, 0x0103, true},
        {CCutStockTrend::kStyleFullPage, 0x2103, true},
        {CCutStockTrend::kStyleFullPage, 0x0102, false},
        {CCutStockTrend::kStyleSmallPanel, 0x0103, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto region = Region(c.style);
        // Five minutes are delivered so that slot 3, where the 09:33 item belongs, exists in every
        // case. Without it the unmarked cases would pass for the wrong reason.
        Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 1}, {1000, 2}, {1000, 3}, {1000, 4}, {1000, 5}}));
        const std::string answer = InfoPluginAnswer(c.type, {InfoItem(20240503, 93300, "公告")});
        const CommEvent event = testsupport::CompleteAnswerEvent(answer);
        region->ReceiveInfoAnswer(&event, &view_);
        EXPECT_EQ(region->GetInfoGroupAt(3) != nullptr, c.marked);
    }
}

class OverlayTest : public PushTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and this market is added to it. The two periods are
        // minutes of the day, 09:30 to 11:30 and 13:00 to 15:00, 120 each and 240 together.
        PushTest::SetUp();
        commtest::MarketBuilder(0x1200, 20240503)
            .SubMarket("深A", 1, {{"000001", "深发展", 800}, {"000002", "万科", 600}, {"000003", "国农", 400},
                                  {"000004", "高科", 300}})
            .Periods({{570, 690}, {780, 900}}, 240)
            .Register();
    }
    static const CStockInfo* Share(const char* code) { return Stock(0x1201, code); }

    // A 0x0302 answer keyed to an overlay: the reference price in the
    // snapshot, then the items.
    static std::string OverlayAnswer(DWORD key, const CStockInfo* stock, std::int32_t reference,
                                     const std::vector<Item>& items, std::int16_t count = -1) {
        // A count of -1 stands for the real number of items. Any other value goes into the header
        // as it is, so a test can claim more minutes than the packet holds.
        const std::int16_t listed = count >= 0 ? count : static_cast<std::int16_t>(items.size());
        return MinutesAnswer(testsupport::AnswerHeaderOf(kPacketOverlayMinutes, key, stock->code, listed), reference,
                             items);
    }

    static std::vector<std::string> Names(const CCutStockTrend& region) {
        std::vector<std::string> names;
        for (int k = 0; k < region.GetOverlayCount(); ++k) {
            const CDrawTOverlayTrend* overlay = region.GetOverlay(k);
            names.emplace_back(overlay->m_strName.GetString());
            // Each call also checks that an overlay's number equals its place in the list, so the
            // tests that read names verify the renumbering too.
            EXPECT_EQ(overlay->m_nIndex, k);
        }
        return names;
    }

    // Declared before the hook whose lambda writes to it: members are destroyed in reverse order,
    // so the hook is gone before the list.
    std::vector<std::string> boxes_;
    plat::ModalHook::Scope boxAnswers_{[this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Only message boxes are answered; for any other request the empty result leaves the
        // decision to the hook's caller.
        if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
        boxes_.emplace_back((request.caption + ":" + request.text).GetString());
        return IDOK;
    }};
};

TEST_F(OverlayTest, UpToThreeStocksAreOverlaidAndRemovingTheMiddleRenumbersTheLast) {
    auto region = Region();
    EXPECT_EQ(region->AddOverlay(region->GetStockInfo(), nullptr), nullptr) << "never the region's own stock";
    CDrawTOverlayTrend* first = region->AddOverlay(Share("000001"), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(region->AddOverlay(Share("000001"), nullptr), first) << "an overlaid stock once";
    EXPECT_EQ(region->GetAxisMode(), 1) << "the shared percent scale";
    CDrawTOverlayTrend* middle = region->AddOverlay(Share("000002"), nullptr);
    CDrawTOverlayTrend* last = region->AddOverlay(Share("000003"), nullptr);
    ASSERT_NE(last, nullptr);
    // Three overlays must fit without a message. Checking this before the fourth is added ties the
    // one recorded box to that fourth attempt.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(region->AddOverlay(Share("000004"), nullptr), nullptr);
    EXPECT_EQ(boxes_, std::vector<std::string>{"叠加提示:超出最大叠加支数，不能再叠加！"});
    EXPECT_EQ(Names(*region), (std::vector<std::string>{"深发展", "万科", "国农"}));

    // The middle one selected and removed: the last becomes number 1 in
    // the colour of number 8.
    const ColorItem* eighth = middle->m_pColour;
    EXPECT_NE(last->m_pColour, eighth);
    CDrawTOverlayTrend::SetSelected(middle->m_nIndex);
    region->OnCommand(28722);
    EXPECT_EQ(Names(*region), (std::vector<std::string>{"深发展", "国农"}));
    EXPECT_EQ(last->m_nIndex, 1);
    EXPECT_EQ(last->m_pColour, eighth);

    // Taking an overlaid stock as the region's own drops its overlay; Del
    // drops them all and the axis follows the prices again.
    region->SetStock(Share("000003"));
    EXPECT_EQ(Names(*region), (std::vector<std::string>{"深发展"}));
    region->OnCursorKey(VK_DELETE, 0, 0, nullptr);
    EXPECT_EQ(region->GetOverlayCount(), 0);
    EXPECT_EQ(region->GetAxisMode(), 0);
}

TEST_F(OverlayTest, EachOverlayAsksForItsMinutesUnderItsOwnKey) {
    auto region = Region();
    region->AddOverlay(Share("000001"), nullptr);
    region->AddOverlay(Share("000002"), nullptr);
    RequestList list;
    region->AppendMoreRequests(9, &list.packets, &list.codes);
    ASSERT_EQ(list.packets.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        // The packets must come in the order of the overlays, so packet k is compared with overlay
        // k. Each has 28 bytes: the type at 0, the number passed to AppendMoreRequests at 2, the
        // key at 4 and the stock code at 20.
        const std::string& packet = list.packets[static_cast<std::size_t>(k)];
        ASSERT_EQ(packet.size(), 28u);
        WORD type = 0;
        DWORD key = 0;
        StockCode code;
        // The fields are copied out with memcpy, since a string's bytes need not be aligned for
        // them.
        std::memcpy(&type, packet.data(), sizeof type);
        std::memcpy(&key, packet.data() + 4, sizeof key);
        std::memcpy(&code, packet.data() + 20, sizeof code);
        EXPECT_EQ(type, kPacketOverlayMinutes);
        EXPECT_EQ(packet[2], 9);
        EXPECT_EQ(key, region->GetOverlayKey(k));
        EXPECT_EQ(code, region->GetOverlay(k)->GetStockInfo()->code);
        EXPECT_EQ(list.codes[static_cast<std::size_t>(k)], region->GetOverlay(k)->GetStockInfo());
    }
}

TEST_F(OverlayTest, AnOverlaysAnswerFillsItToTheRegionsSlotsAndPushesMoveItsLastMinute) {
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1010, 100}}));
    const CStockInfo* stock = Share("000001");
    CDrawTOverlayTrend* overlay = region->AddOverlay(stock, nullptr);
    const DWORD key = region->GetOverlayKey(0);
    // Claims 300 minutes, holds 2: a correction of the volume is no trade.
    Deliver(*region, OverlayAnswer(key, stock, 800, {{0, 0}, {810, 50}, {820, 40}}, 300));
    // The count comes from the items present, not from the 300 in the header.
    EXPECT_EQ(overlay->m_nReceived, 3);
    const auto price = [&](int slot) { return static_cast<std::int32_t>(overlay->m_data.minutes[slot].price); };
    EXPECT_EQ(price(0), 800) << "before the first trade the reference price";
    EXPECT_EQ(price(2), 820);
    // The total falls from 50 to 40. The difference would be -10, so the minute gets volume 0 and
    // the average stays at 810, the price of the only trade.
    EXPECT_EQ(overlay->m_data.volumes[2], 0);
    EXPECT_EQ(overlay->m_data.averages[2], 810);
    EXPECT_EQ(region->GetReceivedCount(), 1) << "the region's own minutes stay";

    auto big = std::vector<Item>(300, Item{805, 10});
    Deliver(*region, OverlayAnswer(key, stock, 800, big));
    // 300 items are really present this time, more than the region has slots. The overlay must
    // stop at the region's slot count, because both are drawn over the same minutes.
    EXPECT_EQ(overlay->m_nReceived, region->GetSlotCount());

    // A new answer replaces the earlier one, so the overlay is back to a single minute before the
    // push.
    Deliver(*region, OverlayAnswer(key, stock, 800, {{810, 50}}));
    // A push three minutes on fills the gap with the last price.
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(stock->code, Quote{3, 830, 90})}));
    EXPECT_EQ(overlay->m_nReceived, 4);
    EXPECT_EQ(price(2), 810);
    EXPECT_EQ(price(3), 830);
    EXPECT_EQ(overlay->m_data.volumes[2], 0);
    // The quote's total of 90 less the 50 already counted gives 40; the filled minutes 1 and 2 add
    // nothing.
    EXPECT_EQ(overlay->m_data.volumes[3], 40);
    // (810 * 50 + 830 * 40) / 90
    EXPECT_EQ(overlay->m_data.averages[3], 819);
}

// The pushes are read for the stocks shown at the time: an overlay put in
// the place of a removed one moves with its own quotes only.
TEST_F(OverlayTest, AnOverlayInThePlaceOfARemovedOneMovesWithItsOwnQuotes) {
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1010, 100}}));
    const CStockInfo* removed = Share("000001");
    const CStockInfo* added = Share("000002");
    region->AddOverlay(removed, nullptr);
    Deliver(*region, OverlayAnswer(region->GetOverlayKey(0), removed, 800, {{810, 50}}));
    // This push is read while the first stock is still overlaid. Any list of stocks kept from it
    // would be out of date after the exchange below.
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(removed->code, Quote{0, 820, 60})}));
    EXPECT_EQ(region->GetOverlay(0)->m_data.minutes[0].price, 820);

    region->RemoveOverlay(removed, FALSE);
    CDrawTOverlayTrend* overlay = region->AddOverlay(added, nullptr);
    Deliver(*region, OverlayAnswer(region->GetOverlayKey(0), added, 600, {{610, 50}}));
    // Both quotes travel in one packet, the removed stock's first. Matching by place instead of by
    // code would give the new overlay the price 830.
    Deliver(*region, Push(kPacketCodeList, {QuoteRecord(removed->code, Quote{1, 830, 90}),
                                            QuoteRecord(added->code, Quote{1, 620, 70})}));
    EXPECT_EQ(overlay->m_nReceived, 2);
    EXPECT_EQ(overlay->m_data.minutes[1].price, 620);
    // Its own total of 70 less the 50 from its answer; the removed stock's 90 must not enter the
    // sum.
    EXPECT_EQ(overlay->m_data.volumes[1], 20);
}

}  // namespace
}  // namespace trendtest
