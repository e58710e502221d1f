#pragma once
// A bar along an edge of its frame: tool bars, the status bar, dialog
// bars. Its CBRS_ style (m_dwStyle) names the edge it is aligned to and
// the sides that get a border; at each RecalcLayout of the frame the bar
// answers WM_SIZEPARENT by taking a strip of the room left, as thick as
// its layout asks (CalcDynamicLayout for CBRS_SIZE_DYNAMIC bars, else
// CalcFixedLayout), and moves itself there. A hidden bar takes no room.

#include "platform/afx/CWnd.h"
#include "platform/afx/ControlBarStyles.h"

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    // Room kept inside the bar, around its content.
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;
    // The size of a bar whose content gives none.
    CSize m_sizeDefault;
    DWORD m_dwStyle = 0;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwStyle & CBRS_ALIGN_ANY) == 0; }
    BOOL IsVisible() const;

    // The bar's size docked along a horizontal or vertical edge; with
    // bStretch its length fills the edge (32767).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a length (-1: none) and LM_ mode; here the fixed one.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // rect shrinks by the borders (and the edges the style names).
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

protected:
    // A stretched bar's length fills its edge (cut to the room there is).
    static void Stretch(CSize& size, BOOL bHorz);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
