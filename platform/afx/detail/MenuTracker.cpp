/*
 * Runs a menu in a message loop of its own until a command is chosen or the menu is dismissed.
 * TrackPopup and TrackBar build a tracker on the stack, call Begin, give a hook the chance to
 * answer, otherwise open the start state and Run, and call Finish in either case. levels_ holds
 * the open popups from the outermost in, each with its position in the menu before it, and
 * barItem_ is the selected bar item. Take passes input to the mouse and key handlers, which change
 * these through OpenLevel, CloseLast and SelectBarItem, or end the loop.
 */
#include "platform/afx/detail/MenuTracker.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/afx/MenuApi.h"
#include "platform/afx/PopupMenuConstants.h"
#include "platform/afx/detail/MenuBarSite.h"
#include "platform/afx/detail/MenuTable.h"
#include "platform/afx/detail/PopupMenuWindow.h"
#include "platform/afx/detail/PopupPlacement.h"
#include "platform/controls/Mnemonic.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat::detail {
namespace {

// The innermost tracker on this thread. Each tracker keeps the one before it in outer_ and puts it
// back when destroyed, so trackers must end in reverse order, as stack objects do.
thread_local MenuTracker* t_currentTracker = nullptr;

// The popups must not take the activation from the owner's window: the tracker's loop reads the
// keys, not the popup.
constexpr DWORD kPopupExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;

bool IsMouseButtonDown(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

bool IsMouseButtonUp(UINT message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

bool Contains(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

// A path of popups from a menu to the item with the command, depth first.
bool FindPath(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const HMENU popup = GetSubMenu(menu, i);
        if (!popup) {
            if (GetMenuItemID(menu, i) == id) return true;
            continue;
        }
        // A popup already on the path is skipped, since a menu that contains itself would
        // otherwise recurse without end.
        bool seen = false;
        for (const auto& step : path) seen = seen || step.first == popup;
        if (seen) continue;
        // The step is taken back when the popup leads nowhere, so on success the path holds just
        // the popups on the way. An item inside popup 3 of popup 0 gives positions 0 and 3; an
        // item of the menu itself gives an empty path.
        path.emplace_back(popup, i);
        if (FindPath(popup, id, path)) return true;
        path.pop_back();
    }
    return false;
}

}  // namespace

MenuTracker::MenuTracker(HWND owner, UINT flags) : owner_(owner), flags_(flags), outer_(t_currentTracker) {
    t_currentTracker = this;
}

MenuTracker::~MenuTracker() { t_currentTracker = outer_; }

MenuTracker* MenuTracker::Current() { return t_currentTracker; }

UINT MenuTracker::TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude, bool systemMenu) {
    MenuTracker tracker(owner, flags);
    tracker.systemMenu_ = systemMenu;
    tracker.Begin(menu, true);
    // The owner may fill or change the menu on this message, so it comes before the hook's answer
    // is looked up and before OpenLevel counts the items.
    tracker.Notify(WM_INITMENUPOPUP, menu.value, MAKELPARAM(0, systemMenu));
    if (tracker.AskHook(menu, at)) {
        // The answer's path starts inside the popup, as a user's would.
        tracker.levels_.insert(tracker.levels_.begin(), {menu, HWND(), 0});
    } else if (tracker.OpenLevel(menu, 0, [&](SIZE size) {
                   return PopupPlacement::AtPoint(size, at, flags, exclude, WorkArea());
               })) {
        tracker.Run();
    }
    tracker.Finish();
    return tracker.chosen_;
}

UINT MenuTracker::TrackBar(MenuBarSite& bar, HWND owner, const BarStart& start) {
    MenuTracker tracker(owner, 0);
    tracker.bar_ = &bar;
    const HMENU menu = bar.BarMenu();
    tracker.Begin(menu, false);
    // A start without an item has a negative index; the hook is then given the place below the
    // first item.
    const RECT first = bar.BarItemRect(std::max(start.item, 0));
    if (!tracker.AskHook(menu, {first.left, first.bottom})) {
        // Set before the first selection, because SelectBarItem uses it to underline the mnemonics
        // and to report the selection as made by key.
        tracker.accelerators_ = start.byKey;
        if (start.mnemonic) {
            tracker.OnBarChar(start.mnemonic);
            // A mnemonic that selects no bar item leaves nothing to track.
            if (tracker.barItem_ < 0) tracker.End();
        } else {
            // Stepping forward from -1 gives the first item that is shown, or -1 again if there is
            // none.
            tracker.SelectBarItem(start.item >= 0 ? start.item : tracker.BarStep(-1, 1), start.open);
        }
        tracker.Run();
    }
    tracker.Finish();
    return tracker.chosen_;
}

bool MenuTracker::AskHook(HMENU menu, POINT at) {
    ModalRequest request;
    request.kind = ModalKind::PopupMenu;
    request.owner = owner_;
    request.menu = menu;
    request.style = flags_;
    request.point = at;
    const auto answer = ModalHook::Answer(request);
    if (answer) chosen_ = Answer(menu, *answer);
    // True means that the hook has answered, even if Answer turned the command into 0; the caller
    // then opens no window and runs no loop.
    return answer.has_value();
}

void MenuTracker::Notify(UINT message, WPARAM wParam, LPARAM lParam) const {
    // TPM_NONOTIFY silences what goes through here. WM_ENTERIDLE and WM_MENUCHAR are sent directly
    // and reach the owner regardless.
    if (!(flags_ & TPM_NONOTIFY)) SendMessage(owner_, message, wParam, lParam);
}

void MenuTracker::NotifySelect(HMENU menu, int item, bool mouse) const {
    const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
    const bool popup = (state & MF_POPUP) != 0;
    // For a popup item the state carries the number of its items in the high byte, so only the low
    // byte is kept, and the position stands in for the id. A popup at position 2 with 5 items has
    // state 0x0510; selected by key it is sent as item 2 with flags 0x90.
    const UINT flags = (popup ? state & 0xFF : state) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0) | (systemMenu_ ? MF_SYSMENU : 0);
    const UINT id = popup ? static_cast<UINT>(item) : GetMenuItemID(menu, item);
    Notify(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)), static_cast<LPARAM>(menu.value));
}

