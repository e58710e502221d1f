// The rubber band derived figures zoom and select intervals with.

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "foundation/ViewFlagBits.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

// The XOR pen and brush of the band on the view's window, put back and
// released when the band ends.
class BandPainter {
public:
    BandPainter(HWND window, COLORREF colour)
        : window_(window), hdc_(::GetDC(window)), pen_(PS_SOLID, 1, colour), brush_(colour) {
        dc_.Attach(hdc_);
        oldPen_ = dc_.SelectObject(&pen_);
        oldBrush_ = dc_.SelectObject(&brush_);
        // The XOR mix is what lets Outline undo itself, so the band can be erased without
        // repainting the chart below it.
        oldMix_ = dc_.SetROP2(R2_XORPEN);
    }
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;
    // The old pen and brush go back before pen_ and brush_ are destroyed as members, because a GDI
    // object must not be deleted while it is selected. Detach comes before ReleaseDC, so dc_ no
    // longer holds the handle once it is released.
    ~BandPainter() {
        dc_.SetROP2(oldMix_);
        dc_.SelectObject(oldBrush_);
        dc_.SelectObject(oldPen_);
        dc_.Detach();
        ::ReleaseDC(window_, hdc_);
    }

    // Four lines; drawn twice they vanish.
    void Outline(const CRect& rect) {
        dc_.MoveTo(rect.left, rect.top);
        dc_.LineTo(rect.right, rect.top);
        dc_.LineTo(rect.right, rect.bottom);
        dc_.LineTo(rect.left, rect.bottom);
        dc_.LineTo(rect.left, rect.top);
    }

private:
    HWND window_;
    HDC hdc_;
    CDC dc_;
    CPen pen_;
    CBrush brush_;
    CPen* oldPen_ = nullptr;
    CBrush* oldBrush_ = nullptr;
    int oldMix_ = 0;
};

}  // namespace

// For the two bottom axis kinds the cursor is confined to the strip under the draw area; other
// kinds use GetDragClipRect. With an area bottom of 300 and a bottom margin of 20, the strip runs
// from 300 to 320 in logical units.
BOOL CKxMinuteFigure::GetTrackClipRect(BYTE kind, RECT* clip) {
    if (kind != kTrackBottomAxis && kind != kTrackBottomAxisOnly) return GetDragClipRect(clip);
    const HWND window = m_pView->GetSafeHwnd();
    if (!window) return FALSE;
    const CRect area = m_pPainter->GetDrawArea();
    CRect strip(area.left, area.bottom, area.right, area.bottom + m_pPainter->GetMargins().bottom);
    // The strip goes from logical to device to screen coordinates, because ClipCursor expects
    // screen coordinates.
    m_pView->LPtoDP(&strip);
    *clip = ToScreen(window, strip);
    return TRUE;
}

// The cursor is held in the clip rectangle while the band follows it; the
// answer comes from the view's move flags or from OnSelectRect.
int CKxMinuteFigure::TrackSelectRect(int button, int x, int y, const BYTE* option) {
    if (m_pView == nullptr) return 0;
    const BYTE kind = option != nullptr ? *option : 0;
    CRect clip;
    // Leaving here is still free of cleanup: the capture and the cursor clip are taken only after
    // the rectangle is known.
    if (!GetTrackClipRect(kind, &clip)) return 0;
    const HWND window = m_pView->GetSafeHwnd();
    ::SetCapture(window);
    ::ClipCursor(&clip);

    // The loop's points are the window's; the press comes in logical units.
    CPoint start(x, y);
    m_pView->LPtoDP(&start);
    TrackState state{.button = button, .kind = kind, .start = start, .last = start};
    // Whether the drag is a zoom is settled before the loop, so a switch to pan mode during the
    // drag does not alter state.zoom.
    state.zoom = button == 2 && kind != kTrackBottomAxisOnly && !m_pView->TestViewFlags(viewflag::kPanMode);
    BandPainter band(window, m_formula.style.GetColor());
    RunTrackLoop(window, state, [&band](const CRect& rect) { band.Outline(rect); });
    // The band goes with the loop.
    if (!state.band.IsRectEmpty()) band.Outline(state.band);

    // The loop also ends when another window takes the capture, and that window's capture must not
    // be released here.
    if (::GetCapture() == window) ::ReleaseCapture();
    ::ClipCursor(nullptr);
    return FinishTrack(window, state);
}

// Runs a nested message loop for as long as the window holds the capture. It ends on lost capture,
// quit, Escape, the release of either button, or a left press that OnTrackLeftPress accepts.
// Messages not handled here are dispatched as usual, so painting and timers go on.
void CKxMinuteFigure::RunTrackLoop(HWND window, TrackState& state, const std::function<void(const CRect&)>& outline) {
    MSG msg;
    while (::GetCapture() == window) {
        // GetMessage returns 0 for WM_QUIT and thereby consumes it; posting it again lets the
        // outer message loop see it too.
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                state.cancelled = true;
                return;
            }
            // Keys other than Escape are treated like a left press.
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            if (OnTrackLeftPress(state)) return;
            break;
        case WM_MOUSEMOVE:
            OnTrackMove(state, CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)),
                        static_cast<UINT>(msg.wParam), outline);
            break;
        // The release point is not read, so state.last stays at the last mouse move.
        case WM_LBUTTONUP:
        case WM_RBUTTONUP: return;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

