/*
 * Lets a rectangle be moved whole or resized from eight handles, and draws its sides from the base
 * class's segments. Each resize edits a copy of the rectangle and hands it to SetRect.
 */
#include "chart/lines/CDrawLineRect.h"

#include "platform/gdi/IconApi.h"

IMPLEMENT_DYNAMIC(CDrawLineRect, CDrawLineTool)

namespace {

constexpr char kRectKey[] = "dwrect";

}  // namespace

CDrawLineRect::CDrawLineRect(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner) {
    LoadStyle(kRectKey);
}

HCURSOR CDrawLineRect::GetHandleCursor(int handle) const {
    return handle < 0 ? StandardCursor(IDC_SIZEALL) : CDrawLineTool::GetHandleCursor(handle);
}

void CDrawLineRect::MoveHandle(int handle, int x, int y, CKxView* view, UINT) {
    if (handle < 0) {
        MoveTwoPoints(handle, x, y, view);
        return;
    }
    CRect rect = m_rect;
    // Handles run from the top-left corner along the top and round: odd numbers are corners and
    // set two edges, even numbers are sides and set one. Other numbers leave without calling
    // SetRect.
    switch (handle) {
    case 1: rect.left = x, rect.top = y; break;
    case 2: rect.top = y; break;
    case 3: rect.right = x, rect.top = y; break;
    case 4: rect.right = x; break;
    case 5: rect.right = x, rect.bottom = y; break;
    case 6: rect.bottom = y; break;
    case 7: rect.left = x, rect.bottom = y; break;
    case 8: rect.left = x; break;
    default: return;
    }
    SetRect(rect, view);
}

void CDrawLineRect::EditProperties(int, CKxView* view) { RequestProperties(view, kRectKey, {}); }

void CDrawLineRect::DrawShape(CDC* dc) {
    // Steps by two, so only odd-numbered segments below the handle count are drawn.
    for (int index = 1; index < GetHandleCount(); index += 2) DrawSegment(dc, GetSegment(index));
}