void MenuTracker::Begin(HMENU menu, bool popup) {
    // The old capture is read before it is replaced, so that Finish can give it back. The owner
    // must hold the capture during tracking, as Run stops when it is lost.
    previousCapture_ = GetCapture();
    SetCapture(owner_);
    // The starting position lets OnMouseMove ignore a move message that comes without the mouse
    // having moved.
    GetCursorPos(&lastMouse_);
    Notify(WM_ENTERMENULOOP, popup, 0);
    Notify(WM_INITMENU, menu.value, 0);
}

void MenuTracker::Finish() {
    // The popups close first, so their WM_UNINITMENUPOPUP messages arrive before the end of the
    // menu loop is announced.
    CloseAbove(0);
    if (bar_) bar_->ShowBarState(-1, false, false);
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(WM_EXITMENULOOP, TRUE, 0);
    // If another window has taken the capture meanwhile, it keeps it. The earlier holder may have
    // been destroyed during tracking, hence the check before it gets the capture back.
    if (GetCapture() != owner_) return;
    if (IsWindow(previousCapture_)) {
        SetCapture(previousCapture_);
    } else {
        ReleaseCapture();
    }
}

UINT MenuTracker::Answer(HMENU menu, INT_PTR answer) {
    const auto id = static_cast<UINT>(answer);
    std::vector<std::pair<HMENU, int>> path;
    // Id 0 means no choice, and a command that is not in the menu is treated the same way.
    if (id == 0 || !FindPath(menu, id, path)) return 0;
    for (const auto& [popup, position] : path) {
        // Each popup on the path is announced as if the user had opened it, so the owner can
        // update its items. The levels have no windows, but make Finish send the matching closing
        // messages.
        Notify(WM_INITMENUPOPUP, popup.value, MAKELPARAM(static_cast<WORD>(position), FALSE));
        levels_.push_back({popup, HWND(), position});
    }
    // The state is read only after the owner's updates, so an item that was just greyed is refused
    // and one just enabled is accepted.
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    const bool usable = state != static_cast<UINT>(-1) && !(state & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
    return usable ? id : 0;
}

// The owner updates the popup first; an empty popup is not shown.
template <class Place>
bool MenuTracker::OpenLevel(HMENU menu, int position, Place&& place) {
    // Counted after the owner has had WM_INITMENUPOPUP, so a menu filled at that point does open.
    if (GetMenuItemCount(menu) <= 0) return false;
    PopupMenuWindow::CreateParams params{menu, owner_};
    const HWND window = CreateWindowEx(kPopupExStyle, POPUPMENU_CLASS, "", WS_POPUP, 0, 0, 0, 0, owner_, HMENU(),
                                       HINSTANCE(), &params);
    PopupMenuWindow* state = PopupMenuWindow::From(window);
    if (!state) return false;
    state->ShowAccelerators(accelerators_);
    // The window is created with no size, and its layout then tells how much room it needs. The
    // caller's place function turns that size into a screen rectangle before the window is shown.
    const RECT placed = place(state->Layout().Size());
    SetWindowPos(window, HWND_TOPMOST, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The level is added only once the window exists, so a failure leaves levels_ as it was.
    levels_.push_back({menu, window, position});
    return true;
}

void MenuTracker::OpenSubmenu(int level, bool selectFirst) {
    PopupMenuWindow* parent = Window(level);
    const int item = parent ? parent->Selected() : -1;
    if (item < 0) return;
    const PopupMenuLayout::Entry& entry = parent->Entry(item);
    if (!entry.Opens() || entry.IsDisabled()) return;
    // A submenu already open for this item is left alone, so a hover timer that fires after a
    // click does not close and rebuild it.
    if (level < Deepest() && levels_[static_cast<std::size_t>(level) + 1].position == item) return;
    // Submenus of other items close before the new one is announced. For level 0 this keeps one
    // level, the parent itself.
    CloseAbove(level + 1);
    Notify(WM_INITMENUPOPUP, entry.item.popup.value, MAKELPARAM(static_cast<WORD>(item), FALSE));
    RECT parentRect;
    GetWindowRect(levels_[static_cast<std::size_t>(level)].window, &parentRect);
    const RECT itemRect = parent->ScreenRect(item);
    const bool opened = OpenLevel(entry.item.popup, item, [&](SIZE size) {
        return PopupPlacement::BesideItem(size, parentRect, itemRect, WorkArea());
    });
    // After a key the first selectable item is selected; after the mouse nothing is, until it
    // moves into the submenu.
    if (opened && selectFirst) Select(Deepest(), Window(Deepest())->Layout().Step(-1, 1), false);
}

void MenuTracker::CloseLast() {
    const Level level = levels_.back();
    // Taken off before the window is destroyed and the owner is told, so code that runs during
    // those calls no longer finds this level.
    levels_.pop_back();
    if (level.window) DestroyWindow(level.window);
    Notify(WM_UNINITMENUPOPUP, level.menu.value, 0);
}

void MenuTracker::CloseAbove(int keep) {
    while (static_cast<int>(levels_.size()) > keep) CloseLast();
}

PopupMenuWindow* MenuTracker::Window(int level) const {
    if (level < 0 || level > Deepest()) return nullptr;
    const HWND window = levels_[static_cast<std::size_t>(level)].window;
    // Null also covers levels without a window and popups destroyed from outside, so callers that
    // can meet these must test the result.
    return IsWindow(window) ? PopupMenuWindow::From(window) : nullptr;
}

void MenuTracker::Select(int level, int item, bool mouse) {
    PopupMenuWindow* window = Window(level);
    // Selecting the same item again sends nothing, so mouse moves within an item do not repeat
    // WM_MENUSELECT. Item -1 clears the selection without a message.
    if (!window || window->Selected() == item) return;
    window->Select(item);
    if (item >= 0) NotifySelect(levels_[static_cast<std::size_t>(level)].menu, item, mouse);
}

void MenuTracker::Execute(int level, int item) {
    PopupMenuWindow* window = Window(level);
    if (!window || item < 0) return;
    Select(level, item, false);
    const PopupMenuLayout::Entry& entry = window->Entry(item);
    if (entry.Opens()) {
        // An item with a submenu opens it instead of ending the menu. Separators and disabled
        // items do nothing, and the menu stays open.
        OpenSubmenu(level, true);
    } else if (!entry.IsSeparator() && !entry.IsDisabled()) {
        Choose(entry.item.id);
    }
}

void MenuTracker::Choose(UINT id) {
    // Only the result is recorded. Run leaves its loop after the current message, and the id goes
    // back to the caller of TrackPopup or TrackBar.
    chosen_ = id;
    ended_ = true;
}

bool MenuTracker::ItemRect(HMENU menu, int position, RECT& rect) const {
    // Only the bar and popups with a window can be found. For other menus and for positions out of
    // range the result is false and rect is left as it was.
    if (bar_ && bar_->BarMenu() == menu) {
        if (position < 0 || position >= GetMenuItemCount(menu)) return false;
        rect = bar_->BarItemRect(position);
        return true;
    }
    for (int level = 0; level <= Deepest(); ++level) {
        PopupMenuWindow* window = Window(level);
        if (!window || window->Menu() != menu) continue;
        if (position < 0 || position >= static_cast<int>(window->Layout().Entries().size())) return false;
        rect = window->ScreenRect(position);
        return true;
    }
    return false;
}

bool MenuTracker::BarItemShown(int item) const {
    const RECT rect = bar_->BarItemRect(item);
    // An item that cannot be found counts as a separator and so as not shown.
    const UINT type = MenuTable::Instance().WithItem(bar_->BarMenu(), static_cast<UINT>(item), MF_BYPOSITION, UINT{MFT_SEPARATOR},
                                                     [](MenuTable::Menu& holder, std::size_t index) { return holder.items[index].type; });
    return rect.right > rect.left && rect.bottom > rect.top && !(type & MFT_SEPARATOR);
}

int MenuTracker::BarStep(int from, int direction) const {
    const int count = GetMenuItemCount(bar_->BarMenu());
    int item = from;
    for (int i = 0; i < count; ++i) {
        // Wraps at both ends. With 4 items, -1 going forward gives 0, -1 going back is taken as 4
        // and gives 3, and 3 going forward gives 0. After one full round without a shown item the
        // result is -1; an empty bar never reaches the division.
        item = ((item < 0 && direction < 0 ? count : item) + direction + count) % count;
        if (BarItemShown(item)) return item;
    }
    return -1;
}

int MenuTracker::BarItemAt(POINT screen) const {
    if (!bar_) return -1;
    const int count = GetMenuItemCount(bar_->BarMenu());
    for (int item = 0; item < count; ++item) {
        if (Contains(bar_->BarItemRect(item), screen) && BarItemShown(item)) return item;
    }
    return -1;
}

void MenuTracker::SelectBarItem(int item, bool open) {
    // The old popups must close first: OpenBarMenu does nothing while a level is open, and ShowBar
    // draws the item as open as long as one exists.
    CloseAbove(0);
    barItem_ = item;
    // Until a key has been used in this tracking, the selection counts as made by the mouse.
    if (item >= 0) NotifySelect(bar_->BarMenu(), item, !accelerators_);
    ShowBar();
    if (open) OpenBarMenu(accelerators_);
}

void MenuTracker::OpenBarMenu(bool selectFirst) {
    const HMENU popup = GetSubMenu(bar_->BarMenu(), barItem_);
    const UINT state = GetMenuState(bar_->BarMenu(), static_cast<UINT>(barItem_), MF_BYPOSITION);
    if (!popup || (state & MF_GRAYED) || !levels_.empty()) return;
    Notify(WM_INITMENUPOPUP, popup.value, MAKELPARAM(static_cast<WORD>(barItem_), FALSE));
    const RECT item = bar_->BarItemRect(barItem_);
    const bool opened = OpenLevel(popup, barItem_, [&](SIZE size) { return PopupPlacement::BelowItem(size, item, WorkArea()); });
    // Drawn a second time, because the item looks open only once its popup is in levels_.
    ShowBar();
    if (opened && selectFirst) Select(0, Window(0)->Layout().Step(-1, 1), false);
}

void MenuTracker::ExecuteBarItem(int item) {
    // An item with a popup opens it. One without is chosen at once, unless it is greyed or a
    // separator.
    if (GetSubMenu(bar_->BarMenu(), item)) {
        SelectBarItem(item, true);
        return;
    }
    const UINT state = GetMenuState(bar_->BarMenu(), static_cast<UINT>(item), MF_BYPOSITION);
    if (!(state & (MF_GRAYED | MF_SEPARATOR))) Choose(GetMenuItemID(bar_->BarMenu(), item));
}

void MenuTracker::ShowBar() const {
    if (bar_) bar_->ShowBarState(barItem_, !levels_.empty(), accelerators_);
}

void MenuTracker::OnHoverTimer(HWND popup) {
    for (int level = 0; level <= Deepest(); ++level) {
        // The popup may have closed since its timer was set, so the timer counts only if its
        // window is still among the levels.
        if (levels_[static_cast<std::size_t>(level)].window == popup) OpenSubmenu(level, false);
    }
}

void MenuTracker::Run() {
    while (!ended_) {
        MSG msg;
        // The message is only looked at, to find out whether the queue is empty. If it is, the
        // owner gets WM_ENTERIDLE before GetMessage waits, and since its handler may end the menu,
        // ended_ is tested again.
        if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE)) {
            const HWND deepest = levels_.empty() ? HWND() : levels_.back().window;
            SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(deepest.value));
            if (ended_) break;
        }
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // WM_QUIT is posted again, so that the loop outside the menu also sees it and ends.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!CallMsgFilter(&msg, MSGF_MENU)) Take(msg);
        // Checked after each message, since any handler may have moved the capture or destroyed
        // the owner.
        if (GetCapture() != owner_ || !IsWindow(owner_)) ended_ = true;
    }
}

