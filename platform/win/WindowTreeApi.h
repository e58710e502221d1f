#pragma once
// Parents, owners, z-order and enumeration of windows.

#include "platform/win/WindowStructs.h"

// The parent of a child window; the owner of a popup window; else null.
HWND GetParent(HWND hwnd);
// Makes the window a child of newParent (or top-level for null); the old
// parent, null on failure.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT command);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDesktopWindow();
BOOL BringWindowToTop(HWND hwnd);
// Top-level windows in z-order, topmost first; all descendants, depth
// first; the top-level windows of one thread. The walk goes over the
// windows that existed when it reached their level, skipping those
// destroyed meanwhile.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
