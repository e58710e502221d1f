#pragma once
// The progress dialog's bar: a gradient from red to blue up to the
// position, the background colour beyond it and the percentage written
// over the middle.

#include "platform/afx/CProgressCtrl.h"

class CPercentBar : public CProgressCtrl {
    DECLARE_DYNAMIC(CPercentBar)
public:
    CPercentBar();

    // fPos from 0 to 1: repaints and sets the control's own position to
    // fPos's integer part; the position before.
    int SetPos(float fPos);
    // The position last set, 0 to 1.
    float GetFraction() const { return m_fPos; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    void PaintBar(CDC& dc, const CRect& client) const;

    float m_fPos = 0;
    COLORREF m_crStart;
    COLORREF m_crEnd;
    COLORREF m_crBack;
    COLORREF m_crText;
    BOOL m_bShowText = TRUE;
};