void MenuTracker::Take(MSG& msg) {
    if (msg.message == WM_MOUSEMOVE) {
        OnMouseMove(msg.pt);
    } else if (IsMouseButtonDown(msg.message)) {
        OnButtonDown(msg.pt);
    } else if (IsMouseButtonUp(msg.message)) {
        OnButtonUp(msg.message, msg.pt);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        OnKeyDown(msg);
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        OnChar(static_cast<BYTE>(msg.wParam));
    } else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) {
        // Mouse and key messages handled above are not dispatched, so the windows below do not
        // react to them, and key releases are dropped. Timers, painting and the rest must go on
        // while the menu is open.
        DispatchMessage(&msg);
    }
}

MenuTracker::Hit MenuTracker::HitTest(POINT screen) const {
    // The deepest popup comes first, as it lies over the earlier ones. The bar is tested only when
    // no popup contains the point.
    for (int level = Deepest(); level >= 0; --level) {
        PopupMenuWindow* window = Window(level);
        RECT rect;
        if (!window || !GetWindowRect(levels_[static_cast<std::size_t>(level)].window, &rect) || !Contains(rect, screen)) {
            continue;
        }
        POINT client = screen;
        ScreenToClient(levels_[static_cast<std::size_t>(level)].window, &client);
        return {level, window->Layout().ItemAt(client)};
    }
    return {-1, -1, BarItemAt(screen)};
}

