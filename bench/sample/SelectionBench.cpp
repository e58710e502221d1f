// A stock selection over the sample model's shares (about 5000 at the
// full size), 500 day bars each read from the local files, with one and
// with three conditions, in last-bar and in history mode: the job runs
// on its thread and reports every stock to a window on this (pumping)
// thread. Its floor is the same reads and evaluations in a plain loop on
// one thread; the two are timed in turns (AlternatingRatio, time passed)
// and printed as "ratio" (goal at most 1.5), with the floor split into
// bar reading and evaluation and the cost of a message round trip.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "comm/CStockInfo.h"
#include "disk/BarFiles.h"
#include "disk/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "formula/AnalysisParams.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionCalcState.h"
#include "formula/ConditionGroupState.h"
#include "formula/FormulaLibrary.h"
#include "formula/SelectionScheme.h"
#include "formula/SelectionTester.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "sample/SampleModel.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/SelectionFixtures.h"
#include "tests/support/TemporaryFolder.h"

namespace selectionbench {
namespace {

constexpr int kBarsPerStock = 500;

std::int64_t Nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * std::int64_t{1'000'000'000} + now.tv_nsec;
}

// A program folder of its own holding the last 500 day bars of the
// sample model's shares, with the shares' records.
class SelectionMarket {
public:
    explicit SelectionMarket(int wanted) {
        setenv("JOLENSTAR_HOME", folder_.Path().c_str(), 1);
        ResetLocalDataPaths();
        ResetAppPathCache();
        InitLocalDataPaths();
        SampleOptions options;
        options.size = SampleSize::kFull;
        options.lastDate = 20240315;
        const SampleModel model(options);
        const auto& securities = model.Universe().Securities();
        for (int i = 0; i < static_cast<int>(securities.size()) && Count() < wanted; ++i) {
            if (securities[static_cast<std::size_t>(i)].kind != SampleSecurity::Kind::kShare) continue;
            const SampleSeries series = model.History().Run(i, nullptr);
            if (series.dayBars.size() < kBarsPerStock) continue;
            auto& stock = *stocks_.emplace_back(std::make_unique<CStockInfo>());
            stock.code = securities[static_cast<std::size_t>(i)].code;
            BarRequestSpec file{};
            file.period = 1;
            file.kind = kBarKindDay;
            file.code = stock.code;
            SaveAfterHoursData(&file, series.dayBars.data() + (series.dayBars.size() - kBarsPerStock), kBarsPerStock);
            range_.push_back(&stock);
        }
    }

