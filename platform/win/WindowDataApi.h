#pragma once
// A window's data: styles, id, user data, procedure (for subclassing) and
// extra bytes; properties; text; enabled and visible states; dialog-item
// lookup; the owning thread.

#include "platform/win/WindowStructs.h"

// Offsets 0 and up address the class's extra window bytes.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);

// Property names compare without regard to ASCII case.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetProp(HWND hwnd, LPCSTR name);
HANDLE RemoveProp(HWND hwnd, LPCSTR name);

// Through WM_SETTEXT and WM_GETTEXT, so a window can intercept them.
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int bufferSize);
int GetWindowTextLength(HWND hwnd);

BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// Whether the window was disabled before. Disabling cancels modes
// (WM_CANCELMODE) and takes the focus away from the window; WM_ENABLE
// follows any change.
BOOL EnableWindow(HWND hwnd, BOOL enable);

HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
