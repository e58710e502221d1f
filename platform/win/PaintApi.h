#pragma once
// Painting. Each window keeps an update region: what InvalidateRect and
// its kin mark (from any thread: the owner is woken), what the next
// WM_PAINT paints. WM_PAINT comes when the thread has nothing else but
// timers to take, parents before their children and lower siblings before
// higher ones; BeginPaint first sends WM_NCPAINT when the frame needs it
// and WM_ERASEBKGND when the background does, and returns a DC limited to
// the update region. A hidden window has no update region; showing,
// sizing or moving a window invalidates what it covers and what it
// uncovers. Drawing lands on the top-level window's surface, clipped to
// what is visible (children out for WS_CLIPCHILDREN, siblings above for
// WS_CLIPSIBLINGS), and is presented when the DC is released.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase = FALSE;
    RECT rcPaint;
    BOOL fRestore = FALSE;
    BOOL fIncUpdate = FALSE;
    BYTE rgbReserved[32] = {};
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;

// ScrollWindowEx flags.
inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;

// WM_PRINT / WM_PRINTCLIENT flags.
inline constexpr UINT PRF_CHECKVISIBLE = 0x0001;
inline constexpr UINT PRF_NONCLIENT = 0x0002;
inline constexpr UINT PRF_CLIENT = 0x0004;
inline constexpr UINT PRF_ERASEBKGND = 0x0008;
inline constexpr UINT PRF_CHILDREN = 0x0010;

// PrintWindow flags.
inline constexpr UINT PW_CLIENTONLY = 0x0001;

// The region of InvalidateRect and its kin is in client coordinates; a
// null rectangle or region means the whole client area, a null window
// every top-level window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Children take part with RDW_ALLCHILDREN, not with RDW_NOCHILDREN, and
// otherwise unless the window has WS_CLIPCHILDREN. RDW_UPDATENOW paints
// the affected windows before returning (on their own thread).
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Paints the window and its children now when they need it.
BOOL UpdateWindow(HWND hwnd);
// The bounding box of the update region; FALSE when it is empty. With
// erase set, a pending frame and background are painted first.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Copies the update region into `region`; its kind.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);

// Inside WM_PAINT. When the window handles a WM_PAINT that carries a DC in
// wParam (the WM_PRINTCLIENT way of asking a window to paint into a given
// DC), BeginPaint returns that DC for the whole client area and leaves the
// update region alone.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A DC for the client area (GetDC) or the whole window (GetWindowDC); a
// null window gives a DC on a screen-sized surface nobody sees. Release it
// with ReleaseDC, which presents what was drawn.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Moves the pixels of the client area (or of `scroll` in it) by (dx, dy)
// inside `clip`, offsets the update region with them, and with
// SW_INVALIDATE invalidates what was uncovered (SW_ERASE: with erasing);
// SW_SCROLLCHILDREN moves the children too. The uncovered region goes to
// `updateRegion` and its bounds to `updateRect` when given. Returns the
// region's kind, or ERROR.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
                   LPRECT updateRect, UINT flags);
// ScrollWindowEx with invalidation and erasing; children move along when
// the whole client area scrolls.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// Copies the window as it shows (painted first when it needs it) into
// the DC at (0, 0); PW_CLIENTONLY: only the client area.
BOOL PrintWindow(HWND hwnd, HDC hdc, UINT flags);
