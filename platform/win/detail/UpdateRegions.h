#pragma once
// The update regions of all windows and the order in which windows get
// WM_PAINT. Any thread may invalidate: the owner's queue is woken. Only
// shown windows keep an update. The data lives in WindowObject, guarded
// by WindowTable's lock, with an index of the windows that wait for paint
// per thread.

#include <vector>

#include "platform/gdi/RegionData.h"
#include "platform/win/detail/MessageFilter.h"

namespace plat::detail {

class UpdateRegions {
public:
    // Invalidates (RDW_INVALIDATE, with RDW_ERASE, RDW_FRAME and
    // RDW_INTERNALPAINT) or validates (RDW_VALIDATE, with RDW_NOERASE,
    // RDW_NOFRAME, RDW_NOINTERNALPAINT) `area` (client coordinates; null:
    // the whole client area) of the window, and of its children unless
    // RDW_NOCHILDREN or WS_CLIPCHILDREN (RDW_ALLCHILDREN overrides). A child
    // reached this way has its frame included where the area touches it. A
    // null window means every top-level window. False for a dead window.
    static bool Redraw(HWND hwnd, const RegionData* area, UINT flags);
    // Frame, client area and children, erased: a window that appeared or
    // changed its size or frame.
    static void InvalidateWhole(HWND hwnd);
    // Part of a parent's client area (its coordinates) that a child left.
    static void Uncover(HWND parent, const RECT& area);
    // Drops the update of the window and its descendants.
    static void Forget(HWND hwnd);

    struct Pending {
        RegionData area;
        bool erase = false;
        bool frame = false;
    };
    // Takes everything waiting (BeginPaint): the window is then valid.
    static Pending TakeAll(HWND hwnd);
    // Takes the pending frame painting, or the pending erasing, alone.
    static bool TakeFrame(HWND hwnd);
    static bool TakeErase(HWND hwnd);
    // The update region in client coordinates.
    static RegionData Area(HWND hwnd);
    static bool NeedsPaint(HWND hwnd);
    // ScrollWindowEx: the part of the update region inside `scroll` moves
    // by (dx, dy) and is kept inside `clip`.
    static void Scroll(HWND hwnd, const RegionData& scroll, const RegionData& clip, int dx, int dy);

    // The pump's source of WM_PAINT: the thread's first window waiting for
    // paint, parents before children, lower siblings before higher ones.
    static bool NextToPaint(DWORD threadId, const MessageFilter& filter, MSG& out);
    // The windows under root (itself included, children as for Redraw)
    // that wait for paint, in paint order.
    static std::vector<HWND> PaintOrder(HWND root, UINT flags);
    // Sends WM_PAINT; then paints a frame still waiting (the window did not
    // call BeginPaint), and validates a window that validated nothing, so
    // that it is not asked again and again.
    static LRESULT Deliver(HWND hwnd, WPARAM wParam, LPARAM lParam);
};

}  // namespace plat::detail
