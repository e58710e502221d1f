/*
 * Searches the stored information by date, keywords or author on a worker thread, so the window
 * stays usable meanwhile. OnOK reads the input and StartSearch hands a shared Job to the thread;
 * the worker posts status messages and at last an end message, on which the dialog joins it and
 * shows the result file. SearchState is what both threads go by: a stop value asks the worker to
 * give up, and the state returns to idle once the worker has been joined.
 */
#include "info/CDlgInfoSearch.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "disk/info/InfoFavoritesApi.h"
#include "disk/info/InfoFolderSearch.h"
#include "disk/info/InfoFolders.h"
#include "disk/info/InfoIndexApi.h"
#include "foundation/AppPath.h"
#include "foundation/TextSplit.h"
#include "frame/FrameServices.h"
#include "info/CDlgToolBarInfoTree.h"
#include "info/CNewsTreeCtrl.h"
#include "info/InfoBrowserApi.h"
#include "info/InfoModuleApi.h"
#include "info/InfoModuleOperation.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/GbkText.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr char kSearchStartText[] = "开始检索";
constexpr char kSearchStopText[] = "停止检索";
constexpr char kSearchGroup[] = "我的检索";
constexpr char kSearchResultCaption[] = "资讯检索结果 - ";
constexpr char kDateSearchMark[] = "时间查找：从";
// The information folder on disk, where the search looked.
constexpr char kNothingFoundFormat[] = "没有找到任何数据! 检索了%i个索引文件, 在%s";
constexpr char kDatePickerFormat[] = "yyyy年MM月dd日 dddd";
// The start picker shows three days back.
constexpr time_t kSearchDaysBack = 259200;

}  // namespace

// What the dialog and its worker share: the worker keeps it alive after
// the dialog went.
struct CDlgInfoSearch::Job {
    InfoSearchTarget target;
    // The worker reaches the dialog only through this handle and needs no pointer to the object.
    HWND dialog;
    HANDLE started;
    std::mutex lock;
    CString status;
    bool statusPosted = false;
    int filesRead = 0;

    void ReportFileRead(const CString& path) {
        {
            // The lock has a scope of its own because Report takes it again, and a std::mutex must
            // not be locked twice by one thread.
            std::lock_guard hold(lock);
            ++filesRead;
        }
        Report(path);
    }
    int FilesRead() {
        std::lock_guard hold(lock);
        return filesRead;
    }
    void Report(const CString& text) {
        std::lock_guard hold(lock);
        status = text;
        // At most one status message is outstanding. If three files are read before the dialog
        // gets to it, the first posts, the other two only replace the text, and the dialog shows
        // the third.
        if (!std::exchange(statusPosted, true)) ::PostMessage(dialog, kStatusMessage, 0, 0);
    }
    CString TakeStatus() {
        std::lock_guard hold(lock);
        // Cleared under the same lock that guards the text, so a text set after this read posts a
        // new message.
        statusPosted = false;
        return status;
    }
};

BEGIN_MESSAGE_MAP(CDlgInfoSearch, CZelBaseDialog)
    ON_WM_DESTROY()
    ON_COMMAND_RANGE(IDC_BY_DATE, IDC_BY_AUTHOR, &CDlgInfoSearch::OnModeButton)
    ON_COMMAND(IDC_PROVIDER, &CDlgInfoSearch::OnProviders)
    ON_MESSAGE(kStatusMessage, &CDlgInfoSearch::OnStatus)
    ON_MESSAGE(kSearchEndMessage, &CDlgInfoSearch::OnSearchEnd)
END_MESSAGE_MAP()

CDlgInfoSearch::CDlgInfoSearch(CWnd* pParent, CDlgInfoSearch** ppSlot) : CZelBaseDialog(IDD, pParent) {
    if (ppSlot == nullptr) return;
    *ppSlot = this;
    SetOwnerSlot(ppSlot);
    // A failed Create leaves the slot null, which is how Open learns of the failure.
    if (!Create(IDD, pParent)) *ppSlot = nullptr;
}

// Has nothing to wait for when OnDestroy has already joined the worker.
CDlgInfoSearch::~CDlgInfoSearch() { JoinWorker(); }

