#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "chart/core/BarSeries.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineFigureParts.h"
#include "chart/core/ChartServices.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerFlags.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "disk/files/ExRightsAdjust.h"
#include "disk/info/InfoIndexRecord.h"
#include "disk/info/InfoOutData.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/EventList.h"
#include "formula/FormulaLineResult.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/CTime.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/sys/FileSystem.h"
#include "tests/chart/kline/TechRegionFixture.h"
#include "tests/comm/MarketFixture.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/InfoIndexAnswer.h"
#include "tests/support/PacketHeaders.h"
#include "tests/support/QuotePushPacket.h"
#include "tests/support/TestWiring.h"

namespace klinetest {
namespace {

// The information plug-in: the dates it reads out of an answer are the
// 32-bit values behind the header.
int DatesPluginGetOutData(InfoOutData* out, const void* input, int code) {
    const auto* answer = static_cast<const InfoOutData*>(input);
    auto* groups = static_cast<InfoDateGroupList*>(out->data);
    if (code != 0x101 || answer->size < kRequestHeaderSize) return 0;
    const auto* bytes = static_cast<const BYTE*>(answer->data);
    for (int at = kRequestHeaderSize; at + 4 <= answer->size; at += 4) {
        InfoDateGroup group;
        std::memcpy(&group.date, bytes + at, sizeof group.date);
        groups->push_back(group);
    }
    return 1;
}
const plat::LibraryRegistry::EntryRegistrar kInfoDll("infoDll.dll", "GetOutData", &DatesPluginGetOutData);

class TechRegionRecalcTest : public TechRegionFixture {
protected:
    static const KLineArray& Working(const CCutTechAnalysis& region) { return region.GetMainBlock()->working; }
    static const KLineArray& Received(const CCutTechAnalysis& region) { return region.GetMainBlock()->received; }
    // The figure of the formula, null when there is none.
    static CDrawTechKLine* FigureOf(const CCutTechAnalysis& region, const char* name) {
        for (CKxBase* child : region.m_arrChildren) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(child);
            if (figure != nullptr && figure->GetSeries() != nullptr && figure->GetSeries()->m_ref.formulaName == name) {
                return figure;
            }
        }
        return nullptr;
    }
    // The first MA line at the last bar: the 5-bar average in yuan.
    static double LastMa5(const CCutTechAnalysis& region) {
        const CDrawTechKLine* figure = FigureOf(region, "MA");
        const int last = figure->GetBarCount() - 1;
        return figure->GetSeries()->GetLine(0)->values[last];
    }
    static double Average5(const KLineArray& bars) {
        double sum = 0;
        for (std::size_t i = bars.size() - 5; i < bars.size(); ++i) sum += bars[i].close;
        return sum / 5000.0;
    }
};

// Weeks end on their last trading day, months on theirs, N days run N bars
// from the first; 60 minutes are twelve 5-minute bars of the sessions.
TEST_F(TechRegionRecalcTest, BarsRollUpToTheRegionsPeriod) {
    {
        SCOPED_TRACE("weeks");
        auto region = Region(7);
        Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(8, 20240311)));
        EXPECT_EQ(Keys(Working(*region)), (std::vector<std::int32_t>{20240315, 20240320}));
        EXPECT_EQ(Closes(Working(*region)), (std::vector<std::int32_t>{10400, 10700}));
        EXPECT_EQ(Received(*region).size(), 8u) << "the received bars stay as they came";
    }
    {
        SCOPED_TRACE("months");
        auto region = Region(8);
        Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(30, 20240219)));
        EXPECT_EQ(Keys(Working(*region)), (std::vector<std::int32_t>{20240229, 20240329}));
    }
    {
        SCOPED_TRACE("ten days");
        auto region = Region(9);
        Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(25, 20240311)));
        ASSERT_EQ(Working(*region).size(), 3u);
        EXPECT_EQ(Working(*region)[0].close, 10900);
        EXPECT_EQ(Working(*region)[1].close, 11900);
        EXPECT_EQ(Working(*region)[2].close, 12400);
    }
    {
        SCOPED_TRACE("60 minutes");
        auto region = Region(5);
        KLineArray fives;
        for (int minute = 5; minute <= 120; minute += 5) {
            const int clock = 930 + minute / 60 * 100 + minute % 60;
            fives.push_back(Bar(MinuteKey(315, clock), 10000 + minute));
        }
        Deliver(*region, BarAnswer(*region, kPacketBars, fives));
        EXPECT_EQ(Keys(Working(*region)),
                  (std::vector<std::int32_t>{MinuteKey(315, 1030), MinuteKey(315, 1130)}));
        EXPECT_EQ(Closes(Working(*region)), (std::vector<std::int32_t>{10060, 10120}));
    }
}

