// The calculation jobs of the "Compile Data" channel: starting, stopping,
// the progress window and the screening window's requests.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "comm/CStockInfo.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "formula/AnalysisParams.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionMonitor.h"
#include "formula/ExchangeCalculation.h"
#include "formula/FormulaNameTables.h"
#include "frame/CKxChildFrame.h"
#include "frame/CodeListRequestApi.h"
#include "frame/CommRequestApi.h"
#include "frame/CompileDataChannel.h"
#include "frame/CompileDataServices.h"
#include "frame/CompileDataState.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/FrameDialogBarApi.h"
#include "widgets/CDlgProgress.h"

namespace {

constexpr WPARAM kForwardToScreening = 4;
constexpr WPARAM kCloseScreening = 5;
constexpr WPARAM kJobEnded = 18;
constexpr WPARAM kWorkerEndedNotice = 1;
// Screening commands; the first starts without a progress window.
constexpr WPARAM kQuietScreening = 29864;
constexpr WPARAM kRangeQuotes = 29867;
// 29864 to 29868 is taken as one block of screening commands, both ends included. A new command
// number inside it would start a screening unless AnswerJobRequest picks it out earlier.
constexpr WPARAM kLastScreening = 29868;
constexpr UINT kRangeQuoteFlags = 2;
constexpr char kCountText[] = "进行中: %i / %i";
// The analysis reports' jobs and the stage sort's report.
constexpr WPARAM kAnalysisJobs[] = {29870, 29871, 29896, 29897, 29913, 29914, 29915, 29916, 29917};
constexpr WPARAM kStageSortReport = 70;

// The stocks of the record's range in the program's calculation list;
// none without a range or a collector.
std::vector<const CStockInfo*> CollectJobRange(const AnalysisParams& record) {
    const CompileDataServices& services = GetCompileDataServices();
    if (record.range == nullptr || services.collectRange == nullptr) return {};
    const std::vector<CStockInfo*>* stocks = services.collectRange(record.range);
    if (stocks == nullptr) return {};
    // Only the pointers are copied. The job's list therefore stays as it is when the shared
    // calculation list is collected again, but the stocks must outlive the job.
    return {stocks->begin(), stocks->end()};
}

}  // namespace

// What lParam holds depends on the code: a job record, a count record, a monitor list or a plain
// number. The null checks therefore stand beside each code or in the method called, and an unknown
// code answers 0.
LRESULT CompileDataChannel::AnswerJobRequest(WPARAM code, LPARAM lParam) {
    CompileDataState& state = GetCompileDataState();
    auto* record = reinterpret_cast<AnalysisParams*>(lParam);
    // 29867 lies inside the screening block, so it has to be tested before the block, or a quote
    // request would start a screening job.
    if (code == kRangeQuotes) return lParam != 0 ? RequestRangeQuotes(record) : 0;
    if (code >= kQuietScreening && code <= kLastScreening) return lParam != 0 ? StartScreening(code, record) : 0;
    if (std::find(std::begin(kAnalysisJobs), std::end(kAnalysisJobs), code) != std::end(kAnalysisJobs)) {
        return StartAnalysisJob(code, lParam);
    }
    switch (code) {
        case kForwardToScreening: return SendCompileData(state.screeningWindow, kForwardToScreening, lParam);
        case kCloseScreening:
            SendCompileData(state.screeningWindow, kCloseScreening, 0);
            CloseJobProgress();
            return 0;
        case 9: StopCalcThread(); return 0;
        case 16: return StartJob(record);
        case 17: ShowJobCount(reinterpret_cast<const void*>(lParam)); return 0;
        // StartJob sends this code itself when a start fails, so it must also work when no
        // progress window was opened.
        case kJobEnded:
            CloseJobProgress();
            if (GetCompileDataServices().freeStageSortRecords != nullptr) GetCompileDataServices().freeStageSortRecords();
            return 0;
        case 21:
            if (CWnd* grid = LiveWindow(state.screeningGrid); grid != nullptr && GetCompileDataServices().clearResultRows)
                GetCompileDataServices().clearResultRows(grid);
            return 0;
        case 25: return StartWorker(lParam);
        case 26:
            // Zero asks for the worker to be stopped before the notice goes out; any other value
            // only passes the notice on to the status window.
            if (lParam == 0) StopCalcWorker();
            SendCompileData(ProgramStatusWindow() ? ProgramStatusWindow()->m_hWnd : HWND(), kWorkerEndedNotice, 0);
            return 0;
        case 37: return CreateResultGrid();
        case kStageSortReport: return OpenIntervalReport(lParam);
        case 72: return CancelJob();
        default: return 0;
    }
}

