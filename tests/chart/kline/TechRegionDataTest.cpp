#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/core/CostColorSet.h"
#include "chart/core/CostDistribution.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CAreaStatChart.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "disk/files/BarFiles.h"
#include "disk/files/BarRequest.h"
#include "disk/files/LocalDataPaths.h"
#include "formula/FormulaLineResult.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/RecordingDC.h"
#include "comm/StockLookup.h"
#include "tests/chart/kline/TechRegionFixture.h"
#include "tests/comm/MarketFixture.h"

namespace klinetest {
namespace {

class TechRegionDataTest : public TechRegionFixture {
protected:
    // Day bars of the dates closing at 10, 11, 12 ... yuan.
    static KLineArray Days(const std::vector<std::int32_t>& dates, std::int32_t firstClose = 10000) {
        KLineArray bars;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            bars.push_back(Bar(dates[i], firstClose + 1000 * static_cast<std::int32_t>(i)));
        }
        return bars;
    }
    static const KLineArray& Received(const CCutTechAnalysis& region) { return region.GetMainBlock()->received; }
    static const KLineArray& Working(const CCutTechAnalysis& region) { return region.GetMainBlock()->working; }
};

// The Part's asked counts: too few bars become 80, the count is
// multiplied by the period's multiplier, and above 32767 it is 32000.
TEST_F(TechRegionDataTest, TheMainBarRequestAsksForTheBarsTheFiguresNeedByteForByte) {
    // Without a formula that looks back, the figures need what they show.
    AddFormula("MA", CExpression::kTechnical, "MA1:CLOSE;");
    struct Case {
        int period;
        int width;
        int zoomLevel;
        int shown;
        WORD multiplier;
        WORD asked;
    };
    const Case cases[] = {
        {2, 244, 9, 20, 1, 80},         // 5 minutes: 20 bars shown
        {3, 1930, 9, 200, 3, 600},      // 15 minutes
        {10, 2136, 2, 1000, 36, 32000}  // 180 minutes: 36000 is too many
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        auto region = Region(2, 1, CRect(0, 0, c.width, 600));
        region->SetPeriodCode(c.period);
        // The first step lands on level 9.
        region->ApplyZoomLevel(0, nullptr, TRUE);
        region->ApplyZoomLevel(c.zoomLevel - region->GetZoomLevel(), nullptr, TRUE);
        ASSERT_EQ(region->GetMainFigure()->BarsNeeded(), c.shown);
        const std::string packet = region->BuildBarRequest(Share()->code, 0x37, TRUE);

        RequestHeader header;
        header.type = 0x0402;
        header.requestIndex = 0x37;
        header.key = region->GetRequestKey();
        header.code = Share()->code;
        header.count = 3;
        header.option = 0x80;
        BarRequestSpec spec{};
        spec.period = static_cast<std::int16_t>(c.multiplier);
        spec.wanted = c.asked;
        spec.kind = 0x30;
        spec.code = Share()->code;
        PacketWriter expected(header);
        expected.Put(spec);
        EXPECT_EQ(packet, expected.Take());
        EXPECT_EQ(region->GetPeriodRequest().asked, c.asked);
    }
}

TEST_F(TechRegionDataTest, RequestsNeedACodeAPeriodAndAPageThatTakesAnswers) {
    auto region = Region();
    EXPECT_TRUE(region->BuildBarRequest(StockCode(), 1, TRUE).empty());
    auto formulaLine = std::make_unique<OpenRegion>(CRect(0, 0, 600, 400), &view_, const_cast<CStockInfo*>(Share()),
                                                    1, 6, 0, CCutTechAnalysis::kModeFormulaLine, nullptr);
    EXPECT_TRUE(formulaLine->BuildBarRequest(Share()->code, 1, TRUE).empty());
    std::vector<const CStockInfo*> stocks;
    const std::string packet = region->BuildRequests(GetCurrentRequestIndex(), &stocks);
    ASSERT_EQ(packet.size(), 44u);
    EXPECT_EQ(stocks, std::vector<const CStockInfo*>{region->GetStockInfo()}) << "pushes of the stock are wanted";
}

// A new overlay's first request reaches back over the main stock's bars;
// later requests carry the main request's counts.
TEST_F(TechRegionDataTest, ANewOverlayFirstAsksForTheWholeRangeOfTheMainStock) {
    auto region = Region();
    region->SetHeld(120);
    const StockCode other = commtest::MakeCode(kShares, "600001");
    region->AddBlock(other, 1);
    std::vector<std::string> packets;
    const std::string main = region->BuildRequests(nullptr, 5, &packets);
    const auto readAt = [](const std::string& packet, std::size_t offset) {
        std::int32_t value = 0;
        std::memcpy(&value, packet.data() + offset, sizeof value);
        return value;
    };
    const WORD asked = region->GetPeriodRequest().asked;
    ASSERT_FALSE(packets.empty());
    const std::string& overlay = packets.back();
    EXPECT_EQ(readAt(main, 24), 120);
    EXPECT_EQ(readAt(overlay, 24), 0);
    EXPECT_EQ(readAt(overlay, 28) & 0xFFFF, asked + 120);
    EXPECT_EQ(std::memcmp(overlay.data() + 32, &other, 8), 0);
    EXPECT_EQ(region->GetBlocks()[1]->requestExtended, 1);

    packets.clear();
    region->BuildRequests(nullptr, 6, &packets);
    EXPECT_EQ(readAt(packets.back(), 24), 120);
    EXPECT_EQ(readAt(packets.back(), 28) & 0xFFFF, asked);
}

TEST_F(TechRegionDataTest, DayAnswersDropARepeatedOrWeekendLastBarAndKeepBarsWithFourPrices) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> dates;
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        {"a repeated last date keeps the first", {kMon, kTue, kTue}, {kMon, kTue}},
        {"a Saturday", {kThu, kFri, kSat}, {kThu, kFri}},
        {"a Sunday", {kThu, kFri, kSun}, {kThu, kFri}},
        {"a Monday stays elsewhere", {kFri, kNextMon}, {kFri, kNextMon}},
        {"one bar stays whatever its day", {kSat}, {kSat}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto region = Region();
        KLineArray bars = Days(c.dates);
        if (c.dates.size() == 3 && c.dates[1] == c.dates[2]) bars[2].close = 99000;
        Deliver(*region, BarAnswer(*region, kPacketBars, bars));
        EXPECT_EQ(Keys(Received(*region)), c.kept);
        EXPECT_EQ(Keys(Working(*region)), c.kept);
    }
    auto region = Region();
    KLineArray bars = Days({kMon, kTue, kWed});
    bars[1].low = 0;
    Deliver(*region, BarAnswer(*region, kPacketBars, bars));
    EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kWed})) << "a bar without a low";
}

