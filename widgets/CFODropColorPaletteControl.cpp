/*
 * Turns mouse and key input into a current colour and posted answers, and draws the result. The
 * selection is held as a colour, not an index: FindCell maps m_crCurrent back to a cell, and a
 * colour no cell has is shown as a swatch in the button row. Initialize must run first, since it
 * sets the owner and the rectangles that hit-testing and painting rely on. Input handlers change
 * this state and invalidate parts of the owner window; Paint later draws from it. Answers leave
 * through Post, which also records that one was given.
 */
#include "widgets/CFODropColorPaletteControl.h"

#include "platform/afx/CWnd.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_SERIAL(CFODropColorPaletteControl, CObject, 0)

namespace {

// In reading order, eight to a row, so entry k belongs to row k / 8 and column k % 8. No colour
// occurs twice; a duplicate would make FindCell report the earlier cell and the arrow keys jump
// there.
constexpr std::array<COLORREF, CFODropColorPaletteControl::kCellCount> kPaletteColors = {
    RGB(255, 255, 255), RGB(255, 192, 192), RGB(255, 224, 192), RGB(255, 255, 192),
    RGB(192, 255, 192), RGB(192, 255, 255), RGB(192, 192, 255), RGB(255, 192, 255),
    RGB(224, 224, 224), RGB(255, 128, 128), RGB(255, 224, 128), RGB(255, 255, 128),
    RGB(128, 255, 128), RGB(128, 255, 255), RGB(128, 128, 255), RGB(255, 128, 255),
    RGB(192, 192, 192), RGB(255, 0, 0),     RGB(255, 192, 0),   RGB(255, 255, 0),
    RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 0, 255),     RGB(255, 0, 255),
    RGB(128, 128, 128), RGB(192, 0, 0),     RGB(255, 128, 0),   RGB(192, 192, 0),
    RGB(0, 192, 0),     RGB(0, 192, 192),   RGB(0, 0, 192),     RGB(192, 0, 192),
    RGB(64, 64, 64),    RGB(128, 0, 0),     RGB(128, 64, 0),    RGB(128, 128, 0),
    RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 0, 128),
    RGB(0, 0, 0),       RGB(64, 0, 0),      RGB(128, 64, 64),   RGB(64, 64, 0),
    RGB(0, 64, 0),      RGB(0, 64, 64),     RGB(0, 0, 64),      RGB(64, 0, 64),
};

constexpr COLORREF kPaletteWhite = RGB(255, 255, 255);
constexpr COLORREF kPaletteBlack = RGB(0, 0, 0);
constexpr int kSwatchWidth = 21;

}  // namespace

CFODropColorPaletteControl::CFODropColorPaletteControl() {
    // GetObject copies the stock font's description, from which m_font becomes a font of the
    // control's own.
    HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
    if (!stock) stock = GetStockObject(ANSI_VAR_FONT);
    LOGFONT look{};
    GetObject(stock, sizeof look, &look);
    m_font.CreateFontIndirect(&look);
}

CFODropColorPaletteControl::~CFODropColorPaletteControl() = default;

// m_bPopup has to be set before Layout, which reads it to leave room at the top. The owner is a
// plain pointer that is not owned here.
void CFODropColorPaletteControl::Initialize(CWnd* pOwner, COLORREF crCurrent, const CRect& rect, BOOL bPopup) {
    m_pOwner = pOwner;
    m_crCurrent = crCurrent;
    m_bPopup = bPopup;
    Layout(rect);
}

void CFODropColorPaletteControl::SetDefaultColors() {
    for (int i = 0; i < kCellCount; ++i) m_cells[static_cast<std::size_t>(i)].SetColor(kPaletteColors[static_cast<std::size_t>(i)]);
}

