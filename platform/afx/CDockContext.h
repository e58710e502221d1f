#pragma once
// How a bar is dragged and docked (made by CControlBar::EnableDocking).
// StartDrag runs a loop with the mouse captured: a frame follows the
// pointer in the shape the bar would take where it would land, docked
// (thin) when its horizontal shape meets a top or bottom dock site, or
// its vertical shape a left or right one, of the edges the bar may dock
// to, else floating (thick). Releasing the button docks or floats the
// bar there; Esc, the right button or a lost capture leave it where it
// was, and so does a press that did not move. Ctrl held keeps the bar
// from docking. ToggleDocking docks a floating bar where it was last
// docked and floats a docked one where it last floated.

#include <memory>

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"

class CControlBar;
class CDockBar;
class CFrameWnd;

inline constexpr int MSGF_BARDRAG = 4096 + 1;

namespace plat::detail {
class DragFrame;
}

class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);
    ~CDockContext();
    CDockContext(const CDockContext&) = delete;
    CDockContext& operator=(const CDockContext&) = delete;

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite = nullptr;
    // Where the bar was last docked (its site and its rectangle in the
    // site's client area) and last floated (the style and the top left of
    // its frame on the screen; no style: never floated).
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;

    // pt: the screen point where the drag begins.
    virtual void StartDrag(CPoint pt);
    virtual void ToggleDocking();

private:
    // The dock site where a rectangle of the bar's shape would dock, or
    // null.
    CDockBar* DockTarget(const CRect& horz, const CRect& vert) const;
    // Moves the shapes to follow the pointer and shows where the bar
    // would land.
    void Move(CPoint pt);
    void Show();
    // The loop; true when the button was released.
    bool Track();

    std::unique_ptr<plat::detail::DragFrame> m_frame;
    CPoint m_ptStart;
    CPoint m_ptLast;
    // The bar's shapes at the pointer: docked along a horizontal or a
    // vertical edge, and floating (its frame's window rectangle).
    CRect m_rectHorz;
    CRect m_rectVert;
    CRect m_rectFloat;
    CDockBar* m_pTarget = nullptr;
    bool m_bMoved = false;
};