std::atomic<int>& CDlgInfoSearch::SearchState() {
    // One state for the whole program, so a second search cannot start beside a running one. It is
    // atomic because the dialog's thread and the worker both write it.
    static std::atomic<int> state{kInfoSearchIdle};
    return state;
}

CDlgInfoSearch*& CDlgInfoSearch::OpenDialog() {
    static CDlgInfoSearch* dialog = nullptr;
    return dialog;
}

BOOL CDlgInfoSearch::Open(CWnd* pParent) {
    CDlgInfoSearch*& dialog = OpenDialog();
    if (dialog == nullptr) {
        auto* made = new CDlgInfoSearch(pParent, &dialog);
        if (dialog == nullptr) {
            // Deleted here only if it never got a window; otherwise the end of the window takes
            // care of that.
            if (!made->m_hWnd) delete made;
            return FALSE;
        }
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->SetForegroundWindow();
    return TRUE;
}

void CDlgInfoSearch::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_FROM, m_from);
    DDX_ControlEx(pDX, IDC_TO, m_to);
    DDX_ControlEx(pDX, IDC_KEYWORDS, m_keywordsBox);
    DDX_ControlEx(pDX, IDC_AUTHOR, m_authorBox);
}

BOOL CDlgInfoSearch::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    const CTime first(1978, 1, 1, 0, 0, 0), last(2038, 1, 1, 0, 0, 0);
    for (CDateTimeCtrl* picker : {&m_from, &m_to}) {
        picker->SetRange(&first, &last);
        picker->SetFormat(kDatePickerFormat);
    }
    m_from.SetTime(CTime(CTime::GetCurrentTime().GetTime() - kSearchDaysBack));
    CenterWindow();
    ApplyMode(m_nMode);
    FillEarlierSearches();
    // FALSE, because ApplyMode has already set the focus and TRUE would let the dialog manager
    // move it.
    return FALSE;
}

void CDlgInfoSearch::FillEarlierSearches() {
    CFileFind finder;
    BOOL more = finder.FindFile(GetInfoSearchFolder() + "*.*");
    while (more) {
        // FindNextFile must run before the first entry can be read. It returns zero on the last
        // entry, which is still valid and is handled in this round.
        more = finder.FindNextFile();
        if (finder.IsDirectory()) continue;
        const CString title = finder.GetFileTitle();
        // Names of date searches are no use as search words. The others go into both lists, as a
        // file name does not tell whether it came from keywords or an author.
        if (title.Find(kDateSearchMark) >= 0) continue;
        m_keywordsBox.AddString(title);
        m_authorBox.AddString(title);
    }
}

void CDlgInfoSearch::OnModeButton(UINT nID) { ApplyMode(static_cast<int>(nID)); }

void CDlgInfoSearch::ApplyMode(int mode) {
    // The mode is the control id of its radio button, so the ids from IDC_BY_DATE to IDC_BY_AUTHOR
    // must stay one unbroken range.
    m_nMode = mode;
    m_from.EnableWindow(mode == IDC_BY_DATE);
    m_to.EnableWindow(mode == IDC_BY_DATE);
    m_keywordsBox.EnableWindow(mode == IDC_BY_KEYWORDS);
    m_authorBox.EnableWindow(mode == IDC_BY_AUTHOR);
    CheckRadioButton(IDC_BY_DATE, IDC_BY_AUTHOR, mode);
    CWnd* focus = mode == IDC_BY_DATE ? static_cast<CWnd*>(&m_from)
                  : mode == IDC_BY_AUTHOR ? static_cast<CWnd*>(&m_authorBox)
                                          : static_cast<CWnd*>(&m_keywordsBox);
    focus->SetFocus();
}

void CDlgInfoSearch::OnProviders() { GetFrameServices().showInfoProviderSettings(this); }

LONG CDlgInfoSearch::PickerDate(const CDateTimeCtrl& picker) const {
    CTime time;
    if (picker.GetTime(time) != GDT_VALID) return 0;
    CString text;
    // Puts the year first and pads month and day, so month 3 and day 5 become 0305 and comparing
    // the numbers compares the dates. A picker without a valid time gave 0 above.
    text.Format("%04d%02d%02d", time.GetYear(), time.GetMonth(), time.GetDay());
    return atol(text.GetString());
}

