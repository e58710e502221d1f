#pragma once
// The program's page view on the HTML control. It shows the main-menu
// page (a view without a notify window: its links open pages and its
// keys move between links) and pages nested in other windows (a notify
// window is told of clicked links and finished documents). Before the
// control follows a link, the view reads the URL: link commands
// (x&kind&argument[&text]) and the page commands "ZelExpressCommand",
// "ZelAddUsrCommand", "ZelHttpConnectCommand" and "ZelDownIndexCommand"
// are run by the terminal and the navigation is cancelled.
//
// Hosts create it, set m_pNotifyWnd, m_bForwardFnKeys and m_strStartUrl,
// then call OnInitialUpdate.

#include "formula/ViewParamBlock.h"
#include "platform/html/CHtmlView.h"
#include "shell/PageLinkRunner.h"
#include "views/NestedPageView.h"

class CKxBrowseWnd;
class PageFrame;

class CKxHtmlView : public CHtmlView, public PageLinkRunner, public NestedPageView {
    DECLARE_DYNCREATE(CKxHtmlView)
public:
    CKxHtmlView();
    ~CKxHtmlView() override;

    // The view's window without a border, then the host window and the
    // control in it; FALSE (and no window) when the control cannot be made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A nested view shows its start URL; the main-menu page shows the home
    // page (g_strHomeUrl).
    void OnInitialUpdate() override;

    // Navigations go to the host window, which decides them.
    void BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) override;
    void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                           const std::string& postedData, LPCTSTR lpszHeaders, BOOL* pbCancel) override;
    void OnNavigateComplete2(LPCTSTR lpszURL) override;
    void OnTitleChange(LPCTSTR lpszText) override;
    void OnCommandStateChange(long nCommand, BOOL bEnable) override;
    void OnNewWindow2(LPCTSTR lpszURL, BOOL* pbCancel) override;
    void OnDocumentComplete(LPCTSTR lpszURL) override;

    // A main-menu page link's argument text (what follows the '?' of
    // name.ext?args): "<page code>[;<option>]".
    BOOL RunPageLink(LPCTSTR lpszArgs) override;
    // The document's title becomes "主菜单".
    void SetMainMenuTitle();
    // The keyboard focus goes to the host window.
    void FocusBrowser();

    // The right-hand pane's small page under the parent view: the page the
    // options file names ("右边小图htm", "right.htm" by default) from the
    // folder of that name, in a hidden child with an empty rectangle.
    static CWnd* MakeSmallChartPage(CWnd* parent);
    // A nested page: its links are offered to the host first.
    BOOL NestInto(CWnd* host, UINT id, const CString& pageFile) override;

    // A link command x&kind&argument[&text]: non-zero when the URL was
    // taken (the browser does not follow it).
    static int RunLinkCommand(const CString& url);

    BOOL m_bHomeShown = FALSE;
    ViewParamBlock m_LastPageInfo{};
    CKxBrowseWnd* m_pBrowseWnd = nullptr;
    CWnd* m_pNotifyWnd = nullptr;
    BYTE m_bForwardFnKeys = 0;
    CString m_strStartUrl;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnPageCommand(UINT nID);

    DECLARE_MESSAGE_MAP()

private:
    BOOL RunFunctionKey(const MSG* pMsg);
    BOOL TranslateMainMenuKey(MSG* pMsg);
    // A typed character for the active page frame; FALSE when the focus is
    // in a text field of the page, which takes it.
    BOOL ForwardCharacter(MSG* pMsg);
    bool HostWindowExists() const;
};

// The home page of the main-menu page, set by its first OnInitialUpdate.
extern CString g_strHomeUrl;
// The URL of the navigation being decided.
extern CString g_strBrowseUrl;
// Set after the first navigation of the process, which is not decided.
extern BOOL g_bFirstNavigationSeen;
