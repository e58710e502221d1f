#pragma once
// Menus belong to the framework above the window manager. It installs
// these hooks so that a window's menu bar is painted in its frame and a
// click on the menu bar or the system menu (WM_SYSCOMMAND SC_MOUSEMENU or
// SC_KEYMENU) runs its menus.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

namespace plat {

class MenuHooks {
public:
    // Paints the menu bar into a DC in window coordinates.
    using BarPainter = void (*)(HWND hwnd, HDC windowDc, const RECT& bar);
    // Runs the menus for a WM_SYSCOMMAND (command and lParam as sent).
    using Tracker = void (*)(HWND hwnd, UINT command, LPARAM lParam);

    static void Install(BarPainter painter, Tracker tracker);
    // Where the window's menu bar (HTMENU) or system menu icon (HTSYSMENU)
    // lies, in window coordinates; empty when it has none.
    static RECT FramePart(HWND hwnd, int hitTest);
    // A window whose menu a bar window of the framework shows keeps no
    // menu bar row in its frame.
    static void ShowBarElsewhere(HWND hwnd, bool elsewhere);
    static bool BarShownElsewhere(HWND hwnd);

    static void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar);
    static void Track(HWND hwnd, UINT command, LPARAM lParam);
};

}  // namespace plat