bool CDlgInfoSearch::ReadSearch() {
    // Cleared for a date search too, because StartSearch recognises one by the empty keyword list.
    m_keywords.clear();
    m_nFrom = m_nTo = 0;
    if (m_nMode == IDC_BY_DATE) {
        m_nFrom = PickerDate(m_from);
        m_nTo = PickerDate(m_to);
        // Equal dates pass and cover a single day.
        if (m_nTo < 1 || m_nFrom < 1 || m_nTo < m_nFrom) {
            ::MessageBox(m_hWnd, "日期输入不合法!", "提示", MB_OK | MB_ICONWARNING);
            m_from.SetFocus();
            return false;
        }
        return true;
    }
    CComboBox& box = m_nMode == IDC_BY_AUTHOR ? m_authorBox : m_keywordsBox;
    CString text;
    box.GetWindowText(text);
    std::vector<CString> words;
    // "gold + + oil" gives "gold" and "oil": the parts are trimmed and the empty one is dropped.
    SplitString(text, "+", words);
    for (CString& word : words) {
        word.Trim();
        if (!word.IsEmpty()) m_keywords.push_back(word);
    }
    if (m_keywords.empty()) {
        ::MessageBox(m_hWnd, "请输入关键字!", "提示", MB_OK | MB_ICONWARNING);
        box.SetFocus();
        return false;
    }
    return true;
}

void CDlgInfoSearch::OnOK() {
    CString button;
    GetDlgItemText(IDOK, button);
    // The button's caption tells whether this press means start or stop.
    if (button == kSearchStopText) {
        if (::MessageBox(m_hWnd, "是否停止检索?", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            SearchState() = kInfoSearchStop;
            SetDlgItemText(IDOK, kSearchStartText);
        }
        return;
    }
    // After a stop the caption already reads start while the worker may still be finishing. The
    // state test holds off a new search until then.
    if (SearchState() != kInfoSearchIdle || !ReadSearch()) return;
    StartSearch();
}

void CDlgInfoSearch::StartSearch() {
    SetDlgItemText(IDOK, kSearchStopText);
    CString name;
    if (m_keywords.empty()) {
        name.Format("%s%i到%i", kDateSearchMark, static_cast<int>(m_nFrom), static_cast<int>(m_nTo));
    } else {
        // The words "gold" and "oil" give the name "gold+oil", which FillEarlierSearches offers
        // later and ReadSearch can split again.
        for (const CString& word : m_keywords) name += (name.IsEmpty() ? "" : "+") + word;
    }
    // A keyword is no folder: "/" and the like stay in the name.
    MakeValidFileName(name, '-');
    m_strResultFile = GetInfoSearchFolder() + name + ".fav";
    m_pJob = std::make_shared<Job>();
    m_pJob->target = {m_keywords, m_nMode == IDC_BY_AUTHOR, m_nFrom, m_nTo, m_strResultFile, {}, &SearchState()};
    m_pJob->dialog = m_hWnd;
    // The callback is stored in the Job itself, so it captures a plain pointer; a shared one would
    // make the Job keep itself alive.
    m_pJob->target.status = [job = m_pJob.get()](const CString& path) { job->ReportFileRead(path); };
    m_pJob->started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Set before the thread exists, so it cannot overwrite the running state that the worker sets.
    SearchState() = kInfoSearchStarting;
    // The worker gets its own share of the Job through a heap object, which this holder frees if
    // no thread is made.
    auto holder = std::make_unique<std::shared_ptr<Job>>(m_pJob);
    m_hWorker = CreateThread(nullptr, 0, &CDlgInfoSearch::RunSearch, holder.get(), 0, nullptr);
    if (!m_hWorker) {
        CloseHandle(m_pJob->started);
        m_pJob.reset();
        SearchState() = kInfoSearchIdle;
        SetDlgItemText(IDOK, kSearchStartText);
        return;
    }
    holder.release();  // the worker owns it now
    // Returns after the worker has set the running state, so a stop asked for later cannot be
    // overwritten by it.
    WaitForSingleObject(m_pJob->started, INFINITE);
}

DWORD CDlgInfoSearch::RunSearch(LPVOID parameter) {
    const std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(parameter));
    Job& job = **held;
    SearchState() = kInfoSearchRunning;
    SetEvent(job.started);
    InfoFolderSearch search(job.target);
    search.SearchPathFiles();
    // The closing notices are posted, not sent: the dialog's thread may be waiting in JoinWorker,
    // and a sent message would leave both threads waiting for each other.
    job.Report("查找完毕!");
    ::PostMessage(job.dialog, kSearchEndMessage, 0, 0);
    return 0;
}

