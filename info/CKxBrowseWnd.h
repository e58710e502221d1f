#pragma once
// The window of a page view's browser control, which sees every
// navigation before the view's own event handling: it keeps the URL in
// g_strBrowseUrl and, from the second navigation of the process on, lets
// its parent view decide (CHtmlView::OnBeforeNavigate2); the first
// navigation of the process goes through undecided.

#include "platform/afx/CWnd.h"

namespace plat {
struct HtmlNavigation;
}

class CKxBrowseWnd : public CWnd {
    DECLARE_DYNCREATE(CKxBrowseWnd)
public:
    void OnBeforeNavigate2(const plat::HtmlNavigation& navigation, bool& cancel);
};