void MenuTracker::OnMouseMove(POINT screen) {
    // A popup that opens under a resting mouse can cause a move message; following it would
    // override a selection made by key.
    if (screen.x == lastMouse_.x && screen.y == lastMouse_.y) return;
    lastMouse_ = screen;
    const Hit hit = HitTest(screen);
    const int deepest = Deepest();
    if (hit.barItem >= 0) {
        // Moving along the bar opens the next menu only if one was open already.
        if (hit.barItem != barItem_) SelectBarItem(hit.barItem, !levels_.empty());
        return;
    }
    if (hit.level < 0) {
        // Off the menus only the item whose submenu is open stays selected.
        PopupMenuWindow* window = Window(deepest);
        if (window && window->Selected() >= 0 && !window->Entry(window->Selected()).Opens()) Select(deepest, -1, true);
        return;
    }
    const bool onOpenItem = hit.level < deepest && levels_[static_cast<std::size_t>(hit.level) + 1].position == hit.item;
    if (onOpenItem) {
        // Over the item whose submenu is open, that submenu stays and only deeper ones close. With
        // levels 0, 1 and 2 open and the mouse on that item in level 0, levels 0 and 1 remain.
        CloseAbove(hit.level + 2);
        return;
    }
    CloseAbove(hit.level + 1);
    PopupMenuWindow* window = Window(hit.level);
    const bool usable = hit.item >= 0 && !window->Entry(hit.item).IsSeparator();
    Select(hit.level, usable ? hit.item : -1, true);
    if (usable && window->Entry(hit.item).Opens()) {
        // The submenu opens only when the mouse rests: each further move over the item sets the
        // same timer again and restarts the delay.
        SetTimer(levels_[static_cast<std::size_t>(hit.level)].window, PopupMenuWindow::kHoverTimer, kHoverDelayMs, nullptr);
    }
}

