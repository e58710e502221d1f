#pragma once
// The data tip's text area: an edit control under the arrow cursor that
// ignores the pointer's moves, where a press drags the whole tip.

#include "platform/afx/CEdit.h"

class CKxDataTipEdit : public CEdit {
    DECLARE_DYNAMIC(CKxDataTipEdit)
protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
