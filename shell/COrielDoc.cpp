/*
 * Puts a veto in front of the base document's save, reaching the page through the document's first
 * view.
 */
#include "shell/COrielDoc.h"

#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageSaveCheck.h"

IMPLEMENT_DYNCREATE(COrielDoc, CKxDoc)

namespace {

// The page view's save checks of a page outside the registry: requests
// 4 and then 5.
constexpr int kFirstSaveCheck = 4;
constexpr int kSecondSaveCheck = 5;

}  // namespace

BOOL COrielDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    POSITION pos = GetFirstViewPosition();
    CView* view = pos ? GetNextView(pos) : nullptr;
    auto* check = dynamic_cast<PageSaveCheck*>(view);
    PageFrame* page = view ? AsPageFrame(view->GetParentFrame()) : nullptr;
    // The second check is asked only after the first refuses, so one consent is enough. Without a
    // view, a check or a page frame the save goes ahead.
    if (check && page && page->GetPageId() == -1 && !check->AllowPageSave(kFirstSaveCheck) &&
        !check->AllowPageSave(kSecondSaveCheck)) {
        return FALSE;
    }
    return CKxDoc::DoSave(lpszPathName, bReplace);
}