void MenuTracker::OnButtonDown(POINT screen) {
    const Hit hit = HitTest(screen);
    if (hit.barItem >= 0) {
        // Pressing the item whose menu is open closes the menus.
        if (hit.barItem == barItem_ && !levels_.empty()) {
            End();
        } else {
            SelectBarItem(hit.barItem, true);
        }
        return;
    }
    if (hit.level < 0) {
        // A press outside all menus dismisses them.
        End();
        return;
    }
    if (hit.item < 0 || Window(hit.level)->Entry(hit.item).IsSeparator()) return;
    const bool onOpenItem = hit.level < Deepest() && levels_[static_cast<std::size_t>(hit.level) + 1].position == hit.item;
    // The submenu of the pressed item is kept if it is already open, and OpenSubmenu then leaves
    // it alone. A plain item is only selected here and chosen when the button is released.
    CloseAbove(hit.level + (onOpenItem ? 2 : 1));
    Select(hit.level, hit.item, true);
    OpenSubmenu(hit.level, false);
}

void MenuTracker::OnButtonUp(UINT message, POINT screen) {
    // The right button chooses only if the caller passed TPM_RIGHTBUTTON.
    if (message != WM_LBUTTONUP && !(message == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON))) return;
    const Hit hit = HitTest(screen);
    // A bar item without a popup is chosen only when the button is released over the item that is
    // selected, so dragging off it cancels.
    if (hit.barItem >= 0 && hit.barItem == barItem_ && !GetSubMenu(bar_->BarMenu(), hit.barItem)) ExecuteBarItem(hit.barItem);
    if (hit.level < 0 || hit.item < 0) return;
    const PopupMenuLayout::Entry& entry = Window(hit.level)->Entry(hit.item);
    if (!entry.Opens() && !entry.IsSeparator() && !entry.IsDisabled()) Choose(entry.item.id);
}