LRESULT CDlgInfoSearch::OnStatus(WPARAM, LPARAM) {
    // A status message can still be in the queue after the join, when the Job has been let go.
    if (m_pJob) SetStatus(m_pJob->TakeStatus());
    return 0;
}

void CDlgInfoSearch::JoinWorker() {
    if (!m_hWorker) return;
    // Blocks the window until the worker returns, so OnDestroy sets a stop state first to keep the
    // wait short.
    WaitForSingleObject(m_hWorker, INFINITE);
    CloseHandle(m_hWorker);
    m_hWorker = HANDLE();
    CloseHandle(m_pJob->started);
    // Shows the last text directly, since a status message handled after the reset below finds no
    // Job.
    OnStatus(0, 0);
    m_nFilesRead = m_pJob->FilesRead();
    m_pJob.reset();
}

LRESULT CDlgInfoSearch::OnSearchEnd(WPARAM, LPARAM) {
    if (!m_hWorker) return 0;
    JoinWorker();
    FinishSearch();
    return 0;
}

void CDlgInfoSearch::FinishSearch() {
    // Read before the state goes back to idle, which would lose the wish to close.
    const bool closeAsked = SearchState() == kInfoSearchStopAndClose;
    SearchState() = kInfoSearchIdle;
    SetDlgItemText(IDOK, kSearchStartText);
    const bool found = plat::PathExists(m_strResultFile.GetString());
    if (found) {
        ShowResults(InfoFileTitle(m_strResultFile));
    } else {
        SetStatus(NothingFoundText());
    }
    // The dialog stays open only when nothing was found and no close was asked for, so the message
    // can be read and the search changed.
    if (found || closeAsked) CZelBaseDialog::OnCancel();
}

CString CDlgInfoSearch::NothingFoundText() const {
    const std::string folder = plat::HostPath(GetAppPath(kPathInfoData).str()).string();
    CString text;
    text.Format(kNothingFoundFormat, m_nFilesRead, plat::FileNameToGbk(folder).c_str());
    return text;
}

void CDlgInfoSearch::ShowResults(const CString& title) {
    AddToMyInfoTree(kSearchGroup, title, CNewsTreeCtrl::kRecordFile, m_strResultFile, TRUE);
    auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    const InfoTreeItem item{kSearchGroup, title, CNewsTreeCtrl::kRecordFile, m_strResultFile, 1};
    SendFavouritesOperations(frame, m_hWnd, InfoModuleOperation::kTreeItemData, &item);
    int count = 0;
    const std::vector<InfoFavRecord> records = ReadWholeRecordFile(&count, m_strResultFile);
    if (records.empty()) return;
    InfoBrowseParams params;
    params.caption = kSearchResultCaption + title;
    params.path = m_strResultFile;
    // Points into the local vector, with the count passed beside it; the vector lives only until
    // this function returns.
    params.favourites = records.data();
    params.favouriteCount = static_cast<int>(records.size());
    params.kind = kResultKind;
    OpenInfoBrowseDialog(frame, params);
}

void CDlgInfoSearch::OnCancel() {
    if (SearchState() != kInfoSearchIdle && m_hWorker) {
        // The window stays for now; FinishSearch closes it when the end message arrives.
        SearchState() = kInfoSearchStopAndClose;
        return;
    }
    CZelBaseDialog::OnCancel();
}

void CDlgInfoSearch::OnDestroy() {
    // A window going mid-search (its parent closed) stops the worker first.
    if (m_hWorker) {
        SearchState() = kInfoSearchStopAndClose;
        JoinWorker();
        // Reset here because OnSearchEnd finds no worker after the join and does not get to
        // FinishSearch. Otherwise the next search would be refused.
        SearchState() = kInfoSearchIdle;
    }
    CZelBaseDialog::OnDestroy();
}
