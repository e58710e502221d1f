/*
 * Answers a view's top-level parent, or null when there is no view, no parent, or the parent is
 * the main window.
 */
#include "frame/TopLevelHostApi.h"

#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"

CWnd* GetTopLevelHostWindow(const CWnd* view) {
    CWnd* top = view != nullptr ? view->GetTopLevelParent() : nullptr;
    return top != nullptr && top != AfxGetMainWnd() ? top : nullptr;
}
