/*
 * Marks, paints and scrolls window areas on top of two stores: the update regions, which hold what
 * still needs painting, and the window surfaces, which hold the pixels and hand out DCs. The
 * invalidating and validating calls all go through RedrawWindow, which changes the update region
 * and may then paint at once on the window's own thread. BeginPaint takes the pending region,
 * sends the frame and background messages and opens a DC limited to that region; EndPaint closes
 * it. Scrolling must keep both stores in step, so it moves the pixels and the pending region by
 * the same offset.
 */
#include "platform/win/PaintApi.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/CRect.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/RegionApi.h"
#include "platform/win/CaretApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTable.h"
#include "platform/win/detail/MessagePump.h"
#include "platform/win/detail/UpdateRegions.h"
#include "platform/win/detail/WindowSurfaces.h"

namespace plat {
namespace {

// The DC a WM_PAINT being handled by the window carries, if any.
HDC GivenPaintDc(HWND hwnd) {
    const MSG* handling = detail::MessagePump::Handling(hwnd);
    if (!handling || handling->message != WM_PAINT || handling->wParam == 0) return HDC();
    const HDC hdc(static_cast<DWORD>(handling->wParam));
    // The wParam is trusted as a DC only if it names an existing GDI object; otherwise BeginPaint
    // takes its normal path.
    return GetObjectType(hdc) != 0 ? hdc : HDC();
}

// A region wins over a rectangle when both are given. With neither, the result is nullopt, which
// RedrawWindow passes on as a null area, meaning the whole client area.
std::optional<RegionData> AreaOf(const RECT* rect, HRGN region) {
    if (region) return GetRgnData(region);
    if (rect) return RegionData(*rect);
    return std::nullopt;
}

bool SendEraseBackground(HWND hwnd, HDC hdc) { return SendMessage(hwnd, WM_ERASEBKGND, hdc.value, 0) != 0; }

// What BeginPaint does first, without taking the update region.
void PaintFrameAndBackground(HWND hwnd) {
    if (detail::UpdateRegions::TakeFrame(hwnd)) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    if (!detail::UpdateRegions::TakeErase(hwnd)) return;
    // The area is read and not taken, so a later BeginPaint still finds it to paint.
    const RegionData area = detail::UpdateRegions::Area(hwnd);
    const HDC hdc = detail::WindowSurfaces::Open(hwnd, detail::WindowSurfaces::Area::Client, &area);
    SendEraseBackground(hwnd, hdc);
    detail::WindowSurfaces::Close(hdc);
}

// RDW_UPDATENOW paints, RDW_ERASENOW only draws frames and backgrounds;
// each window once, however its handlers invalidate meanwhile.
void PaintNow(HWND hwnd, UINT flags) {
    // Handlers may invalidate further windows, so the paint order is asked for again after each
    // pass until a pass finds no new window. If painting A invalidates B, the second pass paints B
    // and the third finds nothing new and ends the loop. Without the set, a window that
    // invalidates itself while painting would keep the loop running.
    std::set<HWND> done;
    for (bool more = true; more;) {
        more = false;
        for (HWND window : detail::UpdateRegions::PaintOrder(hwnd, flags)) {
            if (!done.insert(window).second) continue;
            more = true;
            // With both flags set, RDW_UPDATENOW decides and the window gets a full paint.
            if (flags & RDW_UPDATENOW) {
                detail::UpdateRegions::Deliver(window, 0, 0);
            } else {
                PaintFrameAndBackground(window);
            }
        }
    }
}

// CombineRgn writes into an existing region, so the target must already have been created by the
// caller. The temporary source is deleted here.
void CopyRegion(const RegionData& data, HRGN target) {
    const HRGN source = CreateRgnFromData(data);
    CombineRgn(target, source, HRGN(), RGN_COPY);
    DeleteObject(source);
}

// The children that SW_SCROLLCHILDREN moves: all, or those touching
// `scroll`. Their pixels moved with the parent's unless it clips them out.
void MoveChildren(HWND hwnd, const RECT* scroll, int dx, int dy) {
    std::vector<std::pair<HWND, RECT>> children;
    auto& table = WindowTable::Instance();
    UINT redraw = SWP_NOREDRAW;
    table.Read(hwnd, false, [&](const WindowObject& window) {
        if (window.style & WS_CLIPCHILDREN) redraw = 0;
        for (HWND child : window.children) {
            const WindowObject* found = table.Find(child);
            CRect overlap;
            // Touching is enough: with a scroll area 0 to 100 across, a child from 90 to 150 is
            // moved as a whole.
            if (found && (!scroll || overlap.IntersectRect(&found->rect, scroll))) {
                children.emplace_back(child, found->rect);
            }
        }
        return true;
    });
    // The moves wait until the read has ended, because SetWindowPos changes the very windows that
    // read visits.
    for (const auto& [child, rect] : children) {
        SetWindowPos(child, HWND(), rect.left + dx, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | redraw);
    }
}

}  // namespace
}  // namespace plat

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, HRGN(), RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) { return RedrawWindow(hwnd, rect, HRGN(), RDW_VALIDATE); }

