#pragma once
// The information search ("资讯检索", 10127): finds information items in
// the local index files by date range, by title keywords joined with "+"
// or by author, on a worker thread the user can stop. The hits go to a
// favourites file of the search folder named after the search, which joins
// "我的检索" of the left information bar and opens in the information
// browser. One search runs at a time in the program.
//
// It runs modeless, one dialog at a time (OpenDialog), and deletes itself
// once its window is gone. The worker touches no window: it posts the path
// it reads and its end to the dialog.

#include <atomic>
#include <memory>
#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "widgets/CZelBaseDialog.h"

class CDlgInfoSearch : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10127;
    // The three search modes.
    static constexpr int IDC_BY_DATE = 10284;
    static constexpr int IDC_BY_KEYWORDS = 10285;
    static constexpr int IDC_BY_AUTHOR = 10286;
    static constexpr int IDC_FROM = 10203;
    static constexpr int IDC_TO = 10204;
    static constexpr int IDC_KEYWORDS = 10151;
    static constexpr int IDC_AUTHOR = 10290;
    static constexpr int IDC_PROVIDER = 10289;
    static constexpr int IDC_STATUS = 10114;
    // The browser's load kind of the hits.
    static constexpr BYTE kResultKind = 45;
    // Posted by the worker: the path it reads waits in the job.
    static constexpr UINT kStatusMessage = WM_USER + 0x127;
    // Posted by the worker when the search ended.
    static constexpr UINT kSearchEndMessage = WM_USER + 0x128;

    // With a slot, made modeless at once.
    CDlgInfoSearch(CWnd* pParent, CDlgInfoSearch** ppSlot);
    ~CDlgInfoSearch() override;

    // The program-wide search state (disk/info/InfoIndexApi.h).
    static std::atomic<int>& SearchState();
    // The program's open search dialog, or null.
    static CDlgInfoSearch*& OpenDialog();
    // Shows the open dialog, else makes one over the parent; FALSE when
    // its window cannot be made.
    static BOOL Open(CWnd* pParent);

    int Mode() const { return m_nMode; }
    const std::vector<CString>& Keywords() const { return m_keywords; }
    LONG DateFrom() const { return m_nFrom; }
    LONG DateTo() const { return m_nTo; }
    const CString& ResultFile() const { return m_strResultFile; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Starts a search, or after a question stops the running one.
    void OnOK() override;
    // Stops a running search and closes once it ended, else closes.
    void OnCancel() override;
    void OnDestroy();
    void OnModeButton(UINT nID);
    void OnProviders();
    LRESULT OnStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnSearchEnd(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Job;

    void ApplyMode(int mode);
    void FillEarlierSearches();
    LONG PickerDate(const CDateTimeCtrl& picker) const;
    // The texts the search was asked with; false after a refusal.
    bool ReadSearch();
    void StartSearch();
    static DWORD RunSearch(LPVOID parameter);
    // Waits for the worker to end and forgets it.
    void JoinWorker();
    void FinishSearch();
    // "没有找到任何数据!" with the number of index files read and the
    // information folder on disk.
    CString NothingFoundText() const;
    void ShowResults(const CString& title);
    void SetStatus(const CString& text) { SetDlgItemText(IDC_STATUS, text); }

    int m_nMode = IDC_BY_KEYWORDS;
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
    CComboBox m_keywordsBox;
    CComboBox m_authorBox;
    std::vector<CString> m_keywords;
    LONG m_nFrom = 0;
    LONG m_nTo = 0;
    CString m_strResultFile;
    int m_nFilesRead = 0;
    std::shared_ptr<Job> m_pJob;
    HANDLE m_hWorker;
};