// The early-dated market's day bars are a day late: moved one day on, and
// a Monday without volume at the end is dropped.
TEST_F(TechRegionDataTest, TheEarlyDatedMarketsDaysMoveOnAndAnEmptyMondayGoes) {
    commtest::MarketBuilder(0x5900, 20240315).SubMarket("外盘", 1, {{"CL", "原油", 70000}}).Register();
    const StockCode crude = commtest::MakeCode(0x5901, "CL");
    CStockInfo* record = FindStockByCode(&crude, FALSE);
    ASSERT_NE(record, nullptr);
    auto region = std::make_unique<OpenRegion>(CRect(0, 0, 800, 600), &view_, record, 3, 6, 0, 0, nullptr);
    KLineArray bars = Days({20240131, kWed, kThu, kSun});
    bars[3].volume = 0;
    Deliver(*region, BarAnswer(*region, kPacketBars, bars));
    EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{20240201, kThu, kFri}));
}

// Bars before the first trading minute belong to the next day; the rest
// keep their dates. A market that opens in the evening moves its evening
// bars on and leaves its day session where it is.
TEST_F(TechRegionDataTest, MinuteBarsOfTheNextTradingDayMoveToIt) {
    auto region = Region(1);
    Deliver(*region, BarAnswer(*region, kPacketBars,
                               {Bar(MinuteKey(229, 931), 10000), Bar(MinuteKey(229, 1500), 10100),
                                Bar(MinuteKey(229, 925), 10200)}));
    EXPECT_EQ(Keys(Received(*region)),
              (std::vector<std::int32_t>{MinuteKey(229, 931), MinuteKey(229, 1500), MinuteKey(301, 925)}))
        << "the leap day's next is the first of March";

    commtest::MarketBuilder(0x4100, 20240315)
        .SubMarket("铜", 1, {{"CU01", "沪铜", 70000}})
        .Periods({{1260, 1440}, {540, 900}}, 540)
        .Register();
    const StockCode copper = commtest::MakeCode(0x4101, "CU01");
    auto night = std::make_unique<OpenRegion>(CRect(0, 0, 800, 600), &view_, FindStockByCode(&copper, FALSE), 3, 1,
                                              0, 0, nullptr);
    PacketWriter packet;
    packet.Bytes(BarAnswer(*night, kPacketBars,
                           {Bar(MinuteKey(313, 2130), 10000), Bar(MinuteKey(314, 1000), 10100),
                            Bar(MinuteKey(314, 2101), 10200)}));
    RequestHeader header = packet.Header();
    header.code = copper;
    packet.SetHeader(header);
    Deliver(*night, packet.Data());
    EXPECT_EQ(Keys(night->GetMainBlock()->received),
              (std::vector<std::int32_t>{MinuteKey(314, 2130), MinuteKey(314, 1000), MinuteKey(315, 2101)}));
}

