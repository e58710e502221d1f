#pragma once
// Window geometry and show states. Positions are in the parent's client
// coordinates (the screen's for top-level windows).
//
// SetWindowPos sends WM_WINDOWPOSCHANGING (whose default handling applies
// WM_GETMINMAXINFO to windows with a caption or a sizing frame), then
// WM_NCCALCSIZE when the size or the frame changes, then activates the
// window unless SWP_NOACTIVATE (a child window gets WM_CHILDACTIVATE
// instead), then WM_WINDOWPOSCHANGED, whose default
// handling sends WM_MOVE and WM_SIZE. Another thread's window is moved
// on its own thread.

#include "platform/win/WindowStructs.h"

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
HDWP BeginDeferWindowPos(int count);
// The same handle (null after a failure, which ends the batch).
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP batch);

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
// Null windows mean the screen; the result packs the x and y offsets.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// The deepest shown, enabled window under a screen point.
HWND WindowFromPoint(POINT pt);
// The child of parent under a point in parent's client coordinates, the
// parent itself when no child is there, null outside the parent.
HWND ChildWindowFromPoint(HWND parent, POINT pt);
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);

inline constexpr DWORD AW_HOR_POSITIVE = 0x00000001;
inline constexpr DWORD AW_HOR_NEGATIVE = 0x00000002;
inline constexpr DWORD AW_VER_POSITIVE = 0x00000004;
inline constexpr DWORD AW_VER_NEGATIVE = 0x00000008;
inline constexpr DWORD AW_CENTER = 0x00000010;
inline constexpr DWORD AW_HIDE = 0x00010000;
inline constexpr DWORD AW_ACTIVATE = 0x00020000;
inline constexpr DWORD AW_SLIDE = 0x00040000;
inline constexpr DWORD AW_BLEND = 0x00080000;

// Whether the window was visible before. Child windows are shown without
// activation, except MDI children (WS_EX_MDICHILD) shown with an
// activating command.
BOOL ShowWindow(HWND hwnd, int command);
// Shows (activating with AW_ACTIVATE) or hides (AW_HIDE) the window at
// once; with AW_CENTER a shown top-level window then grows into view from
// its centre during `time` ms (WindowAnimation.h). FALSE when it already
// shows or is hidden.
BOOL AnimateWindow(HWND hwnd, DWORD time, DWORD flags);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// FALSE unless length is sizeof(WINDOWPLACEMENT).
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
