#pragma once
// The program's flat push button: a face framed in black that lights up
// (window colour) under the mouse and takes the tip colour when focused,
// drawn by the button itself (owner-drawn). While the mouse moves over it,
// the data tip shows its tip: its own text, or else the control's entry in
// "DialogTip.cfg". Pressing it and dragging off releases the pushed look;
// releasing off it clicks nothing.

#include "platform/afx/CButton.h"
#include "platform/base/CString.h"

class CZelShadeButton : public CButton {
    DECLARE_DYNAMIC(CZelShadeButton)
public:
    CZelShadeButton();
    ~CZelShadeButton() override;

    // Takes the window and makes it owner-drawn; FALSE when refused.
    BOOL SubclassButton(HWND hWnd);
    void UnsubclassButton();

    // Mode 1 fills with the window colour, 2 with the tip colour unless
    // pressed, others with the button face; then a black frame.
    virtual void DrawBackground(HDC hDC, RECT rect, int nMode);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Empty: the data tip shows the control's entry in "DialogTip.cfg".
    CString m_strTip;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    // BM_CLICK (a mnemonic, a program) clicks once.
    LRESULT OnClick(WPARAM wParam, LPARAM lParam);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // Whether the pointer lies over the button.
    bool IsPointerOver() const;
    void DrawLabel(HDC hDC, const RECT& rect, COLORREF colour) const;

    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bClicking = FALSE;
    COLORREF m_crText;
};
