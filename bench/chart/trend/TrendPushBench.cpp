// A share's intraday page region with its three figures (price, volume,
// lines) on 800 x 600: each pushed minute taken into the region and the
// region painted, as a page does on every minute push. The region starts
// each pass with the answer of the morning's 120 minutes and takes the
// afternoon's 120 as pushes; the answer is outside the timing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/TickRecord.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "bench/chart/trend/PaintRegionChildren.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/MemorySurface.h"
#include "tests/support/PacketHeaders.h"

namespace trendbench {
namespace {

constexpr WORD kShares = 0x1101;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kMorning = 120;
constexpr int kDay = 240;
constexpr std::int32_t kReference = 10000;

// A price walk around the reference, in thousandths.
std::int32_t PriceAt(int minute) { return kReference + (minute * 37) % 400 - 200; }

class TrendPage {
public:
    TrendPage() {
        static const int items = GetPublicData()->InitDefaultItems();
        (void)items;
        AddMarket();
        view_.SetMainData(&main_);
        region_ = std::make_unique<CCutStockTrend>(CRect(0, 0, kWidth, kHeight), &view_, stock_,
                                                   CCutStockTrend::kStyleFullPage);
        region_->Layout(CRect(0, 0, kWidth, kHeight), &view_, FALSE);
        answer_ = MorningAnswer();
        for (int minute = kMorning; minute < kDay; ++minute) pushes_.push_back(MinutePush(minute));
    }
    ~TrendPage() {
        region_.reset();
        DestroyAllMarketTables();
    }
    TrendPage(const TrendPage&) = delete;
    TrendPage& operator=(const TrendPage&) = delete;

    void TakeMorning() { Deliver(answer_); }
    const std::vector<std::string>& Pushes() const { return pushes_; }
    void Deliver(const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        region_->ReceiveAnswer(&event, &view_);
    }
    void Paint() { trendbench::PaintRegionChildren(*region_, surface_.Dc(), RECT{0, 0, kWidth, kHeight}); }
    int Minutes() const { return region_->GetReceivedCount(); }

private:
    // The share's market: 09:30-11:30 and 13:00-15:00.
    void AddMarket() {
        StockCode code;
        code.marketType = kShares;
        code.SetCode("600000");
        stock_ = testsupport::RegisterOneShareMarket(code, 20240503, kReference);
    }

    // A 0x0301 answer keyed to the region: header, the quote's body with
    // the reference price as the open, then price and volume per minute.
    std::string MorningAnswer() const {
        PacketWriter out(
            testsupport::AnswerHeaderOf(kPacketTrendMinutes, region_->GetRequestKey(), stock_->code, kMorning));
        StockQuoteBody body{};
        body.open = kReference;
        out.Put(trendlayout::kMinuteQuoteBodyAt, body);
        for (int minute = 0; minute < kMorning; ++minute) {
            out.Put(IndexMinutePoint{PriceAt(minute), 1000 + static_cast<std::uint32_t>(minute) * 10});
        }
        return out.Take();
    }

    // A 0x0A06 push of one minute record of the share.
    std::string MinutePush(int minute) const {
        PacketWriter out(testsupport::AnswerHeaderOf(kPacketMinutePush));
        out.Put(kWideCountAt, std::uint32_t{1});
        out.Put(stock_->code);
        out.Put(std::int32_t{1});
        TickRecord tick;
        tick.minuteIndex = static_cast<WORD>(minute);
        tick.price = PriceAt(minute);
        tick.volume = 2000 + static_cast<std::uint32_t>(minute) * 10;
        out.Put(tick);
        return out.Take();
    }

    CStockInfo* stock_ = nullptr;
    CZelMainLink main_;
    CKxView view_;
    std::unique_ptr<CCutStockTrend> region_;
    std::string answer_;
    std::vector<std::string> pushes_;
    testsupport::MemorySurface surface_{kWidth, kHeight};
};

// Time per pushed minute: taken, or taken and painted.
void PushedMinutes(benchmark::State& state, bool paint) {
    TrendPage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.TakeMorning();
        state.ResumeTiming();
        for (const std::string& push : page.Pushes()) {
            page.Deliver(push);
            if (paint) page.Paint();
        }
    }
    if (page.Minutes() != kDay) state.SkipWithError("the pushes did not reach the region");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(page.Pushes().size()));
}

// The region painted alone with a full day.
void FullDayPaint(benchmark::State& state) {
    TrendPage page;
    page.TakeMorning();
    for (const std::string& push : page.Pushes()) page.Deliver(push);
    for (auto _ : state) page.Paint();
}

BENCHMARK_CAPTURE(PushedMinutes, Taken, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PushedMinutes, TakenAndPainted, true)->Unit(benchmark::kMillisecond);
BENCHMARK(FullDayPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trendbench
