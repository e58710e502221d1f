#pragma once
// The window of a page view's browser control. The control tells it every
// navigation first: it keeps the URL in g_strBrowseUrl and, from the
// second navigation of the process on, lets its parent view decide
// (CHtmlView::OnBeforeNavigate2); the first navigation of the process
// goes through undecided. Every other event goes to the parent view.

#include "platform/afx/CWnd.h"
#include "platform/html/HtmlEvents.h"

class CHtmlView;

class CKxBrowseWnd : public CWnd, public plat::HtmlEvents {
    DECLARE_DYNCREATE(CKxBrowseWnd)
public:
    void BeforeNavigate(const plat::HtmlNavigation& navigation, bool& cancel) override;
    void NavigateComplete(const CString& url) override;
    void TitleChanged(const CString& title) override;
    void DocumentComplete(const CString& url) override;
    void NavigateError(const CString& url, long code, bool& cancel) override;
    void StatusTextChanged(const CString& text) override;
    void CommandStateChanged(long command, bool enabled) override;
    plat::HtmlControl* NewWindow(const CString& url, bool& cancel) override;
    bool ShowContextMenu(POINT screenPoint) override;

private:
    // The view the window belongs to, or null.
    CHtmlView* ParentView() const;
};