// Works inward: margins first, then the button row off the bottom, then the popup's strip off the
// top; the cells get the rest. For a popup of 200 by 150, inner starts as (2, 4, 198, 148), the
// line takes y 126 to 130, the buttons 130 to 148, and the cells end up with (2, 14, 198, 124).
void CFODropColorPaletteControl::Layout(const CRect& rect) {
    // SetColor ignores an unchanged colour, so a resize keeps the brushes already made.
    SetDefaultColors();
    m_rcWhole = rect;
    CRect inner(rect.left + m_nMargin, rect.top + 4, rect.right - m_nMargin, rect.bottom - m_nMargin);
    if (m_bHasButtons) {
        m_rcLine.SetRect(inner.left, inner.bottom - 22, inner.right, inner.bottom - 18);
        m_rcButtons.SetRect(inner.left, inner.bottom - 18, inner.right, inner.bottom);
        inner.bottom -= 24;
    } else {
        m_rcLine.SetRectEmpty();
        m_rcButtons.SetRectEmpty();
    }
    if (m_bPopup) inner.top += 10;
    m_rcCells = inner;
    for (int k = 0; k < kCellCount; ++k) {
        const int row = k / kColumns;
        const int column = k % kColumns;
        // Each edge is scaled from the full size instead of adding up cell widths, so neighbours
        // share an edge and rounding leaves no gap. With left 2 and width 196 the edges run 2, 26,
        // 51, 75 and so on, and the last is exactly 198.
        auto edgeX = [&](int i) { return inner.left + i * inner.Width() / kColumns; };
        auto edgeY = [&](int j) { return inner.top + j * inner.Height() / kRows; };
        m_cells[static_cast<std::size_t>(k)].SetRect(CRect(edgeX(column), edgeY(row), edgeX(column + 1), edgeY(row + 1)));
    }
}

// PtInRect leaves out the right and bottom edges, so a point on a shared edge belongs to just one
// cell.
int CFODropColorPaletteControl::HitTestCell(CPoint point) const {
    for (int k = 0; k < kCellCount; ++k) {
        if (m_cells[static_cast<std::size_t>(k)].GetRect().PtInRect(point)) return k;
    }
    return -1;
}

int CFODropColorPaletteControl::FindCell(COLORREF colour) const {
    for (int k = 0; k < kCellCount; ++k) {
        if (m_cells[static_cast<std::size_t>(k)].GetColor() == colour) return k;
    }
    return -1;
}

// The empty rectangle returned while the style button is hidden contains no point, so the hit
// tests in Press and OnLButtonUp then give the whole row to the colour button.
CRect CFODropColorPaletteControl::GetLineStyleRect() const {
    if (!m_bLineStyle) return CRect();
    CRect half(m_rcButtons);
    half.right = half.left + m_rcButtons.Width() / 2;
    return half;
}

// With a button row from x 2 to 198 and the style half shown, the button spans 100 to 198, or 100
// to 175 when the swatch is needed. The 23 is the swatch's width of 21 plus a gap of 2.
CRect CFODropColorPaletteControl::GetColorButtonRect() const {
    CRect button(m_rcButtons);
    if (m_bLineStyle) button.left = GetLineStyleRect().right;
    if (FindCell(m_crCurrent) < 0) button.right = m_rcButtons.right - 23;
    return button;
}

// Takes FindCell's result unchecked: -1 does nothing. The rectangle grows because the selection
// frame has a black line outside the cell, which would otherwise stay behind when the selection
// moves.
void CFODropColorPaletteControl::InvalidateCell(int index) {
    if (index < 0 || !m_pOwner || !m_pOwner->GetSafeHwnd()) return;
    CRect grown(GetCell(index).GetRect());
    grown.InflateRect(2, 2);
    m_pOwner->InvalidateRect(&grown, FALSE);
}

void CFODropColorPaletteControl::InvalidateButtons() {
    if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->InvalidateRect(&m_rcButtons, FALSE);
}

// The old cell must be looked up before m_crCurrent is overwritten, or its frame would not be
// erased. The button row needs repainting only if the old or the new colour has no cell, as the
// swatch then appears, changes or goes.
void CFODropColorPaletteControl::SetCurrentColor(COLORREF colour) {
    const int old = FindCell(m_crCurrent);
    const bool swatchChanges = old < 0 || FindCell(colour) < 0;
    m_crCurrent = colour;
    InvalidateCell(old);
    InvalidateCell(FindCell(colour));
    if (swatchChanges) InvalidateButtons();
}

// The message is posted, not sent, so the input handler finishes before the window reacts, perhaps
// by hiding. The flag is set first, and OnDeactivate finds it set when that hiding takes the
// activation away.
void CFODropColorPaletteControl::Post(UINT message, COLORREF colour) {
    m_bAnswered = TRUE;
    if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->PostMessage(message, colour, 0);
}

// Runs again for each captured move, so it starts by clearing both flags and derives them from the
// point alone. Dragging from a button onto a cell thus releases the button and selects the cell's
// colour, without posting anything yet.
void CFODropColorPaletteControl::Press(CPoint point) {
    m_bColorPressed = FALSE;
    m_bLinePressed = FALSE;
    const int cell = HitTestCell(point);
    if (cell >= 0) {
        SetCurrentColor(GetCell(cell).GetColor());
        // SetCurrentColor may leave the button row alone, but a pressed frame drawn there has to
        // go.
        InvalidateButtons();
        return;
    }
    // The test is on the whole row, so a press on the swatch counts as one on the colour button.
    if (!m_bHasButtons || !m_rcButtons.PtInRect(point)) return;
    if (GetLineStyleRect().PtInRect(point)) {
        m_bLinePressed = TRUE;
    } else {
        m_bColorPressed = TRUE;
    }
    InvalidateButtons();
}

