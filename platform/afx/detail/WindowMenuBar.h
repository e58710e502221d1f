#pragma once
// The menu bar a top-level window shows in its frame (its GetMenu) and
// its system menu, behind the window manager's menu hooks: the bar's
// items are painted into the frame, and WM_SYSCOMMAND SC_MOUSEMENU (a
// press on the bar or on the system menu icon) and SC_KEYMENU (Alt, F10,
// Alt with a mnemonic, Alt+Space for the system menu) track them. A
// command chosen on the bar is posted to the window as WM_COMMAND, one
// of the system menu as WM_SYSCOMMAND. A frame whose menu a
// CExtMenuControlBar shows leaves its keys to that bar.

#include "platform/afx/detail/MenuBarLayout.h"
#include "platform/afx/detail/MenuBarPainter.h"
#include "platform/afx/detail/MenuBarSite.h"

namespace plat::detail {

class WindowMenuBar : public MenuBarSite {
public:
    static void Paint(HWND hwnd, HDC windowDc, const RECT& bar);
    static void Track(HWND hwnd, UINT command, LPARAM lParam);
    // Shows the bar's items anew.
    static void Redraw(HWND hwnd);
    // The screen rectangle of an item of the window's menu bar, wherever
    // it shows; false when it does not.
    static bool ItemRect(HWND hwnd, int item, RECT& rect);

    HMENU BarMenu() const override { return menu_; }
    RECT BarItemRect(int item) const override;
    void ShowBarState(int item, bool open, bool cues) override;

    WindowMenuBar(const WindowMenuBar&) = delete;
    WindowMenuBar& operator=(const WindowMenuBar&) = delete;

private:
    explicit WindowMenuBar(HWND hwnd);
    ~WindowMenuBar() override;

    static void TrackSystemMenu(HWND hwnd);

    HWND hwnd_;
    HMENU menu_;
    // In window coordinates.
    MenuBarLayout layout_;
    MenuBarPainter::State state_;
    WindowMenuBar* outer_;
};

}  // namespace plat::detail
