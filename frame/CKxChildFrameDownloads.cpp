// What the page frame does with the download library's and the installer's
// reports ("ZEL_DOWNLOADDATA_MSG") and the data pages' build and install
// orders.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <filesystem>
#include <system_error>
#include <vector>

#include "disk/jobs/DataJobDriver.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/DataJobRecords.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/net/DownloadApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "widgets/CDlgProgress.h"

namespace {

// The download report's codes (wParam).
constexpr WPARAM kDownloadReport = plat::kDownloadProgressReport;
constexpr WPARAM kDownloadWaitPrompt = 8;
constexpr WPARAM kDownloadUpdateCheck = 9;
// Its states.
constexpr LONG kReportPreparing = 0;
constexpr LONG kReportRunning = 1;
constexpr LONG kReportStopped = 2;
constexpr LONG kReportProgress = 4;
constexpr LONG kReportReceiving = 5;
constexpr LONG kReportInstall = 9;
constexpr UINT kManualUpdateCheck = 30016;
constexpr UINT kApplicationExit = 57665;


CDlgProgress* g_downloadProgress = nullptr;
// 1 while a download or data job runs: a job's continue flag, lent to it
// when it reports its start; 0 asks the job to stop.
std::int32_t g_workerBusy = 0;

std::atomic_ref<std::int32_t> WorkerBusy() { return std::atomic_ref<std::int32_t>(g_workerBusy); }

DWORD DataJobThread(LPVOID parameter) {
    const std::unique_ptr<std::vector<DataJobRequest>> jobs(static_cast<std::vector<DataJobRequest>*>(parameter));
    for (const DataJobRequest& job : *jobs) RunDataJob(&job);
    return 0;
}

void ShowProgress(const plat::DownloadProgress& report) {
    CDlgProgress* dialog = g_downloadProgress;
    if (dialog == nullptr || !::IsWindow(dialog->m_hWnd)) return;
    const auto done = static_cast<std::uint32_t>(report.done);
    const auto total = static_cast<std::uint32_t>(report.total);
    // A total of 0 is nothing done yet.
    const float fraction = total == 0 ? 0.0f : std::min(1.0f, static_cast<float>(done) / static_cast<float>(total));
    if (!dialog->IsWindowVisible()) dialog->AnimateShowWindow(SW_SHOW);
    CString text;
    text.Format("进行中: %i / %i", report.done, report.total);
    dialog->AddDetailText(text);
    dialog->SetPos(fraction);
}

}  // namespace

CDlgProgress* CKxChildFrame::DownloadProgressWindow() { return g_downloadProgress; }

LRESULT CKxChildFrame::OnDownloadDataMessage(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kDownloadReport: {
        const auto* report = reinterpret_cast<const plat::DownloadProgress*>(lParam);
        return report != nullptr ? OnDownloadReport(*report) : 0;
    }
    case kDownloadWaitPrompt:
        if (lParam != 0) {
            // The text's pointer follows the record's first byte, unaligned.
            const char* text = nullptr;
            std::memcpy(&text, reinterpret_cast<const BYTE*>(lParam) + 1, sizeof text);
            ShowWaitPrompt(text);
        }
        return 0;
    case kDownloadUpdateCheck:
        SendMessage(WM_COMMAND, kManualUpdateCheck, 0);
        return 1;
    case kImportDataOrder:
    case kBuildDataOrder:
        StartWorkerJob(wParam, lParam);
        return 0;
    case kInstallListOrder:
        if (auto* list = reinterpret_cast<InstallListRecord*>(lParam)) {
            list->flags = InstallListRecord::kListFlag;
            if (!::IsWindow(list->window)) list->window = m_hWnd;
            StartWorkerJob(wParam, lParam);
        }
        return 0;
    default: return 0;
    }
}

LRESULT CKxChildFrame::OnDownloadReport(const plat::DownloadProgress& report) {
    switch (report.state) {
    case kReportPreparing:
        CDlgProgress::ShowInSlot(g_downloadProgress, "准备...");
        WorkerBusy().store(1);
        return reinterpret_cast<LRESULT>(&g_workerBusy);
    case kReportRunning:
        if (g_downloadProgress != nullptr) g_downloadProgress->AddDetailText("进行中...");
        return 0;
    case kReportStopped:
        if (g_downloadProgress != nullptr) {
            g_downloadProgress->AddDetailText("终止...");
            g_downloadProgress->DestroyWindow();
            g_downloadProgress = nullptr;
        }
        // A download does not hand its flag back; it ended.
        WorkerBusy().store(0);
        return 0;
    case kReportProgress:
    case kReportReceiving: ShowProgress(report); return 0;
    case kReportInstall: StartInstaller(); return 0;
    default: return 0;
    }
}

// One order at a time: the jobs copied from the order run one after the
// other on their own thread; while they run the user may stop them
// instead.
void CKxChildFrame::StartWorkerJob(WPARAM order, LPARAM record) {
    auto jobs = std::make_unique<std::vector<DataJobRequest>>(DataJobsFromOrder(order, record, m_hWnd));
    if (jobs->empty()) return;
    if (WorkerBusy().load() != 0) {
        CWnd* main = AfxGetMainWnd();
        if (::MessageBox(main != nullptr ? main->m_hWnd : m_hWnd, "当前正在处理...，是否终止？", "提示：",
                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            WorkerBusy().store(0);
        }
        return;
    }
    const HANDLE thread = CreateThread(nullptr, 0, &DataJobThread, jobs.get(), 0, nullptr);
    if (!thread) return;
    jobs.release();
    CloseHandle(thread);
}

// The installer of the program folder replaces this program: the exit is
// posted before it starts, so it runs when the program ends.
void CKxChildFrame::StartInstaller() {
    const CString installer = GetAppFolder() + "Setup.EXE";
    const std::filesystem::path file = plat::HostPath(installer.GetString());
    std::error_code ignored;
    if (std::filesystem::exists(file, ignored)) {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
    }
    const CString path = GetProgramFilePath();
    const CString parameter = "/" + path.Mid(path.ReverseFind('\\') + 1);
    PostMessage(WM_COMMAND, kApplicationExit, 0);
    ShellExecute(m_hWnd, "open", installer, parameter, nullptr, SW_SHOWNORMAL);
}

LRESULT CKxChildFrame::OnAllMsgData(WPARAM, LPARAM) {
    CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->Run() : 0;
}
