/*
 * Joins the window manager's menu hooks to the painting and tracking of a frame's menu bar. Track
 * puts a WindowMenuBar on the stack, which names itself the thread's tracked bar, and hands it to
 * MenuTracker. ShowBarState stores the state and asks for a redraw, and Paint, which has no object
 * of its own, reads that state through the tracked bar. Commands are posted, not sent, so they are
 * handled after tracking has unwound.
 */
#include "platform/afx/detail/WindowMenuBar.h"

#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/PopupMenuConstants.h"
#include "platform/afx/detail/MenuTracker.h"
#include "platform/afx/detail/SystemMenus.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// The bar being tracked on this thread, whose state painting shows.
thread_local WindowMenuBar* t_trackedBar = nullptr;

// Adds the window's top left corner: with the window at (100, 50), {8, 30, 60, 50} becomes {108,
// 80, 160, 100}.
RECT ToScreen(HWND hwnd, const RECT& windowRelative) {
    RECT window;
    GetWindowRect(hwnd, &window);
    return {window.left + windowRelative.left, window.top + windowRelative.top, window.left + windowRelative.right,
            window.top + windowRelative.bottom};
}

// Exists for its side effect: initializing it during static initialization installs the hooks.
[[maybe_unused]] const bool kMenuHooksInstalled = [] {
    MenuHooks::Install(&WindowMenuBar::Paint, &WindowMenuBar::Track);
    return true;
}();

}  // namespace

// Measures with a memory DC, as no window DC is at hand, and only once, so the layout does not
// follow later changes to the menu. outer_ takes the previous tracked bar before the body replaces
// it.
WindowMenuBar::WindowMenuBar(HWND hwnd) : hwnd_(hwnd), menu_(GetMenu(hwnd)), outer_(t_trackedBar) {
    const HDC hdc = CreateCompatibleDC(HDC());
    layout_.Measure(menu_, hwnd_, hdc, MenuHooks::FramePart(hwnd_, HTMENU));
    DeleteDC(hdc);
    t_trackedBar = this;
}

// Bars on one thread must end in the reverse order of their creation, or a dead one would be put
// back.
WindowMenuBar::~WindowMenuBar() { t_trackedBar = outer_; }

void WindowMenuBar::Paint(HWND hwnd, HDC windowDc, const RECT& bar) {
    const HMENU menu = GetMenu(hwnd);
    if (!IsMenu(menu)) return;
    MenuBarLayout layout;
    layout.Measure(menu, hwnd, windowDc, bar);
    // Another window painted on this thread meanwhile gets the default state.
    const bool tracked = t_trackedBar && t_trackedBar->hwnd_ == hwnd;
    MenuBarPainter::PaintItems(windowDc, layout, hwnd, menu, tracked ? t_trackedBar->state_ : MenuBarPainter::State{});
}

void WindowMenuBar::Track(HWND hwnd, UINT command, LPARAM lParam) {
    if (MenuTracker::Current()) return;
    // The low four bits of the command carry the hit-test code, so they are masked off before
    // comparing.
    const bool byMouse = (command & SC_COMMAND_MASK) == SC_MOUSEMENU;
    if ((byMouse && (command & 0x000F) == HTSYSMENU) || (!byMouse && lParam == ' ')) {
        TrackSystemMenu(hwnd);
        return;
    }
    if (MenuHooks::BarShownElsewhere(hwnd)) {
        CExtMenuControlBar* shown = CExtMenuControlBar::FromFrame(hwnd);
        if (shown && !byMouse) shown->TrackFromKeys(lParam);
        return;
    }
    if (!IsMenu(GetMenu(hwnd)) || GetMenuItemCount(GetMenu(hwnd)) <= 0) return;
    WindowMenuBar bar(hwnd);
    MenuTracker::BarStart start;
    if (byMouse) {
        // An empty rectangle yields the window's origin; subtracting it turns the screen point
        // into the window coordinates the layout uses.
        const RECT window = ToScreen(hwnd, {});
        start.item = bar.layout_.ItemAt({GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top});
        if (start.item < 0) return;
        start.open = true;
    } else {
        start.byKey = true;
        start.mnemonic = static_cast<BYTE>(lParam);
    }
    if (const UINT chosen = MenuTracker::TrackBar(bar, hwnd, start)) PostMessage(hwnd, WM_COMMAND, chosen, 0);
}

void WindowMenuBar::TrackSystemMenu(HWND hwnd) {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU)) return;
    const HMENU menu = GetSystemMenu(hwnd, FALSE);
    SystemMenus::Update(menu, hwnd);
    RECT icon = ToScreen(hwnd, MenuHooks::FramePart(hwnd, HTSYSMENU));
    const POINT at{icon.left, icon.bottom};
    // TPM_RETURNCMD makes the choice come back as the result, with 0 for none.
    const UINT chosen = MenuTracker::TrackPopup(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at, hwnd, &icon, true);
    if (chosen) PostMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
}

void WindowMenuBar::Redraw(HWND hwnd) {
    if (CExtMenuControlBar* shown = CExtMenuControlBar::FromFrame(hwnd)) {
        shown->UpdateMenuBar();
    } else if (GetMenu(hwnd)) {
        // A wParam of 1 asks for the whole frame to be painted.
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
}

bool WindowMenuBar::ItemRect(HWND hwnd, int item, RECT& rect) {
    if (MenuHooks::BarShownElsewhere(hwnd)) {
        CExtMenuControlBar* shown = CExtMenuControlBar::FromFrame(hwnd);
        return shown && shown->GetItemRect(item, &rect);
    }
    if (!IsMenu(GetMenu(hwnd))) return false;
    // The temporary is the thread's tracked bar until this statement ends, when its destructor
    // restores the previous one.
    const RECT found = WindowMenuBar(hwnd).BarItemRect(item);
    if (found.right <= found.left) return false;
    rect = found;
    return true;
}

RECT WindowMenuBar::BarItemRect(int item) const {
    const auto& entries = layout_.Entries();
    if (item < 0 || item >= static_cast<int>(entries.size())) return {};
    const RECT& rect = entries[static_cast<std::size_t>(item)].rect;
    return rect.right > rect.left ? ToScreen(hwnd_, rect) : RECT{};
}

void WindowMenuBar::ShowBarState(int item, bool open, bool cues) {
    // Must be stored before the redraw, since Paint reads it.
    state_ = {item, open, cues};
    Redraw(hwnd_);
}

}  // namespace plat::detail
