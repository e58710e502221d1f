/*
 * Runs a bar's mouse drag as a nested message loop and hands the outcome to the docking frame.
 * StartDrag works out three screen rectangles that hold the grabbed point; Track then feeds
 * pointer moves and Ctrl changes to Move, which shifts the rectangles together, asks DockTarget
 * for a site and redraws through Show. m_pTarget carries the last answer out of the loop: a site
 * means dock, null means float. ToggleDocking needs no loop and goes by the remembered places.
 */
#include "platform/afx/CDockContext.h"

#include <algorithm>

#include "platform/afx/CControlBar.h"
#include "platform/afx/CDockBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMiniDockFrameWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/detail/DragFrame.h"
#include "platform/gdi/BarLookPainter.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"

namespace plat {
namespace {

// How far into the frame an empty dock site reaches as a target.
constexpr int kDockReach = 12;
// The drag frame's edges: thin for a docked shape, thick for a floating one.
constexpr int kDockedEdge = 2;
constexpr int kFloatingEdge = 4;

constexpr UINT kDockSites[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                               AFX_IDW_DOCKBAR_RIGHT};

// A rectangle of `size` with the grabbed point at `grab` from its corner,
// kept inside it.
CRect ShapeAt(CPoint pt, CPoint grab, CSize size) {
    // A shape may be smaller than the bar that was grabbed: with the grab at 250 and a shape 100
    // wide, grab.x becomes 99 and the pointer holds the last column. The inner max keeps the upper
    // bound at 0 for an empty size, since clamp needs low <= high.
    grab.x = std::clamp<LONG>(grab.x, 0, std::max<LONG>(size.cx - 1, 0));
    grab.y = std::clamp<LONG>(grab.y, 0, std::max<LONG>(size.cy - 1, 0));
    return {pt.x - grab.x, pt.y - grab.y, pt.x - grab.x + size.cx, pt.y - grab.y + size.cy};
}

CSize ShapeOf(CControlBar* bar, DWORD mode) {
    if (bar->m_dwStyle & CBRS_SIZE_DYNAMIC) return bar->CalcDynamicLayout(-1, mode);
    CSize size = bar->CalcFixedLayout(FALSE, (mode & (LM_HORZ | LM_HORZDOCK)) != 0);
    // A floating bar shows no gripper.
    const bool floating = !(mode & (LM_HORZDOCK | LM_VERTDOCK));
    // Taken off only while the bar is docked, when its fixed size still counts the gripper.
    if (floating && (bar->m_dwStyle & CBRS_GRIPPER) && !bar->IsFloating()) size.cx -= BarLookPainter::kGripperSize;
    return size;
}

}  // namespace
}  // namespace plat

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar) {}

CDockContext::~CDockContext() = default;

void CDockContext::StartDrag(CPoint pt) {
    m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite) return;
    CRect bar;
    m_pBar->GetWindowRect(&bar);
    // The grab is measured from the bar's window, so each shape starts out under the pointer at
    // the same offset where it is large enough.
    const CPoint grab(pt.x - bar.left, pt.y - bar.top);
    m_rectHorz = plat::ShapeAt(pt, grab, plat::ShapeOf(m_pBar, LM_HORZ | LM_HORZDOCK));
    m_rectVert = plat::ShapeAt(pt, grab, plat::ShapeOf(m_pBar, LM_VERTDOCK));
    if (m_pBar->IsFloating()) {
        m_pBar->GetParentFrame()->GetWindowRect(&m_rectFloat);
    } else {
        const CSize floating = CMiniDockFrameWnd::WindowSizeFor(plat::ShapeOf(m_pBar, LM_HORZ | LM_MRUWIDTH));
        m_rectFloat = plat::ShapeAt(pt, grab, floating);
    }
    m_ptStart = pt;
    m_ptLast = pt;
    m_bMoved = false;
    m_frame = std::make_unique<plat::detail::DragFrame>();
    // A floating bar starts with its floating shape even over a site; the first Move looks for a
    // target.
    m_pTarget = m_pBar->IsFloating() ? nullptr : DockTarget(m_rectHorz, m_rectVert);
    Show();
    const bool released = Track();
    // The drag frame is destroyed before the bar is docked or floated, so it is gone when the
    // windows are rearranged.
    m_frame.reset();
    if (!released || !m_bMoved) return;
    if (m_pTarget) {
        const bool horz = (m_pTarget->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        m_pDockSite->DockControlBar(m_pBar, m_pTarget, horz ? &m_rectHorz : &m_rectVert);
    } else {
        m_pDockSite->FloatControlBar(m_pBar, m_rectFloat.TopLeft(), CBRS_ALIGN_TOP);
    }
}