void MenuTracker::OnKeyDown(MSG& msg) {
    // This makes the character message that later reaches OnChar, so mnemonics, Enter and Space
    // are handled there and not here.
    TranslateMessage(&msg);
    ShowAccelerators();
    const int deepest = Deepest();
    // While no popup is open, the keys move along the bar.
    if (deepest < 0 && bar_) {
        OnBarKey(msg.wParam);
        return;
    }
    PopupMenuWindow* window = Window(deepest);
    switch (msg.wParam) {
    case VK_UP:
    case VK_DOWN:
        if (window) Select(deepest, window->Layout().Step(window->Selected(), msg.wParam == VK_DOWN ? 1 : -1), false);
        break;
    case VK_LEFT: Left(); break;
    case VK_RIGHT: Right(); break;
    case VK_ESCAPE: Escape(); break;
    case VK_MENU:
    case VK_F10: End(); break;
    default: break;
    }
}

void MenuTracker::OnChar(BYTE ch) {
    const int deepest = Deepest();
    if (deepest < 0 && bar_) {
        OnBarChar(ch);
        return;
    }
    PopupMenuWindow* window = Window(deepest);
    if (!window) return;
    if (ch == '\r' || ch == ' ') {
        Execute(deepest, window->Selected());
        return;
    }
    if (ch < ' ') return;
    std::vector<std::string_view> labels;
    // Owner-drawn items get an empty label instead of being left out, so that a match's index is
    // also the item's position.
    for (const auto& entry : window->Layout().Entries()) labels.push_back(entry.IsOwnerDrawn() ? std::string_view() : std::string_view(entry.label));
    const Mnemonic::Match match = Mnemonic::Find(labels, ch, window->Selected());
    // A single match is carried out at once. With two items sharing a letter, the key only selects
    // one of them, and Enter is needed to confirm.
    if (match.count == 1) {
        Execute(deepest, match.first);
        return;
    }
    if (match.count > 1) {
        Select(deepest, match.first, false);
        return;
    }
    AskMenuChar(ch, window->Menu(), MF_POPUP, static_cast<int>(labels.size()), deepest);
}