// Answers 1 when a monitor is running after the call, be it a new one or the earlier one. Null
// items, a state that is neither idle nor running, and a failed start answer 0.
LRESULT CompileDataChannel::StartWorker(LPARAM job) {
    auto* items = reinterpret_cast<MonitorItemList*>(job);
    if (items == nullptr) return 0;
    // A running monitor keeps its items: it is stopped (code 26) first.
    const int state = GetCalcJobContext().monitorState.load();
    if (state != CalcJobContext::kIdle) return state == CalcJobContext::kRunning ? 1 : 0;
    // The thread start is given only the procedure, so the items, the window to report to and the
    // formulas have to be in place before it.
    PrepareConditionMonitor(items, frame_.m_hWnd, GlobalFormulaNames().formulas);
    return StartCalcWorker(&CalcThreadProc) >= 0 ? 1 : 0;
}

LRESULT CompileDataChannel::RunExchangeCalculation(LPARAM request) {
    GetCalcJobContext().formulas = GlobalFormulaNames().formulas;
    // No request is a failure, not a success (0).
    return RvdExchCalc(reinterpret_cast<ExchangeRequest*>(request));
}

// StartCalcThread takes no arguments: the whole order travels through the shared job context,
// which is filled first. The record is dereferenced here, so callers must rule out null, and only
// an answer of 1 counts as started.
bool CompileDataChannel::StartEngine(AnalysisParams* record, HWND target) {
    // The running job works on copies, so the context may be filled
    // while it leaves; the start then asks it to stop and fails.
    CalcJobContext& job = GetCalcJobContext();
    job.record = record;
    job.target = target;
    job.formulas = GlobalFormulaNames().formulas;
    // The range is collected from the record handed in here, even after StartScreening has tested
    // one, because the result grid may have put its own record in place of the request's.
    job.range = CollectJobRange(*record);
    return StartCalcThread() == 1;
}

LRESULT CompileDataChannel::StartJob(AnalysisParams* record) {
    // A failed start sends the job-ended code to the frame, so it takes the same path as a job
    // that ran to its end.
    if (record == nullptr || !StartEngine(record, frame_.m_hWnd)) return frame_.SendMessage(g_msgCompileData, kJobEnded, 0);
    ShowJobProgress(kJobStopMode);
    return 1;
}

LRESULT CompileDataChannel::StartScreening(WPARAM code, AnalysisParams* record) {
    const CompileDataState& state = GetCompileDataState();
    // An empty range is refused before the result grid is asked, so the grid does not prepare
    // itself for a job with nothing to do.
    if (CollectJobRange(*record).empty()) {
        AfxMessageBox(kNoStocksToScreen, MB_OK);
        return 0;
    }
    // The result grid, when there is one, runs the request on its own
    // record and hears the job.
    HWND target = state.screeningWindow;
    if (CWnd* grid = LiveWindow(state.screeningGrid)) {
        record = reinterpret_cast<AnalysisParams*>(grid->SendMessage(g_msgCompileData, code, reinterpret_cast<LPARAM>(record)));
        target = grid->m_hWnd;
        // A grid that answers no record has declined the request; nothing was started, so no end
        // is reported either.
        if (record == nullptr) return 0;
    }
    if (!StartEngine(record, target)) {
        // The target may already be waiting for the job, so a failed start is reported to it as an
        // end.
        SendCompileData(target, kCalcJobEnded, 0);
        return 0;
    }
    if (code != kQuietScreening) ShowJobProgress(kScreeningStopMode);
    return 1;
}

// The command picks the report grid, and the grid turns lParam into the job record. lParam may be
// null here, since it is passed to the grid unread; only the grid's answer has to be a record.
LRESULT CompileDataChannel::StartAnalysisJob(WPARAM code, LPARAM lParam) {
    const CompileDataServices& services = GetCompileDataServices();
    CWnd* grid = services.analysisGrid != nullptr ? services.analysisGrid(&frame_, static_cast<UINT>(code)) : nullptr;
    if (grid == nullptr) return 0;
    auto* record = reinterpret_cast<AnalysisParams*>(grid->SendMessage(g_msgCompileData, code, lParam));
    if (record == nullptr) return 0;
    if (!StartEngine(record, grid->m_hWnd)) {
        // The report waits for an end that will not come otherwise.
        grid->SendMessage(g_msgCompileData, kCalcJobEnded, record->flags);
        return 0;
    }
    ShowJobProgress(kScreeningStopMode);
    return 1;
}

