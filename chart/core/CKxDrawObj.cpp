/*
 * Gives chart objects a rectangle that can be hit, moved and resized by eight handles, and an
 * owned copy of a stock record. HitTestHandle looks for a point in the squares GetHandleRect
 * builds around GetHandlePoint; MoveHandle then changes the matching edges and hands the result to
 * SetRect, as SetSize does, so both share one way of repainting. Several operations are empty here
 * and leave the work to derived classes.
 */
#include "chart/core/CKxDrawObj.h"

#include <cstring>
#include <ranges>

#include "chart/core/CKxView.h"
#include "foundation/ValueText.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNCREATE(CKxDrawObj, CKxBase)

CKxDrawObj::~CKxDrawObj() = default;

void CKxDrawObj::Serialize(CArchive& ar) {
    CKxBase::Serialize(ar);
    if (ar.IsLoading()) m_pDocument = ar.m_pDocument;
}

BOOL CKxDrawObj::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CKxDrawObj)); }

void CKxDrawObj::RemoveAll() { m_pStockInfo.reset(); }

int CKxDrawObj::SetRect(const RECT& rect, CKxView* view) {
    // Without a view only the rectangle is stored, and m_rcUpdate keeps its former value.
    if (view == nullptr) {
        m_rect = rect;
        return 1;
    }
    // The update rectangle is the old place for the first repaint and the new one for the second.
    // With the second alone, the picture at the old place would stay on the screen.
    m_rcUpdate = m_rect;
    view->RepaintObject(this);
    m_rect = rect;
    m_rcUpdate = m_rect;
    view->RepaintObject(this);
    return 1;
}

BOOL CKxDrawObj::Show(BOOL visible, CKxView* view) {
    // An unchanged flag ends the call before the children, so a child whose own flag differs keeps
    // it.
    if (visible == m_bVisible) return visible;
    m_bVisible = static_cast<BYTE>(visible);
    // The qualified call skips any override of Show in the child, so it does not go on to the
    // child's own children.
    for (CKxBase* child : m_arrChildren | std::views::reverse) child->CKxBase::Show(visible, view);
    RepaintWhole(view);
    return visible;
}

int CKxDrawObj::UpdateStockInfo(const CStockInfo* record) {
    if (!m_pStockInfo || record == nullptr) return 0;
    // All bytes of the code are compared, market type included, so an equal code text on another
    // market is refused.
    if (std::memcmp(&record->code, &m_pStockInfo->code, sizeof(StockCode)) != 0) return 0;
    m_pStockInfo->Copy(record);
    return 1;
}

BOOL CKxDrawObj::GetBarValues(int, int) { return FALSE; }

void CKxDrawObj::DrawState(CDC*, const RECT&) {}

CPoint CKxDrawObj::GetHandlePoint(int handle) const {
    const CRect& r = m_rect;
    // The halves are whole numbers: edges 10 and 21 give 10 + 11 / 2 = 15.
    const int middleX = r.left + (r.right - r.left) / 2;
    const int middleY = r.top + (r.bottom - r.top) / 2;
    switch (handle) {
    case 2: return {middleX, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, middleY};
    case 5: return {r.right, r.bottom};
    case 6: return {middleX, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, middleY};
    default: return {r.left, r.top};
    }
}

HCURSOR CKxDrawObj::GetHandleCursor(int handle) const {
    LPCSTR cursor = nullptr;
    switch (handle) {
    case 1:
    case 5: cursor = IDC_SIZENWSE; break;
    case 2:
    case 6: cursor = IDC_SIZENS; break;
    case 3:
    case 7: cursor = IDC_SIZENESW; break;
    case 4:
    case 8: cursor = IDC_SIZEWE; break;
    default: return HCURSOR();
    }
    return ::LoadCursor(HINSTANCE(), cursor);
}

void CKxDrawObj::Draw(CDC*, const RECT&) {}

