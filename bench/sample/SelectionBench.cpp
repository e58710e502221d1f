// A stock selection over the sample model's shares (about 5000 at the
// full size), 500 day bars each read from the local files, with one and
// with three conditions, in last-bar and in history mode: the job runs
// on its threads and reports every stock to a window of this thread,
// which sleeps in its message loop between the job's sends. Its floor is
// the same reads and evaluations in a plain loop on one thread; the two are timed in turns (AlternatingRatio, time passed)
// and printed as "ratio" (goal at most 1.5), with the floor split into
// bar reading and evaluation and the cost of a message round trip.
//
// The other jobs against the same work in a plain loop, in the same way:
// the indicator sort with three indicator columns; the block report over
// 100 blocks of 50 members with a column that reads every member's bars;
// one pass of the condition monitor over 2000 stocks, whose pauses run on
// the virtual clock on both sides (the loop pauses as the monitor does,
// so both sides do the same work and the ratio is the monitor's own cost).

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "comm/CStockInfo.h"
#include "disk/files/BarFiles.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "formula/AnalysisParams.h"
#include "formula/CExpressionNode.h"
#include "formula/ConditionMonitor.h"
#include "formula/EvalValue.h"
#include "formula/MonitorItem.h"
#include "formula/ReportBlock.h"
#include "formula/ReportColumnDef.h"
#include "formula/ResultColumnSet.h"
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
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "sample/SampleModel.h"
#include "bench/sample/SelectionBenchSupport.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/SelectionFixtures.h"
#include "tests/support/TemporaryFolder.h"

namespace selectionbench {
namespace {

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
        AnalysisParams record =
            SchemeRecord(conditions, market, state.range(2) != 0 ? AnalysisParams::kHistoryMode : 0);
        const Target target;
        const JobContextScope job(record, target.Window(), &conditions.Formulas(), market.Range());
        PlainLoop plain(market.Range(), conditions, record);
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

// Indicator columns of the sort: the lines of the three formulas.
class SortColumns {
public:
    explicit SortColumns(Conditions& conditions) {
        for (const auto& condition : conditions.Scheme().groups.front()->conditions) {
            conditions_.push_back(condition.get());
        }
        bar_.name = "末根";
        bar_.function = &BarIndexColumn;
    }
    void Fill(AnalysisParams& record) {
        holder_ = &columns_;
        record.columns = &holder_;
        record.columnConditions = &conditions_;
    }
    const std::vector<CSelectCondition*>& List() const { return conditions_; }
    ReportColumnDef& Bar() { return bar_; }

private:
    static FormulaValue* BarIndexColumn(FormulaValue* result, CExpression*, ColumnArguments*, EvalValue* operand, int*) {
        result->value = operand->barIndex;
        return result;
    }
    std::vector<CSelectCondition*> conditions_;
    ReportColumnDef bar_;
    ReportColumnList columns_{&bar_};
    ReportColumnList* holder_ = nullptr;
};

// The sort's reads and evaluations in a plain loop.
class PlainSort {
public:
    PlainSort(const SelectionMarket& market, const Conditions& conditions, SortColumns& columns)
        : market_(market), engine_(state_, lineIds_) {
        AnalysisParams record;
        record.columnConditions = const_cast<std::vector<CSelectCondition*>*>(&columns.List());
        engine_.PrepareJob(HWND(), &conditions.Formulas(), record);
        for (CSelectCondition* condition : columns.List()) {
            states_.push_back(std::make_unique<ConditionCalcState>(condition));
            states_.back()->PreparePeriod(6);
        }
        bar_.CopyFrom(columns.Bar());
    }
    void operator()() {
        for (const CStockInfo* stock : market_.Range()) {
            const KLineArray* bars = states_.front()->ReadHistory(stock->code, 0);
            if (bars == nullptr) continue;
            const int count = static_cast<int>(bars->size());
            engine_.ShowBars(*stock, bars->data(), count, *states_.front());
            bar_.ComputeAtBar(&set_, count - 1);
            for (auto& state : states_) {
                const CSelectCondition& c = *state->condition;
                state->CalcConditionLines(engine_, c.formulaName, c.formulaKind, c.lineName, c.comparison.first,
                                          c.comparison.second, 0, count);
            }
        }
    }

private:
    const SelectionMarket& market_;
    std::atomic<int> state_{CalcJobContext::kRunning};
    std::atomic<int> lineIds_{CalcJobContext::kFirstLineId};
    CalcEngine engine_;
    std::vector<std::unique_ptr<ConditionCalcState>> states_;
    ReportColumnDef bar_;
    ResultColumnSet set_;
};

// Arguments: stocks wanted.
void IndicatorSortAgainstPlainLoop(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        const SelectionMarket market(static_cast<int>(state.range(0)));
        FormulaLibrary library;
        library.Install();
        Conditions conditions(3);
        SortColumns columns(conditions);
        AnalysisParams record;
        record.flags = AnalysisParams::kIndicatorSort | AnalysisParams::kEndAtOrAfter;
        record.first = 20240315;
        columns.Fill(record);
        const Target target;
        const JobContextScope job(record, target.Window(), &conditions.Formulas(), market.Range());
        PlainSort plain(market, conditions, columns);
        SelectionRun sort;
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(sort, plain);
        state.counters["ratio"] = ratio.Median();
        state.counters["stocks"] = market.Count();
        state.counters["stocks_per_s"] = market.Count() / std::max(1e-9, sort.SecondsPerRun());
    }
    plat::Backend::Install(nullptr);
}
BENCHMARK(IndicatorSortAgainstPlainLoop)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A block column: the member with the highest last close, read from its
// day bars.
FormulaValue* LeaderColumn(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue*, int* type) {
    const auto& members = *arguments->back()->source->members;
    double best = -1;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const KLineArray* bars = ReadLocalDayData(members[i]->code);
        if (bars != nullptr && !bars->empty() && bars->back().close > best) {
            best = bars->back().close;
            result->value = static_cast<double>(i);
        }
    }
    *type = 1;
    return result;
}

