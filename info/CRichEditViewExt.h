#pragma once
// A plain rich-text view for editors placed in dialogs: a click does not
// make it the active view of a frame.

#include "platform/afx/CRichEditView.h"

class CRichEditViewExt : public CRichEditView {
    DECLARE_DYNCREATE(CRichEditViewExt)
protected:
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()
};