LRESULT CompileDataChannel::OpenIntervalReport(LPARAM lParam) {
    const CompileDataServices& services = GetCompileDataServices();
    if (lParam == 0 || services.openIntervalReport == nullptr) return 0;
    return services.openIntervalReport(&frame_, lParam);
}

void CompileDataChannel::ShowJobProgress(int stopMode) {
    // This is a reference to the pointer in the shared state, not a copy: the dialog is given its
    // address and clears it when it goes.
    CDlgProgress*& dialog = GetCompileDataState().jobProgress;
    if (!IsLiveDialog(dialog)) {
        dialog = new CDlgProgress(0, &dialog, &frame_, FALSE);
        if (CWnd* main = AfxGetMainWnd()) dialog->CenterWindow(main);
    }
    dialog->m_status.SetWindowText(kRunningText);
    // Back to -1, so that the new job's first count, at 0 percent, is not taken for one already
    // shown.
    GetCompileDataState().jobProgressPercent = -1;
    // Set on each call, because a window left open by an earlier job may still carry that job's
    // stop mode.
    dialog->m_nStopMode = stopMode;
    dialog->ShowWindow(SW_SHOW);
}

void CompileDataChannel::CloseJobProgress() {
    CDlgProgress* dialog = GetCompileDataState().jobProgress;
    // The pointer is not cleared here; the dialog does that as it goes. With no open window the
    // call does nothing.
    if (IsLiveDialog(dialog)) dialog->DestroyWindow();
}

void CompileDataChannel::ShowJobCount(const void* record) {
    CompileDataState& state = GetCompileDataState();
    CDlgProgress* dialog = state.jobProgress;
    const auto* count = static_cast<const CalcCountRecord*>(record);
    if (count == nullptr || !IsLiveDialog(dialog)) return;
    // A job of no items has nothing done.
    const float done = count->total > 0 ? std::clamp(static_cast<float>(count->done) / count->total, 0.0f, 1.0f) : 0.0f;
    // Repainting the window for every stock would cost the job more than
    // its own work: the count shows at each whole percent and at the end.
    const int percent = static_cast<int>(done * 100.0f);
    // With 800 items and 12 percent shown, 101 done gives 12.625, still 12, and is skipped, while
    // 106 gives 13.25 and is drawn. A count of 0 of 0 is drawn each time, as done equals total.
    if (percent == state.jobProgressPercent && count->done != count->total) return;
    state.jobProgressPercent = percent;
    CString text;
    text.Format(kCountText, count->done, count->total);
    dialog->m_status.SetWindowText(text);
    // The bar takes the fraction from 0 to 1, not the percent.
    dialog->SetPos(done);
}

LRESULT CompileDataChannel::CancelJob() {
    CDlgProgress* dialog = GetCompileDataState().jobProgress;
    if (!IsLiveDialog(dialog)) return 0;
    // Set before the cancel command, since SendMessage runs the dialog's handler before it
    // returns. Without an open progress window, as when a quiet screening runs alone, there is
    // nothing to cancel and the answer is 0.
    dialog->m_bNoConfirm = TRUE;
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return 1;
}

LRESULT CompileDataChannel::CreateResultGrid() {
    CompileDataState& state = GetCompileDataState();
    CWnd* host = LiveWindow(state.screeningWindow);
    const CompileDataServices& services = GetCompileDataServices();
    if (host == nullptr || services.makeResultGrid == nullptr) return 0;
    CWnd* grid = services.makeResultGrid(host);
    // A failed attempt clears the kept handle as well, and StartScreening then falls back on the
    // screening window as its target.
    state.screeningGrid = grid != nullptr ? grid->m_hWnd : HWND();
    return static_cast<LRESULT>(state.screeningGrid.value);
}

LRESULT CompileDataChannel::RequestRangeQuotes(const AnalysisParams* record) {
    const std::vector<const CStockInfo*> stocks = CollectJobRange(*record);
    if (stocks.empty()) {
        AfxMessageBox(kNoStocksToQuote, MB_OK);
        return 0;
    }
    PacketWriter packet;
    packet.Bytes(BuildCodeListRequest(CodesOfRecords(stocks), NextRequestIndex(0), 0));
    // The code list asked as quotes for the screening window.
    RequestHeader header = packet.Header();
    // The header is a copy: the new type and key count only once SetHeader writes them back, which
    // must happen before the packet is sent.
    header.type = kPacketQuotes;
    header.key = static_cast<DWORD>(GetCompileDataState().screeningWindow.value);
    packet.SetHeader(header);
    SendRequest(packet.Data().data(), static_cast<int>(packet.Size()), kRangeQuoteFlags, 0);
    return 1;
}
