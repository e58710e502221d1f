/*
 * Draws a small arrow of fixed size at an anchored position and lets it be moved as a whole. Each
 * drawing places the box from the anchors, sets its size and fills a polygon offset from its
 * corner. The line type selects the polygon, its drop within the box and the style key.
 */
#include "chart/lines/CDrawLineArrow.h"

#include <array>

#include "chart/core/CKxView.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/WinMessages.h"

IMPLEMENT_DYNAMIC(CDrawLineArrow, CDrawLineTool)

namespace {

// The arrows' polygons relative to the box's top-left corner, and how far
// each sits down in the box.
constexpr std::array<POINT, 7> kUpArrowShape = {{{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}}};
constexpr std::array<POINT, 7> kDownArrowShape = {{{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}}};
constexpr int kUpArrowDrop = 4;
constexpr int kDownArrowDrop = 2;
constexpr int kArrowHandles = 8;

}  // namespace

CDrawLineArrow::CDrawLineArrow(const RECT& rect, CKxMinuteFigure* owner, int type) : CDrawLineTool(rect, owner) {
    m_nLineType = type;
    // Key() reads m_nLineType, so the type has to be stored before the style is loaded.
    LoadStyle(Key());
}

// Any type other than kUpArrow counts as a down arrow, here and in FillArrow.
LPCTSTR CDrawLineArrow::Key() const { return m_nLineType == kUpArrow ? "UpArrow" : "DownArrow"; }

void CDrawLineArrow::Draw(CDC* dc, const RECT& clip) {
    if (m_pOwner == nullptr) return;
    PlaceFromAnchors();
    if (!IntersectsRect(clip)) return;
    // The size is set again at each drawing, counted from the top-left corner: a box at (100, 200)
    // ends at (112, 218).
    m_rect.right = m_rect.left + kArrowSize.cx;
    m_rect.bottom = m_rect.top + kArrowSize.cy;
    const LOGPEN drawn = BoundedPen();
    CPen pen;
    pen.CreatePenIndirect(&drawn);
    CPen* oldPen = dc->SelectObject(&pen);
    FillArrow(dc);
    // The old pen goes back before the local one is destroyed, since a GDI pen must not be deleted
    // while selected.
    dc->SelectObject(oldPen);
    if (IsCurrent()) DrawHandles(dc, 1, clip);
}

void CDrawLineArrow::FillArrow(CDC* dc) const {
    const bool up = m_nLineType == kUpArrow;
    const auto& shape = up ? kUpArrowShape : kDownArrowShape;
    // For a box at (100, 200) the up arrow's tip {6, 0} lands on (106, 204) and its foot {4, 10}
    // on (104, 214).
    const CPoint offset(m_rect.left, m_rect.top + (up ? kUpArrowDrop : kDownArrowDrop));
    std::array<POINT, 7> points{};
    for (std::size_t i = 0; i < shape.size(); ++i) points[i] = {shape[i].x + offset.x, shape[i].y + offset.y};
    CRgn region;
    region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE);
    CBrush brush(m_pen.lopnColor);
    dc->FillRgn(&region, &brush);
}

HCURSOR CDrawLineArrow::GetHandleCursor(int handle) const {
    // Negative handles, the whole arrow, and 1 to 8 show the move cursor; 0, no hit, gives a null
    // cursor.
    return handle < 0 || (handle >= 1 && handle <= kArrowHandles) ? StandardCursor(IDC_SIZEALL) : HCURSOR();
}

int CDrawLineArrow::HitTestHandle(int x, int y, CKxView* view, int selecting, UINT extra) {
    // On a button release the owner is repainted whether or not the point hits the arrow.
    if (view != nullptr && view->IsCurrentMessage(WM_LBUTTONUP)) RepaintOwner(view);
    if (const int inside = HitTestBox(CPoint(x, y))) return inside;
    return CDrawLineTool::HitTestHandle(x, y, view, selecting, extra);
}

void CDrawLineArrow::MoveHandle(int handle, int x, int y, CKxView* view, UINT) { MoveWholeBox(handle, x, y, view); }

void CDrawLineArrow::EditProperties(int, CKxView* view) { RequestProperties(view, Key(), {}); }