// The capture taken here is what lets OnMouseMove treat later moves as a drag, even outside the
// window; the focus brings the keys to this window.
void CFODropColorPaletteControl::OnLButtonDown(CPoint point) {
    if (m_pOwner) {
        m_pOwner->SetCapture();
        m_pOwner->SetFocus();
    }
    Press(point);
}

void CFODropColorPaletteControl::OnMouseMove(CPoint point) {
    if (m_pOwner && CWnd::GetCapture() == m_pOwner) Press(point);
}

// The place of the release decides the answer, not the place of the press: a cell posts its own
// colour, a button posts its message with the current colour, and elsewhere nothing is posted.
// m_bLinePressed is left set until the next Press, and meanwhile ChooseCurrentColor posts nothing.
void CFODropColorPaletteControl::OnLButtonUp(CPoint point) {
    if (m_pOwner && CWnd::GetCapture() == m_pOwner) ReleaseCapture();
    if (m_bColorPressed || m_bLinePressed) {
        m_bColorPressed = FALSE;
        InvalidateButtons();
    }
    const int cell = HitTestCell(point);
    if (cell >= 0) {
        if (!m_bLinePressed) Post(WM_FO_SELECTCOLOR, GetCell(cell).GetColor());
    } else if (m_bHasButtons && m_rcButtons.PtInRect(point)) {
        Post(GetLineStyleRect().PtInRect(point) ? WM_FO_LINESTYLE : WM_FO_MORECOLORS, m_crCurrent);
    }
}

void CFODropColorPaletteControl::ChooseCurrentColor() {
    if (!m_bLinePressed) Post(WM_FO_SELECTCOLOR, m_crCurrent);
}

void CFODropColorPaletteControl::OnDeactivate() {
    if (!m_bAnswered) ChooseCurrentColor();
}

// Enter, Escape and Ctrl+Break answer only in a popup; a palette embedded as a child ignores them.
// GetKeyState is negative while the key is down.
void CFODropColorPaletteControl::OnKeyDown(UINT nChar) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (nChar) {
    case VK_ESCAPE:
    case VK_CANCEL:
        if (nChar == VK_ESCAPE || control) {
            if (m_bPopup) Post(WM_FO_COLORCANCEL, m_crCurrent);
        }
        break;
    case VK_RETURN:
        if (m_bPopup) ChooseCurrentColor();
        break;
    case VK_TAB:
        // Shift+Tab hands the focus to the previous control of the owner's parent, while plain Tab
        // acts as the colour button.
        if (shift) {
            CWnd* parent = m_pOwner ? m_pOwner->GetParent() : nullptr;
            if (CWnd* previous = parent ? parent->GetNextDlgTabItem(m_pOwner, TRUE) : nullptr) previous->SetFocus();
        } else if (m_bHasButtons) {
            Post(WM_FO_MORECOLORS, m_crCurrent);
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        MoveSelection(nChar);
        break;
    default:
        break;
    }
}

// Left and Right run in reading order, Up and Down stay in their column and wrap. Right from cell
// 47 (row 5, column 7) goes to cell 0, Left from cell 16 goes to 15, but Left from cell 0 stays. A
// colour without a cell counts as cell 0, so Right then selects cell 1. Only the current colour
// changes; the choice is posted later, by Enter or on deactivation.
void CFODropColorPaletteControl::MoveSelection(UINT nChar) {
    const int at = FindCell(m_crCurrent);
    const int cell = at < 0 ? 0 : at;
    int row = cell / kColumns;
    int column = cell % kColumns;
    switch (nChar) {
    case VK_LEFT:
        if (column > 0) {
            --column;
        } else if (row > 0) {
            --row;
            column = kColumns - 1;
        }
        break;
    case VK_RIGHT:
        if (column < kColumns - 1) {
            ++column;
        } else {
            row = (row + 1) % kRows;
            column = 0;
        }
        break;
    case VK_UP:
        row = row > 0 ? row - 1 : kRows - 1;
        break;
    default:
        row = (row + 1) % kRows;
        break;
    }
    SetCurrentColor(GetCell(row * kColumns + column).GetColor());
}

