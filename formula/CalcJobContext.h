#pragma once
// The calculation jobs' context: one job thread that runs one job at a
// time (stock selection, intelligent selection, and the sort and block
// jobs) and one monitor worker, each with its engine. The main thread
// fills the context, starts and stops; stopping is cooperative: a job
// compares its state with kRunning between items.
//
// A stock selection shares its stocks among threads of its own, one per
// processor, each with an engine of its own.
//
// A start hands the job to a new thread and waits, on the platform clock,
// until the job has taken it; only a window that goes away while the
// monitor reads it waits for the monitor's end, serving its sends. The
// job talks to its target window only by synchronous "Compile Data"
// sends, which the main thread serves in any message loop it runs.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/sys/ThreadApi.h"

class CFormulaMap;
class CStockInfo;
class CalcEngine;
struct AnalysisParams;

class CalcJobContext {
public:
    // Job states.
    static constexpr int kIdle = 0;
    static constexpr int kStarting = 1;
    static constexpr int kRunning = -2;
    static constexpr int kStopRequested = 2;
    static constexpr int kFailed = -1;
    // Line ids: the first after program start, and where the sort, block
    // and selection jobs restart them.
    static constexpr int kFirstLineId = 11324;
    static constexpr int kJobLineId = 11364;

    CalcJobContext();
    ~CalcJobContext();
    CalcJobContext(const CalcJobContext&) = delete;
    CalcJobContext& operator=(const CalcJobContext&) = delete;

    // Engine pair 1, made on first need and kept until FreeJobEngine.
    CalcEngine& JobEngine();
    // The engines of a stock selection's threads, one per processor, made
    // on first need and kept with engine pair 1.
    std::vector<CalcEngine*> SelectionEngines();
    // Engine pair 2, kept until the program ends.
    CalcEngine& MonitorEngine();
    // The exchange calculation's engine: the main thread's own, so a
    // calculation asked for while a job runs shares nothing with it.
    CalcEngine& ExchangeEngine();
    void FreeJobEngine();

    // The last description of a stock selection's conditions.
    CString Description() const;
    void SetDescription(const CString& text);

    // Written by the main thread before a start, read by the job.
    AnalysisParams* record = nullptr;
    HWND target{};
    // The library formulas the jobs look conditions up in.
    const CFormulaMap* formulas = nullptr;
    std::vector<const CStockInfo*> range;
    HWND monitorWindow{};
    // The condition monitor's items, owned by the alarm side.
    std::vector<struct MonitorItem*>* monitorItems = nullptr;

    std::atomic<int> state{kIdle};
    std::atomic<int> monitorState{kIdle};
    std::atomic<int> lineIds{kFirstLineId};

private:
    std::unique_ptr<CalcEngine> jobEngine_;
    std::vector<std::unique_ptr<CalcEngine>> selectionEngines_;
    std::unique_ptr<CalcEngine> monitorEngine_;
    std::unique_ptr<CalcEngine> exchangeEngine_;
    // The exchange engine's state: it never runs a job.
    std::atomic<int> exchangeState_{kIdle};
    mutable std::mutex descriptionLock_;
    CString description_;
};

// The program's one context.
CalcJobContext& GetCalcJobContext();

// The job a record's flags ask for.
enum class CalcJobKind { kStockSelection, kIntelligentSelection, kBlockReport, kBlockStatistics, kIndicatorSort };
CalcJobKind ChooseCalcJob(std::uint16_t flags);

// Starts the job of the context's record: 1 when a typed job was handed
// to a thread, -1 while a job is active, without a record or when the
// job cannot start, -2 for a stock selection over an empty range, else
// for a stock selection whether its thread took it (1) or not (0).
int StartCalcThread();
// Starts routine(&state) on a thread and waits in 20 ms steps while the
// state is kStarting. False when the thread cannot be created (the state
// goes back to idle) or when the routine reported kFailed.
bool StartThreadAndWait(LPTHREAD_START_ROUTINE routine, std::atomic<int>& state);
// Asks a running job to stop and sleeps 100 ms; does nothing otherwise.
void StopCalcThread();
// The same protocol for the monitor worker: 1 when it already runs,
// -1 when it cannot start, else 0.
int StartCalcWorker(LPTHREAD_START_ROUTINE routine);
void StopCalcWorker();
// Stops the monitor worker and returns once it has ended, serving the
// sends it makes to the calling thread meanwhile.
void StopCalcWorkerAndWait();
// The frame of every job routine: the state named by parameter is
// running while job runs and idle once it has returned or thrown.
DWORD RunCalcJob(LPVOID parameter, void (*job)(CalcJobContext& context));
// A failure of a job in the run log, as the line of source it was seen at.
void WriteCalcLog(int line, LPCTSTR description);
// The same with the text of the last system error put into format.
void WriteCalcErrorLog(int line, LPCTSTR format);

// Program exit: frees engine pair 1 unless a job still uses it, which is
// asked to stop instead.
void FreeFormulaGlobals();
