// A screening of the sample market (every share with 500 day bars) on a
// screening formula that joins two conditions, as the program runs it
// (the job and its threads, every stock reported to a window of this
// thread, which sleeps in its message loop between the job's sends),
// against the same reads and evaluations in a plain loop spread over
// every core (one engine per core over its share of the stocks). Timed in
// turns (AlternatingRatio, time passed) and printed as "ratio" (goal: at
// most 1.1), with the cores the loop used, the stocks per second of both
// and the time the job's start took of each run.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "bench/sample/SelectionBenchSupport.h"
#include "formula/FormulaLibrary.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "tests/support/AlternatingRatio.h"

namespace selectionbench {
namespace {

// The plain loop on every core, each over its share of the stocks.
class PlainLoopOnAllCores {
public:
    PlainLoopOnAllCores(const SelectionMarket& market, const Conditions& conditions, AnalysisParams& record) {
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const auto& range = market.Range();
        const std::size_t share = (range.size() + cores - 1) / cores;
        for (std::size_t first = 0; first < range.size(); first += share) {
            const std::span<const CStockInfo* const> stocks(range.data() + first, std::min(share, range.size() - first));
            loops_.push_back(std::make_unique<PlainLoop>(stocks, conditions, record));
        }
    }
    void operator()() {
        const std::int64_t start = Nanoseconds();
        std::vector<std::thread> threads;
        for (auto& loop : loops_) threads.emplace_back([&loop] { (*loop)(); });
        for (std::thread& thread : threads) thread.join();
        elapsedNs_ += Nanoseconds() - start;
        ++runs_;
    }
    int Cores() const { return static_cast<int>(loops_.size()); }
    double SecondsPerRun() const { return runs_ > 0 ? elapsedNs_ / 1e9 / runs_ : 0.0; }

private:
    std::vector<std::unique_ptr<PlainLoop>> loops_;
    std::int64_t elapsedNs_ = 0;
    int runs_ = 0;
};

// Arguments: stocks wanted.
void ScreeningAgainstPlainLoopOnAllCores(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        const SelectionMarket market(static_cast<int>(state.range(0)));
        FormulaLibrary library;
        library.Install();
        Conditions conditions{Conditions::TwoInOneFormula{}};
        AnalysisParams record = SchemeRecord(conditions, market);
        const Target target;
        const JobContextScope job(record, target.Window(), &conditions.Formulas(), market.Range());
        PlainLoopOnAllCores plain(market, conditions, record);
        SelectionRun screening;
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(screening, plain);
        state.counters["ratio"] = ratio.Median();
        state.counters["stocks"] = market.Count();
        state.counters["cores"] = plain.Cores();
        state.counters["selected"] = Target::Selected().load() / std::max<double>(1.0, state.iterations());
        state.counters["job_stocks_per_s"] = market.Count() / std::max(1e-9, screening.SecondsPerRun());
        state.counters["start_ms"] = screening.StartSecondsPerRun() * 1e3;
        state.counters["loop_stocks_per_s"] = market.Count() / std::max(1e-9, plain.SecondsPerRun());
    }
    plat::Backend::Install(nullptr);
}
BENCHMARK(ScreeningAgainstPlainLoopOnAllCores)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(21);

}  // namespace
}  // namespace selectionbench