// Minute keys pass 2^31 in 2012: bars of 2012 still sort after those of
// 2011, and a newer answer still replaces the last bar held.
TEST_F(TechRegionDataTest, MinuteKeysOrderByTimeAcrossTheYear2012) {
    auto region = Region(1);
    const auto key = [](std::uint32_t year, std::uint32_t mmddhhmm) {
        return static_cast<std::int32_t>((year - 1990u) * 100000000u + mmddhhmm);
    };
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(key(2011, 12301455), 10000), Bar(key(2011, 12301500), 10100)}));
    Deliver(*region, BarAnswer(*region, kPacketBars, {Bar(key(2011, 12301500), 10200), Bar(key(2012, 1040931), 10300)}));
    EXPECT_EQ(Keys(Received(*region)),
              (std::vector<std::int32_t>{key(2011, 12301455), key(2011, 12301500), key(2012, 1040931)}));
    EXPECT_EQ(Closes(Received(*region)), (std::vector<std::int32_t>{10000, 10200, 10300}));
}

TEST_F(TechRegionDataTest, AServerBarWinsOverALocalOneOfTheSameDate) {
    {
        SCOPED_TRACE("local first, then the server");
        auto region = Region();
        DeliverLocal(*region, BarAnswer(*region, kPacketBars, Days({kMon, kTue, kWed}, 10000)));
        EXPECT_EQ(region->GetPeriodRequest().localBars, 3);
        EXPECT_EQ(region->GetPeriodRequest().held, 0) << "local bars are not the server's history";
        Deliver(*region, BarAnswer(*region, kPacketBars, Days({kTue, kWed, kThu}, 20000)));
        EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kTue, kWed, kThu}));
        EXPECT_EQ(Closes(Received(*region)), (std::vector<std::int32_t>{10000, 20000, 21000, 22000}));
        EXPECT_EQ(region->GetPeriodRequest().held, 3);
    }
    {
        SCOPED_TRACE("the server first, then local");
        auto region = Region();
        Deliver(*region, BarAnswer(*region, kPacketBars, Days({kTue, kWed}, 20000)));
        DeliverLocal(*region, BarAnswer(*region, kPacketBars, Days({kMon, kTue, kWed}, 10000)));
        EXPECT_EQ(Closes(Received(*region)), (std::vector<std::int32_t>{10000, 20000, 21000}));
    }
}

// A server's answer is kept in the local bar files once the block holds
// more than one bar.
TEST_F(TechRegionDataTest, TheServersBarsAreKeptInTheLocalFiles) {
    InitLocalDataPaths();
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Days({kMon})));
    const KLineArray* kept = ReadLocalDayData(Share()->code);
    EXPECT_TRUE(kept == nullptr || kept->empty()) << "one bar is not kept";
    Deliver(*region, BarAnswer(*region, kPacketBars, Days({kMon, kTue, kWed})));
    kept = ReadLocalDayData(Share()->code);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Keys(*kept), (std::vector<std::int32_t>{kMon, kTue, kWed}));
    ResetLocalDataPaths();
}

