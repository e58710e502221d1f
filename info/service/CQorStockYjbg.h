#pragma once
// "个股研究报告" (dialog 10279): for a list of stocks, fetches a list of
// research reports (1), of the information express "信息速递" (2) or of
// the report search (3) from the report web server, turns it into an HTML
// table page in the settings folder and has the active page frame show
// it. The addresses, titles and file names come from the "SETURL" section
// of the application's settings; the report server's address from the
// user's rights ("BaseUrl" of that section while they hold none). A
// worker thread runs each query; it reaches the window only by sent
// messages, and the window's state word is all the two share.
//
// The windows are modeless and kept by the program in a list, newest
// first (GetStockYjbgDialog).

#include <atomic>
#include <functional>

#include "frame/CodeListRequestApi.h"
#include "info/service/ReportListPage.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "widgets/CZelBaseDialog.h"

class CQorStockYjbg : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10279;
    enum { IDC_STATUS = 10114, IDC_STOCKS = 10158 };
    static constexpr int kModeReports = 1;
    static constexpr int kModeExpress = 2;
    static constexpr int kModeSearch = 3;
    enum State : int { kIdle = 0, kStarting = 1, kRunning = 2, kStopAsked = 3, kCloseAsked = 4 };
    // lParam of the worker's "ZEL Report Query End": announce the express.
    static constexpr LPARAM kAnnounce = 1;
    static constexpr char kUrlSection[] = "SETURL";

    // Makes its modeless window under the parent.
    explicit CQorStockYjbg(CWnd* parent);
    ~CQorStockYjbg() override;

    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    int GetState() const { return m_state.load(); }
    int GetRowCount() const { return m_nRowCount; }
    const CString& GetOutputFile() const { return m_strOutputFile; }
    const CString& GetResult() const { return m_strResult; }
    const CString& GetStockCodes() const { return m_strCodes; }

    // The codes of the stocks (up to the mode's limit) and the query
    // started; an empty list is ignored.
    void StartQuery(const StockRecordList& stocks);
    // The page of the report list for the codes (the stock-code field
    // when empty), written to the output file when one is named; empty on
    // failure, which the status line names.
    CString RunQuery(const CString& outputFile, const CString& codes);
    // The header row and rows of a list answer.
    CString BuildListRows(const CString& answer, const CString& fileUrl, const CString& attachUrl);
    // Ends a running worker at its next check and closes the window then;
    // a window without a worker closes at once.
    void CloseWhenIdle();
    // The worker has ended (or never started).
    bool IsWorkerDone() const;
    // A newer window takes over: this one counts as idle.
    void MarkIdle() { m_state = kIdle; }

protected:
    BOOL OnInitDialog() override;
    // "开始" starts the query, "停止" asks to stop it.
    void OnOK() override;
    // "查询", Esc and the close box: a running query closes the window
    // when it ends.
    void OnCancel() override;
    // The worker's query ended with a page (lParam 0 or kAnnounce).
    LRESULT OnQueryEnd(WPARAM wParam, LPARAM lParam);
    // The worker thread's handle, null when it cannot be started.
    virtual HANDLE StartWorker();

    DECLARE_MESSAGE_MAP()

private:
    static DWORD WorkerMain(LPVOID self);
    void RunWorker();
    bool IsStopping() const;
    void SetStatus(LPCTSTR text) const;
    void SetStartButton(LPCTSTR text) const;
    // build(progress) makes the rows of the page, the status line
    // following it.
    ReportListPage::Outcome FillRows(const ReportListPage& page,
                                     const std::function<ReportListPage::Outcome(const ReportListPage::Progress&)>& build);
    void ShowPageInFrame();
    void AnnounceExpress();

    CString m_strCodes;
    CString m_strResult;
    CString m_strOutputFile;
    int m_nMode = kModeReports;
    int m_nRowCount = 0;
    std::atomic<int> m_state{kIdle};
    HANDLE m_hWorker;
};

// The newest window; with create, every window is marked idle first and a
// new one made (a list of ten or more is pruned of closed windows first).
CQorStockYjbg* GetStockYjbgDialog(CWnd* parent, BOOL create);
// Closes and forgets every window (at the end of the program).
void CloseStockYjbgDialogs();
// A new window shown on the report search of the stocks, as the page
// frames open it.
void SearchStockReports(const StockRecordList& stocks);
