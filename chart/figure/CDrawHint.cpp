/*
 * Shows a short text in a box and, in follow mode, times its appearance. SetRect stores the place
 * and asks the view for a repaint; in follow mode it also hides the box, notes the cursor and
 * starts a window timer. ShowTimerProc shows the box if the cursor has not moved, then starts the
 * timer that ends in HideTimerProc. Drawing measures the text from m_rect and stores the drawn
 * place back with its border, so m_rect changes as the box is drawn and m_bWidened tells how to
 * read it.
 */
#include "chart/figure/CDrawHint.h"

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartFontSelection.h"
#include "chart/core/ChartPenSelection.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "foundation/FontItem.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/TimerApi.h"

namespace {

constexpr int kHintBackgroundItem = 4;   // "背景"
constexpr int kHintBorderItem = 21;      // "图形边框线"
constexpr int kHintFontItem = 2013;      // "图元顶部标题"

CDrawHint* HintOfTimer(UINT_PTR id) { return reinterpret_cast<CDrawHint*>(id); }

}  // namespace

CDrawHint::~CDrawHint() {
    // The timer's identifier is this object's address, so a timer left running would call back
    // with a pointer to a dead box.
    if (m_hTimerWindow) ::KillTimer(m_hTimerWindow, reinterpret_cast<UINT_PTR>(this));
}

CKxView* CDrawHint::OwnView() const {
    if (m_pView != nullptr) return m_pView;
    return m_pParent != nullptr ? m_pParent->GetView() : nullptr;
}

int CDrawHint::SetRect(const RECT& rect, CKxView* view) {
    if (view == nullptr) {
        Erase();
        return 0;
    }
    CRect r(rect);
    if (HasStyle(kStyleFollow)) {
        m_pView = view;
        if (const HWND window = view->GetSafeHwnd()) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            m_ptCursor = cursor;
            Show(FALSE, view);
            // Kept for the destructor. Setting a timer again with the same window and identifier
            // restarts it, so placing the box twice within 400 ms leaves one wait, counted from
            // the second.
            m_hTimerWindow = window;
            ::SetTimer(window, reinterpret_cast<UINT_PTR>(this), kShowDelayMs, &CDrawHint::ShowTimerProc);
        }
        r.OffsetRect(kFollowOffset, kFollowOffset);
    }
    m_rect = r;
    m_rcUpdate = r;
    // The new place carries no border yet, so the next drawing must not take one off.
    m_bWidened = false;
    view->RepaintObject(this);
    return 1;
}

void CDrawHint::Erase() {
    if (m_pView == nullptr) return;
    const HWND window = m_pView->GetSafeHwnd();
    CDC dc;
    // The DC is borrowed from the window, so it is detached before ReleaseDC; otherwise the CDC
    // destructor would delete it.
    dc.Attach(::GetDC(window));
    m_pView->PrepareDC(&dc);
    const ColorItem* back = CChartPainter::FindColorItem(kHintBackgroundItem);
    dc.FillSolidRect(&m_rect, back != nullptr ? back->GetColor() : 0);
    ::ReleaseDC(window, dc.Detach());
}

// A window timer repeats until killed, so each procedure first kills the one that called it.
void CDrawHint::ShowTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    if (!window) return;
    ::KillTimer(window, id);
    CDrawHint* hint = HintOfTimer(id);
    if (hint != nullptr) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        if (cursor.x == hint->m_ptCursor.x && cursor.y == hint->m_ptCursor.y) hint->Show(TRUE, hint->OwnView());
    }
    ::SetTimer(window, id, kHideDelayMs, &CDrawHint::HideTimerProc);
}

void CDrawHint::HideTimerProc(HWND window, UINT, UINT_PTR id, DWORD) {
    if (!window) return;
    ::KillTimer(window, id);
    if (CDrawHint* hint = HintOfTimer(id)) {
        hint->m_hTimerWindow = HWND();
        hint->Show(FALSE, hint->OwnView());
    }
}

void CDrawHint::Draw(CDC* dc, const RECT&) { DrawBox(dc); }

