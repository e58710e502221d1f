#pragma once
// Services of the main frame for the whole program: its mode bits, the
// frame windows of the program, closing the other page frames, showing a
// window only when its state changes, and popup menus tracked for a
// window.

#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CFrameWnd;

// Non-zero when any of the bits is set in the main frame's mode; 0
// without a main frame.
WORD GetFrameMode(WORD bits);
void SetFrameMode(WORD value);
// The main frame's pages area (the client area of its MDI client) in
// screen coordinates; the work area without a main frame.
CRect GetPagesArea();
// Every frame window of this thread: the MDI children, then the
// top-level frames in z-order.
std::vector<HWND> ListFrameWindows();
// Asks every frame but the main window, keep and the history window to
// close; 1. Page frames see IsClosingOtherFrames meanwhile.
int CloseOtherFrames(CFrameWnd* keep);
BOOL IsClosingOtherFrames();
// 0 for no window; the show code itself when a hidden window is to hide
// or a visible one to show (SW_SHOW); else ShowWindow's result.
int ShowWindowIfChanged(HWND window, int show);
// Tracks the menu (its first submenu when its first item is one) at the
// point for the owner; the chosen command, 0 for none or without owner or
// menu. The docking toolkit's flags: the command is always returned and
// either button chooses; without the bit 0x80 the owner gets the menu
// notices (WM_INITMENUPOPUP ...), so its command updates run.
UINT TrackFramePopupMenu(HWND owner, HMENU menu, int x, int y, UINT flags);
