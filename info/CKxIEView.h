#pragma once
// One browser tab of the HTML manager view. It keeps its page's title,
// tells the manager of titles, addresses and finished documents, opens a
// page's new windows as further tabs of the manager, refuses addresses of
// the profile's filter list and turns marker words in link URLs into
// terminal actions (closing the tab, index downloads, service links for
// the information browser). Characters typed outside the page's text
// fields go to the active page frame. Error pages of failed navigations
// are replaced by the local default page when there is one.
//
// Everything that needs the manager does nothing when the pane's parent
// is some other window.

#include <string>

#include "platform/base/CString.h"
#include "platform/html/CHtmlView.h"

class CCmdUI;
class CDlgKxInfoDataBrowse;
class CKxHtmlManView;
class CZelBaseDialog;

class CKxIEView : public CHtmlView {
    DECLARE_DYNCREATE(CKxIEView)
public:
    // The commands of the pane and its manager.
    static constexpr UINT kBackCommand = 16130;
    static constexpr UINT kForwardCommand = 16131;
    static constexpr UINT kStopCommand = 16132;
    static constexpr UINT kRefreshCommand = 16133;
    // The manager's commands the pane takes and ignores.
    static constexpr UINT kFavoritesMenuCommand = 33161;
    static constexpr UINT kAddFavoriteCommand = 33162;
    static constexpr UINT kIgnoredCommand = 33165;
    // To the manager: a new pane (answers it), a document is complete.
    static constexpr UINT kNewPaneMessage = WM_USER + 20;
    static constexpr UINT kDocumentCompleteMessage = WM_USER + 21;
    // The longest tab title before it is cut.
    static constexpr int kTabTitleBytes = 20;
    // Navigation errors that show the default page instead.
    static constexpr long kFirstPageError = static_cast<long>(0x800C0002);
    static constexpr long kLastPageError = static_cast<long>(0x800C0300);
    // The profile section of refused addresses: key the URL, value non-zero.
    static constexpr char kFilterSection[] = "过滤地址";

    CKxIEView();
    ~CKxIEView() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The last page title.
    const CString& GetTitle() const { return m_strTitle; }
    // Prints the page into a PDF file the user names; FALSE when none was
    // named or it could not be written.
    BOOL Print();
    // Saves the page as an HTML file the user names.
    BOOL SaveAs();
    BOOL CanGoBack() const { return m_bCanGoBack; }
    BOOL CanGoForward() const { return m_bCanGoForward; }

    // The browser's events.
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName, const std::string& postedData,
                           LPCTSTR lpszHeaders, BOOL* pbCancel) override;
    void OnNavigateComplete2(LPCTSTR lpszURL) override;
    // The manager's address bar shows the address of the pane shown.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDocumentComplete(LPCTSTR lpszURL) override;
    // Nothing goes to the status line.
    void OnStatusTextChange(LPCTSTR lpszText) override;
    void OnTitleChange(LPCTSTR lpszText) override;
    void OnCommandStateChange(long nCommand, BOOL bEnable) override;
    void OnNavigateError(LPCTSTR lpszURL, long nStatusCode, BOOL* pbCancel) override;
    // Outside a dialog a page's new window is a new pane of the manager.
    plat::HtmlControl* NewWindow(const CString& url, bool& cancel) override;
    // A dialog's pages show no context menu; a manager's show the page
    // menu of their manager (33166) instead of the engine's.
    bool ShowContextMenu(POINT screenPoint) override;

    // The manager: the parent window when it is one, else null.
    CKxHtmlManView* GetManager() const;
    // The dialog among the manager's ancestors, else null.
    CZelBaseDialog* GetHostDialog() const;

    // The local page shown instead of error pages (upper case), built on
    // first need.
    static const CString& DefaultPage();

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    // Shows the default page after a failed navigation: 1 when it exists.
    LRESULT OnShowDefaultPage(WPARAM wParam, LPARAM lParam);
    void OnBrowserCommand(UINT nID);
    void OnUpdateBrowserCommand(CCmdUI* pCmdUI);
    void OnIgnoredCommand(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    // The marker words of a link; TRUE when the pane took it.
    BOOL RunMarkerLink(const CString& url, const CString& upper);
    // The index download window of the link's next-to-last field.
    void OpenIndexDownload(const CString& url);
    // The information browser dialog among the pane's ancestors, or null.
    CDlgKxInfoDataBrowse* InfoBrowseDialog() const;
    BOOL RunKeyMessage(MSG* pMsg);
    void OpenInNewTab();
    // The file the user names in the save dialog, empty when none.
    CString AskFileName(LPCTSTR extension, LPCTSTR filter);

    CString m_strTitle;
    BYTE m_bCanGoBack = 0;
    BYTE m_bCanGoForward = 0;
};
