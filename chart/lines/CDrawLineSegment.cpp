/*
 * Draws one line between the anchors and serves as the base for kinds that differ by key and start
 * flags. The style word goes into the pixel segment as its flags, so changing m_dwStyle is enough
 * to run the line on at either end.
 */
#include "chart/lines/CDrawLineSegment.h"

IMPLEMENT_DYNAMIC(CDrawLineSegment, CDrawLineTool)

CDrawLineSegment::CDrawLineSegment(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawLineSegment(rect, owner, "trendline", 0) {}

// The start flags go in before the style is loaded under the key. The key pointer is kept for
// EditProperties and must stay valid.
CDrawLineSegment::CDrawLineSegment(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, DWORD startStyle)
    : CDrawLineTool(rect, owner), m_key(key) {
    AddStyle(startStyle);
    LoadStyle(key);
}

CPoint CDrawLineSegment::GetHandlePoint(int handle) const {
    if (handle == 1) return m_rect.TopLeft();
    return handle == 2 ? m_rect.BottomRight() : CPoint(0, 0);
}

PixelSegment CDrawLineSegment::GetSegment(int) const {
    return MakePixelSegment(m_anchors.x1, m_anchors.y1, m_anchors.x2, m_anchors.y2, m_dwStyle);
}

void CDrawLineSegment::DrawShape(CDC* dc) { DrawSegment(dc, GetSegment(1)); }

void CDrawLineSegment::EditProperties(int, CKxView* view) {
    RequestProperties(view, m_key, {{kLinePropertyStyle, &m_dwStyle, static_cast<int>(sizeof(m_dwStyle))}});
}
