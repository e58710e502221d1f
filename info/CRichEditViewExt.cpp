/*
 * Registers the stock rich-edit window class directly, bypassing CRichEditView's own window setup,
 * and leaves mouse activation to default message handling.
 */
#include "info/CRichEditViewExt.h"

IMPLEMENT_DYNCREATE(CRichEditViewExt, CRichEditView)

BEGIN_MESSAGE_MAP(CRichEditViewExt, CRichEditView)
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CRichEditViewExt::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = RICHEDIT_CLASS;
    return CView::PreCreateWindow(cs);
}

int CRichEditViewExt::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
