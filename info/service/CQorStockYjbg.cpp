/*
 * Runs a stock report query from a modeless window and hands the finished HTML page to the active
 * page frame. StartQuery collects the stock codes and goes through OnOK to a worker thread, which
 * downloads the list in RunQuery, has ReportListPage build the page, saves it and reports back
 * through OnQueryEnd with a sent message. The state word steers both threads: the window writes a
 * stop or close wish into it, and the worker reads it between its steps. A closed window keeps its
 * object in the list until pruning or program end, because the worker may still be using it.
 */
#include "info/service/CQorStockYjbg.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/CUserRights.h"
#include "comm/StockEntryCodeApi.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "info/CDlgAutoInfoPrompt.h"
#include "info/CQorReplaceText.h"
#include "info/service/ReportListPage.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

// What a query kind reads from the "SETURL" section, with the defaults.
struct ReportQueryKind {
    const char* listKey;
    const char* listDefault;
    const char* fileKey;
    const char* fileDefault;
    // Null for a kind without attachments; UrlSetting then gives an empty address, and RunQuery
    // passes no attachment address on.
    const char* attachKey;
    const char* attachDefault;
    const char* titleKey;
    const char* titleDefault;
    const char* outputKey;
    const char* outputDefault;
    bool search;
};

// Indexed by mode minus one, so the order must follow kModeReports, kModeExpress, kModeSearch. The
// first and third entries share the FILENAME key: a value set there names the output file of both.
constexpr ReportQueryKind kReportKinds[] = {
    {"CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]", "FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]",
     nullptr, nullptr, "Title", "个股研究报告", "FILENAME", "GgyjHtml.html", false},
    {"Gsgg_CodeUrl", "/YCPJ/GSGGBycodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]", "Gsgg_FileUrl",
     "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=yes&wj=[WJ]", "Gsgg_AttachUrl",
     "/YCPJ/GetContentWithHeader.aspx?bmlb=gpgg&istext=no&wj=[WZWJ]&lx=[LX]", "Gsgg_Title", "信息速递",
     "Xxsd_FILENAME", "XxsdHtml.html", false},
    {"CodeUrl", "/YCPJ/YJBGByCodes.aspx?codes=[CODES]&topcount=[TOPCOUNT]", "FileUrl", "/YCPJ/YCPJYW.aspx?wjs=[WJ]",
     nullptr, nullptr, "SearchTitle", "研报检索", "FILENAME", "SearChHtml.html", true},
};
constexpr char kDataFileKey[] = "DataFile";
constexpr char kBaseUrlKey[] = "BaseUrl";
constexpr char kDefaultReportCount[] = "20";
constexpr char kStartText[] = "开始";
constexpr char kStopText[] = "停止";
constexpr WPARAM kShowAddressDrag = 0x1009;
constexpr std::size_t kPruneAt = 10;
constexpr DWORD kStartPollMs = 20;
constexpr char kExpressRightsName[] = "信息速递";

// Clamps the mode into the table: 0 gives the first entry, 2 the second and 9 the third, so the
// index stays in range.
const ReportQueryKind& KindOf(int mode) {
    return kReportKinds[std::clamp(mode, CQorStockYjbg::kModeReports, CQorStockYjbg::kModeSearch) - 1];
}

CString UrlSetting(const char* key, const char* defaultValue) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (key == nullptr) return CString();
    return profile != nullptr ? profile->GetProfileString(CQorStockYjbg::kUrlSection, key, defaultValue)
                              : CString(defaultValue);
}

std::vector<std::unique_ptr<CQorStockYjbg>>& StockYjbgDialogs() {
    // The list owns the windows' objects. Inserting or erasing moves the pointers, not the
    // dialogs, so an address from GetStockYjbgDialog holds until its entry is erased.
    static std::vector<std::unique_ptr<CQorStockYjbg>> dialogs;
    return dialogs;
}

// Closed windows whose worker has ended go; open ones are asked to close.
void PruneStockYjbgDialogs() {
    auto& dialogs = StockYjbgDialogs();
    // Erasing comes first and takes entries whose worker has ended, so no destructor has to wait
    // here. A window closed by the loop below keeps its entry until a later pruning.
    std::erase_if(dialogs, [](const std::unique_ptr<CQorStockYjbg>& dialog) {
        return !dialog || (!::IsWindow(dialog->m_hWnd) && dialog->IsWorkerDone());
    });
    for (const auto& dialog : dialogs) {
        if (::IsWindow(dialog->m_hWnd)) dialog->CloseWhenIdle();
    }
}