// Every figure calculates over the bars: the candles, MA, VOL and MACD
// have their lines, and the figures show the newest bars.
TEST_F(TechRegionRecalcTest, AnAnswerFeedsEveryFigureAndThePageIsPaintedWithCandles) {
    auto region = Region();
    const KLineArray bars = Weekdays(300);
    Deliver(*region, BarAnswer(*region, kPacketBars, bars));
    ASSERT_EQ(Working(*region).size(), 300u);
    for (const char* name : {"MA", "VOL", "MACD"}) {
        SCOPED_TRACE(name);
        const CDrawTechKLine* found = FigureOf(*region, name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetBarCount(), 300);
        const FormulaLineResult* line = found->GetSeries()->GetLine(0);
        ASSERT_NE(line, nullptr);
        ASSERT_GE(line->Count(), 300);
        EXPECT_TRUE(IsFormulaValid(line->values[299]));
    }
    EXPECT_NEAR(LastMa5(*region), Average5(bars), 1e-9);
    CDrawTechKLine* main = region->GetMainFigure();
    EXPECT_EQ(main->GetFirstBar() + main->GetShownCount(), 300) << "the newest bars are shown";
    EXPECT_FALSE(view_.UpdatesOf(region.get()).empty()) << "the region asks to be painted";

    plat::RecordingDC dc(800, 600);
    main->Draw(&dc, main->GetRect());
    // A rising candle per shown bar: its body is filled.
    EXPECT_GE(dc.RecordsOf(plat::DrawOp::FillRect).size() + dc.RecordsOf(plat::DrawOp::Rectangle).size(),
              static_cast<std::size_t>(main->GetShownCount()));
}

// Volumes stand as boxes in the colours of their bars and MACD as sticks
// rising and falling from its zero row: a stick at every shown bar.
TEST_F(TechRegionRecalcTest, VolumesAndMacdAreDrawnAsSticks) {
    auto region = Region();
    KLineArray bars = Weekdays(300);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Waves, so that MACD swings both ways.
        bars[i].close = 10000 + static_cast<std::int32_t>(1000 * std::sin(static_cast<double>(i) / 8));
        bars[i].open = bars[i].close + (i % 2 == 0 ? 50 : -50);
        bars[i].high = std::max(bars[i].open, bars[i].close) + 100;
        bars[i].low = std::min(bars[i].open, bars[i].close) - 100;
        bars[i].volume = 1000 + static_cast<std::uint32_t>(i * 37 % 500);
    }
    Deliver(*region, BarAnswer(*region, kPacketBars, bars));
    const COLORREF up = GetPublicData()->GetColorItem(41)->GetColor();
    const COLORREF down = GetPublicData()->GetColorItem(42)->GetColor();
    for (const char* name : {"VOL", "MACD"}) {
        SCOPED_TRACE(name);
        CDrawTechKLine* figure = FigureOf(*region, name);
        ASSERT_NE(figure, nullptr);
        plat::RecordingDC dc(800, 600);
        figure->Draw(&dc, figure->GetRect());
        std::set<LONG> upSticks;
        std::set<LONG> downSticks;
        for (const plat::DrawRecord& line : dc.RecordsOf(plat::DrawOp::Line)) {
            const POINT from = line.points[0];
            const POINT to = line.points[1];
            if (from.x != to.x || from.y == to.y) continue;
            if (line.pen.lopnColor == up) upSticks.insert(from.x);
            if (line.pen.lopnColor == down) downSticks.insert(from.x);
        }
        EXPECT_FALSE(upSticks.empty());
        EXPECT_FALSE(downSticks.empty());
        EXPECT_GE(upSticks.size() + downSticks.size(), static_cast<std::size_t>(figure->GetShownCount() - 1));
    }
}

