#pragma once
// The window that hosts the drop-down colour palette: a child in a form,
// or a popup dropped down from a field that hides after a choice. It
// passes the palette's messages on to its owner.

#include <memory>

#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"
#include "widgets/CFODropColorPaletteControl.h"

class CFODropColorPaletteWnd : public CWnd {
public:
    CFODropColorPaletteWnd();
    ~CFODropColorPaletteWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner, UINT nID, COLORREF crColor, BOOL bPopup);
    // A popup below (or above) the anchor, in screen coordinates: with
    // style bit 1 at the anchor's left edge, else at its right edge, kept
    // inside the work area. It takes the focus.
    BOOL CreatePopup(DWORD dwStyle, const RECT& rcAnchor, CWnd* pOwner, COLORREF crColor, int cx, int cy);
    void ShowLineStyle(BOOL bShow, BOOL bRedraw);

    CFODropColorPaletteControl* GetControl() const { return m_control.get(); }
    COLORREF GetCurrentColor() const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnOtherButton(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    UINT OnGetDlgCode();
    void OnSysColorChange();
    LRESULT OnPaletteMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CFODropColorPaletteControl> m_control;
    HWND m_hOwner{};
};
