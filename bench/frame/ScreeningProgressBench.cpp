// A stock selection over the sample model's shares whose every stock the
// screening window counts on to the frame's progress window ("Compile
// Data" code 17), against the same selection without the count; timed in
// turns (AlternatingRatio, time passed), printed as "ratio" (goal: under
// 1.02).

#include <benchmark/benchmark.h>

#include "bench/sample/SelectionBenchSupport.h"
#include "formula/FormulaLibrary.h"
#include "frame/CKxChildFrame.h"
#include "frame/CompileDataState.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "tests/support/AlternatingRatio.h"
#include "widgets/CDlgProgress.h"

namespace screeningprogressbench {
namespace {

using selectionbench::Conditions;
using selectionbench::JobContextScope;
using selectionbench::SelectionMarket;
using selectionbench::SelectionRun;
using selectionbench::Target;

// "Compile Data" with which the screening window counts a stock done.
constexpr WPARAM kJobCountCode = 17;

CKxChildFrame*& CountingFrame() {
    static CKxChildFrame* frame = nullptr;
    return frame;
}

// As the screening window counts each stock on to its frame.
void CountOn(const CalcProgressRecord& progress) {
    const CalcCountRecord count{progress.total, progress.index + 1};
    CountingFrame()->OnCompileData(kJobCountCode, reinterpret_cast<LPARAM>(&count));
}

// Arguments: stocks wanted. A selection whose every stock is counted on
// to the frame's progress window against the same selection without.
void ScreeningProgressAgainstNone(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        const SelectionMarket market(static_cast<int>(state.range(0)));
        FormulaLibrary library;
        library.Install();
        Conditions conditions(1);
        AnalysisParams record = SchemeRecord(conditions, market);
        const Target target;
        const JobContextScope job(record, target.Window(), &conditions.Formulas(), market.Range());
        CKxChildFrame frame;
        CountingFrame() = &frame;
        CDlgProgress*& dialog = GetCompileDataState().jobProgress;
        dialog = new CDlgProgress(0, &dialog, nullptr, FALSE);
        dialog->ShowWindow(SW_SHOW);
        SelectionRun quiet;
        SelectionRun counted;
        auto withProgress = [&] {
            Target::ReportHook() = &CountOn;
            counted();
            Target::ReportHook() = nullptr;
        };
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(withProgress, quiet);
        state.counters["ratio"] = ratio.Median();
        state.counters["stocks"] = market.Count();
        if (dialog != nullptr) dialog->DestroyWindow();
    }
    plat::Backend::Install(nullptr);
}
BENCHMARK(ScreeningProgressAgainstNone)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);

}  // namespace
}  // namespace screeningprogressbench
