// A share's intraday page (OverlaidTrendPage.h): the cross-hair walked
// through the day's 241 minutes with the buy/sell force shown, against the
// same XOR cross-hair draws and data-box texts alone; and a day of quote
// pushes into the page with three overlaid shares, against the same series
// updates in a plain loop, with the pushes read from memory or kept in the
// first-level cache. Each pair is timed in turns (AlternatingRatio).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/chart/trend/OverlaidTrendPage.h"
#include "chart/kline/CrossCursorPen.h"
#include "chart/kline/ViewWindowDC.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace trendcursorbench {
namespace {

using namespace overlaidpage;

// The cross-hair's lines in XOR on the window, the last one's erased and
// the new one's drawn over the rows from the price figure's top to the
// buy/sell force figure's bottom, and the data box's texts, as a step of
// the walk draws them.
void DrawCrossHairAlone(CCutStockTrend& region, CKxView& view, int slot) {
    ViewWindowDC dc(&view);
    const CRect top = region.GetPriceFigure()->GetPainter()->GetDrawArea();
    const CRect bottom = region.GetBuySellFigure()->GetPainter()->GetDrawArea();
    const CrossCursorPen pen(dc.Get());
    for (int x : {static_cast<int>(region.GetPriceFigure()->GetPointX(std::max(slot - 1, 0))),
                  static_cast<int>(region.GetPriceFigure()->GetPointX(slot))}) {
        dc.Get()->MoveTo(x, top.top + 1);
        dc.Get()->LineTo(x, bottom.bottom);
        dc.Get()->MoveTo(top.left + 1, 200);
        dc.Get()->LineTo(bottom.right, 200);
    }
    int layout = 0;
    benchmark::DoNotOptimize(region.FormatDataBox(slot, &layout).size());
}

void CursorWalk(benchmark::State& state) {
    CursorPage page;
    CCutStockTrend& region = page.Region();
    region.SetSubIndicator(CCutStockTrend::kModeBuySellForce, FALSE);
    page.Deliver(page.MinutesAnswer(kPacketTrendMinutes, region.GetRequestKey(), *page.Stocks()[0], kMinutes));
    testsupport::AlternatingRatio ratio;
    auto walked = [&] {
        for (int slot = 0; slot < kMinutes; ++slot) region.SetCursor(slot, 200, &page.View());
        region.SetCursor(-1, -1, &page.View());
    };
    auto alone = [&] {
        for (int slot = 0; slot < kMinutes; ++slot) DrawCrossHairAlone(region, page.View(), slot);
    };
    for (auto _ : state) ratio.Run(walked, alone);
    if (region.GetReceivedCount() != kMinutes) state.SkipWithError("the minutes did not reach the region");
    state.counters["walked_over_alone"] = ratio.Median();
    state.counters["walked_over_alone_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

// The same series of the four shares updated from the same pushes: the
// stock found by its code, the minute's price, volume and average, and
// for the page's own share also the bid and ask sums and the volume
// ratio its sub-figures show.
struct PlainSeries {
    struct Stock {
        std::vector<std::int32_t> prices = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> volumes = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> averages = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> bids = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> asks = std::vector<std::int32_t>(kMinutes);
        std::vector<std::int32_t> ratios = std::vector<std::int32_t>(kMinutes);
        std::uint32_t total = 0;
        double amount = 0.0;
    };
    std::vector<Stock> stocks = std::vector<Stock>(kOverlays + 1);

    static std::int32_t LevelSum(const PacketReader& push, std::size_t first) {
        std::int32_t sum = 0;
        for (std::size_t level = 0; level < kQuoteLevels; ++level) {
            sum += push.Get<std::int32_t>(first + level * sizeof(QuoteLevelRecord) + offsetof(QuoteLevelRecord, volume));
        }
        return sum;
    }

    void Take(const std::vector<CStockInfo*>& records, const std::string& bytes) {
        const PacketReader push(bytes.data(), static_cast<int>(bytes.size()));
        const auto count = push.Get<std::uint32_t>(quotelayout::kPushCountAt);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t at = quotelayout::kPushRecordsAt + k * kQuoteRecordSize;
            const StockCode code = push.CodeAt(at);
            for (std::size_t s = 0; s < records.size(); ++s) {
                if (!(code == records[s]->code)) continue;
                Stock& stock = stocks[s];
                const auto minute = push.Get<std::uint16_t>(at + quotelayout::kMinuteAt);
                const auto price = push.Get<std::int32_t>(at + quotelayout::kLastAt);
                const auto total = push.Get<std::uint32_t>(at + quotelayout::kVolumeAt);
                const std::int32_t volume = static_cast<std::int32_t>(total - stock.total);
                stock.total = total;
                stock.amount += static_cast<double>(volume) * price;
                stock.prices[minute] = price;
                stock.volumes[minute] += volume;
                stock.averages[minute] = static_cast<std::int32_t>(stock.amount / total + 0.5);
                if (s != 0) continue;
                stock.bids[minute] = LevelSum(push, at + quotelayout::kBidsAt);
                stock.asks[minute] = LevelSum(push, at + quotelayout::kAsksAt);
                stock.ratios[minute] =
                    static_cast<std::int32_t>((kMinutes - 1) * double(total) / ((minute + 1) * double(kRatioBase)));
            }
        }
        benchmark::DoNotOptimize(stocks.data());
    }
};

// A day of pushes into the page with three overlays against the plain
// loop over the same pushes; next(step) gives the push of a step.
template <class NextPush>
void PushedDay(benchmark::State& state, CursorPage& page, NextPush next) {
    CCutStockTrend& region = page.Region();
    const std::vector<CStockInfo*>& stocks = page.Stocks();
    constexpr int kSteps = kMinutes * kPushesPerMinute;
    // Each pass starts from one minute of every share.
    auto reset = [&] { page.StartDay(); };
    PlainSeries plain;
    testsupport::AlternatingRatio ratio;
    auto taken = [&] {
        for (int step = 0; step < kSteps; ++step) page.Deliver(next(step));
    };
    auto updated = [&] {
        for (int step = 0; step < kSteps; ++step) plain.Take(stocks, next(step));
    };
    for (auto _ : state) ratio.Run(taken, updated, reset);
    reset();
    taken();
    if (region.GetReceivedCount() != kMinutes || region.GetOverlay(kOverlays - 1)->m_nReceived != kMinutes) {
        state.SkipWithError("the pushes did not reach the region");
    }
    state.counters["taken_over_updated"] = ratio.Median();
    state.counters["taken_over_updated_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

// The day's pushes made beforehand: a pass reads 3 MB of them from memory.
void OverlaidPushes(benchmark::State& state) {
    CursorPage page;
    page.AddOverlays();
    const std::vector<std::string> pushes = DayOfPushes(page.Stocks());
    PushedDay(state, page, [&](int step) -> const std::string& { return pushes[static_cast<std::size_t>(step)]; });
}

// One push whose minute, price and volume each step writes in place, on
// both sides: the push stays in the first-level cache.
void OverlaidPushesInCache(benchmark::State& state) {
    CursorPage page;
    page.AddOverlays();
    const std::vector<CStockInfo*>& stocks = page.Stocks();
    PacketWriter push;
    push.Bytes(QuotePush(stocks, 0));
    PushedDay(state, page, [&](int step) -> const std::string& {
        for (std::size_t k = 0; k < stocks.size(); ++k) {
            const std::size_t at = quotelayout::kPushRecordsAt + k * kQuoteRecordSize;
            push.Put(at + quotelayout::kMinuteAt, static_cast<std::uint16_t>(step / kPushesPerMinute));
            push.Put(at + quotelayout::kLastAt, PriceAt(static_cast<int>(k), step));
            push.Put(at + quotelayout::kVolumeAt, static_cast<std::uint32_t>(1000 + step * 10));
        }
        return push.Data();
    });
}

BENCHMARK(CursorWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(OverlaidPushes)->Unit(benchmark::kMillisecond);
BENCHMARK(OverlaidPushesInCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trendcursorbench
