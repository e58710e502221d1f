#pragma once
// The flat header of the option board's report: items drawn on the face
// colour in display order (image, bitmap, then the text centred in blue
// with an ellipsis), owner-drawn items through DrawItem. While locked (as
// it starts) its columns cannot be sized: a press on a divider is
// refused and the sizing cursor never shows; the dividers are then not
// drawn either. Colours follow the system's and are read again when they
// change.

#include "platform/afx/CHeaderCtrl.h"

class CDC;

class CPmwHeaderCtrl : public CHeaderCtrl {
public:
    CPmwHeaderCtrl();

    void SetLocked(bool locked) { m_locked = locked; }
    bool IsLocked() const { return m_locked; }

protected:
    void OnPaint();
    void OnSysColorChange();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ReadColours();
    bool OnDivider(CPoint point);
    void DrawHeaderItem(CDC& dc, int index, const CRect& rect);

    bool m_locked = true;
    COLORREF m_highlight = 0;
    COLORREF m_shadow = 0;
    COLORREF m_face = 0;
    COLORREF m_text = 0;
};
