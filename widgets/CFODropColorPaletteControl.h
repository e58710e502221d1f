#pragma once
// The drop-down colour palette: 48 colour cells in 6 rows of 8 over a
// button row with "更多颜色..." and, optionally, "设置线条风格...". It lays
// itself out in its window's client area, paints, hit-tests and takes the
// mouse and keys its window passes on, and posts the user's choice to that
// window (wParam: the colour), which passes it to its own owner.

#include <array>

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CObject.h"
#include "platform/gdi/CFont.h"
#include "platform/win/WinMessages.h"
#include "widgets/CFOColorCellObj.h"

class CDC;
class CWnd;

// What the palette posts.
inline constexpr UINT WM_FO_SELECTCOLOR = WM_USER + 220;
inline constexpr UINT WM_FO_COLORCANCEL = WM_USER + 221;
inline constexpr UINT WM_FO_MORECOLORS = WM_USER + 222;
inline constexpr UINT WM_FO_LINESTYLE = WM_USER + 224;

class CFODropColorPaletteControl : public CObject {
    DECLARE_SERIAL(CFODropColorPaletteControl)
public:
    static constexpr int kRows = 6;
    static constexpr int kColumns = 8;
    static constexpr int kCellCount = kRows * kColumns;

    CFODropColorPaletteControl();
    ~CFODropColorPaletteControl() override;

    // Takes the hosting window, the current colour, the client rectangle
    // and whether the window is a popup, and lays the palette out.
    void Initialize(CWnd* pOwner, COLORREF crCurrent, const CRect& rect, BOOL bPopup);
    void Layout(const CRect& rect);
    void Paint(CDC* pDC);

    void OnLButtonDown(CPoint point);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);
    void OnKeyDown(UINT nChar);
    // The current colour, as Enter and losing the activation choose it:
    // not while the line-style button is pressed.
    void ChooseCurrentColor();
    // Losing the activation chooses the current colour unless the palette
    // has answered already: a cancel or a button must not turn into a
    // choice as the popup hides.
    void OnDeactivate();

    void ShowLineStyle(BOOL bShow, BOOL bRedraw);
    BOOL IsLineStyleShown() const { return m_bLineStyle; }
    COLORREF GetCurrentColor() const { return m_crCurrent; }
    BOOL IsPopup() const { return m_bPopup; }
    // The cell at the point, or -1.
    int HitTestCell(CPoint point) const;
    // The cell holding the colour, or -1.
    int FindCell(COLORREF colour) const;
    const CFOColorCellObj& GetCell(int index) const { return m_cells.at(static_cast<std::size_t>(index)); }
    const CRect& GetButtonRowRect() const { return m_rcButtons; }
    // The row's part for "更多颜色...": right of the line-style half, and
    // short of the swatch shown when no cell has the current colour.
    CRect GetColorButtonRect() const;
    CRect GetLineStyleRect() const;
    BOOL IsColorButtonPressed() const { return m_bColorPressed; }
    BOOL IsLineStylePressed() const { return m_bLinePressed; }

private:
    void SetDefaultColors();
    // The press rule of button down and captured moves.
    void Press(CPoint point);
    void SetCurrentColor(COLORREF colour);
    void InvalidateCell(int index);
    void InvalidateButtons();
    void Post(UINT message, COLORREF colour);
    void MoveSelection(UINT nChar);

    void DrawCell(CDC* pDC, int index);
    void DrawButtons(CDC* pDC);
    void DrawSelectionFrame(CDC* pDC, const CRect& rect);

    std::array<CFOColorCellObj, kCellCount> m_cells;
    CRect m_rcWhole;
    CRect m_rcCells;
    CRect m_rcLine;
    CRect m_rcButtons;
    COLORREF m_crCurrent = RGB(0, 0, 0);
    CWnd* m_pOwner = nullptr;
    BOOL m_bPopup = FALSE;
    BOOL m_bColorPressed = FALSE;
    BOOL m_bLinePressed = FALSE;
    BOOL m_bAnswered = FALSE;
    CString m_strColorButton = "更多颜色...";
    BOOL m_bHasButtons = TRUE;
    int m_nMargin = 2;
    int m_nBorderStyle = 2;
    BOOL m_bLineStyle = TRUE;
    CFont m_font;
};