// A pushed quote on the day of the last bar updates it; on a later day it
// opens a bar with the quote's open; an unchanged quote does nothing.
TEST_F(TechRegionRecalcTest, PushedQuotesUpdateTheLastDayOrOpenTheNextOne) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars,
                               {Bar(kFri - 7, 9000), Bar(kMon, 9500), Bar(kTue, 9800), Bar(kWed, 10000), Bar(kThu, 10500)}));
    // The market trades on Friday: a new bar with the quote's prices.
    Deliver(*region, QuotePush(30, 10600, 10900, 10400, 10800, 50000, 540000.0f));
    ASSERT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kFri - 7, kMon, kTue, kWed, kThu, kFri}));
    KLineRecord friday = Received(*region).back();
    EXPECT_EQ(friday.open, 10600);
    EXPECT_EQ(friday.high, 10900);
    EXPECT_EQ(friday.low, 10400);
    EXPECT_EQ(friday.close, 10800);
    EXPECT_EQ(friday.volume, 50000u) << "shares, as the bars count them";
    EXPECT_EQ(Working(*region).back().close, 10800);
    EXPECT_NEAR(LastMa5(*region), Average5(Received(*region)), 1e-9) << "the formulas see the new bar";

    // The same day: close, extremes and the volume's growth.
    Deliver(*region, QuotePush(31, 10600, 11000, 10400, 10950, 60000, 700000.0f));
    friday = Received(*region).back();
    EXPECT_EQ(Received(*region).size(), 6u);
    EXPECT_EQ(friday.close, 10950);
    EXPECT_NEAR(LastMa5(*region), Average5(Received(*region)), 1e-9) << "and the changed one";
    EXPECT_EQ(friday.high, 11000);
    EXPECT_EQ(friday.volume, 60000u);
    EXPECT_EQ(friday.amount, 700);

    const std::size_t repaints = view_.repaints.size();
    Deliver(*region, QuotePush(31, 10600, 11000, 10400, 10950, 60000, 700000.0f));
    EXPECT_EQ(view_.repaints.size(), repaints) << "an unchanged bar recalculates nothing";
    Deliver(*region, QuotePush(32, 10600, 11000, 10400, 0, 60000, 700000.0f));
    EXPECT_EQ(Received(*region).back().close, 10950) << "a quote without a price";
}