bool CDockContext::Track() {
    m_pBar->SetCapture();
    MSG msg;
    // The capture doubles as the loop's condition: when another window takes it, the loop ends and
    // the drag counts as cancelled.
    while (::GetCapture() == m_pBar->m_hWnd) {
        // WM_QUIT is posted again, because this loop has taken it from the queue and the program's
        // main loop still has to see it.
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Message filter hooks see each message first and may swallow it.
        if (::CallMsgFilter(&msg, MSGF_BARDRAG)) continue;
        switch (msg.message) {
        case WM_LBUTTONUP:
            ::ReleaseCapture();
            return true;
        case WM_MOUSEMOVE: Move(msg.pt); break;
        case WM_RBUTTONDOWN: ::ReleaseCapture(); return false;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (msg.wParam == VK_ESCAPE) {
                ::ReleaseCapture();
                return false;
            }
            // Ctrl comes and goes: docking is allowed again or not.
            if (msg.wParam == VK_CONTROL) Move(m_ptLast);
            break;
        // Other messages, such as paints and timers, still reach their windows during the drag.
        default: ::DispatchMessage(&msg);
        }
    }
    return false;
}

void CDockContext::Move(CPoint pt) {
    // The step is relative to the last point, so a call with m_ptLast moves nothing and just
    // chooses the target again; Ctrl relies on this.
    const CSize delta = pt - m_ptLast;
    m_rectHorz.OffsetRect(delta);
    m_rectVert.OffsetRect(delta);
    m_rectFloat.OffsetRect(delta);
    m_ptLast = pt;
    // Stays set once the pointer has left the start, so a drag that returns there still docks or
    // floats the bar.
    if (pt != m_ptStart) m_bMoved = true;
    const bool keepFloating = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    m_pTarget = keepFloating ? nullptr : DockTarget(m_rectHorz, m_rectVert);
    Show();
}

void CDockContext::Show() {
    if (!m_pTarget) {
        m_frame->Show(m_rectFloat, plat::kFloatingEdge);
        return;
    }
    const bool horz = (m_pTarget->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    m_frame->Show(horz ? m_rectHorz : m_rectVert, plat::kDockedEdge);
}

// A site reaches a little into the frame when it holds nothing.
CDockBar* CDockContext::DockTarget(const CRect& horz, const CRect& vert) const {
    // The first site that meets its shape wins, in the order top, bottom, left, right: in a corner
    // where top and left both match, the bar goes to the top.
    for (const UINT id : plat::kDockSites) {
        CControlBar* bar = m_pDockSite->GetControlBar(id);
        if (!bar || !bar->IsDockBar()) continue;
        auto* site = static_cast<CDockBar*>(bar);
        const DWORD side = site->m_dwStyle & CBRS_ALIGN_ANY;
        if (!(m_pBar->m_dwDockStyle & side)) continue;
        CRect target;
        site->GetWindowRect(&target);
        // An empty top site with top and bottom at 100 is tested as 100 to 112; one 30 thick keeps
        // its own rectangle. The other edges grow toward the frame's inside likewise.
        if (side == CBRS_ALIGN_TOP) target.bottom = std::max<LONG>(target.bottom, target.top + plat::kDockReach);
        if (side == CBRS_ALIGN_BOTTOM) target.top = std::min<LONG>(target.top, target.bottom - plat::kDockReach);
        if (side == CBRS_ALIGN_LEFT) target.right = std::max<LONG>(target.right, target.left + plat::kDockReach);
        if (side == CBRS_ALIGN_RIGHT) target.left = std::min<LONG>(target.left, target.right - plat::kDockReach);
        CRect meet;
        if (meet.IntersectRect(&target, (side & CBRS_ORIENT_HORZ) ? &horz : &vert)) return site;
    }
    return nullptr;
}

void CDockContext::ToggleDocking() {
    m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite) return;
    if (m_pBar->IsFloating()) {
        // Without a remembered site, or when the frame no longer has it, the frame chooses where
        // to dock.
        CControlBar* site = m_uMRUDockID ? m_pDockSite->GetControlBar(m_uMRUDockID) : nullptr;
        if (site && site->IsDockBar()) {
            CRect place = m_rectMRUDockPos;
            // The remembered rectangle is in the site's client area, while DockControlBar takes
            // screen coordinates.
            site->ClientToScreen(&place);
            m_pDockSite->DockControlBar(m_pBar, static_cast<CDockBar*>(site), &place);
        } else {
            m_pDockSite->DockControlBar(m_pBar);
        }
        return;
    }
    CPoint at = m_ptMRUFloatPos;
    // A bar that never floated floats where it now stands, with the top alignment as its style.
    if (!m_dwMRUFloatStyle) {
        CRect bar;
        m_pBar->GetWindowRect(&bar);
        at = bar.TopLeft();
    }
    m_pDockSite->FloatControlBar(m_pBar, at, m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP);
}
