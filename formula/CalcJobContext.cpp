#include "formula/CalcJobContext.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "formula/AnalysisParams.h"
#include "formula/BlockReportJob.h"
#include "formula/BlockStatisticsJob.h"
#include "formula/CalcEngine.h"
#include "formula/IndicatorSortJob.h"
#include "formula/IntelligentSelectionJob.h"
#include "formula/SelectionHitMap.h"
#include "formula/StockSelectionJob.h"
#include "foundation/RunLog.h"
#include "platform/sys/BriefWait.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"

namespace {

constexpr DWORD kStartStepMs = 20;
constexpr char kCalcLogSource[] = ".\\FormulaCalc";
constexpr DWORD kStopWaitMs = 100;
// How long the starter watches for the job to be taken before it waits
// in steps, in real nanoseconds.
constexpr std::int64_t kQuickStartWaitNs = 1'000'000;

// Ends a waiter's step as soon as a thread takes its job or ends it: on a
// busy machine a new thread may wait for a processor longer than the
// watch, and a whole step is longer than many jobs.
struct JobStateSignal {
    std::mutex lock;
    std::condition_variable changed;
};

JobStateSignal& GetJobStateSignal() {
    static JobStateSignal signal;
    return signal;
}

// Sets a job's state and wakes its waiters.
void SignalJobState(std::atomic<int>& state, int value) {
    JobStateSignal& signal = GetJobStateSignal();
    {
        const std::lock_guard guard(signal.lock);
        state.store(value);
    }
    signal.changed.notify_all();
}

// Asks a running job to stop; true when it was running.
bool RequestStop(std::atomic<int>& state) {
    int running = CalcJobContext::kRunning;
    if (!state.compare_exchange_strong(running, CalcJobContext::kStopRequested)) return false;
    Sleep(kStopWaitMs);
    return true;
}

// Hands a job to the job thread with its formulas compiled here.
bool HandOverJob(CalcJobContext& job, LPTHREAD_START_ROUTINE routine) {
    job.JobEngine().PrepareJob(job.target, job.formulas, *job.record, job.range);
    return StartThreadAndWait(routine, job.state);
}

}  // namespace

CalcJobContext::CalcJobContext() = default;

CalcJobContext::~CalcJobContext() = default;

CalcEngine& CalcJobContext::JobEngine() {
    if (jobEngine_ == nullptr) jobEngine_ = std::make_unique<CalcEngine>(state, lineIds);
    return *jobEngine_;
}

std::vector<CalcEngine*> CalcJobContext::SelectionEngines() {
    if (selectionEngines_.empty()) {
        const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < processors; ++i) selectionEngines_.push_back(std::make_unique<CalcEngine>(state, lineIds));
    }
    std::vector<CalcEngine*> engines;
    for (const auto& engine : selectionEngines_) engines.push_back(engine.get());
    return engines;
}

CalcEngine& CalcJobContext::MonitorEngine() {
    if (monitorEngine_ == nullptr) monitorEngine_ = std::make_unique<CalcEngine>(monitorState, lineIds);
    return *monitorEngine_;
}

CalcEngine& CalcJobContext::ExchangeEngine() {
    if (exchangeEngine_ == nullptr) exchangeEngine_ = std::make_unique<CalcEngine>(exchangeState_, lineIds);
    return *exchangeEngine_;
}

void CalcJobContext::FreeJobEngine() {
    jobEngine_.reset();
    selectionEngines_.clear();
}

CString CalcJobContext::Description() const {
    const std::lock_guard guard(descriptionLock_);
    return description_;
}

void CalcJobContext::SetDescription(const CString& text) {
    const std::lock_guard guard(descriptionLock_);
    description_ = text;
}

CalcJobContext& GetCalcJobContext() {
    // Never destroyed: a job thread may still be leaving when the program
    // ends, and the engines' series outlive the formula memory otherwise.
    static auto* context = new CalcJobContext;
    return *context;
}

CalcJobKind ChooseCalcJob(std::uint16_t flags) {
    if ((flags & AnalysisParams::kIntelligentSelect) != 0) return CalcJobKind::kIntelligentSelection;
    if ((flags & AnalysisParams::kBlockReport) != 0) return CalcJobKind::kBlockReport;
    if ((flags & AnalysisParams::kBlockStatistics) != 0) return CalcJobKind::kBlockStatistics;
    if ((flags & AnalysisParams::kIndicatorSort) != 0) return CalcJobKind::kIndicatorSort;
    return CalcJobKind::kStockSelection;
}

