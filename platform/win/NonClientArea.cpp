/*
 * Works out the frame around a window's client area from its style bits and tells which part of it
 * a screen point lies on. The insets add up from outside in: border and edges, then caption and
 * menu bar at the top and scroll bars at the right and bottom. ClientFor subtracts them from a
 * window rectangle. HitTest instead reads the stored client rectangle under the window table's
 * shared lock and tests the parts in a fixed order, where the first match wins.
 */
#include "platform/win/NonClientArea.h"

#include "platform/base/CRect.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTable.h"

namespace plat {
namespace {

int BorderThickness(DWORD style, DWORD exStyle) {
    // The widest claim wins: a sizing frame hides the other styles. WS_CAPTION contains the
    // WS_DLGFRAME bit, so a captioned window without a sizing frame gets the dialog frame.
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_DLGFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    return (style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
}

int EdgeThickness(DWORD exStyle) {
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
    return edge;
}

// The sizing border a point lies on, for windows with a sizing frame.
int SizingBorderHit(const RECT& r, POINT pt, int frame) {
    // With a frame of 4 on {0, 0, 100, 80}, the point (2, 1) gives HTTOPLEFT and (99, 40) gives
    // HTRIGHT, as 99 >= 96. Right and bottom edges are exclusive.
    const bool left = pt.x < r.left + frame;
    const bool right = pt.x >= r.right - frame;
    const bool top = pt.y < r.top + frame;
    const bool bottom = pt.y >= r.bottom - frame;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    return HTNOWHERE;
}

}  // namespace

RECT NonClientArea::BorderInsets(DWORD style, DWORD exStyle) {
    const int side = BorderThickness(style, exStyle) + EdgeThickness(exStyle);
    return {side, side, side, side};
}

RECT NonClientArea::Insets(DWORD style, DWORD exStyle, bool menu, bool scrollBars) {
    RECT insets = BorderInsets(style, exStyle);
    // WS_CAPTION is two bits, and WS_BORDER alone is one of them, so both must be compared.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        insets.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    }
    if (menu && !(style & WS_CHILD)) insets.top += GetSystemMetrics(SM_CYMENU);
    if (scrollBars && (style & WS_VSCROLL)) insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (scrollBars && (style & WS_HSCROLL)) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

RECT NonClientArea::ClientFor(const RECT& windowRect, DWORD style, DWORD exStyle, bool menu) {
    // A minimized window has an empty client area at its top left corner.
    if (style & WS_MINIMIZE) return {windowRect.left, windowRect.top, windowRect.left, windowRect.top};
    const RECT insets = Insets(style, exStyle, menu, true);
    // For example, a side of 3 with a caption and a menu of 20 each turns {10, 10, 210, 160} into
    // {13, 53, 207, 157}.
    RECT client{windowRect.left + insets.left, windowRect.top + insets.top, windowRect.right - insets.right,
                windowRect.bottom - insets.bottom};
    // A window smaller than its frame would give a negative size; it gets an empty client area
    // instead.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

int NonClientArea::HitTest(HWND hwnd, POINT pt) {
    auto& table = WindowTable::Instance();
    std::shared_lock lock(table.Mutex());
    const WindowObject* window = table.Find(hwnd);
    if (!window) return HTNOWHERE;
    const RECT outer = table.ScreenRect(*window);
    if (!CRect(outer).PtInRect(pt)) return HTNOWHERE;
    const POINT origin = table.ClientOrigin(*window);
    // Only the size comes from the stored rectangle; the position is the client origin on the
    // screen.
    const RECT client{origin.x, origin.y, origin.x + window->client.right - window->client.left,
                      origin.y + window->client.bottom - window->client.top};
    if (CRect(client).PtInRect(pt)) return HTCLIENT;
    if (window->style & WS_MINIMIZE) return HTCAPTION;
    // The square where both scroll bars meet matches neither test and falls through to the border
    // tests.
    if (pt.x >= client.right && pt.y >= client.top && pt.y < client.bottom && (window->style & WS_VSCROLL)) {
        return HTVSCROLL;
    }
    if (pt.y >= client.bottom && pt.x >= client.left && pt.x < client.right && (window->style & WS_HSCROLL)) {
        return HTHSCROLL;
    }
    if (window->style & WS_THICKFRAME) {
        const int sizing = SizingBorderHit(outer, pt, BorderThickness(window->style, window->exStyle));
        if (sizing != HTNOWHERE) return sizing;
    }
    const int captionTop = outer.top + BorderInsets(window->style, window->exStyle).top;
    if ((window->style & WS_CAPTION) == WS_CAPTION && pt.y >= captionTop &&
        pt.y < captionTop +
                   GetSystemMetrics((window->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION)) {
        return HTCAPTION;
    }
    // For a child window the id is not a menu, so it must not count as one. The caption was tested
    // before, so HTMENU is left with the rows between caption and client area.
    const bool menu = window->id != 0 && !(window->style & WS_CHILD);
    return menu && pt.y < client.top && pt.y >= captionTop ? HTMENU : HTBORDER;
}

}  // namespace plat