// A pushed quote gives the live bar its eighth word in the thousandths
// the bars keep it in: the data box shows a fund's net value or a bond's
// interest from it, and the formulas read it as EXTRA (净值 over a fund's
// prices, OPI of a contract in contracts).
TEST_F(TechRegionRecalcTest, APushedQuoteGivesTheLiveBarItsNetValueInterestOrOpenInterest) {
    commtest::MarketBuilder(0x1200, kFri)
        .SubMarket("基金", 4, {{"150001", "甲基金", 1000}})
        .Periods({{570, 690}, {780, 900}}, 240)
        .SubMarket("债券", 3, {{"120001", "甲债", 100000}})
        .Periods({{570, 690}, {780, 900}}, 240)
        .Register();
    commtest::MarketBuilder(0x4200, kFri).SubMarket("期货", 1, {{"CU2406", "沪铜", 70000}})
        .Periods({{540, 615}, {630, 690}, {810, 900}}, 225)
        .Register();
    const auto stockOf = [](WORD market, const char* code) {
        const StockCode stock = commtest::MakeCode(market, code);
        return const_cast<CStockInfo*>(FindStockByCode(&stock, FALSE));
    };
    const auto push = [](const StockCode& code, int minute, std::int32_t last, std::int32_t field) {
        QuoteRecordHead head{};
        head.code = code;
        head.values.minute = static_cast<std::uint16_t>(minute);
        if (MarketClassOf(code.marketType) == kMarketClassFutures) {
            FuturesQuoteBody body{};
            body.open = body.high = body.low = body.last = last;
            body.volume = 100;
            body.openInterest = field;
            return testsupport::QuotePushPacket(head, body, code);
        }
        StockQuoteBody body{};
        body.open = body.high = body.low = body.last = last;
        body.volume = 100;
        body.netValue = field;
        return testsupport::QuotePushPacket(head, body, code);
    };
    struct Case {
        WORD market;
        const char* code;
        std::int32_t quoted;
        std::int32_t later;
        std::int32_t kept;
        const char* formula;
        double read;
    } cases[] = {
        {0x1204, "150001", 12345, 12500, 1250, "净值", 1.25},    // net value in ten-thousandths
        {0x1203, "120001", 123, 150, 1500, nullptr, 0.0},        // accrued interest in hundredths
        {0x4201, "CU2406", 45000, 45120, 45120000, "OPI", 45120}, // open interest in contracts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CStockInfo* stock = stockOf(c.market, c.code);
        ASSERT_NE(stock, nullptr);
        auto region = std::make_unique<OpenRegion>(CRect(0, 0, 600, 450), &view_, stock, 3, 6, 0, 0, nullptr);
        Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kMon, 9500), Bar(kTue, 9800), Bar(kWed, 10000), Bar(kThu, 10500)}));
        Deliver(*region, push(stock->code, 30, 10600, c.quoted));
        ASSERT_EQ(Keys(Received(*region)).back(), kFri) << "a new bar";
        Deliver(*region, push(stock->code, 31, 10700, c.later));
        ASSERT_EQ(Received(*region).size(), 5u);
        EXPECT_EQ(Received(*region).back().extra, c.kept);
        if (c.formula == nullptr) continue;
        const CDrawTechKLine* figure = FigureOf(*region, c.formula);
        ASSERT_NE(figure, nullptr);
        EXPECT_DOUBLE_EQ(figure->GetSeries()->GetLine(0)->values[figure->GetBarCount() - 1], c.read);
    }
}

// The K-line figures' parts, noting the close text each data box fill
// shows.
class BoxTextParts : public KLineFigureParts {
public:
    void FillDataBox(CKxDrawObj* box, int position, void* data) override {
        const auto* texts = static_cast<const std::vector<CString>*>(data);
        if (texts != nullptr && texts->size() > 4) closes.push_back((*texts)[4].str());
        KLineFigureParts::FillDataBox(box, position, data);
    }
    std::vector<std::string> closes;
};

// With the cross cursor on the day a pushed quote moves, the data box
// shows the day's new close at once, not at the next mouse move.
TEST_F(TechRegionRecalcTest, APushedQuoteRewritesTheDataBoxWhileTheCrossCursorIsOn) {
    BoxTextParts parts;
    const testsupport::WiredEntry<RegionParts*> wired(GetChartServices().regionParts, &parts);
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars,
                               {Bar(kMon, 9500), Bar(kTue, 9800), Bar(kWed, 10000), Bar(kThu, 10500), Bar(kFri, 10600)}));
    region->ToggleCrossCursor(0, &view_);
    region->MoveCursor(4, 100, &view_);
    ASSERT_FALSE(parts.closes.empty());
    EXPECT_EQ(parts.closes.back(), "+10.60");
    Deliver(*region, QuotePush(31, 10600, 11000, 10400, 10950, 60000, 700000.0f));
    EXPECT_EQ(parts.closes.back(), "+10.95");
}

// In the 60-minute period the first run of 60 trading minutes is the bar
// of 10:30: its minutes update it, the next minute opens the bar of 11:30.
TEST_F(TechRegionRecalcTest, ASixtyMinuteBarTurnsAfterItsSixtiethMinute) {
    auto region = Region(5);
    const std::int32_t half = MinuteKey(315, 1030);
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(MinuteKey(314, 1500), 9000), Bar(half, 10000)}));
    ASSERT_EQ(Received(*region).size(), 2u);
    Deliver(*region, QuotePush(59, 10000, 10300, 9800, 10100, 1000, 0.0f));
    Deliver(*region, QuotePush(60, 10000, 10300, 9800, 10200, 2000, 0.0f));
    EXPECT_EQ(Keys(Received(*region)).back(), half);
    EXPECT_EQ(Received(*region).back().close, 10200);
    EXPECT_EQ(Received(*region).back().high, 12000) << "the bar's own high stays above";
    Deliver(*region, QuotePush(61, 10000, 10300, 9800, 10250, 2500, 0.0f));
    ASSERT_EQ(Received(*region).size(), 3u);
    const KLineRecord& opened = Received(*region).back();
    EXPECT_EQ(opened.time, MinuteKey(315, 1130));
    EXPECT_EQ(opened.open, 10250) << "minute bars open at the last price";
    EXPECT_EQ(opened.volume, 500u);
}