BOOL CDrawHint::DrawBox(CDC* dc) {
    if (!IsVisible() || m_strText.IsEmpty()) return 0;
    FontItem* font = GetPublicData()->GetFontItem(kHintFontItem);
    const ChartFontSelection fontSelection(dc, font != nullptr ? font->GetFont() : nullptr);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    // Without this step a side box would start one pixel further left at each paint.
    if (m_bWidened) m_rect = WithoutBorder(m_rect);
    CRect r = m_rect;
    const UINT format = PlaceText(dc, r);
    dc->FillSolidRect(&r, HasStyle(kStyleSideBox | kStyleBarBox) ? kBoxColor : kPlainBoxColor);
    DrawBorder(dc, r);
    dc->SetTextColor(kTextColor);
    dc->DrawText(m_strText, &r, format);
    m_rect = WithBorder(r);
    m_bWidened = true;
    dc->SetBkMode(previousMode);
    return 1;
}

UINT CDrawHint::PlaceText(CDC* dc, CRect& r) {
    UINT measure = DT_CALCRECT | DT_WORDBREAK;
    if (HasStyle(kStyleSideBox | kStyleBarBox)) measure |= DT_SINGLELINE;
    dc->DrawText(m_strText, &r, measure);
    UINT format = DT_WORDBREAK;
    if (HasStyle(kStyleBarBox)) {
        r.left = m_rect.left;
        r.right = m_rect.right;
        if (r.bottom > m_rect.bottom) {
            // Mirrors the box about its top: with top 100, a limit of 114 and text 20 high, bottom
            // 120 becomes 80 and normalising gives 80 to 100. The next drawing starts from that
            // place and fits without another flip.
            r.bottom = 2 * r.top - r.bottom;
            r.NormalizeRect();
            m_rect = r;
        }
        if ((GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) == 0) format |= DT_RIGHT;
    }
    if (HasStyle(kStyleSideBox)) {
        if (HasStyle(kStyleRightAligned)) {
            format |= DT_RIGHT;
            // Moves the left edge by the free width: in a place from 0 to 200, text 60 wide gets
            // left 139 and right 200.
            r.left += m_rect.right - r.right - 1;
            r.right = m_rect.right;
        }
        if (r.right > m_rect.right) {
            r.right = 2 * r.left - r.right;
            r.NormalizeRect();
            m_rect = r;
        }
    }
    return format;
}

void CDrawHint::DrawBorder(CDC* dc, const CRect& r) const {
    if (!HasStyle(kStyleSideBox | kStyleBarBox)) return;
    const ColorItem* item = CChartPainter::FindColorItem(kHintBorderItem);
    const ColorItem line = item != nullptr ? *item : ColorItem(0x000080, PS_SOLID, 1);
    CPen pen(line.penStyle, line.penWidth, line.GetColor());
    const ChartPenSelection selection(dc, &pen, nullptr);
    if (HasStyle(kStyleSideBox)) {
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.left, r.bottom);
        dc->MoveTo(r.right, r.top);
        dc->LineTo(r.right, r.bottom);
    } else {
        dc->MoveTo(r.left, r.top);
        dc->LineTo(r.right, r.top);
    }
    dc->MoveTo(r.left, r.bottom);
    dc->LineTo(r.right, r.bottom);
}

// The border lines at r.right and r.bottom lie just outside r, hence the extra pixels.
// WithoutBorder has to undo exactly these amounts.
CRect CDrawHint::WithBorder(const CRect& r) const {
    if (HasStyle(kStyleSideBox)) return CRect(r.left - 1, r.top, r.right + 2, r.bottom + 1);
    return CRect(r.left, r.top - 1, r.right, r.bottom + 2);
}

CRect CDrawHint::WithoutBorder(const CRect& r) const {
    if (HasStyle(kStyleSideBox)) return CRect(r.left + 1, r.top, r.right - 2, r.bottom - 1);
    return CRect(r.left, r.top + 1, r.right, r.bottom - 2);
}
