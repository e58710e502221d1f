#pragma once
// A progress bar that paints itself: the bar from the left, and centred
// over it its caption or, without one, the percentage done, in inverted
// colours where the bar passes under the text. It repaints only when the
// bar's width changes.

#include "platform/afx/CProgressCtrl.h"
#include "platform/base/CString.h"

class CPercentProgressCtrl : public CProgressCtrl {
public:
    CPercentProgressCtrl();
    ~CPercentProgressCtrl() override;

    // The bounds, without repainting.
    void SetRange(int nLower, int nUpper);
    // The previous position; -1 (and nothing kept) without a window.
    int SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    void SetShowText(BOOL bShow);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    // The caption lives here, not in the window.
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The bar's width in the client width; -1 for an empty range.
    int BarWidth(int nClientWidth) const;

    int m_nPos = 0;
    int m_nUpper = 100;
    int m_nLower = 0;
    CString m_strCaption;
    BOOL m_bShowText = TRUE;
    int m_nLastWidth = -1;
    COLORREF m_crBar;
    COLORREF m_crBackground;
    COLORREF m_crTextOverBackground;
    COLORREF m_crTextOverBar;
};