BOOL ValidateRgn(HWND hwnd, HRGN region) { return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE); }

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    const auto area = plat::AreaOf(rect, region);
    // Without either flag no region changes, so the window's existence is checked here instead. A
    // null window passes that check.
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) {
        if (!plat::detail::UpdateRegions::Redraw(hwnd, area ? &*area : nullptr, flags)) return FALSE;
    } else if (hwnd && !IsWindow(hwnd)) {
        return FALSE;
    }
    // Immediate painting needs one window; with a null window the areas are only marked.
    if (hwnd && (flags & (RDW_UPDATENOW | RDW_ERASENOW))) {
        plat::RunOnWindowThread(hwnd, [hwnd, flags] {
            plat::PaintNow(hwnd, flags);
            return LRESULT{0};
        });
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) { return RedrawWindow(hwnd, nullptr, HRGN(), RDW_UPDATENOW | RDW_ALLCHILDREN); }

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    // The erase comes before the region is read, so anything its handlers invalidate is included
    // in the answer.
    if (erase) plat::PaintFrameAndBackground(hwnd);
    const plat::RegionData area = plat::detail::UpdateRegions::Area(hwnd);
    if (rect) *rect = area.Bounds();
    return area.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    // ERROR sets a dead window apart from a live one with an empty region, whose kind is returned
    // below.
    if (!IsWindow(hwnd)) return ERROR;
    if (erase) plat::PaintFrameAndBackground(hwnd);
    const plat::RegionData area = plat::detail::UpdateRegions::Area(hwnd);
    plat::CopyRegion(area, region);
    return area.Kind();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint) return HDC();
    *paint = PAINTSTRUCT{};
    // This path returns before HideCaret and TakeAll, so the pending region stays and no caret
    // needs showing again.
    if (const HDC given = plat::GivenPaintDc(hwnd)) {
        paint->hdc = given;
        GetClientRect(hwnd, &paint->rcPaint);
        return given;
    }
    if (!IsWindow(hwnd)) return HDC();
    // The caret is hidden before the DC opens, so that drawing does not mix with its pixels.
    HideCaret(hwnd);
    // The pending state is taken before any message is sent. What a handler invalidates from here
    // on starts a new region and is not lost with this one.
    const auto pending = plat::detail::UpdateRegions::TakeAll(hwnd);
    if (pending.frame) SendMessage(hwnd, WM_NCPAINT, 1, 0);
    paint->hdc = plat::detail::WindowSurfaces::Open(hwnd, plat::detail::WindowSurfaces::Area::Client, &pending.area);
    paint->rcPaint = pending.area.Bounds();
    // TRUE tells the painter to fill the background itself: an erase was pending and the
    // WM_ERASEBKGND handler answered 0.
    paint->fErase = pending.erase && !plat::SendEraseBackground(hwnd, paint->hdc) ? TRUE : FALSE;
    return paint->hdc;
}

// A DC given in WM_PAINT's wParam stays the caller's.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    // Balances the HideCaret of BeginPaint, and so runs only when a DC was really closed.
    if (plat::detail::WindowSurfaces::Close(paint->hdc)) ShowCaret(hwnd);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    return hwnd ? plat::detail::WindowSurfaces::Open(hwnd, plat::detail::WindowSurfaces::Area::Client)
                : plat::detail::WindowSurfaces::OpenScreen();
}

HDC GetWindowDC(HWND hwnd) {
    return hwnd ? plat::detail::WindowSurfaces::Open(hwnd, plat::detail::WindowSurfaces::Area::Window)
                : plat::detail::WindowSurfaces::OpenScreen();
}

// The DC alone identifies what to release; the window argument is ignored.
int ReleaseDC(HWND, HDC hdc) { return plat::detail::WindowSurfaces::Close(hdc) ? 1 : 0; }

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT updateRect, UINT flags) {
    RECT clientRect;
    if (!GetClientRect(hwnd, &clientRect)) return ERROR;
    const plat::RegionData client(clientRect);
    // Both areas are cut to the client area: one is what moves, the other is where pixels may
    // change.
    const plat::RegionData scrolled = scroll ? client.Intersect(plat::RegionData(*scroll)) : client;
    const plat::RegionData kept = clip ? client.Intersect(plat::RegionData(*clip)) : client;
    // Otherwise the caret's own pixels would be moved along with the content.
    HideCaret(hwnd);
    const plat::RegionData moved = plat::detail::WindowSurfaces::MovePixels(hwnd, scrolled, kept, dx, dy);
    // The older pending region moves before the uncovered part is added, or the new part would be
    // shifted as well.
    plat::detail::UpdateRegions::Scroll(hwnd, scrolled, kept, dx, dy);
    // Uncovered is what should show scrolled content but received no moved pixels. In a client
    // area 100 high scrolled by dy -10, if rows 0 to 90 were filled by the move, rows 90 to 100
    // remain.
    const plat::RegionData uncovered = scrolled.Intersect(kept).Subtract(moved);
    if (flags & SW_INVALIDATE) {
        plat::detail::UpdateRegions::Redraw(hwnd, &uncovered, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0));
    }
    if (flags & SW_SCROLLCHILDREN) plat::MoveChildren(hwnd, scroll, dx, dy);
    ShowCaret(hwnd);
    if (updateRegion) plat::CopyRegion(uncovered, updateRegion);
    if (updateRect) *updateRect = uncovered.Bounds();
    return uncovered.Kind();
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    const UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    // An empty uncovered region still counts as success; only ERROR means failure.
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, HRGN(), nullptr, flags) != ERROR ? TRUE : FALSE;
}

BOOL PrintWindow(HWND hwnd, HDC hdc, UINT flags) {
    // Painting finishes before this returns, so the copy below shows current content.
    if (!UpdateWindow(hwnd)) return FALSE;
    const auto area =
        (flags & PW_CLIENTONLY) ? plat::detail::WindowSurfaces::Area::Client : plat::detail::WindowSurfaces::Area::Window;
    return plat::detail::WindowSurfaces::CopyTo(hwnd, area, hdc) ? TRUE : FALSE;
}