// Ten-day bars rolled up here from day bars take each day's quotes as a
// day bar of its own; ten-day bars of the server turn ten days after the
// live bar's start, which the received bars set and each turn advances by
// whole spans. Minute periods start from the bar before the live one.
TEST_F(TechRegionRecalcTest, MultiDayBarsTurnByDaysFromTheLiveBarsStart) {
    const auto dayTime = [](std::int32_t day) { return CTime(day / 10000, day / 100 % 100, day % 100, 0, 0, 0).GetTime(); };
    {
        SCOPED_TRACE("rolled up here");
        auto region = Region(9);
        Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kMon, 9000), Bar(kTue, 9500), Bar(kThu, 9800)}));
        EXPECT_EQ(region->GetMainBlock()->barStartTime, dayTime(kThu));
        Deliver(*region, QuotePush(30, 10600, 10900, 10400, 10800, 50000, 0.0f));
        EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kTue, kThu, kFri}));
        ASSERT_EQ(Working(*region).size(), 1u);
        EXPECT_EQ(Working(*region)[0].close, 10800);
    }
    StockServerFlags = kServerBuildsPeriods;
    const struct {
        std::int32_t last;
        std::size_t bars;
        std::int32_t start;
    } cases[] = {
        {20240308, 1, 20240308},  // seven days on: the same bar
        {20240301, 2, 20240311},  // fourteen: a new bar, its start ten days on
        {20240220, 2, 20240311},  // twenty-four: two spans
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        auto region = Region(9);
        Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(c.last - 1, 9000), Bar(c.last, 9500)}));
        Deliver(*region, QuotePush(30, 10600, 10900, 10400, 10800, 50000, 0.0f));
        EXPECT_EQ(Received(*region).size(), c.bars + 1);
        EXPECT_EQ(Received(*region).back().close, 10800);
        EXPECT_EQ(region->GetMainBlock()->barStartTime, dayTime(c.start));
    }
    StockServerFlags = 0;

    auto minutes = Region(5);
    Deliver(*minutes, BarAnswer(*minutes, kPacketBars,
                                {Bar(MinuteKey(314, 1500), 9000), Bar(MinuteKey(315, 1030), 9500),
                                 Bar(MinuteKey(315, 1130), 9800)}));
    EXPECT_EQ(minutes->GetMainBlock()->barStartTime, CTime(2024, 3, 15, 10, 30, 0).GetTime());
}

// Bars edited in place (the prediction dialog's) are handed on as they
// are: not taken again from the received bars.
TEST_F(TechRegionRecalcTest, EditedBarsReachTheFormulasWithoutARebuild) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Weekdays(20)));
    KLineDataBlock& main = *region->GetMainBlock();
    main.working.back().close = 50000;
    EXPECT_EQ(region->RecalculateEditedBlocks(&main, &view_, TRUE, nullptr), 1);
    EXPECT_EQ(main.working.back().close, 50000);
    EXPECT_NEAR(LastMa5(*region), Average5(main.working), 1e-9);
    EXPECT_EQ(region->RecalculateBlocks(&main, &view_, TRUE, nullptr), 1);
    EXPECT_EQ(main.working.back().close, main.received.back().close) << "a rebuild takes the received bars";
}

TEST_F(TechRegionRecalcTest, TheFirstQuoteOfAStockWithoutHistoryMakesOneEmptyBar) {
    auto region = Region();
    Deliver(*region, QuotePush(30, 10600, 10900, 10400, 10800, 50000, 0.0f));
    ASSERT_EQ(Received(*region).size(), 1u);
    EXPECT_EQ(Received(*region)[0].time, 0);
    EXPECT_TRUE(Working(*region).empty()) << "nothing is drawn";
}

