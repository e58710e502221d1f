/*
 * Records each navigation's URL in a shared global and, once a first navigation has passed, asks
 * the parent view whether to go on, handing its answer back through cancel.
 */
#include "info/CKxBrowseWnd.h"

#include <string>

#include "info/CKxHtmlView.h"
#include "platform/html/CHtmlView.h"
#include "platform/html/HtmlEvents.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNCREATE(CKxBrowseWnd, CWnd)

void CKxBrowseWnd::OnBeforeNavigate2(const plat::HtmlNavigation& navigation, bool& cancel) {
    const std::string postedData = navigation.postData;
    const CString targetFrame = navigation.targetFrame;
    const CString headers = navigation.headers;
    const DWORD flags = navigation.flags;
    g_strBrowseUrl = navigation.url;
    auto* view = dynamic_cast<CHtmlView*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    if (g_bFirstNavigationSeen && view) {
        BOOL cancelled = cancel;
        view->OnBeforeNavigate2(g_strBrowseUrl, flags, targetFrame, postedData, headers, &cancelled);
        cancel = cancelled;
    }
    // Set after the test, so the first call skips the view whatever the parent is.
    g_bFirstNavigationSeen = TRUE;
}