// With the right button on a K-line figure, a left press switches the view
// to moving the chart; a second one marks the move ended. True when the
// loop ends.
bool CKxMinuteFigure::OnTrackLeftPress(TrackState& state) {
    if (state.button != 2 || (m_wFigureFlags & kFigureTimeAxis) != 0 || !IsKLineFigure() ||
        state.kind == kTrackBottomAxisOnly) {
        return false;
    }
    // In pan mode a press only marks the end and keeps the loop running. OnTrackMove then stops
    // sending steps, and FinishTrack sends kTrackEndMove once the loop is over.
    if (m_pView->TestViewFlags(viewflag::kPanMode)) {
        m_pView->SetViewFlags(viewflag::kPanEnded, FALSE);
        return false;
    }
    m_pView->SetViewFlags(viewflag::kPanMode, FALSE);
    OnTrackNotify(2, state.start.x, state.start.y, state.last.x, state.last.y, kTrackStartMove);
    return true;
}

void CKxMinuteFigure::OnTrackMove(TrackState& state, CPoint point, UINT keys,
                                  const std::function<void(const CRect&)>& outline) {
    const bool moving = m_pView->TestViewFlags(viewflag::kPanMode);
    const bool realMove = point != state.last;
    // The exact comparison means that holding Shift, Ctrl or another button suspends the band.
    if (state.button == 2 && keys == MK_RBUTTON && !moving) {
        CRect rect(state.start, point);
        rect.NormalizeRect();
        // The new outline is drawn and the old one drawn again to erase it. If the point has not
        // changed, the two calls cancel out and the visible band stays.
        outline(rect);
        if (!state.band.IsRectEmpty()) outline(state.band);
        state.band = rect;
    }
    const UINT buttonKey = state.button == 2 ? MK_RBUTTON : MK_LBUTTON;
    if (moving && realMove && keys == buttonKey) {
        if (!state.moveStarted) {
            state.moveStarted = true;
            m_pView->SetViewFlags(viewflag::kPanMoved, FALSE);
            OnTrackNotify(state.button, state.start.x, state.start.y, point.x, point.y, kTrackFirstMove);
        }
        if (!m_pView->TestViewFlags(viewflag::kPanEnded)) {
            OnTrackNotify(state.button, state.start.x, state.start.y, point.x, point.y, kTrackMoveStep);
            // Each step starts where the previous one ended: a drag from 100 over 110 to 125
            // reports 100 to 110, then 110 to 125.
            state.start = point;
        }
    }
    // The button is tested with a mask here, so modifier keys do not stop an axis drag. The kind
    // itself serves as the notification code.
    if ((state.kind == kTrackBottomAxis || state.kind == kTrackBottomAxisOnly) && realMove &&
        (keys & buttonKey) != 0) {
        OnTrackNotify(state.button, state.start.x, state.start.y, point.x, point.y, state.kind);
        state.start = point;
    }
    // Once set, this stays set, so a drag that returns to its start still counts as moved.
    if (realMove) state.moved = true;
    state.last = point;
}

// Turns the finished loop into the result. The pan checks come before the cancel check, so in pan
// mode the answer is kTrackTaken even after Escape.
int CKxMinuteFigure::FinishTrack(HWND window, TrackState& state) {
    if (m_pView->TestViewFlags(viewflag::kPanEnded)) {
        OnTrackNotify(state.button, state.start.x, state.start.y, state.last.x, state.last.y, kTrackEndMove);
    }
    if (m_pView->TestViewFlags(viewflag::kPanMode)) {
        m_pView->RepaintObject(nullptr);
        ::SendMessage(window, WM_RBUTTONUP, 0, MAKELPARAM(state.last.x, state.last.y));
        return kTrackTaken;
    }
    // Escape or a press without movement selects nothing, and 0 tells the caller so.
    if (state.cancelled || !state.moved) return 0;
    POINT first = state.start;
    POINT second = state.last;
    // The points are ordered by x only and swapped whole, so first.y may exceed second.y: a drag
    // from (200, 50) to (120, 80) starts at (120, 80).
    if (second.x < first.x) std::swap(first, second);
    m_pView->DPtoLP(&first);
    m_pView->DPtoLP(&second);
    const int code = state.button != 2 ? 0 : state.zoom ? kSelectZoom : kSelectPlain;
    if (OnSelectRect(first.x, first.y, second.x, second.y, code) == 0) return 0;
    if (state.button == 2 && state.zoom && !state.band.IsRectEmpty()) {
        CRect view;
        m_pView->GetViewRect(&view);
        // Only the left and right edges come from the band; top and bottom stay as they were, so
        // the zoom is horizontal.
        m_pView->SetViewRect(CRect(state.band.left, view.top, state.band.right, view.bottom));
    }
    return kTrackTaken;
}
