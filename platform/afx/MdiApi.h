#pragma once
// The multiple-document interface as Win32 has it: an MDI client window
// (class plat::MdiClientClass(), created with a CLIENTCREATESTRUCT) inside
// a frame holds the child windows, which it creates (WM_MDICREATE, each
// with WS_EX_MDICHILD and the id firstChild + its index), activates,
// cycles, maximises, restores, cascades, tiles and destroys through its
// WM_MDI* messages.
// It keeps one child active: the active child is on top of its siblings
// and gets WM_MDIACTIVATE (wParam the child losing, lParam the child
// gaining activation) and WM_NCACTIVATE. A maximised child fills the
// client with its frame outside it, and the next child activated takes
// the maximised state over.
//
// The client lists its visible children at the end of the window menu
// ("&1 title", the active one checked) and, while a child is maximised,
// puts that child's system menu (an HBMMENU_SYSTEM item) first on the
// frame's menu bar and its minimise, restore and close buttons last
// (commands SC_MINIMIZE, SC_RESTORE, SC_CLOSE). WM_MDISETMENU moves both
// to a new frame menu and window menu.
//
// The frame's procedure passes unhandled messages to DefFrameProc and each
// child's to DefMDIChildProc; TranslateMDISysAccel gives Ctrl+F4 (close)
// and Ctrl+F6 or Ctrl+Tab (next child, with Shift the previous one).

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"
#include "platform/win/WinMessages.h"

// The client's creation data (lpCreateParams of its CreateWindowEx).
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild = 0;
};

// WM_MDICREATE's lParam; the child's CREATESTRUCT lpCreateParams points to it.
struct MDICREATESTRUCT {
    LPCSTR szClass = nullptr;
    LPCSTR szTitle = nullptr;
    HANDLE hOwner;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    LPARAM lParam = 0;
};
using LPMDICREATESTRUCT = MDICREATESTRUCT*;

// Client style: the children keep the styles they are created with
// (without it they get the overlapped child styles).
inline constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
// WM_MDITILE's wParam: the children one above the other (else side by side).
inline constexpr WPARAM MDITILE_VERTICAL = 0x0000;
inline constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;

// The default handling of a frame that holds an MDI client: a command of
// the window list activates that child, a system command (0xF000-0xF1EF)
// goes to the maximised active child, the focus goes to the active child,
// WM_SIZE makes the client fill the frame, SC_NEXTWINDOW / SC_PREVWINDOW
// cycle the children, and the caption shows "title - [child title]" while
// a child is maximised.
LRESULT DefFrameProc(HWND hwnd, HWND hwndMDIClient, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling of an MDI child: WM_CLOSE destroys it through the
// client, activation by mouse, focus or WM_CHILDACTIVATE makes it the
// active child, SC_NEXTWINDOW / SC_PREVWINDOW cycle, and its size
// changes keep the client's maximised state and menus in step.
LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4, Ctrl+F6 and Ctrl+Tab (WM_KEYDOWN or WM_SYSKEYDOWN) become
// system commands of the active child; TRUE when the key was taken.
BOOL TranslateMDISysAccel(HWND hwndClient, MSG* msg);

namespace plat {

// The MDI client's window class, registered on first use.
LPCSTR MdiClientClass();

}  // namespace plat