void CKxDrawObj::DrawHandles(CDC* dc, int pass, const RECT& clip) {
    if (!IntersectsRect(clip) || !HasStyle(kStyleSelected) || (pass != 1 && pass != 2)) return;
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        const CPoint point = GetHandlePoint(handle);
        if (point == CPoint(kNoHandlePoint)) continue;
        // DSTINVERT flips the pixels, so drawing the same handles twice restores the picture. At x
        // = 100 the square covers 98 to 102.
        dc->PatBlt(point.x - 2, point.y - 2, 5, 5, DSTINVERT);
    }
}

void CKxDrawObj::SetSize(CSize size, CKxView* view) {
    SetRect(CRect(m_rect.left, m_rect.top, m_rect.left + size.cx, m_rect.top + size.cy), view);
}

int CKxDrawObj::HitTestHandle(int x, int y, CKxView* view, int, UINT) {
    // Where squares overlap on a small object, the lowest number wins.
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        if (GetHandleRect(handle, view).PtInRect(CPoint(x, y))) return handle;
    }
    return 0;
}

BOOL CKxDrawObj::IntersectsRect(const RECT& rect) const {
    if (HasStyle(kStyleNeverHit) || !m_bVisible) return FALSE;
    CRect own = m_rect;
    // MoveHandle can leave the edges swapped, so both rectangles are put in order before the test.
    // One without width or height meets nothing.
    own.NormalizeRect();
    if (own.IsRectEmpty()) return FALSE;
    CRect other = rect;
    other.NormalizeRect();
    CRect common;
    return common.IntersectRect(&own, &other);
}

void CKxDrawObj::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    // Edges may cross: with left 10 and right 50, handle 4 moved to x = 5 leaves right 5 below
    // left 10. Handle 4 still follows the mouse, because the numbers belong to the edges.
    CRect r = m_rect;
    switch (handle) {
    case 2: r.top = y; break;
    case 3: r.right = x, r.top = y; break;
    case 4: r.right = x; break;
    case 5: r.right = x, r.bottom = y; break;
    case 6: r.bottom = y; break;
    case 7: r.left = x, r.bottom = y; break;
    case 8: r.left = x; break;
    default: r.left = x, r.top = y; break;
    }
    SetRect(r, view);
}

void CKxDrawObj::EditProperties(int, CKxView*) {}

int CKxDrawObj::OnCursorKey(UINT, int, int, CKxView*) { return 0; }

void CKxDrawObj::SetStockInfo(const CStockInfo* record) {
    if (record == nullptr) return;
    // The copy is created once and refilled later, so a pointer from GetStockInfo stays valid
    // until RemoveAll.
    if (!m_pStockInfo) m_pStockInfo = std::make_unique<CStockInfo>();
    m_pStockInfo->Copy(record);
}

CStockInfo* CKxDrawObj::SetStock(CStockInfo*) { return nullptr; }

int CKxDrawObj::GetRecordAt(int, void*) { return 0; }

CRect CKxDrawObj::GetHandleRect(int handle, CKxView* view) const {
    CPoint point = GetHandlePoint(handle);
    if (view != nullptr) view->LPtoDP(&point);
    if (point == CPoint(kNoHandlePoint)) return CRect();
    // The square is built in device pixels and converted back, so its size on the screen does not
    // change with the view's mapping.
    CRect square(point.x - 3, point.y - 3, point.x + 3, point.y + 3);
    if (view != nullptr) view->DPtoLP(&square);
    return square;
}

CString CKxDrawObj::FormatDouble(double value, int reference, int divisor, short decimals, int flags) {
    return FormatDoubleText(value, reference, divisor, decimals, flags);
}

CString CKxDrawObj::FormatUnsigned(unsigned value, int reference, int divisor, short decimals, int flags) {
    // A double holds each 32-bit unsigned value exactly, while a cast to int would make those
    // above 2147483647 negative.
    return FormatDoubleText(static_cast<double>(value), reference, divisor, decimals, flags);
}

CString CKxDrawObj::FormatInteger(int value, int reference, int divisor, short decimals, int flags) {
    return FormatIntText(value, reference, divisor, decimals, flags);
}