// The user's rights do not hide the express.
bool ExpressAllowed() {
    // A missing entry, an empty one or "0" allows the express; another value hides it once rights
    // are enabled.
    const CUserRights& rights = GetUserRights();
    const auto listed = rights.nameMap.find(kExpressRightsName);
    return !rights.IsEnabled() || listed == rights.nameMap.end() || listed->second.IsEmpty() ||
           listed->second == "0";
}

}  // namespace

BEGIN_MESSAGE_MAP(CQorStockYjbg, CZelBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgReportQueryEnd, &CQorStockYjbg::OnQueryEnd)
END_MESSAGE_MAP()

CQorStockYjbg::CQorStockYjbg(CWnd* parent) : CZelBaseDialog(IDD, parent) { Create(IDD, parent); }

CQorStockYjbg::~CQorStockYjbg() {
    // A running worker sees the close, and its sends to the window gone
    // return at once.
    m_state = kCloseAsked;
    if (::IsWindow(m_hWnd)) DestroyWindow();
    // The worker uses the members up to its end, so they must outlast it. The wait has no limit: a
    // download under way is not interrupted, and the destructor returns after it.
    if (m_hWorker) {
        ::WaitForSingleObject(m_hWorker, INFINITE);
        ::CloseHandle(m_hWorker);
    }
}

BOOL CQorStockYjbg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_nMode = kModeReports;
    m_state = kIdle;
    return TRUE;
}

bool CQorStockYjbg::IsWorkerDone() const {
    DWORD code = 0;
    // WorkerMain returns 0, which cannot be mistaken for STILL_ACTIVE (259). A failed exit code
    // query counts as still running, which keeps the object alive.
    return !m_hWorker || (::GetExitCodeThread(m_hWorker, &code) && code != STILL_ACTIVE);
}

void CQorStockYjbg::CloseWhenIdle() {
    if (::IsWindow(m_hWnd)) SendMessage(WM_CLOSE);
}

bool CQorStockYjbg::IsStopping() const {
    const int state = m_state.load();
    return state == kStopAsked || state == kCloseAsked;
}

// Called from both threads: setting a control's text sends a message, so a call from the worker
// waits until the window's thread handles it.
void CQorStockYjbg::SetStatus(LPCTSTR text) const { ::SetDlgItemText(m_hWnd, IDC_STATUS, text); }

void CQorStockYjbg::SetStartButton(LPCTSTR text) const { ::SetDlgItemText(m_hWnd, IDOK, text); }

// Starting and stopping.

void CQorStockYjbg::StartQuery(const StockRecordList& stocks) {
    // OnOK goes by the button's text and the state, so both are reset before it is called.
    SetStartButton(kStartText);
    m_state = kIdle;
    if (stocks.empty()) return;
    const CUserRights& rights = GetUserRights();
    // A limit of 0 means no limit. Null entries are skipped without being counted: with a limit of
    // 2, the list null, A, B, C gives "A,B,".
    const int limit = KindOf(m_nMode).search ? rights.SearchStockLimit() : rights.ReportStockLimit();
    m_strCodes.Empty();
    int taken = 0;
    for (const CStockInfo* stock : stocks) {
        if (limit != 0 && taken >= limit) break;
        if (stock == nullptr) continue;
        m_strCodes += GetStockEntryCode(*stock) + ",";
        ++taken;
    }
    if (!m_strCodes.IsEmpty()) {
        OnOK();
        return;
    }
    AfxMessageBox("没有要检索的股票信息！");
    OnCancel();
}

