#pragma once
// Focus, activation, capture, key state and the cursor. Focus, active
// window and key state (GetKeyState) belong to the calling thread; the
// foreground window, the capture, the physical key state
// (GetAsyncKeyState) and the cursor are shared.

#include "platform/win/WindowStructs.h"

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_NONCLIENT = 0x00000010;
inline constexpr DWORD TME_QUERY = 0x40000000;
inline constexpr DWORD TME_CANCEL = 0x80000000;

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state);
BOOL SetKeyboardState(const BYTE* state);

BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
// Confines the cursor to a screen rectangle; null frees it.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
// The longest pause between the clicks of a double click, in milliseconds
// (500 until set; 0 sets it back).
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
// TME_LEAVE: WM_MOUSELEAVE is posted once the pointer leaves the window
// (at once when it is not over it).
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