// level -1: the bar.
void MenuTracker::AskMenuChar(BYTE ch, HMENU menu, UINT flags, int count, int level) {
    // The owner answers for a character that no label matches: the item in the low word, the
    // action in the high word. Item 2 with MNC_EXECUTE runs the third item; an index past the last
    // item is ignored.
    const LRESULT answer = SendMessage(owner_, WM_MENUCHAR, MAKEWPARAM(ch, flags), static_cast<LPARAM>(menu.value));
    const int item = LOWORD(answer);
    if (HIWORD(answer) == MNC_CLOSE) End();
    if (item >= count || (HIWORD(answer) != MNC_EXECUTE && HIWORD(answer) != MNC_SELECT)) return;
    const bool execute = HIWORD(answer) == MNC_EXECUTE;
    if (level >= 0) {
        execute ? Execute(level, item) : Select(level, item, false);
    } else {
        execute ? ExecuteBarItem(item) : SelectBarItem(item, false);
    }
}

void MenuTracker::OnBarKey(WPARAM vk) {
    switch (vk) {
    case VK_LEFT:
    // With no popup open, the arrows move the selection without opening a menu.
    case VK_RIGHT: SelectBarItem(BarStep(barItem_, vk == VK_RIGHT ? 1 : -1), false); break;
    case VK_UP:
    case VK_DOWN: OpenBarMenu(true); break;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: End(); break;
    default: break;
    }
}

void MenuTracker::OnBarChar(BYTE ch) {
    if (ch == '\r' || ch == ' ') {
        if (barItem_ >= 0) ExecuteBarItem(barItem_);
        return;
    }
    if (ch < ' ') return;
    const HMENU menu = bar_->BarMenu();
    // The labels below point into this copy's texts, so it must live until the search is done.
    const std::vector<MenuTable::Item> items = MenuTable::Instance().Items(menu);
    const int count = static_cast<int>(items.size());
    std::vector<std::string_view> labels;
    for (int i = 0; i < count; ++i) {
        const MenuTable::Item& item = items[static_cast<std::size_t>(i)];
        // Bitmap, owner-drawn and hidden items take part with an empty label, which keeps the
        // match indexes equal to the bar positions.
        const bool text = !(item.type & (MFT_OWNERDRAW | MFT_BITMAP)) && BarItemShown(i);
        labels.push_back(text ? std::string_view(item.text) : std::string_view());
    }
    const Mnemonic::Match match = Mnemonic::Find(labels, ch, barItem_);
    if (match.count == 1) {
        ExecuteBarItem(match.first);
    } else if (match.count > 1) {
        SelectBarItem(match.first, false);
    } else {
        AskMenuChar(ch, menu, 0, count, -1);
    }
}

// Keyboard use underlines the mnemonics of every open menu.
void MenuTracker::ShowAccelerators() {
    // Once switched on, the underlines stay for the rest of the tracking; popups opened later get
    // them from OpenLevel.
    if (accelerators_) return;
    accelerators_ = true;
    ShowBar();
    for (int level = 0; level <= Deepest(); ++level) {
        if (PopupMenuWindow* window = Window(level)) window->ShowAccelerators(true);
    }
}

void MenuTracker::Left() {
    const int deepest = Deepest();
    PopupMenuWindow* window = Window(deepest);
    if (!window) return;
    // Left tries the neighbouring column of this popup first, then closes a submenu, and only from
    // the first popup goes on to the previous bar item, opening its menu.
    const int across = window->Layout().Across(window->Selected(), -1);
    if (across >= 0) {
        Select(deepest, across, false);
    } else if (deepest > 0) {
        CloseLast();
    } else if (bar_) {
        SelectBarItem(BarStep(barItem_, -1), true);
    }
}

void MenuTracker::Right() {
    const int deepest = Deepest();
    PopupMenuWindow* window = Window(deepest);
    if (!window) return;
    const int selected = window->Selected();
    if (selected >= 0 && window->Entry(selected).Opens() && !window->Entry(selected).IsDisabled()) {
        OpenSubmenu(deepest, true);
        return;
    }
    // Without a submenu to open or a column to the right, the next bar menu opens, from whatever
    // depth the selection was at.
    const int across = window->Layout().Across(selected, 1);
    if (across >= 0) {
        Select(deepest, across, false);
    } else if (bar_) {
        SelectBarItem(BarStep(barItem_, 1), true);
    }
}

void MenuTracker::Escape() {
    if (Deepest() > 0 || (bar_ && Deepest() == 0)) {
        // One level closes at a time. From the first popup of a bar the selection goes back to the
        // bar item, and another Escape ends there; a popup menu without a bar ends with its last
        // level.
        CloseLast();
        ShowBar();
    } else {
        End();
    }
}

}  // namespace plat::detail