// Reverse rate: prices become unit / (price / unit); prices of 0 and the
// bars an overlay lacks stay as they are; pushed quotes are ignored.
TEST_F(TechRegionRecalcTest, TheReverseRateShowsReciprocalPricesAndTakesNoPushes) {
    auto region = Region();
    const KLineDataBlock* overlay = region->AddBlock(commtest::MakeCode(kShares, "600001"), 1);
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kWed, 8000)}));
    region->SetReverseRate(1);
    region->RecalculateBlocks(region->GetMainBlock(), &view_, TRUE, nullptr);
    EXPECT_EQ(Working(*region)[0].close, 125);
    EXPECT_EQ(Working(*region)[0].open, 142) << "1000 / 7";
    EXPECT_EQ(Received(*region)[0].close, 8000) << "the received bars keep their prices";
    ASSERT_EQ(overlay->working.size(), 1u) << "aligned to the main stock's dates";
    EXPECT_EQ(overlay->working[0].time, BarSeries::kInvalidBarDate);
    EXPECT_EQ(overlay->working[0].close, 0);
    Deliver(*region, QuotePush(30, 10600, 10900, 10400, 10800, 50000, 0.0f));
    EXPECT_EQ(Received(*region).size(), 1u);
}

// The after-hours information index of the stock marks the bars of its
// dates and hangs its day's items on them; a list without a date group
// marks nothing and asks for no repaint.
TEST_F(TechRegionRecalcTest, TheAfterHoursIndexMarksTheBarsOfItsDates) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kMon, 10000), Bar(kTue, 10100), Bar(kWed, 10200)}));
    const auto answer = [](const std::vector<LONG>& dates) {
        RequestHeader header = testsupport::HeaderOf(kPacketInfoIndex);
        header.requestIndex = GetCurrentRequestIndex();
        header.code = Share()->code;
        std::vector<InfoIndexRecord> records;
        for (LONG date : dates) records.push_back(testsupport::InfoIndexItem(date, 0, "公告"));
        return testsupport::InfoIndexAnswer(header, "%s盘后资讯路径;资讯;最新;InfoTree.ini", records);
    };
    Deliver(*region, answer({kTue}));
    const KLineArray& working = Working(*region);
    EXPECT_EQ(working[1].flags & 0x2001, 0x2001);
    EXPECT_EQ(working[0].flags & 0x2001, 0);
    auto* chain = plat::ObjectIdTable::Instance().Find<EventNode>(working[1].eventId);
    ASSERT_NE(chain, nullptr);
    const auto* group = static_cast<const InfoDateGroup*>(EventList::GetAt(chain, 0)->value);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->date, kTue);
    ASSERT_NE(region->GetInfoMines(), nullptr);

    const std::size_t repaints = view_.repaints.size();
    Deliver(*region, answer({}));
    EXPECT_EQ(view_.repaints.size(), repaints);
}

// The stock's information records kept in the local information folders
// mark the bars of their dates 0x24.
TEST_F(TechRegionRecalcTest, LocalInformationRecordsOfTheStockMarkTheirDays) {
    ResetInfoProvider();
    const CString pathFile = GetAppPath(kPathSetting) + "infopath.ini";
    IniWriteString("样本资讯", "上证F10资讯路径", "f10\\$code.idx;%s;txt", pathFile);
    CString folder;
    ASSERT_TRUE(GetInfoFolder(&Share()->code, InfoPathFields{"%sF10资讯路径", "样本资讯", CString(), "infopath.ini"}, folder));
    std::vector<InfoIndexRecord> records(3);
    records[0].SetDateTime(kTue, 0);
    records[1].SetDateTime(0, 0);
    records[2].SetDateTime(kThu, 0);
    const std::string file = EncodeInfoIndexFile(records);
    ASSERT_TRUE(plat::ReplaceFileContents((folder + "600000.idx").str(), file));

    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kMon, 10000), Bar(kTue, 10100), Bar(kWed, 10200), Bar(kThu, 10300)}));
    std::vector<int> marks;
    for (const KLineRecord& bar : Working(*region)) marks.push_back(bar.flags & 0x24);
    EXPECT_EQ(marks, (std::vector<int>{0, 0x24, 0, 0x24}));
}