void CQorStockYjbg::OnOK() {
    CString button;
    GetDlgItemText(IDOK, button);
    if (button == kStopText) {
        if (::MessageBox(m_hWnd, "是否停止?", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
            m_state = kStopAsked;
            SetStartButton(kStartText);
        }
        return;
    }
    // A query still winding down after a stop shows the start button already; the click is ignored
    // until the worker has set kIdle.
    if (m_state != kIdle) return;
    SetStartButton(kStopText);
    m_state = kStarting;
    const HANDLE worker = StartWorker();
    if (!worker) {
        // Nothing will leave the starting state: the query ends here.
        m_state = kIdle;
        SetStartButton(kStartText);
        SetStatus("启动查询失败！");
        return;
    }
    if (m_hWorker) ::CloseHandle(m_hWorker);
    // RunWorker sets kRunning before its first message to the window, so the wait below, which
    // handles no messages, cannot block the two on each other.
    m_hWorker = worker;
    while (m_state == kStarting) ::Sleep(kStartPollMs);
}

HANDLE CQorStockYjbg::StartWorker() { return ::CreateThread(nullptr, 0, &CQorStockYjbg::WorkerMain, this, 0, nullptr); }

void CQorStockYjbg::OnCancel() {
    if (m_state != kIdle) {
        m_state = kCloseAsked;
        return;
    }
    DestroyWindow();
}

// The worker.

DWORD CQorStockYjbg::WorkerMain(LPVOID self) {
    static_cast<CQorStockYjbg*>(self)->RunWorker();
    return 0;
}

void CQorStockYjbg::RunWorker() {
    m_state = kRunning;
    const ReportQueryKind& kind = KindOf(m_nMode);
    m_strOutputFile = GetAppPath(kPathSetting) + UrlSetting(kind.outputKey, kind.outputDefault);
    const CString page = RunQuery(m_strOutputFile, m_strCodes);
    if (!page.IsEmpty()) {
        SetStatus("获取成功！");
    } else if (!IsStopping()) {
        m_state = kIdle;
        SetStartButton(kStartText);
        return;
    }
    // After a stop, a page that was still finished is not shown; OnOK has already put the button
    // back to its start text.
    if (m_state == kStopAsked) {
        m_state = kIdle;
        return;
    }
    // A query given up on closing has no page to show.
    if (!page.IsEmpty()) {
        // A hidden express window announces its result in a prompt; a visible one, or another
        // kind, has the page shown.
        const bool announce = !::IsWindowVisible(m_hWnd) && m_nMode == kModeExpress;
        ::SendMessage(m_hWnd, g_msgReportQueryEnd, 0, announce ? kAnnounce : 0);
    }
    // Read after OnQueryEnd, which asks for the close once the page is shown. kIdle must be set
    // before WM_CLOSE is sent, because OnCancel destroys the window in that state alone.
    const bool close = m_state == kCloseAsked;
    m_state = kIdle;
    if (close) ::SendMessage(m_hWnd, WM_CLOSE, 0, 0);
}

LRESULT CQorStockYjbg::OnQueryEnd(WPARAM, LPARAM lParam) {
    // Runs on the window's thread while the worker waits in SendMessage, so the state set here is
    // what RunWorker reads next.
    if (lParam == 0 && plat::PathExists(m_strOutputFile.str())) {
        ShowPageInFrame();
        m_state = kCloseAsked;
    } else if (lParam == kAnnounce) {
        if (ExpressAllowed()) AnnounceExpress();
        m_state = kCloseAsked;
    } else {
        SetStartButton(kStartText);
        SetStatus("获取..");
    }
    return 0;
}

void CQorStockYjbg::ShowPageInFrame() {
    PageFrame* page = GetActiveChildFrame();
    if (page == nullptr) return;
    // The record is a local: sending, not posting, keeps it alive until the frame has handled the
    // message.
    DragDataRecord record;
    record.SetName(m_strOutputFile);
    page->GetFrameWnd()->SendMessage(g_msgCompileDragData, kShowAddressDrag, reinterpret_cast<LPARAM>(&record));
}

void CQorStockYjbg::AnnounceExpress() {
    CDlgAutoInfoPrompt* prompt = GetAutoInfoPrompt(nullptr, TRUE);
    if (prompt == nullptr) return;
    CString text;
    text.Format("获取信息速递%d条,点击打开信息速递！", m_nRowCount - 1);
    prompt->SetPrompt(text, m_strOutputFile, nullptr);
}

// The query.

CString CQorStockYjbg::RunQuery(const CString& outputFile, const CString& codes) {
    SetStatus("开始获取...");
    if (IsStopping()) return CString();
    CString stockCodes = codes.IsEmpty() ? m_strCodes : codes;
    if (stockCodes.IsEmpty()) {
        SetStatus("获取股票列表失败！");
        return CString();
    }
    if (stockCodes.Right(1) == ",") stockCodes = stockCodes.Left(stockCodes.GetLength() - 1);
    const CUserRights& rights = GetUserRights();
    // Until the service fills the rights' address, the settings may name one.
    const CString base =
        rights.ReportServerAddress().IsEmpty() ? UrlSetting(kBaseUrlKey, "") : rights.ReportServerAddress();
    const CString dataFile = UrlSetting(kDataFileKey, "");
    const CString dataPath = dataFile.IsEmpty() ? CString() : GetAppPath(kPathSetting) + dataFile;
    const ReportQueryKind& kind = KindOf(m_nMode);
    CString listUrl = UrlSetting(kind.listKey, kind.listDefault);
    const CString fileUrl = UrlSetting(kind.fileKey, kind.fileDefault);
    const CString attachUrl = UrlSetting(kind.attachKey, kind.attachDefault);
    const CString title = UrlSetting(kind.titleKey, kind.titleDefault);
    const int perStock = kind.search ? rights.SearchCount() : rights.ReportCount();
    CString count;
    // A right of 0 reports per stock falls back to kDefaultReportCount, so [TOPCOUNT] gets 20.
    if (perStock != 0) count.Format("%d", perStock);
    if (count.IsEmpty()) count = kDefaultReportCount;
    if (listUrl.IsEmpty() || base.IsEmpty() || fileUrl.IsEmpty()) {
        SetStatus("获取URL失败！");
        return CString();
    }
    listUrl.Replace("[TOPCOUNT]", count);
    listUrl.Replace("[CODES]", stockCodes);
    ::SetWindowText(m_hWnd, title);
    SetStatus("正在下载...");
    m_strResult = CQorReplaceText::GetFromWeb(base + listUrl, dataPath, FALSE, HWND(), TRUE);
    if (IsStopping()) return CString();
    if (m_strResult.IsEmpty()) {
        SetStatus("获取数据失败！");
        return CString();
    }
    SetStatus("下载完成...");
    ReportListPage page(ReportListPage::Templates::Load(), base + fileUrl,
                        attachUrl.IsEmpty() ? CString() : base + attachUrl, m_nMode == kModeExpress);
    CString text;
    const auto build = [&](const ReportListPage::Progress& progress) {
        return page.BuildPage(m_strResult, title, text, progress);
    };
    if (FillRows(page, build) != ReportListPage::Outcome::Built) return CString();
    // A stop noticed this late changes only the status: the page is still saved and returned, and
    // RunWorker decides whether to show it.
    if (!IsStopping()) SetStatus("获取标题数据完成...");
    if (text.IsEmpty()) {
        SetStatus("没有相应的数据！");
        return CString();
    }
    if (!outputFile.IsEmpty()) SaveTextToFile(text, outputFile);
    return text;
}

// Uses the addresses as given, without the base address RunQuery adds. The status line and the row
// count change here as well, and a stop asked beforehand gives an empty text.
CString CQorStockYjbg::BuildListRows(const CString& answer, const CString& fileUrl, const CString& attachUrl) {
    ReportListPage page(ReportListPage::Templates::Load(), fileUrl, attachUrl, m_nMode == kModeExpress);
    CString rows;
    FillRows(page, [&](const ReportListPage::Progress& progress) { return page.BuildRows(answer, rows, progress); });
    return rows;
}

// The page must be the object build works on, since the row count is read from it afterwards.
ReportListPage::Outcome CQorStockYjbg::FillRows(
    const ReportListPage& page, const std::function<ReportListPage::Outcome(const ReportListPage::Progress&)>& build) {
    if (IsStopping()) return ReportListPage::Outcome::Stopped;
    SetStatus("获取标题数据0%...");
    const ReportListPage::Outcome outcome = build([this](int percent) {
        if (IsStopping()) return false;
        CString status;
        status.Format("获取标题数据%d%%...", percent);
        SetStatus(status);
        return true;
    });
    m_nRowCount = page.RowCount();
    if (outcome == ReportListPage::Outcome::NoTitles) SetStatus("没有相应的标题数据！");
    return outcome;
}

// The list of windows.

CQorStockYjbg* GetStockYjbgDialog(CWnd* parent, BOOL create) {
    auto& dialogs = StockYjbgDialogs();
    // With create the result is never null; without it an empty list gives null. Pruning comes
    // before the insert, so the new window is not asked to close.
    if (create) {
        if (dialogs.size() >= kPruneAt) PruneStockYjbgDialogs();
        for (const auto& dialog : dialogs) dialog->MarkIdle();
        dialogs.insert(dialogs.begin(), std::make_unique<CQorStockYjbg>(parent));
    }
    return dialogs.empty() ? nullptr : dialogs.front().get();
}

void CloseStockYjbgDialogs() { StockYjbgDialogs().clear(); }

void SearchStockReports(const StockRecordList& stocks) {
    CQorStockYjbg* dialog = GetStockYjbgDialog(nullptr, TRUE);
    // The mode must be set between creation and StartQuery: creation resets it to reports, and
    // StartQuery picks the stock limit by it.
    dialog->SetMode(CQorStockYjbg::kModeSearch);
    dialog->AnimateShowWindow(SW_SHOW);
    dialog->StartQuery(stocks);
}
