#pragma once
// The registered message "Compile Data" as a page frame answers it: the
// request channel between the frame and the windows that run long
// calculations or live in other modules (the formula manager's screening,
// block and alarm windows, the formula data source, the news ticker, the
// analysis reports). It answers data queries, opens dialogs, builds the
// block tree, starts and stops calculation jobs, keeps the progress
// windows of running work and turns alarm hits into sound and text. The
// process-wide windows it keeps are CompileDataState's. Main thread only:
// the job threads reach it by synchronous sends, which the main thread
// serves.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CKxChildFrame;
class CWnd;
struct AnalysisParams;

class CompileDataChannel {
public:
    // Texts of the progress windows and the range messages.
    static constexpr char kRunningText[] = "进行中...";
    static constexpr char kNoStocksToScreen[] = "股票范围里没有股票列表，不能选股！";
    static constexpr char kNoStocksToQuote[] = "股票范围里没有股票列表，不能更新行情数据！";
    // Stop modes of the progress window.
    static constexpr int kJobStopMode = 3;
    static constexpr int kStatisticsStopMode = 4;
    static constexpr int kScreeningStopMode = 6;

    explicit CompileDataChannel(CKxChildFrame& frame) : frame_(frame) {}

    // The request's result; 0 for a code it does not know.
    LRESULT Answer(WPARAM code, LPARAM lParam);

private:
    LRESULT AnswerDataQuery(WPARAM code, LPARAM lParam);
    LRESULT AnswerWindowRequest(WPARAM code, LPARAM lParam);
    LRESULT AnswerJobRequest(WPARAM code, LPARAM lParam);
    LRESULT AnswerBlockRequest(WPARAM code, LPARAM lParam);
    LRESULT AnswerAlarmRequest(WPARAM code, LPARAM lParam);

    // Calculation jobs (CompileDataJobs.cpp).
    LRESULT StartJob(AnalysisParams* record);
    LRESULT StartScreening(WPARAM code, AnalysisParams* record);
    LRESULT StartAnalysisJob(WPARAM code, LPARAM lParam);
    LRESULT OpenIntervalReport(LPARAM lParam);
    LRESULT RequestRangeQuotes(const AnalysisParams* record);
    // Hands the record, its range's stocks and the window to notify to
    // the job engine and starts it; false when it did not start.
    bool StartEngine(AnalysisParams* record, HWND target);
    void ShowJobProgress(int stopMode);
    void CloseJobProgress();
    void ShowJobCount(const void* record);
    LRESULT CancelJob();
    // The condition monitor over the item list job, reporting to this
    // frame: 1 when it runs.
    LRESULT StartWorker(LPARAM job);
    LRESULT RunExchangeCalculation(LPARAM request);
    // The result grid's handle, 0 without one.
    LRESULT CreateResultGrid();

    // Blocks (CompileDataBlocks.cpp).
    void BuildBlockTree(int category);
    void StartBlockStatistics(int category);
    void TakeBlockStatistics(const void* record);
    void ShowStatisticsPercent(int percent);
    void ShowStatisticsWindow(const char* text);
    void ShowImportPercent(int percent);
    void EndBlockStatistics();
    LRESULT ReadBlockIntoRecord(void* record);
    LRESULT SendBlockNames(int kind, HWND window, WPARAM code);

    // Alarms (CompileDataAlarms.cpp).
    LRESULT TakeAlarmHit(const void* record);
    void SilenceAlarm();
    void SwitchAlarms(bool on);
    HWND AlarmList();
    void ShowAlarmList(bool show);
    void RunAlarmSettings(CWnd* parent);
    void OpenAlarmEngine();

    // Push codes and report requests (the news ticker asks again).
    LRESULT RequestPushCodes();

    CKxChildFrame& frame_;
};