    int Count() const { return static_cast<int>(range_.size()); }
    const std::vector<const CStockInfo*>& Range() const { return range_; }

private:
    testsupport::TemporaryFolder folder_;
    std::vector<std::unique_ptr<CStockInfo>> stocks_;
    std::vector<const CStockInfo*> range_;
};

// One group of one or three conditions, any of which selects.
class Conditions {
public:
    explicit Conditions(int count) {
        testsupport::AddFormula(formulas_, "MAS", CExpression::kTechnical, "A:MA(CLOSE,5);B:MA(CLOSE,20);");
        testsupport::AddFormula(formulas_, "VR", CExpression::kTechnical, "V:VOL;M:MA(VOL,5);");
        testsupport::AddFormula(formulas_, "RS", CExpression::kTechnical,
                                 "R:(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;");
        auto& group = *scheme_.groups.emplace_back(std::make_unique<ConditionGroup>());
        group.conditions.push_back(testsupport::Condition("MAS", CExpression::kTechnical, "A", 4, "B"));
        if (count > 1) {
            group.conditions.push_back(testsupport::Condition("VR", CExpression::kTechnical, "V", 0, "M"));
            group.conditions.push_back(testsupport::Condition("RS", CExpression::kTechnical, "R", 3, "20", "80"));
        }
    }
    const CFormulaMap& Formulas() const { return formulas_; }
    SelectionScheme& Scheme() { return scheme_; }

private:
    CFormulaMap formulas_;
    SelectionScheme scheme_;
};

// The job's target: counts the stocks reported until the job's end.
class Target {
public:
    Target() {
        static const bool registered = [] {
            WNDCLASS windowClass;
            windowClass.lpfnWndProc = &Target::Procedure;
            windowClass.lpszClassName = "SelectionBenchTarget";
            return RegisterClass(&windowClass) != 0;
        }();
        (void)registered;
        window_ = CreateWindow("SelectionBenchTarget", "", 0, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    ~Target() { DestroyWindow(window_); }
    HWND Window() const { return window_; }
    static std::atomic<int>& Ended() {
        static std::atomic<int> ended{0};
        return ended;
    }
    static std::atomic<int>& Selected() {
        static std::atomic<int> selected{0};
        return selected;
    }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != RegisterWindowMessage("Compile Data")) return DefWindowProc(window, message, wParam, lParam);
        if (wParam == kCalcItemDone && reinterpret_cast<const CalcProgressRecord*>(lParam)->value != nullptr) {
            Selected().fetch_add(1);
        }
        if (wParam == kCalcJobEnded) Ended().store(1);
        return 0;
    }
    HWND window_;
};

// The selection job, started and served to its end on this thread.
class SelectionRun {
public:
    void operator()() {
        const std::int64_t start = Nanoseconds();
        Target::Ended().store(0);
        if (StartCalcThread() != 1) std::abort();
        while (Target::Ended().load() == 0 || GetCalcJobContext().state.load() != CalcJobContext::kIdle) {
            plat::PumpWaitingMessages();
            std::this_thread::yield();
        }
        elapsedNs_ += Nanoseconds() - start;
        ++runs_;
    }
    double SecondsPerRun() const { return runs_ > 0 ? elapsedNs_ / 1e9 / runs_ : 0.0; }

private:
    std::int64_t elapsedNs_ = 0;
    int runs_ = 0;
};

// The same reads and evaluations in a plain loop, each phase timed.
class PlainLoop {
public:
    PlainLoop(const SelectionMarket& market, const Conditions& conditions, AnalysisParams& record)
        : market_(market), engine_(state_, lineIds_), tester_(engine_) {
        engine_.PrepareJob(HWND(), &conditions.Formulas(), record);
        engine_.SetHistoryMode(record.Has(AnalysisParams::kHistoryMode));
        engine_.BuildGroups(record, true);
    }
    void operator()() {
        for (const CStockInfo* stock : market_.Range()) {
            for (auto& state : engine_.Groups().front()->states) {
                const std::int64_t start = Nanoseconds();
                state->body.code = stock->code;
                const KLineArray* bars = ReadLocalHistoryData(state->RequestHeader(), &state->body, kReadAllRolled, 0);
                const std::int64_t read = Nanoseconds();
                readNs_ += read - start;
                if (bars == nullptr) continue;
                engine_.ShowBars(*stock, bars->data(), static_cast<int>(bars->size()), *state);
                tester_.TestLines(*state, 0, static_cast<int>(bars->size()));
                state->hits.clear();
                evaluateNs_ += Nanoseconds() - read;
            }
        }
        ++runs_;
    }
    double ReadMsPerRun() const { return runs_ > 0 ? readNs_ / 1e6 / runs_ : 0.0; }
    double EvaluateMsPerRun() const { return runs_ > 0 ? evaluateNs_ / 1e6 / runs_ : 0.0; }

private:
    const SelectionMarket& market_;
    std::atomic<int> state_{CalcJobContext::kRunning};
    std::atomic<int> lineIds_{CalcJobContext::kFirstLineId};
    CalcEngine engine_;
    SelectionTester tester_;
    std::int64_t readNs_ = 0;
    std::int64_t evaluateNs_ = 0;
    int runs_ = 0;
};

// Microseconds per synchronous send from another thread to a window of
// this thread.
double RoundTripMicroseconds(HWND window, int sends) {
    std::atomic<bool> done{false};
    const std::int64_t start = Nanoseconds();
    std::thread sender([&] {
        CalcProgressRecord progress;
        for (int i = 0; i < sends; ++i) {
            SendMessage(window, RegisterWindowMessage("Compile Data"), kCalcItemDone, reinterpret_cast<LPARAM>(&progress));
        }
        done.store(true);
    });
    while (!done.load()) plat::PumpWaitingMessages();
    sender.join();
    return (Nanoseconds() - start) / 1e3 / sends;
}

// Arguments: stocks wanted, conditions (1 or 3), history mode (0 or 1).
void SelectionAgainstPlainLoop(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        const SelectionMarket market(static_cast<int>(state.range(0)));
        FormulaLibrary library;
        library.Install();
        Conditions conditions(static_cast<int>(state.range(1)));
        AnalysisParams record;
        record.flags = AnalysisParams::kFromScheme | (state.range(2) != 0 ? AnalysisParams::kHistoryMode : 0);
        record.scheme = &conditions.Scheme();
        record.range = &market.Range();
        const Target target;
        CalcJobContext& job = GetCalcJobContext();
        job.record = &record;
        job.target = target.Window();
        job.formulas = &conditions.Formulas();
        job.range = market.Range();
        PlainLoop plain(market, conditions, record);
        SelectionRun selection;
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(selection, plain);
        state.counters["ratio"] = ratio.Median();
        state.counters["stocks"] = market.Count();
        state.counters["selected"] = Target::Selected().load() / std::max<double>(1.0, state.iterations());
        state.counters["stocks_per_s"] = market.Count() / std::max(1e-9, selection.SecondsPerRun());
        state.counters["read_ms"] = plain.ReadMsPerRun();
        state.counters["evaluate_ms"] = plain.EvaluateMsPerRun();
        state.counters["message_ms"] = RoundTripMicroseconds(target.Window(), market.Count()) * market.Count() / 1e3;
        job.record = nullptr;
        job.target = HWND();
        job.range.clear();
    }
    plat::Backend::Install(nullptr);
}
BENCHMARK(SelectionAgainstPlainLoop)
    ->Args({5000, 1, 0})
    ->Args({5000, 3, 0})
    ->Args({5000, 1, 1})
    ->Args({5000, 3, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace
}  // namespace selectionbench