// Blocks of members taken in turn from the range, and the member map.
class ReportBlocks {
public:
    ReportBlocks(const SelectionMarket& market, int blocks, int members) {
        const auto& range = market.Range();
        for (const CStockInfo* stock : range) members_[stock->code.GetCode().str()] = stock;
        std::size_t next = 0;
        for (int b = 0; b < blocks; ++b) {
            auto& block = *blocks_.emplace_back(std::make_unique<ReportBlock>());
            block.name.Format("板块%d", b);
            for (int m = 0; m < members; ++m) block.members.push_back(range[next++ % range.size()]);
            list_.push_back(&block);
        }
        leader_.id = 11400;
        leader_.name = "领涨";
        leader_.function = &LeaderColumn;
    }
    void Fill(AnalysisParams& record) {
        holder_ = &columns_;
        record.columns = &holder_;
        record.blocks = &list_;
        record.members = &members_;
    }
    // The blocks' columns in a plain loop.
    void operator()() {
        for (const ReportBlock* block : list_) {
            std::vector<const CStockInfo*> members;
            for (const CStockInfo* member : block->members) members.push_back(members_.at(member->code.GetCode().str()));
            set_.ResetValues();
            leader_.ComputeForBlock(&set_, &members);
        }
    }

private:
    std::vector<std::unique_ptr<ReportBlock>> blocks_;
    ReportBlockList list_;
    ReportMemberMap members_;
    ReportColumnDef leader_;
    ReportColumnList columns_{&leader_};
    ReportColumnList* holder_ = nullptr;
    ResultColumnSet set_;
};

// Arguments: blocks, members per block.
void BlockReportAgainstPlainLoop(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        const SelectionMarket market(static_cast<int>(state.range(0) * state.range(1)));
        ReportBlocks blocks(market, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        AnalysisParams record;
        record.flags = AnalysisParams::kBlockReport;
        blocks.Fill(record);
        const Target target;
        const JobContextScope job(record, target.Window(), nullptr, {});
        SelectionRun report;
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(report, blocks);
        state.counters["ratio"] = ratio.Median();
        state.counters["blocks_per_s"] = state.range(0) / std::max(1e-9, report.SecondsPerRun());
    }
    plat::Backend::Install(nullptr);
}
BENCHMARK(BlockReportAgainstPlainLoop)->Args({100, 50})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One pass of the monitor over the item, served on this thread.
class MonitorPass {
public:
    MonitorPass(MonitorItemList& items, HWND window, const CFormulaMap& formulas)
        : items_(items), window_(window), formulas_(formulas) {}
    void operator()() {
        MonitorItem& item = *items_.front();
        const int passes = item.passes.load();
        PrepareConditionMonitor(&items_, window_, &formulas_);
        if (StartCalcWorker(&CalcThreadProc) != 0) std::abort();
        while (item.passes.load() == passes) {
            plat::PumpWaitingMessages();
            std::this_thread::yield();
        }
        StopCalcWorker();
        while (GetCalcJobContext().monitorState.load() != CalcJobContext::kIdle) plat::PumpWaitingMessages();
    }

private:
    MonitorItemList& items_;
    HWND window_;
    const CFormulaMap& formulas_;
};

// The same tests, pauses included, in a plain loop.
class PlainMonitor {
public:
    PlainMonitor(const MonitorItem& item, const Conditions& conditions, AnalysisParams& record)
        : item_(item), engine_(state_, lineIds_), tester_(engine_) {
        engine_.PrepareJob(HWND(), &conditions.Formulas(), record);
        engine_.BuildGroups(record, true);
    }
    void operator()() {
        ConditionCalcState& state = *engine_.Groups().front()->states.front();
        for (const CStockInfo* stock : item_.stocks) {
            const KLineArray* bars = state.ReadHistory(stock->code, 0);
            if (bars != nullptr) {
                engine_.ShowBars(*stock, bars->data(), static_cast<int>(bars->size()), state);
                tester_.TestLines(state, 0, static_cast<int>(bars->size()));
                state.hits.clear();
            }
            Sleep(ConditionMonitor::StockPause(item_.stocks.size()));
        }
    }

private:
    const MonitorItem& item_;
    std::atomic<int> state_{CalcJobContext::kRunning};
    std::atomic<int> lineIds_{CalcJobContext::kFirstLineId};
    CalcEngine engine_;
    SelectionTester tester_;
};

// Arguments: stocks wanted.
void MonitorPassAgainstPlainLoop(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    plat::Clock::InstallVirtual(0, 1710460800);
    {
        const SelectionMarket market(static_cast<int>(state.range(0)));
        FormulaLibrary library;
        library.Install();
        Conditions conditions(1);
        MonitorWatch watch(conditions, market.Range());
        const Target target;
        MonitorPass monitor(watch.items, target.Window(), conditions.Formulas());
        PlainMonitor plain(watch.item, conditions, watch.record);
        testsupport::AlternatingRatio ratio(CLOCK_MONOTONIC);
        for (auto _ : state) ratio.Run(monitor, plain);
        state.counters["ratio"] = ratio.Median();
        state.counters["stocks"] = market.Count();
    }
    plat::Clock::InstallReal();
    plat::Backend::Install(nullptr);
}
BENCHMARK(MonitorPassAgainstPlainLoop)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace selectionbench
