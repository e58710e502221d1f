#pragma once
// A plain rich-text view for editors placed in dialogs: it keeps the
// styles it is created with (a one-line editor stays one line), and a
// click does not make it the active view of a frame.

#include "platform/afx/CRichEditView.h"

class CRichEditViewExt : public CRichEditView {
    DECLARE_DYNCREATE(CRichEditViewExt)
protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()
};