// Information answers of the information pages' latest request reach the
// bars through the information plug-in; other answers are not its, and
// information without dates marks nothing and repaints nothing.
TEST_F(TechRegionRecalcTest, ThePluginsInformationMarksTheBarsOfItsDates) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kMon, 10000), Bar(kTue, 10100), Bar(kWed, 10200)}));
    InfoRequestSequence = 5;
    const auto deliver = [&](WORD type, BYTE sequence, const std::vector<std::int32_t>& dates) {
        RequestHeader header = testsupport::HeaderOf(type);
        header.requestIndex = sequence;
        PacketWriter packet(header);
        packet.Records(std::span<const std::int32_t>(dates));
        const CommEvent event = testsupport::CompleteAnswerEvent(packet.Data());
        region->ReceiveInfoAnswer(&event, &view_);
    };
    deliver(0x0202, 5, {kTue});
    deliver(0x0103, 5, {kTue});
    deliver(0x0102, 4, {kTue});
    EXPECT_EQ(Working(*region)[1].flags & 0x2001, 0);
    EXPECT_EQ(region->GetInfoMines(), nullptr);

    deliver(0x0102, 5, {kTue});
    EXPECT_EQ(Working(*region)[1].flags & 0x2001, 0x2001);
    EXPECT_EQ(Working(*region)[2].flags & 0x2001, 0);
    const std::size_t repaints = view_.repaints.size();
    deliver(0x0132, 5, {});
    EXPECT_EQ(Working(*region)[1].flags & 0x2001, 0);
    EXPECT_EQ(view_.repaints.size(), repaints);
}

// The ex-rights records of the stock adjust the bars before its ex-rights
// day and hang the record on the bar of that day.
TEST_F(TechRegionRecalcTest, ExRightsAdjustTheEarlierBarsWhenTheChartAsksForIt) {
    EmptyExRightsData();
    ExRightsRecords* records = GetOrCreateExRights(&Share()->code);
    ASSERT_NE(records, nullptr);
    records->push_back(std::make_unique<ExRightsRecord>(MakeExRightsRecord(kWed, 1.0f, 0.0f, 0.0f, 0.0f)));
    auto& flags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t before = flags;
    flags |= 0x40000;
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(kTue, 10000), Bar(kWed, 5000)}));
    flags = before;
    ClearExRightsData(TRUE);
    EXPECT_EQ(Working(*region)[0].close, 5000) << "the day before the bonus share, halved";
    EXPECT_EQ(Working(*region)[1].close, 5000);
    EXPECT_EQ(Working(*region)[1].flags & kBarHasExRights, kBarHasExRights);
    EXPECT_EQ(Received(*region)[0].close, 10000);
}

// Runs of like-direction bars merge into one; the first bar with a
// direction joins bar 0's run.
TEST_F(TechRegionRecalcTest, RunsOfBarsMovingTheSameWayMergeIntoOne) {
    KLineArray bars = {Bar(1, 100), Bar(2, 110), Bar(3, 120), Bar(4, 120), Bar(5, 90), Bar(6, 80), Bar(7, 95)};
    for (KLineRecord& bar : bars) bar.volume = 1;
    CCutTechAnalysis::MergeTrendRuns(bars);
    EXPECT_EQ(Keys(bars), (std::vector<std::int32_t>{4, 6, 7}));
    EXPECT_EQ(Closes(bars), (std::vector<std::int32_t>{120, 80, 95}));
    EXPECT_EQ(bars[0].open, 100 - 1000) << "the run's first open";
    EXPECT_EQ(bars[0].high, 120 + 2000);
    EXPECT_EQ(bars[1].low, 80 - 2000);
    EXPECT_EQ(bars[0].volume + bars[1].volume + bars[2].volume, 7u) << "every bar counts once";
    KLineArray one = {Bar(1, 100)};
    CCutTechAnalysis::MergeTrendRuns(one);
    EXPECT_EQ(one.size(), 1u);
}

}  // namespace
}  // namespace klinetest
