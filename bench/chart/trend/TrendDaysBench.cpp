// A share's intraday page in the 最近10日 view on 800 x 600: ten day
// answers of 241 minutes merged one by one and the region painted, against
// filling the same series in a plain loop and the same paint (of a page
// that holds the ten days); and the ten
// days exported as text (2410 lines) against formatting the same lines
// alone. Each pair is timed in turns (AlternatingRatio).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/TrendPoint.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/base/CString.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/AlternatingRatio.h"
#include "bench/chart/trend/PaintRegionChildren.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/MemorySurface.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/PacketHeaders.h"

namespace trenddaysbench {
namespace {

constexpr WORD kShares = 0x1101;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTradeDate = 20240503;
constexpr int kDays = 10;
constexpr int kMinutes = 241;
constexpr std::int32_t kReference = 10000;
// The past days, newest first: the weekdays before the trading date.
constexpr int kPastDates[kDays - 1] = {20240502, 20240501, 20240430, 20240429, 20240426,
                                       20240425, 20240424, 20240423, 20240422};

std::int32_t PriceAt(int day, int minute) { return kReference + (day * 53 + minute * 37) % 400 - 200; }
std::uint32_t VolumeAt(int minute) { return 1000 + static_cast<std::uint32_t>(minute) * 10; }

class DaysPage {
public:
    DaysPage() {
        static const int items = GetPublicData()->InitDefaultItems();
        (void)items;
        StockCode code;
        code.marketType = kShares;
        code.SetCode("600000");
        // The second page of a benchmark shares the first one's market.
        stock_ = FindStockByCode(&code, FALSE);
        ownsMarket_ = stock_ == nullptr;
        if (ownsMarket_) stock_ = testsupport::RegisterOneShareMarket(code, kTradeDate, kReference);
        view_.SetMainData(&main_);
        region_ = std::make_unique<CCutStockTrend>(CRect(0, 0, kWidth, kHeight), &view_, stock_,
                                                   CCutStockTrend::kStyleFullPage);
        region_->Layout(CRect(0, 0, kWidth, kHeight), &view_, FALSE);
        answers_.push_back(DayAnswer(0, 0));
        for (int day = 0; day < kDays - 1; ++day) answers_.push_back(DayAnswer(kPastDates[day], day + 1));
    }
    ~DaysPage() {
        region_.reset();
        if (ownsMarket_) DestroyAllMarketTables();
    }
    DaysPage(const DaysPage&) = delete;
    DaysPage& operator=(const DaysPage&) = delete;

    // Back to one day, then the 最近10日 view waiting for its days.
    void Reset() {
        region_->ShowDays(0);
        region_->ShowDays(kDays - 1);
    }
    void TakeDays() {
        for (const std::string& answer : answers_) {
            const CommEvent event = testsupport::CompleteAnswerEvent(answer);
            region_->ReceiveAnswer(&event, &view_);
        }
    }
    void Paint() { trendbench::PaintRegionChildren(*region_, surface_.Dc(), RECT{0, 0, kWidth, kHeight}); }
    CCutStockTrend& Region() { return *region_; }

private:
    // A 0x0304 answer keyed to the region: the day record, then points of
    // price and cumulative volume.
    std::string DayAnswer(int date, int day) const {
        PacketWriter out(testsupport::AnswerHeaderOf(kPacketTrendDay, region_->GetRequestKey(), stock_->code));
        TrendDayRecord record;
        record.date = date;
        record.previousClose = kReference;
        record.minuteCount = kMinutes;
        out.Put(trendlayout::kDayRecordAt, record);
        std::uint32_t total = 0;
        for (int minute = 0; minute < kMinutes; ++minute) {
            total += VolumeAt(minute);
            out.Put(TrendDayPoint{PriceAt(day, minute), total, 0.0f, {}});
        }
        return out.Take();
    }

    CStockInfo* stock_ = nullptr;
    bool ownsMarket_ = false;
    CZelMainLink main_;
    CKxView view_;
    std::unique_ptr<CCutStockTrend> region_;
    std::vector<std::string> answers_;
    testsupport::MemorySurface surface_{kWidth, kHeight};
};

// The same series filled from the same items in a plain loop.
struct PlainSeries {
    std::vector<TrendPoint> minutes = std::vector<TrendPoint>(kDays * kMinutes);
    std::vector<std::int32_t> volumes = std::vector<std::int32_t>(kDays * kMinutes);
    std::vector<std::int32_t> averages = std::vector<std::int32_t>(kDays * kMinutes);

    void Fill() {
        for (int day = 0; day < kDays; ++day) {
            std::uint32_t total = 0;
            double amount = 0.0;
            for (int minute = 0; minute < kMinutes; ++minute) {
                const auto at = static_cast<std::size_t>(day * kMinutes + minute);
                const std::uint32_t volume = VolumeAt(minute);
                total += volume;
                minutes[at].price = PriceAt(day, minute);
                volumes[at] = static_cast<std::int32_t>(volume);
                amount += static_cast<double>(volume) * PriceAt(day, minute);
                averages[at] = static_cast<std::int32_t>(amount / total + 0.5);
            }
        }
        benchmark::DoNotOptimize(averages.data());
    }
};

void TenDaysMerged(benchmark::State& state) {
    DaysPage page;
    // The same paint on the plain side: of a page that holds the ten days.
    DaysPage held;
    held.Reset();
    held.TakeDays();
    PlainSeries plain;
    testsupport::AlternatingRatio ratio;
    auto merged = [&page] {
        page.TakeDays();
        page.Paint();
    };
    auto filled = [&held, &plain] {
        plain.Fill();
        held.Paint();
    };
    auto reset = [&page] { page.Reset(); };
    for (auto _ : state) ratio.Run(merged, filled, reset);
    page.TakeDays();
    if (page.Region().GetReceivedCount() != kDays * kMinutes) state.SkipWithError("the days did not reach the region");
    state.counters["merged_over_filled"] = ratio.Median();
}

void TenDaysExported(benchmark::State& state) {
    DaysPage page;
    page.Reset();
    page.TakeDays();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "jolenstar-trend-export.txt";
    const std::string path = plat::ProgramPathOfHost(file);
    testsupport::AlternatingRatio ratio;
    auto exported = [&] { benchmark::DoNotOptimize(page.Region().ExportData(path.c_str(), 1, nullptr)); };
    // The lines alone: the labels, prices and volumes of every minute.
    auto formatted = [&page] {
        CString text;
        CString line;
        const CCutStockTrend& region = page.Region();
        for (int slot = 0; slot < region.GetReceivedCount(); ++slot) {
            const std::int32_t price = region.GetMinutes()[slot].price;
            line.Format("%s\t%.2f\t%.2f\t%.2f\t%d\t\r\n", page.Region().FormatTimeLabel(slot, 0).GetString(),
                        price / 1000.0, (price - kReference) / 1000.0, region.GetAverages()[slot] / 1000.0,
                        region.GetVolumes()[slot] / 100);
            text += line;
        }
        benchmark::DoNotOptimize(text.GetLength());
    };
    for (auto _ : state) ratio.Run(exported, formatted);
    std::filesystem::remove(file);
    state.counters["exported_over_formatted"] = ratio.Median();
}

BENCHMARK(TenDaysMerged)->Unit(benchmark::kMillisecond);
BENCHMARK(TenDaysExported)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trenddaysbench
