// The condition monitor over every share of the sample market (500 day
// bars each) with a one-second interval, which is what a push of every
// security's quote each second asks of it: every pass must end within its
// second ("pass_s", goal: 1.0, it keeps up), and the monitor thread's
// processor time per second of the pass is printed as "core_share" (goal:
// under 0.10 of one core). This thread serves the monitor's hits between
// short sleeps; its own time is not counted.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <memory>

#include "bench/sample/SelectionBenchSupport.h"
#include "formula/ConditionMonitor.h"
#include "formula/FormulaLibrary.h"
#include "formula/MonitorItem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"

namespace selectionbench {
namespace {

std::int64_t CpuNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * std::int64_t{1'000'000'000} + now.tv_nsec;
}

// The process's processor time less this thread's: the monitor's.
std::int64_t MonitorCpuNanoseconds() {
    return CpuNanoseconds(CLOCK_PROCESS_CPUTIME_ID) - CpuNanoseconds(CLOCK_THREAD_CPUTIME_ID);
}

// Serves the monitor's hits until the item has passed once more.
void AwaitPass(const MonitorItem& item) {
    const int passes = item.passes.load();
    while (item.passes.load() == passes) {
        plat::PumpWaitingMessages();
        Sleep(5);
    }
}

// Arguments: stocks wanted.
void MonitorOverEveryShareEachSecond(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        const SelectionMarket market(static_cast<int>(state.range(0)));
        FormulaLibrary library;
        library.Install();
        Conditions conditions(1);
        MonitorWatch watch(conditions, market.Range());
        MonitorItem& item = watch.item;
        item.interval = 1;
        const Target target;
        PrepareConditionMonitor(&watch.items, target.Window(), &conditions.Formulas());
        if (StartCalcWorker(&CalcThreadProc) != 0) std::abort();
        // The first pass reads the files into the cache.
        AwaitPass(item);
        double wallSeconds = 0;
        double cpuSeconds = 0;
        for (auto _ : state) {
            const std::int64_t wall = Nanoseconds();
            const std::int64_t cpu = MonitorCpuNanoseconds();
            AwaitPass(item);
            wallSeconds += (Nanoseconds() - wall) / 1e9;
            cpuSeconds += (MonitorCpuNanoseconds() - cpu) / 1e9;
        }
        StopCalcWorker();
        while (GetCalcJobContext().monitorState.load() != CalcJobContext::kIdle) plat::PumpWaitingMessages();
        state.counters["stocks"] = market.Count();
        state.counters["pass_s"] = wallSeconds / std::max<double>(1.0, state.iterations());
        state.counters["core_share"] = wallSeconds > 0 ? cpuSeconds / wallSeconds : 0.0;
    }
    plat::Backend::Install(nullptr);
}
BENCHMARK(MonitorOverEveryShareEachSecond)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace selectionbench
