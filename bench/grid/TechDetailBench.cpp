// The bar detail ("日线成交明细") on the headless screen. "TechDetailWeeks":
// ten years of day bars arriving in four overlapping answers (0x0402) to
// a week page's list, which merges them by date, rolls them into weeks
// and works out the five-bar averages, against the same merge, roll-up
// and averages in a plain loop. The list fills its page when it paints
// next, once for the four answers: painting is not measured here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/grid/BenchScreen.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "disk/files/PeriodBuilding.h"
#include "grid/CGridTechDetail.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"

namespace techdetailbench {
namespace {

constexpr int kYears = 10;
constexpr int kAnswers = 4;
// Each answer but the last reaches this many bars back into the range of the next older one, so
// the merge has repeated dates to resolve.
constexpr int kOverlap = 20;
constexpr int kAveraged = 5;
constexpr std::uint32_t kWeekPage = 7;
constexpr std::uint32_t kBarKind = 101;

const CStockInfo& Share() {
    static const CStockInfo* share = gridbench::BenchShare("600011", 10000);
    return *share;
}

// The weekdays of ten years up to 2024, oldest first.
std::vector<KLineRecord> TenYears() {
    std::vector<KLineRecord> bars;
    for (int year = 2024 - kYears + 1; year <= 2024; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 28; ++day) {
                // Two days out of each seven are left out, and 28 days hold four whole cycles, so
                // a month gives 20 bars, a year 240 and the ten years 2400. In month 1, for
                // instance, days 4 and 5 drop out, because 4 + 1 and 5 + 1 leave 5 and 6. The
                // pattern shifts with the month number and does not follow the real calendar.
                if ((day + month) % 7 >= 5) continue;
                KLineRecord bar{};
                // The date as one decimal number, 20150101 for the first bar, so comparing times
                // as integers orders the bars by date.
                bar.time = year * 10000 + month * 100 + day;
                // The close cycles through 10000 to 10499 and the open sits 20 below it, so the
                // price check in PlainLoop drops none of these bars.
                bar.close = 10000 + static_cast<std::int32_t>(bars.size() % 500);
                bar.open = bar.close - 20;
                bar.high = bar.close + 30;
                bar.low = bar.open - 10;
                bar.volume = 100000 + static_cast<std::uint32_t>(bars.size() % 977) * 100;
                bars.push_back(bar);
            }
        }
    }
    return bars;
}

// The newest quarter first, each answer overlapping the one before it.
std::vector<std::string> Answers(const std::vector<KLineRecord>& bars) {
    std::vector<std::string> answers;
    const int quarter = static_cast<int>(bars.size()) / kAnswers;
    for (int n = 0; n < kAnswers; ++n) {
        // With 2400 bars a quarter is 600. Answer 0 carries bars 1780 to 2399, answer 1 bars 1180
        // to 1799, answer 2 bars 580 to 1199 and answer 3 bars 0 to 599, where max stops the
        // overlap at the first bar. That is 2460 bars sent, 60 of them twice.
        const int last = static_cast<int>(bars.size()) - n * quarter;
        const int first = std::max(last - quarter - kOverlap, 0);
        RequestHeader header;
        header.type = kPacketBars;
        header.code = Share().code;
        PacketWriter out(header);
        out.Put(historylayout::kBarCountAt, std::int32_t{last - first});
        for (int i = first; i < last; ++i) out.Put(HistoryBarOf(bars[static_cast<std::size_t>(i)]));
        answers.push_back(out.Take());
    }
    return answers;
}

// One row of the plain loop's result. Both averages begin as the bar's own close and volume, and
// the first four rows keep them because they have no five bars to average.
struct PlainBar {
    KLineRecord bar;
    std::int32_t averageClose;
    std::uint32_t averageVolume;
};

class BarDay {
public:
    BarDay() : answers_(Answers(TenYears())) {
        // The initialiser of the static runs once per process, so the column table is built a
        // single time, before Fresh sets up a grid.
        static const bool columns = [] {
            BuildColumnDefTable();
            return true;
        }();
        (void)columns;
        screen_ = gridbench::MakeScreenWindow();
    }

