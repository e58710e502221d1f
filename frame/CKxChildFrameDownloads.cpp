// What the page frame does with the download library's and the installer's
// reports ("ZEL_DOWNLOADDATA_MSG"), the data pages' build and install
// orders, the help commands and the version list.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <filesystem>
#include <system_error>
#include <vector>

#include "comm/RequestIndexApi.h"
#include "disk/jobs/DataJobDriver.h"
#include "disk/info/InfoRequestApi.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/DataJobRecords.h"
#include "frame/SystemCommandIds.h"
#include "frame/TreeIniApi.h"
#include "frame/VersionFileApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CPoint.h"
#include "platform/net/DownloadApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/VirtualKeys.h"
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
// The progress window asks before it stops a running job.
constexpr int kAskBeforeStop = 4;
constexpr UINT kManualUpdateCheck = 30016;
constexpr UINT kApplicationExit = 57665;

constexpr char kHelpFile[] = "help.chm";
constexpr char kHelpTreeFile[] = "InfoTree.ini";
constexpr char kOnlineHelpKey[] = "网上帮助";
constexpr char kOnlineHelpSection[] = "system";
constexpr char kServiceSiteKey[] = "枫渚论坛";
// The maker's pages when no setting names one.
constexpr char kDefaultOnlineHelp[] = "http://www.jolenstar.com/help/index.htm;URL";
constexpr char kDefaultServiceSite[] = "http://www.jolenstar.com/service/";

CDlgProgress* g_downloadProgress = nullptr;
CDlgProgress* g_helpDownload = nullptr;
// 1 while a download or data job runs: a job's continue flag, lent to it
// when it reports its start; 0 asks the job to stop.
std::int32_t g_workerBusy = 0;

std::atomic_ref<std::int32_t> WorkerBusy() { return std::atomic_ref<std::int32_t>(g_workerBusy); }

DWORD DataJobThread(LPVOID parameter) {
    const std::unique_ptr<std::vector<DataJobRequest>> jobs(static_cast<std::vector<DataJobRequest>*>(parameter));
    for (const DataJobRequest& job : *jobs) RunDataJob(&job);
    return 0;
}

// The progress window of the slot (made when there is none, or when its
// window went) with the status text; it asks before it stops a job.
CDlgProgress* ProgressWindow(CDlgProgress*& slot, const char* text) {
    if (slot != nullptr && !::IsWindow(slot->m_hWnd)) slot = nullptr;
    if (slot == nullptr) slot = new CDlgProgress(0, &slot, nullptr, FALSE);
    if (slot == nullptr) return nullptr;
    slot->AddDetailText(text);
    slot->m_nStopMode = kAskBeforeStop;
    return slot;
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
        ProgressWindow(g_downloadProgress, "准备...");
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

void CKxChildFrame::OnHelpTopics() {
    const CString help = GetAppPath(kPathSetting) + kHelpFile;
    if (::GetFileAttributes(help) != INVALID_FILE_ATTRIBUTES) {
        ShellExecute(m_hWnd, "open", help, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    if (::MessageBox(m_hWnd, "帮助文件不存在，是否下载？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (GetCommStatus() <= 0) {
        ::MessageBox(m_hWnd, "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！", "提示",
                     MB_OK | MB_ICONWARNING);
        return;
    }
    int length = 0;
    const std::string request = BuildInfoFileRequest(help, NextRequestIndex(1), &length, FALSE, 0);
    if (length > 0) SendRequest(request.data(), length, 1, 0);
    if (g_helpDownload != nullptr && ::IsWindow(g_helpDownload->m_hWnd)) g_helpDownload->DestroyWindow();
    g_helpDownload = nullptr;
    ProgressWindow(g_helpDownload, "正在下载帮助，正常情况下请别退出...");
}

namespace {

// The online help's display name in the program's settings file.
CString OnlineHelpName() {
    CString name;
    IniReadString(kOnlineHelpSection, kOnlineHelpKey, name, GetApplicationIniName());
    return name;
}

}  // namespace

void CKxChildFrame::OnUpdateOnlineHelp(CCmdUI* pCmdUI) {
    if (pCmdUI->m_pMenu == nullptr) return;
    const CString name = OnlineHelpName();
    if (name.IsEmpty()) return;
    // A double-byte name lines up with two spaces, a plain one with three.
    const bool wide = static_cast<unsigned char>(name[0]) >= 0x80;
    pCmdUI->SetText((wide ? "  " : "   ") + name);
}

void CKxChildFrame::OnOnlineHelp() {
    TreeIniItem item = FindTreeIniItem(kHelpTreeFile, -1, kOnlineHelpKey);
    if (const CString name = OnlineHelpName(); item.IsEmpty() && !name.IsEmpty()) {
        item = FindTreeIniItem(kHelpTreeFile, -1, name);
    }
    if (item.IsEmpty()) item.value = kDefaultOnlineHelp;
    ExecuteInfoTreeItem(item.value, item.section, item.key);
}

void CKxChildFrame::OnServiceCentre() {
    // String 30450 is the command's prompt in the program's one string
    // table, so the site's own default stands in for it.
    CString address = FindTreeIniItem(kHelpTreeFile, -1, kServiceSiteKey).value;
    if (address.IsEmpty()) address = kDefaultServiceSite;
    ShellExecute(m_hWnd, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT CKxChildFrame::OnAllMsgData(WPARAM, LPARAM) {
    CWinThread* thread = AfxGetThread();
    return thread != nullptr ? thread->Run() : 0;
}

void CKxChildFrame::OnContextHelp() {
    std::uint32_t& flags = GetPublicData()->ChartFlags()[0];
    flags ^= chartflag::kContextHelp;
    if (GetKeyState(VK_SHIFT) >= 0 || (flags & chartflag::kContextHelp) == 0) return;
    CWnd* view = GetActivePageView();
    if (view == nullptr) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cursor.x, cursor.y));
}

void CKxChildFrame::OnBuildVersionFile() { BuildVersionFile(TRUE); }