int StartCalcThread() {
    CalcJobContext& job = GetCalcJobContext();
    RequestStop(job.state);
    if (job.state.load() > 0 || job.record == nullptr) return -1;
    switch (ChooseCalcJob(job.record->flags)) {
        case CalcJobKind::kIntelligentSelection: HandOverJob(job, &CalcIntelligentSelect); return 1;
        case CalcJobKind::kBlockReport:
            WriteCalcLog(__LINE__, "创建计算线程");
            HandOverJob(job, &CalcBlockReport);
            return 1;
        case CalcJobKind::kBlockStatistics: HandOverJob(job, &CalcBlockStatistics); return 1;
        case CalcJobKind::kIndicatorSort: HandOverJob(job, &CalcTechSort); return 1;
        case CalcJobKind::kStockSelection: break;
    }
    if (job.record->range == nullptr) return -1;
    if (job.range.empty()) return -2;
    ClearStockHits(false);
    // Each thread's engine gets its own compiled copies here, as the job's does.
    for (CalcEngine* engine : job.SelectionEngines()) engine->PrepareJob(job.target, job.formulas, *job.record);
    return HandOverJob(job, &CalcSelection) ? 1 : 0;
}

bool StartThreadAndWait(LPTHREAD_START_ROUTINE routine, std::atomic<int>& state) {
    state.store(CalcJobContext::kStarting);
    HANDLE thread = CreateThread(nullptr, 0, routine, &state, 0, nullptr);
    if (thread == HANDLE()) {
        // Left at "starting", no later start could ever run.
        state.store(CalcJobContext::kIdle);
        return false;
    }
    CloseHandle(thread);
    // A thread that takes its job at once spares the starter a whole step.
    const auto taken = [&state] { return state.load() != CalcJobContext::kStarting; };
    if (!plat::WatchBriefly(taken, kQuickStartWaitNs)) {
        JobStateSignal& signal = GetJobStateSignal();
        std::unique_lock guard(signal.lock);
        while (!plat::Clock::WaitFor(signal.changed, guard, kStartStepMs, taken)) {}
    }
    return state.load() != CalcJobContext::kFailed;
}

void StopCalcThread() { RequestStop(GetCalcJobContext().state); }

int StartCalcWorker(LPTHREAD_START_ROUTINE routine) {
    CalcJobContext& job = GetCalcJobContext();
    if (job.monitorState.load() == CalcJobContext::kRunning) return 1;
    job.MonitorEngine();
    return StartThreadAndWait(routine, job.monitorState) ? 0 : -1;
}

void StopCalcWorker() { RequestStop(GetCalcJobContext().monitorState); }

void StopCalcWorkerAndWait() {
    CalcJobContext& job = GetCalcJobContext();
    StopCalcWorker();
    const auto ended = [&job] { return job.monitorState.load() == CalcJobContext::kIdle; };
    JobStateSignal& signal = GetJobStateSignal();
    for (;;) {
        // The monitor may be waiting in a send to this thread.
        plat::ServeSentMessages();
        std::unique_lock guard(signal.lock);
        if (plat::Clock::WaitFor(signal.changed, guard, kStartStepMs, ended)) return;
    }
}

DWORD RunCalcJob(LPVOID parameter, void (*job)(CalcJobContext& context)) {
    auto& state = *static_cast<std::atomic<int>*>(parameter);
    SignalJobState(state, CalcJobContext::kRunning);
    try {
        job(GetCalcJobContext());
    } catch (...) {
        // The job's own end has run; nothing must leave the thread.
    }
    SignalJobState(state, CalcJobContext::kIdle);
    return 0;
}

void WriteCalcLog(int line, LPCTSTR description) {
    WriteErrorLine(kLogModuleFormula, kCalcLogSource, line, description);
}

void WriteCalcErrorLog(int line, LPCTSTR format) {
    CString text;
    text.Format(format, std::strerror(errno));
    WriteCalcLog(line, text);
}

void FreeFormulaGlobals() {
    CalcJobContext& job = GetCalcJobContext();
    // A job still running keeps its engine: it is only asked to stop.
    if (RequestStop(job.state) || job.state.load() != CalcJobContext::kIdle) return;
    job.FreeJobEngine();
}
