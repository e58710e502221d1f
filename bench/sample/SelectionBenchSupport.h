#pragma once
// What the calculation-job benchmarks share: a program folder holding the
// sample model's shares with their last 500 day bars, the conditions of
// the selections, their reads and evaluations in a plain loop, the window
// the jobs report to, the job context filled for a run and a selection
// run served to its end on this thread.

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "comm/CStockInfo.h"
#include "disk/files/BarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "formula/AnalysisParams.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/MonitorItem.h"
#include "formula/SelectionScheme.h"
#include "formula/SelectionTester.h"
#include "formula/ConditionGroupState.h"
#include "formula/ConditionCalcState.h"
#include "formula/CalcEngine.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "sample/SampleModel.h"
#include "tests/support/SelectionFixtures.h"
#include "tests/support/TemporaryFolder.h"

namespace selectionbench {

inline constexpr int kBarsPerStock = 500;

inline std::int64_t Nanoseconds() {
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

// One group of one or three conditions, any of which selects; or one
// condition on a screening formula that itself joins two conditions.
class Conditions {
public:
    struct TwoInOneFormula {};
    explicit Conditions(TwoInOneFormula) : Conditions(0) {
        testsupport::AddFormula(formulas_, "TWO", CExpression::kScreening,
                                "X:CROSS(MA(CLOSE,5),MA(CLOSE,20)) AND VOL>MA(VOL,5);");
        scheme_.groups.front()->conditions.push_back(
            testsupport::Condition("TWO", CExpression::kScreening, "X", kConditionHolds));
    }

    explicit Conditions(int count) {
        testsupport::AddFormula(formulas_, "MAS", CExpression::kTechnical, "A:MA(CLOSE,5);B:MA(CLOSE,20);");
        testsupport::AddFormula(formulas_, "VR", CExpression::kTechnical, "V:VOL;M:MA(VOL,5);");
        testsupport::AddFormula(formulas_, "RS", CExpression::kTechnical,
                                 "R:(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;");
        auto& group = *scheme_.groups.emplace_back(std::make_unique<ConditionGroup>());
        if (count == 0) return;
        group.conditions.push_back(testsupport::Condition("MAS", CExpression::kTechnical, "A", 4, "B"));
        if (count > 1) {
            group.conditions.push_back(testsupport::Condition("VR", CExpression::kTechnical, "V", 0, "M"));
            group.conditions.push_back(testsupport::Condition("RS", CExpression::kTechnical, "R", 3, "20", "80"));
        }
    }
    const CFormulaMap& Formulas() const { return formulas_; }
    SelectionScheme& Scheme() { return scheme_; }

private:
    // The comparison that takes the line's own truth.
    static constexpr int kConditionHolds = 8;

    CFormulaMap formulas_;
    SelectionScheme scheme_;
};

// A screening of the conditions' scheme over the market's stocks.
inline AnalysisParams SchemeRecord(Conditions& conditions, const SelectionMarket& market, int extraFlags = 0) {
    AnalysisParams record;
    record.flags = AnalysisParams::kFromScheme | extraFlags;
    record.scheme = &conditions.Scheme();
    record.range = &market.Range();
    return record;
}

// One monitoring item over the stocks on the first of the conditions,
// watching the bars up to the sample's last day.
struct MonitorWatch {
    MonitorWatch(Conditions& conditions, const std::vector<const CStockInfo*>& stocks) {
        record.flags = AnalysisParams::kSingleCondition;
        record.condition = conditions.Scheme().groups.front()->conditions.front().get();
        record.first = 20240316;
        item.parameters = &record;
        item.stocks = stocks;
    }
    MonitorWatch(const MonitorWatch&) = delete;
    MonitorWatch& operator=(const MonitorWatch&) = delete;

    AnalysisParams record;
    MonitorItem item;
    MonitorItemList items{&item};
};

// The job's target: counts the stocks reported until the job's end;
// as the monitor's window it keeps every item watched.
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
    // Called with every stock reported, when set.
    static void (*&ReportHook())(const CalcProgressRecord& progress) {
        static void (*hook)(const CalcProgressRecord&) = nullptr;
        return hook;
    }

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != RegisterWindowMessage("Compile Data")) return DefWindowProc(window, message, wParam, lParam);
        if (wParam == kCalcItemDone && reinterpret_cast<const CalcProgressRecord*>(lParam)->value != nullptr) {
            Selected().fetch_add(1);
        }
        if (wParam == kCalcJobEnded) Ended().store(1);
        if (wParam == kCalcItemDone && ReportHook() != nullptr) {
            ReportHook()(*reinterpret_cast<const CalcProgressRecord*>(lParam));
        }
        // The monitor's hits are watched on.
        return wParam == kCalcMonitorHit ? 8 : 0;
    }
    HWND window_;
};

// The job context filled for a benchmark's jobs, emptied after them.
class JobContextScope {
public:
    JobContextScope(AnalysisParams& record, HWND target, const CFormulaMap* formulas,
                    const std::vector<const CStockInfo*>& range) {
        CalcJobContext& job = GetCalcJobContext();
        job.record = &record;
        job.target = target;
        job.formulas = formulas;
        job.range = range;
    }
    ~JobContextScope() {
        CalcJobContext& job = GetCalcJobContext();
        job.record = nullptr;
        job.target = HWND();
        job.range.clear();
    }
    JobContextScope(const JobContextScope&) = delete;
    JobContextScope& operator=(const JobContextScope&) = delete;
};

// The same reads and evaluations in a plain loop, each phase timed.
class PlainLoop {
public:
    PlainLoop(std::span<const CStockInfo* const> stocks, const Conditions& conditions, AnalysisParams& record)
        : stocks_(stocks), engine_(state_, lineIds_), tester_(engine_) {
        engine_.PrepareJob(HWND(), &conditions.Formulas(), record);
        engine_.SetHistoryMode(record.Has(AnalysisParams::kHistoryMode));
        engine_.BuildGroups(record, true);
    }
    void operator()() {
        for (const CStockInfo* stock : stocks_) {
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
    std::span<const CStockInfo* const> stocks_;
    std::atomic<int> state_{CalcJobContext::kRunning};
    std::atomic<int> lineIds_{CalcJobContext::kFirstLineId};
    CalcEngine engine_;
    SelectionTester tester_;
    std::int64_t readNs_ = 0;
    std::int64_t evaluateNs_ = 0;
    int runs_ = 0;
};

// The selection job, started and served to its end on this thread, which
// sleeps between the job's sends as the program's message loop does.
class SelectionRun {
public:
    void operator()() {
        const std::int64_t start = Nanoseconds();
        Target::Ended().store(0);
        if (StartCalcThread() != 1) std::abort();
        startNs_ += Nanoseconds() - start;
        while (Target::Ended().load() == 0) {
            WaitMessage();
            plat::PumpWaitingMessages();
        }
        // The job thread leaves right after its end message.
        while (GetCalcJobContext().state.load() != CalcJobContext::kIdle) std::this_thread::yield();
        elapsedNs_ += Nanoseconds() - start;
        ++runs_;
    }
    double SecondsPerRun() const { return runs_ > 0 ? elapsedNs_ / 1e9 / runs_ : 0.0; }
    double StartSecondsPerRun() const { return runs_ > 0 ? startNs_ / 1e9 / runs_ : 0.0; }

private:
    std::int64_t elapsedNs_ = 0;
    std::int64_t startNs_ = 0;
    int runs_ = 0;
};

}  // namespace selectionbench
