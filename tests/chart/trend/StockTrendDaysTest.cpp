/*
 * Checks an intraday chart region that shows several trading days in a row: choosing the day
 * count, asking for the days it lacks, filing the answers, and reading slots back as times, bars,
 * statistics and export text. Most tests start from a region holding three minutes of today, turn
 * on several days by command or arrow key, and deliver day answers built here. Past days fill
 * whole blocks of 241 slots in front of today's, oldest first, so today's slot numbers shift
 * whenever a block is added or dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cstring>
#include <string>
#include <vector>

#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/TrendIntervalStats.h"
#include "comm/PacketTypes.h"
#include "platform/core/CTime.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "tests/chart/trend/StockTrendFixture.h"

namespace {

using trendtest::Item;
using trendtest::StockTrendTest;

// The fixture market trades 240 minutes a day on 2024-05-03.
constexpr int kSlotsPerDay = 241;
constexpr int kTradeDate = 20240503;

// Builds day answers and reads requests, dates and prices back from the region. Slot 0 of a day
// block is 09:30 and slot 240 is the 15:00 close, which is why 240 trading minutes need 241 slots.
class StockTrendDaysTest : public StockTrendTest {
protected:
    // A day answer: the header, the day record (date, previous close,
    // snapshot, minute count) and its points.
    static std::string DayAnswer(const CCutStockTrend& region, std::int32_t date, std::int32_t previousClose,
                                 const std::vector<Item>& items) {
        PacketWriter out(AnswerHeader(region, kPacketTrendDay, 0));
        TrendDayRecord day;
        day.date = date;
        day.previousClose = previousClose;
        // The count comes from the items, so a short list makes a day that fills only the first
        // slots of its block.
        day.minuteCount = static_cast<std::int16_t>(items.size());
        out.Put(trendlayout::kDayRecordAt, day);
        // Item volumes are running totals of the day, not amounts per minute; the region takes the
        // differences.
        for (const Item& item : items) out.Put(TrendDayPoint{item.price, item.volume, 0.0f, {}});
        return out.Take();
    }

    // The day offsets of the region's multi-day requests.
    static std::vector<std::int32_t> DayOffsets(CCutStockTrend& region) {
        const CStockInfo* stock = nullptr;
        int size = 0;
        std::vector<std::string> packets;
        region.BuildRequest(stock, 1, size, 0, &packets);
        std::vector<std::int32_t> offsets;
        for (const std::string& packet : packets) {
            std::int32_t offset = 0;
            // The offset sits at byte 28 of each packet and is copied out, because a character
            // buffer promises no alignment for reading an integer in place. 0 asks for today, -1
            // for the nearest past day.
            std::memcpy(&offset, packet.data() + 28, sizeof offset);
            offsets.push_back(offset);
        }
        return offsets;
    }

    static std::int32_t PriceAt(const CCutStockTrend& region, int slot) {
        return region.GetMinutes()[slot].price;  // packed: copied, never bound
    }

    static std::vector<int> PastDates(const CCutStockTrend& region) {
        std::vector<int> dates;
        // Index 0 is the oldest held day, so the dates come out in the order the chart shows them.
        for (int j = 0; j < region.GetPastDayCount(); ++j) dates.push_back(region.GetPastDay(j).day.date);
        return dates;
    }

    // A region on today with three minutes received.
    std::unique_ptr<CCutStockTrend> TodayRegion() {
        auto region = Region();
        // The totals 100, 300 and 600 give minute volumes of 100, 200 and 300. Slot 0 shows the
        // reference price 1000 rather than the delivered 1010; tests that read slot 0 or the
        // lowest price depend on this.
        Deliver(*region, MinuteAnswer(*region, 1000, {{1010, 100}, {1020, 300}, {1030, 600}}));
        return region;
    }
};

TEST_F(StockTrendDaysTest, PastDaysGoBeforeTodayOldestFirstAndKeepTodaysMinutes) {
    auto region = TodayRegion();
    region->AddStyle(CCutStockTrend::kStyleMultiDay);
    // The commands count up from one past day: the first command plus 1 means two past days.
    region->OnCommand(CCutStockTrend::kFirstDaysCommand + 1);
    EXPECT_EQ(region->GetExtraDays(), 2);
    EXPECT_EQ(region->GetTickFlag(), 0) << "today is held: not asked again";
    EXPECT_EQ(DayOffsets(*region), (std::vector<std::int32_t>{-1, -2}));
    // Changing the day count alone moves nothing; today keeps its three minutes until a past day
    // arrives.
    EXPECT_EQ(region->GetReceivedCount(), 3);

    // The newer day answers first; the older one goes in front of it.
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}, {0, 0}, {1000, 30}}));
    // Arrival order does not decide the place: this day comes second but is older, so it takes
    // block 0 and pushes 20240502 to block 1.
    Deliver(*region, DayAnswer(*region, 20240430, 980, {{0, 0}, {985, 5}}));
    EXPECT_EQ(PastDates(*region), (std::vector<int>{20240430, 20240502}));
    EXPECT_EQ(region->GetSlotCount(), 3 * kSlotsPerDay);
    // Past days count as fully received however few points came, so this is 2 * 241 + 3 = 485.
    EXPECT_EQ(region->GetReceivedCount(), 2 * kSlotsPerDay + 3);
    const auto price = [&](int slot) { return PriceAt(*region, slot); };
    // Before its first trade a day shows its previous close; a minute
    // without a price repeats the one before.
    EXPECT_EQ(price(0), 980);
    EXPECT_EQ(price(1), 985);
    EXPECT_EQ(price(kSlotsPerDay), 995);
    EXPECT_EQ(price(kSlotsPerDay + 1), 995);
    EXPECT_EQ(price(kSlotsPerDay + 2), 1000);
    // The totals were 10, 0 and 30. The minute without a trade counts nothing and leaves the total
    // at 10, so the third gets 30 - 10 = 20.
    EXPECT_EQ(Series(region->GetVolumes() + kSlotsPerDay, 3), (std::vector<std::int32_t>{10, 0, 20}));
    // round((10 * 995 + 20 * 1000) / 30)
    EXPECT_EQ(region->GetAverages()[kSlotsPerDay + 2], 998);
    // Today's first minute shows the reference price, as it did alone.
    EXPECT_EQ(price(2 * kSlotsPerDay), 1000);
    EXPECT_EQ(price(2 * kSlotsPerDay + 2), 1030);
    EXPECT_TRUE(DayOffsets(*region).empty()) << "every day held: nothing to ask";

    // A second answer for a held day overwrites only its own slots.
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{1111, 10}}));
    // Block 1 starts at slot 241. The checks on slots 0 and 483 show that its neighbours on both
    // sides stay untouched.
    EXPECT_EQ(price(kSlotsPerDay), 1111);
    EXPECT_EQ(price(0), 980);
    EXPECT_EQ(price(2 * kSlotsPerDay + 1), 1020);
    EXPECT_EQ(region->GetSlotCount(), 3 * kSlotsPerDay);
}

TEST_F(StockTrendDaysTest, FewerDaysDropTheOldestWithoutAskingForToday) {
    auto region = TodayRegion();
    region->AddStyle(CCutStockTrend::kStyleMultiDay);
    region->OnCommand(CCutStockTrend::kFirstDaysCommand + 1);
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}}));
    Deliver(*region, DayAnswer(*region, 20240430, 980, {{985, 5}}));

    // Going from two past days to one drops the 20240430 block. Today moves from slot 482 down to
    // 241 with its minutes intact.
    region->OnCommand(CCutStockTrend::kFirstDaysCommand);
    EXPECT_EQ(PastDates(*region), (std::vector<int>{20240502}));
    EXPECT_EQ(region->GetSlotCount(), 2 * kSlotsPerDay);
    EXPECT_EQ(region->GetReceivedCount(), kSlotsPerDay + 3);
    EXPECT_EQ(PriceAt(*region, 0), 995);
    EXPECT_EQ(PriceAt(*region, kSlotsPerDay + 1), 1020);
    EXPECT_TRUE(DayOffsets(*region).empty());

    // More days ask for the missing ones only.
    region->OnCommand(CCutStockTrend::kFirstDaysCommand + 3);
    // Four past days are wanted and one is held, so -1 is skipped and the request starts at -2.
    EXPECT_EQ(DayOffsets(*region), (std::vector<std::int32_t>{-2, -3, -4}));
}

TEST_F(StockTrendDaysTest, WithEveryDayHeldAnOlderDayReusesTheOldestBlock) {
    auto region = TodayRegion();
    region->AddStyle(CCutStockTrend::kStyleMultiDay);
    region->OnCommand(CCutStockTrend::kFirstDaysCommand + 1);
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}}));
    Deliver(*region, DayAnswer(*region, 20240501, 980, {{985, 5}}));
    // Both blocks are taken by now, and this day is older than either. It replaces 20240501, the
    // oldest held, while the newer 20240502 stays in block 1.
    Deliver(*region, DayAnswer(*region, 20240430, 970, {{975, 5}}));
    EXPECT_EQ(PastDates(*region), (std::vector<int>{20240430, 20240502}));
    EXPECT_EQ(PriceAt(*region, 0), 975);
    EXPECT_EQ(PriceAt(*region, kSlotsPerDay), 995);
    EXPECT_EQ(region->GetSlotCount(), 3 * kSlotsPerDay);
}

TEST_F(StockTrendDaysTest, APageOpenedOnSeveralDaysAsksForTodayAsWell) {
    auto region = Region();
    region->AddStyle(CCutStockTrend::kStyleMultiDay);
    region->OnCommand(CCutStockTrend::kFirstDaysCommand);
    // Unlike a region that already holds today, this one has received no minutes, so the flag is
    // set and offset 0 joins the request.
    EXPECT_EQ(region->GetTickFlag(), 1);
    EXPECT_EQ(DayOffsets(*region), (std::vector<std::int32_t>{0, -1}));

    // Today's day answer follows the past day; its date is the market's.
    Deliver(*region, DayAnswer(*region, 0, 1000, {{1001, 10}, {1002, 20}}));
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}}));
    EXPECT_EQ(region->GetSlotCount(), 2 * kSlotsPerDay);
    EXPECT_EQ(region->GetReceivedCount(), kSlotsPerDay + 2);
    EXPECT_EQ(PriceAt(*region, kSlotsPerDay + 1), 1002);
    // The date is copied into a local because EXPECT_EQ takes its arguments by reference, which a
    // packed field does not allow.
    const std::int32_t date = region->GetToday().day.date;  // packed: copied, never bound
    EXPECT_EQ(date, kTradeDate);
}

TEST_F(StockTrendDaysTest, DownAndUpStepThroughTheDaysAndBackToOneDay) {
    auto region = TodayRegion();
    // The first Down turns the multi-day style on and adds one day; later presses only add days.
    EXPECT_EQ(region->OnKeyDown(VK_DOWN, 1, 0), 1);
    EXPECT_TRUE(region->HasStyle(CCutStockTrend::kStyleMultiDay));
    EXPECT_EQ(region->GetExtraDays(), 1);
    region->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(region->GetExtraDays(), 2);
    EXPECT_EQ(DayOffsets(*region), (std::vector<std::int32_t>{-1, -2}));
    region->OnKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(region->GetExtraDays(), 1);
    EXPECT_TRUE(region->HasStyle(CCutStockTrend::kStyleMultiDay));
    // Up from a single past day leaves the multi-day view altogether, so the style goes and one
    // block of 241 slots remains.
    region->OnKeyDown(VK_UP, 1, 0);
    EXPECT_FALSE(region->HasStyle(CCutStockTrend::kStyleMultiDay));
    EXPECT_EQ(region->GetExtraDays(), 0);
    EXPECT_EQ(region->GetSlotCount(), kSlotsPerDay);

    // No further days than ten.
    for (int i = 0; i < 12; ++i) region->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_EQ(region->GetExtraDays(), CCutStockTrend::kMaxExtraDays);
}

TEST_F(StockTrendDaysTest, ASlotsTimeIsItsMinuteOnItsDay) {
    auto region = TodayRegion();
    region->AddStyle(CCutStockTrend::kStyleMultiDay);
    region->OnCommand(CCutStockTrend::kFirstDaysCommand);
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}}));
    const auto at = [&](int slot) { return CTime(static_cast<time_t>(region->GetSlotTime(slot))); };
    EXPECT_EQ(at(1).GetDay(), 2);
    EXPECT_EQ(at(1).GetHour() * 100 + at(1).GetMinute(), 931);
    // The lunch break has no slots: slot 120 of a day is 11:30 and slot 121 is already 13:01.
    EXPECT_EQ(at(kSlotsPerDay + 121).GetDay(), 3);
    EXPECT_EQ(at(kSlotsPerDay + 121).GetHour() * 100 + at(kSlotsPerDay + 121).GetMinute(), 1301);
    // A slot in front of the first gives 0 rather than a time.
    EXPECT_EQ(region->GetSlotTime(-1), 0);
}

TEST_F(StockTrendDaysTest, TheBarsCarryEachSlotsTimeLabelOneDayAndSeveral) {
    auto region = TodayRegion();
    // The label is compared as a number: month, day, hour and minute run together, so 05-02 09:31
    // reads 5020931.
    const auto label = [&](int slot) { return std::atoi(region->FormatTimeLabel(slot, 0)); };
    for (int slot : {0, 1, 2}) EXPECT_EQ(region->GetBars()[slot].time, label(slot)) << slot;
    region->AddStyle(CCutStockTrend::kStyleMultiDay);
    region->OnCommand(CCutStockTrend::kFirstDaysCommand);
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}, {996, 20}}));
    // Guards the raw bar pointer below, whose highest index is 241 + 2 and so needs 244 received
    // slots.
    ASSERT_GE(region->GetReceivedCount(), kSlotsPerDay + 3);
    // The slots sit where labels could slip: the start of a day, the first minute after lunch, the
    // close, and today's first and third minutes behind the inserted block.
    for (int slot : {0, 1, 121, kSlotsPerDay - 1, kSlotsPerDay, kSlotsPerDay + 2}) {
        EXPECT_EQ(region->GetBars()[slot].time, label(slot)) << slot;
    }
    EXPECT_EQ(region->GetBars()[1].time, 5020931) << "the past day's date";
}

TEST_F(StockTrendDaysTest, AnotherDayCountRepaintsTheChartBeforeItsDaysArrive) {
    auto region = TodayRegion();
    for (UINT key : {VK_DOWN, VK_DOWN, VK_UP}) {
        // Clearing before each key makes every press prove its own repaint; one left from the
        // press before would hide a missing one.
        view_.repaints.clear();
        region->OnKeyDown(key, 1, 0);
        // The title names the days at once, also when no past day comes.
        const std::vector<CRect> updates = view_.UpdatesOf(region.get());
        EXPECT_NE(std::ranges::find(updates, region->GetRect()), updates.end()) << key;
    }
    EXPECT_EQ(region->GetExtraDays(), 1);
}

TEST_F(StockTrendDaysTest, TheDaysAxisEndsAtTheClose) {
    auto region = TodayRegion();
    region->OnKeyDown(VK_DOWN, 1, 0);
    ASSERT_TRUE(region->HasStyle(CCutStockTrend::kStyleMultiDay));
    // Only today held yet: its last slots are the close.
    EXPECT_EQ(region->FormatTimeLabel(kSlotsPerDay - 1, 2), CString("15:00"));
    EXPECT_EQ(region->FormatTimeLabel(kSlotsPerDay - 1, 1), CString("15:00"));
    Deliver(*region, DayAnswer(*region, 20240502, 990, {{995, 10}}));
    ASSERT_EQ(region->GetSlotCount(), 2 * kSlotsPerDay);
    EXPECT_EQ(region->FormatTimeLabel(2 * kSlotsPerDay - 1, 2), CString("15:00"));
    EXPECT_EQ(region->FormatTimeLabel(0, 2), CString("05/02")) << "the past day's start";
}

TEST_F(StockTrendDaysTest, IntervalStatisticsOverOneSlotAndOverTheSelection) {
    auto region = TodayRegion();
    TrendIntervalStats one;
    // Given dates and times, the statistics look the slots up by time; 931 on the trade date is
    // slot 1. A record without them, as further down, uses the selection.
    one.startDate = one.endDate = kTradeDate;
    one.startTime = one.endTime = 931;
    ASSERT_EQ(region->GetIntervalStats(&one), 1);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.firstPrice, 1020);
    EXPECT_EQ(one.lastPrice, 1020);
    EXPECT_EQ(one.highest, 1020);
    EXPECT_EQ(one.lowest, 1020);
    EXPECT_EQ(one.firstTime, one.lastTime);
    EXPECT_EQ(one.highestTime, one.firstTime);
    EXPECT_EQ(one.lowestTime, one.firstTime);
    EXPECT_EQ(CTime(one.firstTime).GetHour() * 100 + CTime(one.firstTime).GetMinute(), 931);
    EXPECT_EQ(one.previousPrice, 1000) << "the slot before";
    // 200 shares at 10.20 in units of 0.0001
    EXPECT_DOUBLE_EQ(one.amount, 200 * 1020 * 0.0001);

    // The selection on the price figure: three slots ending two before 3.
    region->GetPriceFigure()->SetSelection(3.0f, 0.0f);
    TrendIntervalStats selected;
    ASSERT_EQ(region->GetIntervalStats(&selected), 1);
    // Slots 0 to 2 are 09:30 to 09:32. The lowest is 1000 because slot 0 shows the reference
    // price, and the volumes 100, 200 and 300 add up to 600.
    EXPECT_EQ(selected.count, 3);
    EXPECT_EQ(selected.startTime, 930);
    EXPECT_EQ(selected.endTime, 932);
    EXPECT_EQ(selected.previousPrice, 1000) << "the previous close before slot 0";
    EXPECT_EQ(selected.highest, 1030);
    EXPECT_EQ(selected.lowest, 1000);
    EXPECT_DOUBLE_EQ(selected.volumeSum, 600);

    TrendIntervalStats empty;
    empty.startDate = empty.endDate = kTradeDate;
    // The start lies after the end, so no slot fits and the call returns 0.
    empty.startTime = 1400;
    empty.endTime = 935;
    EXPECT_EQ(region->GetIntervalStats(&empty), 0);
}

TEST_F(StockTrendDaysTest, TheExportWritesTheMinutesAsTextKeepingTheSignOfAFall) {
    std::vector<std::string> boxes;
    // Records the text of each message box and answers OK. It stays in place for all three
    // exports, so the last check can tell that only the failing one opened a box.
    plat::ModalHook::Scope answers{[&boxes](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        boxes.emplace_back(request.text.GetString());
        return IDOK;
    }};
    auto region = Region();
    Deliver(*region, MinuteAnswer(*region, 1000, {{1000, 100}, {970, 300}}));
    const std::string path = plat::ProgramPathOfHost(testing::TempDir() + "trend-export.txt");
    ASSERT_EQ(region->ExportData(path.c_str(), 1, nullptr), 1);
    const std::optional<std::string> text = plat::ReadFileContents(path);
    ASSERT_TRUE(text.has_value());
    // Prices are written in units of 1000 with two decimals and volumes in lots of 100 shares. The
    // second row has 970 - 1000 = -30, written as -0.03, an average of (100 * 1000 + 200 * 970) /
    // 300 = 980, and (300 - 100) / 100 = 2 lots.
    const CString expected =
        "股票名称:\t浦发银行\t股票代码:\t600000\r\n\r\n"
        "时间\t最新价\t涨跌幅\t均价\t量\t\r\n"
        "05030930\t1.00\t0.00\t1.00\t1\t\r\n"
        "05030931\t0.97\t-0.03\t0.98\t2\t\r\n";
    EXPECT_EQ(*text, std::string(expected.GetString()));
    // With 0 instead of 1 no tab separates a heading from its value. Comparing the first 30 bytes
    // is enough to see that.
    ASSERT_EQ(region->ExportData(path.c_str(), 0, nullptr), 1);
    EXPECT_EQ(plat::ReadFileContents(path)->substr(0, 30), std::string(CString("股票名称:浦发银行\t股票代码:600000").GetString()).substr(0, 30));

    const std::string missing = plat::ProgramPathOfHost(testing::TempDir() + "no-such-folder/x/trend.txt");
    // The folder does not exist, so the file cannot be opened: the export returns -1 and reports
    // it in a box.
    EXPECT_EQ(region->ExportData(missing.c_str(), 1, nullptr), -1);
    EXPECT_EQ(boxes, std::vector<std::string>{CString("保存失败").GetString()}) << "only the failed export";
}

}  // namespace