void CFODropColorPaletteControl::ShowLineStyle(BOOL bShow, BOOL bRedraw) {
    m_bLineStyle = bShow;
    if (bRedraw) InvalidateButtons();
}

// Order matters, as later parts draw over earlier ones: the background covers the whole area, and
// the selection frame follows all cells because its outer line falls on the neighbours, whose own
// fill would wipe it out.
void CFODropColorPaletteControl::Paint(CDC* pDC) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(&m_rcWhole, face);
    // A two-pixel groove at 10 and 11 below the top, inside the strip that Layout keeps clear: a
    // popup's cells start at 14.
    if (m_bPopup) {
        const int left = m_rcWhole.left + m_nMargin;
        const int right = m_rcWhole.right - m_nMargin;
        pDC->FillSolidRect(left, m_rcWhole.top + 10, right - left, 1, shadow);
        pDC->FillSolidRect(left, m_rcWhole.top + 11, right - left, 1, kPaletteWhite);
    }
    if (m_nBorderStyle == 2) {
        CRect frame(m_rcWhole);
        pDC->Draw3dRect(&frame, kPaletteWhite, kPaletteBlack);
        frame.DeflateRect(1, 1);
        pDC->Draw3dRect(&frame, face, shadow);
    }
    for (int k = 0; k < kCellCount; ++k) DrawCell(pDC, k);
    const int selected = FindCell(m_crCurrent);
    if (selected >= 0) DrawSelectionFrame(pDC, GetCell(selected).GetRect());
    if (m_bHasButtons) DrawButtons(pDC);
}

// The background is filled first because the coloured square is smaller than the cell; the
// uncovered rim separates it from its neighbours. The frame brush is made on each call, so it
// follows the current system colour.
void CFODropColorPaletteControl::DrawCell(CDC* pDC, int index) {
    CFOColorCellObj& cell = m_cells[static_cast<std::size_t>(index)];
    pDC->FillSolidRect(&cell.GetRect(), GetSysColor(COLOR_BTNFACE));
    const CRect square = cell.GetColorRect();
    pDC->FillRect(&square, cell.GetBrush());
    CBrush frame(GetSysColor(COLOR_BTNSHADOW));
    pDC->FrameRect(&square, &frame);
}

// Two white pixels inside the rectangle's edge and one black pixel
// outside it.
void CFODropColorPaletteControl::DrawSelectionFrame(CDC* pDC, const CRect& rect) {
    CRect inside(rect);
    inside.DeflateRect(1, 1);
    pDC->Draw3dRect(&inside, kPaletteWhite, kPaletteWhite);
    inside.DeflateRect(1, 1);
    pDC->Draw3dRect(&inside, kPaletteWhite, kPaletteWhite);
    CRect outside(rect);
    outside.InflateRect(1, 1);
    pDC->Draw3dRect(&outside, kPaletteBlack, kPaletteBlack);
}

// The swatch appears on the same condition that shortens the colour button in GetColorButtonRect,
// so the two must change together. In a row 18 high, the swatch of 21 by 18 leaves a coloured area
// of 13 by 10 after the inset of 4.
void CFODropColorPaletteControl::DrawButtons(CDC* pDC) {
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(&m_rcLine, shadow, kPaletteWhite);
    const CRect lineHalf = GetLineStyleRect();
    const CRect colorButton = GetColorButtonRect();
    if (FindCell(m_crCurrent) < 0) {
        CRect swatch(m_rcButtons.right - kSwatchWidth, m_rcButtons.top, m_rcButtons.right, m_rcButtons.bottom);
        pDC->Draw3dRect(&swatch, shadow, kPaletteWhite);
        swatch.DeflateRect(4, 4);
        pDC->FillSolidRect(&swatch, m_crCurrent);
        CBrush frame(shadow);
        pDC->FrameRect(&swatch, &frame);
    }
    // The DC's font, mode and text colour are put back below, as the DC belongs to the caller and
    // m_font must not stay selected in it.
    CFont* oldFont = pDC->SelectObject(&m_font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = pDC->SetTextColor(kPaletteBlack);
    auto caption = [&](CRect area, const char* text) {
        area.DeflateRect(2, 2);
        pDC->DrawText(text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    if (m_bLineStyle) caption(lineHalf, "设置线条风格...");
    caption(colorButton, m_strColorButton);
    pDC->SetTextColor(oldColour);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    // Drawn after the captions so that the frame of a pressed button lies on top.
    if (m_bLinePressed) DrawSelectionFrame(pDC, lineHalf);
    if (m_bColorPressed) DrawSelectionFrame(pDC, colorButton);
}