// Offline, 15-, 30- and 60-minute bars are rolled up from the local
// 5-minute bars of the day, whatever the local answer of the period
// carries: the morning ends at 11:30, the afternoon starts a bucket of its
// own and the day's last bar closes at 15:00.
TEST_F(TechRegionDataTest, OfflineMinutePeriodsAreRolledUpFromTheLocalFiveMinuteBars) {
    InitLocalDataPaths();
    KLineArray fiveMinutes;
    for (const auto& [from, to] : {std::pair{570, 690}, std::pair{780, 900}}) {
        for (int minute = from + 5; minute <= to; minute += 5) {
            fiveMinutes.push_back(Bar(MinuteKey(315, minute / 60 * 100 + minute % 60),
                                      10000 + 10 * static_cast<std::int32_t>(fiveMinutes.size())));
        }
    }
    BarRequestSpec base{};
    base.period = 1;
    base.kind = kBarKindFiveMinutes;
    base.code = Share()->code;
    ASSERT_EQ(SaveAfterHoursData(&base, fiveMinutes.data(), static_cast<int>(fiveMinutes.size())), TRUE);
    const struct {
        int period;
        std::vector<int> clocks;
    } cases[] = {
        {3, {945, 1000, 1015, 1030, 1045, 1100, 1115, 1130, 1315, 1330, 1345, 1400, 1415, 1430, 1445, 1500}},
        {4, {1000, 1030, 1100, 1130, 1330, 1400, 1430, 1500}},
        {5, {1030, 1130, 1400, 1500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        auto region = Region(c.period);
        // The period's own file held the 5-minute bars a server answered.
        DeliverLocal(*region, BarAnswer(*region, kPacketBars, fiveMinutes));
        std::vector<std::int32_t> keys;
        for (const int clock : c.clocks) keys.push_back(MinuteKey(315, clock));
        ASSERT_EQ(Keys(Working(*region)), keys);
        const std::uint32_t barsPerBucket = static_cast<std::uint32_t>(fiveMinutes.size() / c.clocks.size());
        for (const KLineRecord& bar : Working(*region)) EXPECT_EQ(bar.volume, 100 * barsPerBucket) << bar.time;
        EXPECT_EQ(Working(*region).back().close, fiveMinutes.back().close);
    }
    ResetLocalDataPaths();
}

// Counts and lengths come from the packet: a count beyond the bars it
// carries reads those there are; a short or foreign packet changes
// nothing. (A newer answer replaces the last bar held, which may have
// been incomplete.)
TEST_F(TechRegionDataTest, MalformedBarAnswersReadNoFurtherThanThePacket) {
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Days({kMon, kTue}), 1000000));
    EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kTue}));
    std::string cut = BarAnswer(*region, kPacketBars, Days({kTue, kWed}));
    cut.resize(cut.size() - 5);
    Deliver(*region, cut);
    EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kTue}));
    Deliver(*region, BarAnswer(*region, kPacketBars, Days({kFri}), -5));
    Deliver(*region, BarAnswer(*region, kPacketBars, {}).substr(0, 12));
    std::string foreign = BarAnswer(*region, kPacketBars, Days({kFri}));
    foreign[4] ^= 0x5A;
    Deliver(*region, foreign);
    EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kTue}));

    // The position answer reads its bars from 24.
    Deliver(*region, BarAnswer(*region, kPacketBarsWithPosition, Days({kTue, kWed}), {}, 77));
    EXPECT_EQ(Keys(Received(*region)), (std::vector<std::int32_t>{kMon, kTue, kWed}));
    EXPECT_EQ(region->GetPeriodRequest().held, 77);
}

// The history position follows the server: 0x020C sets it, 0x0206 says
// there are no older bars, and that stays while later requests go out.
TEST_F(TechRegionDataTest, NoOlderBarsStaysKnownAcrossLaterRequests) {
    auto region = Region();
    Deliver(*region, OwnAnswer(*region, kPacketHistoryPosition, 250));
    EXPECT_EQ(region->GetPeriodRequest().held, 250);
    EXPECT_EQ(region->NextHistoryBatch(), 125) << "half the bars held";
    Deliver(*region, OwnAnswer(*region, kPacketChannelStatus, 0));
    EXPECT_EQ(region->GetPeriodRequest().held, -1);
    EXPECT_FALSE(region->IsHistoryPending());
    const std::string packet = region->BuildBarRequest(Share()->code, 1, TRUE);
    std::int32_t held = 0;
    std::memcpy(&held, packet.data() + 24, sizeof held);
    EXPECT_EQ(held, 0) << "the request asks afresh";
    EXPECT_EQ(region->NextHistoryBatch(), 0) << "but older bars are not asked again";
}

