#include "info/CKxBrowseWnd.h"

#include <string>

#include "info/CKxHtmlView.h"
#include "platform/html/CHtmlView.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNCREATE(CKxBrowseWnd, CWnd)

CHtmlView* CKxBrowseWnd::ParentView() const {
    return m_hWnd ? dynamic_cast<CHtmlView*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
}

void CKxBrowseWnd::BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) {
    const std::string postedData = navigation.postData;
    const CString targetFrame = navigation.targetFrame;
    const CString headers = navigation.headers;
    const DWORD flags = navigation.flags;
    g_strBrowseUrl = navigation.url;
    if (g_bFirstNavigationSeen) {
        if (CHtmlView* view = ParentView()) {
            BOOL cancelled = cancel;
            view->OnBeforeNavigate2(g_strBrowseUrl, flags, targetFrame, postedData, headers, &cancelled);
            cancel = cancelled;
        }
    }
    g_bFirstNavigationSeen = TRUE;
}

void CKxBrowseWnd::NavigateComplete(const CString& url) {
    if (CHtmlView* view = ParentView()) view->NavigateComplete(url);
}

void CKxBrowseWnd::TitleChanged(const CString& title) {
    if (CHtmlView* view = ParentView()) view->TitleChanged(title);
}

void CKxBrowseWnd::DocumentComplete(const CString& url) {
    if (CHtmlView* view = ParentView()) view->DocumentComplete(url);
}

void CKxBrowseWnd::NavigateError(const CString& url, long code, bool& cancel) {
    if (CHtmlView* view = ParentView()) view->NavigateError(url, code, cancel);
}

void CKxBrowseWnd::StatusTextChanged(const CString& text) {
    if (CHtmlView* view = ParentView()) view->StatusTextChanged(text);
}

void CKxBrowseWnd::CommandStateChanged(long command, bool enabled) {
    if (CHtmlView* view = ParentView()) view->CommandStateChanged(command, enabled);
}

plat::HtmlControl* CKxBrowseWnd::NewWindow(const CString& url, bool& cancel) {
    CHtmlView* view = ParentView();
    return view ? view->NewWindow(url, cancel) : nullptr;
}

bool CKxBrowseWnd::ShowContextMenu(POINT screenPoint) {
    CHtmlView* view = ParentView();
    return view ? view->ShowContextMenu(screenPoint) : true;
}
