/*
 * Outlines a screen rectangle with four popup windows, one for each side. The constructor creates
 * them hidden and registers the object as the thread's current frame, which Showing reads; Show
 * places and paints them, and Hide hides them while keeping the windows for the next Show.
 */
#include "platform/afx/detail/DragFrame.h"

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {

class DragFrame::Edge : public CWnd {
public:
    // Created hidden and without size; Show gives it both place and visibility. WS_EX_NOACTIVATE
    // keeps a click from activating it.
    Edge() {
        CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), nullptr, WS_POPUP, 0, 0,
                 0, 0, HWND(), HMENU());
    }
    ~Edge() override {
        if (m_hWnd) DestroyWindow();
    }

protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        BarLookPainter::DragFrame(dc.m_hDC, client);
    }
    // The pointer goes through to what lies under the frame.
    LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DragFrame::Edge, CWnd)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

namespace {
// The frame of the drag going on; drags do not nest.
DragFrame*& ShowingFrame() {
    static thread_local DragFrame* frame = nullptr;
    return frame;
}
}  // namespace

DragFrame::DragFrame() {
    for (auto& edge : edges_) edge = std::make_unique<Edge>();
    ShowingFrame() = this;
}

DragFrame::~DragFrame() {
    // Cleared only if still this frame, so that a frame registered later stays registered.
    if (ShowingFrame() == this) ShowingFrame() = nullptr;
}

CRect DragFrame::Showing() { return ShowingFrame() ? ShowingFrame()->rect_ : CRect(); }

void DragFrame::Show(const CRect& rect, int thickness) {
    // Repeated mouse moves over the same target cause no window work. A new thickness alone is not
    // enough to redraw.
    if (rect == rect_ && !rect_.IsRectEmpty()) return;
    rect_ = rect;
    // Top and bottom take the corners and the sides fit between them, so no pixel is covered
    // twice: 100 by 50 with thickness 4 gives sides of 4 by 42.
    const CRect sides[4] = {
        {rect.left, rect.top, rect.right, rect.top + thickness},
        {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
        {rect.left, rect.top + thickness, rect.left + thickness, rect.bottom - thickness},
        {rect.right - thickness, rect.top + thickness, rect.right, rect.bottom - thickness},
    };
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const CRect& side = sides[i];
        ::SetWindowPos(edges_[i]->m_hWnd, HWND_TOPMOST, side.left, side.top, side.Width(), side.Height(),
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Paints at once instead of waiting until the message queue is otherwise empty.
        edges_[i]->UpdateWindow();
    }
}

void DragFrame::Hide() {
    // Emptied so that the next Show is not skipped when it brings the same rectangle.
    rect_.SetRectEmpty();
    for (auto& edge : edges_) edge->ShowWindow(SW_HIDE);
}

}  // namespace plat::detail