    // A new week page's list, its answers keyed to it.
    void Fresh() {
        // The pointer is null on the first call only. Later calls take down the previous list, so
        // bars it has already merged do not carry over into the next run.
        if (grid_ != nullptr) grid_->DestroyWindow();
        grid_ = new CGridTechDetail;
        grid_->Create(CRect(0, 0, 900, 700), screen_, 1, WS_CHILD | WS_VISIBLE);
        PageInfo page{};
        page.pageWord = kBarKind;
        page.secondWord = kWeekPage;
        page.stockCode = Share().code;
        grid_->SetStockRecord(page);
        grid_->SetupGrid(CTableBaseWnd::GridSetupFor(page, "缺省"));
        // Read after the page and the grid setup are in place. Only the header of each stored
        // answer is rewritten with it, so the same bar records serve every new list.
        const DWORD key = grid_->GetRequestKey();
        const auto index = static_cast<BYTE>(GetCurrentRequestIndex());
        for (std::string& answer : answers_) {
            PacketWriter keyed;
            keyed.Bytes(answer);
            RequestHeader header = keyed.Header();
            header.requestIndex = index;
            header.key = key;
            keyed.SetHeader(header);
            answer = keyed.Take();
        }
    }
    // Fresh must have run first, since it makes the grid and keys the answers to it.
    void Listed() {
        for (const std::string& answer : answers_) {
            const CommEvent event = testsupport::CompleteAnswerEvent(answer);
            grid_->ReceiveAnswer(&event);
        }
        benchmark::DoNotOptimize(grid_->ShownBars().data());
    }
    // The floor for Listed. The merge, roll-up and averages sit inside the outer loop, so they are
    // redone after each answer, over 620, 1220, 1820 and finally 2400 merged day bars.
    void PlainLoop() {
        raw_.clear();
        for (const std::string& answer : answers_) {
            const PacketReader packet(answer.data(), static_cast<int>(answer.size()));
            for (const HistoryBarRecord& bar :
                 packet.Records<HistoryBarRecord>(historylayout::kBarsAt, packet.Get<std::int32_t>(historylayout::kBarCountAt))) {
                raw_.push_back(KLineRecordOf(bar));
            }
            // The sort has to be stable: of two bars with one date the earlier arrival stays
            // first, so the pass below lets the later answer's bar win.
            std::stable_sort(raw_.begin(), raw_.end(),
                             [](const KLineRecord& a, const KLineRecord& b) { return a.time < b.time; });
            // Compacts raw_ in place. The write position never passes the bar being read, so no
            // unread bar is overwritten.
            std::size_t kept = 0;
            for (const KLineRecord& bar : raw_) {
                if (bar.open <= 0 || bar.close <= 0) continue;
                if (kept > 0 && raw_[kept - 1].time == bar.time) {
                    raw_[kept - 1] = bar;
                } else {
                    raw_[kept++] = bar;
                }
            }
            raw_.resize(kept);
            BarRequestSpec weeks{};
            weeks.period = 7;
            weeks.kind = kBarKindDay;
            weeks.code = Share().code;
            const KLineArray* rolled = BuildPeriodKLines(raw_.data(), static_cast<int>(raw_.size()), &weeks, kRollBufferA);
            shown_.clear();
            for (const KLineRecord& bar : *rolled) shown_.push_back({bar, bar.close, bar.volume});
            // Starts at row 4, which averages rows 0 to 4. In an earlier row the unsigned k + 1 -
            // kAveraged would wrap round.
            for (std::size_t k = kAveraged - 1; k < shown_.size(); ++k) {
                std::int64_t closes = 0;
                std::uint64_t volumes = 0;
                for (std::size_t j = k + 1 - kAveraged; j <= k; ++j) {
                    closes += shown_[j].bar.close;
                    volumes += shown_[j].bar.volume;
                }
                shown_[k].averageClose = static_cast<std::int32_t>(closes / kAveraged);
                shown_[k].averageVolume = static_cast<std::uint32_t>(volumes / kAveraged);
            }
        }
        benchmark::DoNotOptimize(shown_.data());
    }

private:
    std::vector<std::string> answers_;
    CWnd* screen_ = nullptr;
    CGridTechDetail* grid_ = nullptr;
    std::vector<KLineRecord> raw_;
    std::vector<PlainBar> shown_;
};

// Shared by both benchmarks and built on first use. In TechDetailWeeks that call falls in the
// paused part, so making the bars is not timed there.
BarDay& Day() {
    static BarDay day;
    return day;
}

void TechDetailWeeks(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Day().Fresh();
        state.ResumeTiming();
        Day().Listed();
    }
}

void TechDetailWeeksOverPlainLoop(benchmark::State& state) {
    auto grid = [] { Day().Listed(); };
    auto plain = [] { Day().PlainLoop(); };
    auto fresh = [] { Day().Fresh(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(grid, plain, fresh);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(TechDetailWeeks)->Unit(benchmark::kMillisecond);
BENCHMARK(TechDetailWeeksOverPlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace techdetailbench
