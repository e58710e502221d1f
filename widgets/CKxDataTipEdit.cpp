/*
 * Takes the mouse away from the edit control: none of the handlers calls the base class, so the
 * edit neither shows its text cursor nor starts a selection from a press.
 */
#include "widgets/CKxDataTipEdit.h"

#include "platform/afx/MessageMap.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "widgets/CKxDataTip.h"

IMPLEMENT_DYNAMIC(CKxDataTipEdit, CEdit)

BEGIN_MESSAGE_MAP(CKxDataTipEdit, CEdit)
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CKxDataTipEdit::OnSetCursor(CWnd*, UINT, UINT) {
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    return TRUE;
}

void CKxDataTipEdit::OnMouseMove(UINT, CPoint) {}

void CKxDataTipEdit::OnLButtonDown(UINT, CPoint) {
    // The cast gives null under a parent that is not a tip, and the press is then dropped.
    if (auto* tip = dynamic_cast<CKxDataTip*>(GetParent())) tip->StartDrag();
}