TEST_F(TechRegionDataTest, DataSourceRecordsAreKeptUnderTheirSlotAsLongAsTheySay) {
    auto region = Region();
    // The slot in the header's count, the data's length, the data.
    const auto body = [](std::int32_t length, std::string_view data) {
        PacketWriter out;
        out.Put(length);
        out.Bytes(data);
        return out.Take();
    };
    const std::string records = body(5, "abcdefgh");
    Deliver(*region, OwnAnswer(*region, kPacketReportRecords, 3, records));
    EXPECT_EQ(region->GetDataSource().GetDataBuffer(3), "abcde");
    Deliver(*region, OwnAnswer(*region, kPacketReportRecords, 4, body(1000, "xyz")));
    EXPECT_EQ(region->GetDataSource().GetDataBuffer(4), "xyz") << "a length past the packet";
    Deliver(*region, OwnAnswer(*region, kPacketReportRecords, 100, records));
    EXPECT_TRUE(region->GetDataSource().GetDataBuffer(100).empty());
}

// With the chips shown over the chart, daily bars get their distribution
// at the last bar and the main figure draws it from its right edge;
// minute bars clear it.
TEST_F(TechRegionDataTest, DailyBarsDrawTheirCostDistributionOverTheMainChart) {
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t saved = flags;
    flags = (flags & ~chartflag::kCostModes) | chartflag::kCostShown | chartflag::kCostOverlay | chartflag::kFlameMode;
    LoadFigureColors();
    view_.SetSubCode(CCutTechAnalysis::kPeriodDay);
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Days({kMon, kTue, kWed, kThu, kFri})));
    EXPECT_EQ(GetCostDistState().valid, 1);
    EXPECT_EQ(GetCostSummary().date, kFri);

    CDrawTechKLine* figure = region->GetFigure(CCutTechAnalysis::kMainFigureId);
    ASSERT_NE(figure, nullptr);
    plat::RecordingDC dc(800, 600);
    figure->Draw(&dc, CRect(0, 0, 800, 600));
    const int right = figure->GetPainter()->GetDrawArea().right;
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    EXPECT_TRUE(std::ranges::any_of(lines, [right](const plat::DrawRecord& line) {
        return line.points[1].x == right && line.points[0].x < right && line.points[0].y == line.points[1].y;
    }));

    auto minutes = Region(1);
    EXPECT_EQ(GetCostDistState().valid, 0) << "not computed for the new region's stock";
    GetCostDistState().valid = 1;
    minutes->RecalcCostDistribution(nullptr, -1);
    EXPECT_EQ(GetCostDistState().valid, 0);
    flags = saved;
}

TEST_F(TechRegionDataTest, DailyBarsFillTheRightHandPanelsCostFigure) {
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    const std::uint32_t saved = flags;
    flags = (flags & ~(chartflag::kCostModes | chartflag::kCostOverlay)) | chartflag::kCostShown | chartflag::kFlameMode;
    LoadFigureColors();
    CDrawTechKLine cost;
    cost.SetFixedId(CDrawTechKLine::kCostFigureId, CKxBase::kDragBoth);
    cost.SetView(&view_);
    cost.MoveTo(CRect(0, 0, 200, 400));
    view_.costPanel = &cost;
    view_.SetSubCode(CCutTechAnalysis::kPeriodDay);
    auto region = Region();
    Deliver(*region, BarAnswer(*region, kPacketBars, Days({kMon, kTue, kWed, kThu, kFri})));
    EXPECT_EQ(GetCostDistState().valid, 1);
    plat::RecordingDC dc(200, 400);
    cost.Draw(&dc, CRect(0, 0, 200, 400));
    for (const plat::DrawRecord& text : dc.RecordsOf(plat::DrawOp::Text)) {
        EXPECT_EQ(text.text.find("只能在日线图上显示"), std::string::npos) << "the panel shows daily bars";
    }
    // The chips grow rightwards from the chart's left edge, on the rows of
    // the main chart's price range.
    const int left = cost.GetPainter()->GetDrawArea().left;
    const auto lines = dc.RecordsOf(plat::DrawOp::Line);
    EXPECT_TRUE(std::ranges::any_of(lines, [left](const plat::DrawRecord& line) {
        const auto [from, to] = std::minmax(line.points[0].x, line.points[1].x);
        return from == left && to > left && line.points[0].y == line.points[1].y;
    }));
    EXPECT_GT(GetCostSummary().profitRatio, 0.0);
    view_.costPanel = nullptr;
    region.reset();
    flags = saved;
}

}  // namespace
}  // namespace klinetest
