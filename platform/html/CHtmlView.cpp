/*
 * Ties a framework view to an HTML control that lies over its client area. Calls such as Navigate
 * and GoBack go down to the control in m_pBrowserApp and do nothing while there is none. Events
 * come back the other way: the control calls the HtmlEvents overrides at the end, and these
 * convert the arguments and call the virtual On... members, where a derived view steps in. Create
 * must have succeeded before any page can be shown.
 */
#include "platform/html/CHtmlView.h"

#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
    ON_WM_SIZE()
    ON_COMMAND(ID_EDIT_COPY, &CHtmlView::OnEditCopy)
END_MESSAGE_MAP()

CHtmlView::CHtmlView() = default;

CHtmlView::~CHtmlView() = default;

BOOL CHtmlView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // WM_SIZE may arrive while the base class makes the window, before the control exists; OnSize
    // therefore tests m_pBrowserApp.
    if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
    CRect client;
    GetClientRect(&client);
    m_pBrowserApp = plat::HtmlControl::Create(m_hWnd, client, AFX_IDW_PANE_FIRST, *this);
    // A control object can exist without a window, so both are tested. On failure the control goes
    // first and then its parent window, and the caller is left with neither.
    if (m_pBrowserApp && m_pBrowserApp->Window()) return TRUE;
    m_pBrowserApp.reset();
    DestroyWindow();
    return FALSE;
}

void CHtmlView::Navigate(LPCTSTR lpszURL, DWORD dwFlags, LPCTSTR lpszTargetFrameName, LPCTSTR lpszHeaders,
                         const std::string& postData) {
    if (!m_pBrowserApp) return;
    plat::HtmlNavigation navigation;
    // Null strings become empty ones here, because the navigation holds string objects and an
    // empty target means the view itself.
    navigation.url = lpszURL ? lpszURL : "";
    navigation.targetFrame = lpszTargetFrameName ? lpszTargetFrameName : "";
    navigation.headers = lpszHeaders ? lpszHeaders : "";
    navigation.postData = postData;
    navigation.flags = dwFlags;
    m_pBrowserApp->Navigate(navigation);
}

BOOL CHtmlView::LoadFromResource(UINT nRes) { return m_pBrowserApp && m_pBrowserApp->LoadFromResource(nRes); }

void CHtmlView::GoBack() {
    if (m_pBrowserApp) m_pBrowserApp->GoBack();
}

void CHtmlView::GoForward() {
    if (m_pBrowserApp) m_pBrowserApp->GoForward();
}

void CHtmlView::Refresh() {
    if (m_pBrowserApp) m_pBrowserApp->Refresh();
}

void CHtmlView::Stop() {
    if (m_pBrowserApp) m_pBrowserApp->Stop();
}

void CHtmlView::GoHome() { Navigate("about:blank"); }

void CHtmlView::OnEditCopy() {
    if (m_pBrowserApp) m_pBrowserApp->ExecCommand("Copy", "");
}

CString CHtmlView::GetLocationURL() const { return m_pBrowserApp ? m_pBrowserApp->Url() : CString(); }

void CHtmlView::OnDraw(CDC*) {}

void CHtmlView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // The control is a child at the client origin, so the new client size is its size too.
    if (m_pBrowserApp) ::MoveWindow(m_pBrowserApp->Window(), 0, 0, cx, cy, TRUE);
}

void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, const std::string&, LPCTSTR, BOOL*) {}

void CHtmlView::OnNavigateComplete2(LPCTSTR) {}

void CHtmlView::OnDocumentComplete(LPCTSTR) {}

void CHtmlView::OnStatusTextChange(LPCTSTR lpszText) {
    if (CFrameWnd* frame = GetParentFrame()) frame->SetMessageText(lpszText);
}

void CHtmlView::OnTitleChange(LPCTSTR lpszText) {
    if (CDocument* document = GetDocument()) document->SetTitle(lpszText);
}

void CHtmlView::OnCommandStateChange(long, BOOL) {}

void CHtmlView::OnNewWindow2(LPCTSTR, BOOL* pbCancel) { *pbCancel = FALSE; }

void CHtmlView::OnNavigateError(LPCTSTR, long, BOOL*) {}

void CHtmlView::BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) {
    // The framework's handlers take a BOOL pointer and the control passes a bool reference, which
    // are different types. The value is copied in first, so a handler that leaves it alone keeps
    // the control's own choice.
    BOOL cancelled = cancel;
    OnBeforeNavigate2(navigation.url, navigation.flags, navigation.targetFrame, navigation.postData,
                      navigation.headers, &cancelled);
    cancel = cancelled;
}

void CHtmlView::NavigateComplete(const CString& url) { OnNavigateComplete2(url); }

void CHtmlView::TitleChanged(const CString& title) { OnTitleChange(title); }

void CHtmlView::DocumentComplete(const CString& url) { OnDocumentComplete(url); }

void CHtmlView::NavigateError(const CString& url, long code, bool& cancel) {
    BOOL cancelled = cancel;
    OnNavigateError(url, code, &cancelled);
    cancel = cancelled;
}

void CHtmlView::StatusTextChanged(const CString& text) { OnStatusTextChange(text); }

void CHtmlView::CommandStateChanged(long command, bool enabled) { OnCommandStateChange(command, enabled); }

plat::HtmlControl* CHtmlView::NewWindow(const CString& url, bool& cancel) {
    BOOL cancelled = cancel;
    OnNewWindow2(url, &cancelled);
    cancel = cancelled;
    // Null offers no control of the view's own for the new window; the only answer given is the
    // cancel flag.
    return nullptr;
}
