#pragma once
// The framework's view of a web page: a view whose client area an HTML
// control (HtmlControl, control id AFX_IDW_PANE_FIRST) fills. The control
// tells the view what happens (HtmlEvents) and the view hands it on to its
// virtual On... members.
//
// It works as a frame's view and as a plain child window of any window (a
// dialog, a pane): without a frame the status texts go nowhere.

#include <memory>
#include <string>

#include "platform/afx/CView.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlEvents.h"

class CHtmlView : public CView, public plat::HtmlEvents {
    DECLARE_DYNCREATE(CHtmlView)
public:
    CHtmlView();
    ~CHtmlView() override;

    // The view's window, then the control over its client area; FALSE
    // (and no window) when the control cannot be made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // Shows the URL or program path; postData is a form's body (POST).
    void Navigate(LPCTSTR lpszURL, DWORD dwFlags = 0, LPCTSTR lpszTargetFrameName = nullptr,
                  LPCTSTR lpszHeaders = nullptr, const std::string& postData = {});
    // Shows the program's built-in page of that number.
    BOOL LoadFromResource(UINT nRes);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // The home page: none is configured, so the blank page.
    void GoHome();
    CString GetLocationURL() const;
    // The control, or null before it was made.
    plat::HtmlControl* GetBrowser() const { return m_pBrowserApp.get(); }

    // The events, as the control tells them. cancel set keeps the page.
    virtual void OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                   const std::string& postedData, LPCTSTR lpszHeaders, BOOL* pbCancel);
    virtual void OnNavigateComplete2(LPCTSTR lpszURL);
    virtual void OnDocumentComplete(LPCTSTR lpszURL);
    // The text goes to the status line of the view's frame.
    virtual void OnStatusTextChange(LPCTSTR lpszText);
    // The title becomes the title of the view's document.
    virtual void OnTitleChange(LPCTSTR lpszText);
    virtual void OnCommandStateChange(long nCommand, BOOL bEnable);
    // A page asks for a new window; allowed here (the control opens one).
    virtual void OnNewWindow2(LPCTSTR lpszURL, BOOL* pbCancel);
    virtual void OnNavigateError(LPCTSTR lpszURL, long nStatusCode, BOOL* pbCancel);

    // Nothing: the control covers the client area.
    void OnDraw(CDC* pDC) override;

    // HtmlEvents, handed to the members above.
    void BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) override;
    void NavigateComplete(const CString& url) override;
    void TitleChanged(const CString& title) override;
    void DocumentComplete(const CString& url) override;
    void NavigateError(const CString& url, long code, bool& cancel) override;
    void StatusTextChanged(const CString& text) override;
    void CommandStateChanged(long command, bool enabled) override;
    plat::HtmlControl* NewWindow(const CString& url, bool& cancel) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    // ID_EDIT_COPY: the page's selection to the clipboard.
    void OnEditCopy();

    std::unique_ptr<plat::HtmlControl> m_pBrowserApp;

    DECLARE_MESSAGE_MAP()
};
