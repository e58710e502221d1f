#pragma once
// A button control ("Button" class). Its members only send the control
// its messages; the control itself draws and behaves. An owner-drawn
// button (BS_OWNERDRAW) draws itself in DrawItem, reached through the
// parent's reflected WM_DRAWITEM.

#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_ bits.
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    // Changes the button's kind (BS_TYPEMASK bits).
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);

    // Owner-drawn buttons override it; nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
