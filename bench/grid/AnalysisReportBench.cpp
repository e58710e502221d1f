// The interval report over 5000 shares. "IntervalResultsOverPlainVector":
// the job's per-stock results (14 columns each, "Compile Data" 4) taken
// by the report and the run's end, then one local sort by each column, against storing the
// same doubles in a plain vector and sorting its rows by each column by
// hand.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "bench/disk/OfflineMarket.h"
#include "bench/grid/AnnouncedColumns.h"
#include "bench/grid/BenchScreen.h"
#include "comm/StockLookup.h"
#include "formula/CalcJobRecords.h"
#include "formula/ResultColumnSet.h"
#include "grid/CGridPhaseReport.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"

namespace analysisbench {
namespace {

constexpr int kShares = 5000;
constexpr int kColumns = 14;
constexpr int kFirstId = 11324;

class IntervalRun {
public:
    IntervalRun() {
        gridbench::OpenScreen();
        for (const StockCode& code : benchmarket::WriteQuotedMarket(kShares)) {
            stocks_.push_back(FindStockByCode(&code, FALSE));
        }
        grid_ = new CGridPhaseReport;
        grid_->Create(CRect(0, 0, 1200, 800), gridbench::MakeScreenWindow(), 100, WS_CHILD | WS_VISIBLE);
        gridbench::AnnounceColumns(*grid_, kFirstId);
        for (int i = 0; i < kShares; ++i) {
            auto set = std::make_unique<ResultColumnSet>();
            for (int c = 0; c < kColumns; ++c) {
                set->AddColumn(kFirstId + c, CString());
                set->SetNumber(kFirstId + c, ((i * 7919 + c * 104729) % 200003) / 7.0 - 9000.0);
            }
            sets_.push_back(std::move(set));
        }
    }

    void Clear() { grid_->Restart(); }

    // What the report does with a run's results and one sort per column.
    void Report() {
        for (int i = 0; i < kShares; ++i) {
            std::vector<ResultColumnSet*> sets{sets_[static_cast<std::size_t>(i)].get()};
            CalcValueBlock value;
            value.columns = &sets;
            value.stock = stocks_[static_cast<std::size_t>(i)];
            CalcProgressRecord progress;
            progress.total = kShares;
            progress.index = i;
            progress.value = &value;
            grid_->OnCompileData(kCalcItemDone, reinterpret_cast<LPARAM>(&progress));
        }
        grid_->OnCompileData(kCalcJobEnded, 0);
        for (int c = 0; c < kColumns; ++c) grid_->SortByField(kFirstId + c);
    }

    // The same doubles kept in a vector and its rows sorted by each column.
    void PlainVector() {
        using Row = std::pair<const CStockInfo*, std::array<double, kColumns>>;
        std::vector<Row> rows;
        for (int i = 0; i < kShares; ++i) {
            Row row{stocks_[static_cast<std::size_t>(i)], {}};
            for (int c = 0; c < kColumns; ++c) row.second[c] = sets_[static_cast<std::size_t>(i)]->Number(kFirstId + c);
            rows.push_back(row);
        }
        for (int c = 0; c < kColumns; ++c) {
            std::stable_sort(rows.begin(), rows.end(),
                             [c](const Row& a, const Row& b) { return a.second[c] > b.second[c]; });
        }
        benchmark::DoNotOptimize(rows.data());
    }

private:
    CGridPhaseReport* grid_ = nullptr;
    std::vector<const CStockInfo*> stocks_;
    std::vector<std::unique_ptr<ResultColumnSet>> sets_;
};

IntervalRun& Run() {
    static IntervalRun run;
    return run;
}

void IntervalResultsTaken(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Run().Clear();
        state.ResumeTiming();
        Run().Report();
    }
}

void IntervalResultsOverPlainVector(benchmark::State& state) {
    auto report = [] { Run().Report(); };
    auto plain = [] { Run().PlainVector(); };
    auto clear = [] { Run().Clear(); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(report, plain, clear);
    state.counters["ratio"] = ratio.Median();
}

BENCHMARK(IntervalResultsTaken)->Unit(benchmark::kMillisecond);
BENCHMARK(IntervalResultsOverPlainVector)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace analysisbench
