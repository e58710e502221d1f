#pragma once
// One session of menu tracking: a nested message loop of its own (DESIGN:
// every loop goes through the thread's one pump) that holds the capture
// for the owner window, shows the open popups as a stack of levels (each a
// PopupMenuWindow) and takes the mouse and the keyboard itself until an
// item is chosen or the menus are closed.
//
// The owner hears WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before
// each popup shows (so command updates run first), WM_MENUSELECT as the
// selection moves, WM_UNINITMENUPOPUP as each closes and WM_EXITMENULOOP
// at the end; TPM_NONOTIFY leaves them out. It is asked WM_MEASUREITEM and
// WM_DRAWITEM for owner-drawn items, WM_MENUCHAR for a character no item
// has as mnemonic, and gets WM_ENTERIDLE (MSGF_MENU) whenever the queue
// is empty. The modal hook may answer the session instead of the user.
//
// Mouse: moving over items selects them; resting on an item that opens a
// submenu opens it after kHoverDelayMs, pressing it opens it at once; a
// release over a usable item chooses it (the right button too only with
// TPM_RIGHTBUTTON); a press outside every menu closes them all. Keys:
// up and down step through the items (separators skipped, round), right
// opens a submenu or goes to the next column, left goes back a column or
// closes a submenu, Enter or space executes, Esc closes one level, Alt and
// F10 close all; a character executes the item it is the mnemonic of, or
// selects the next of several.
//
// A session may start from a menu bar (MenuBarSite): its items are a
// level above the popups. Moving the mouse along the bar while a menu is
// open opens the menu of the item under it; left and right step along
// the bar from its first menus, Esc there returns to the bar with the
// item selected, a character with no open menu opens the bar item it is
// the mnemonic of, and the bar's items without a menu are chosen like
// popup items.
//
// Sessions nest only with TPM_RECURSE; the innermost one of the thread is
// Current().

#include <vector>

#include "platform/afx/MenuStructs.h"
#include "platform/win/WinMessages.h"

namespace plat::detail {

class MenuBarSite;
class PopupMenuWindow;

class MenuTracker {
public:
    static constexpr UINT kHoverDelayMs = 400;

    // TrackPopupMenuEx for a live menu and owner: the chosen command, 0
    // for none.
    // A system menu's owner hears of it as one (WM_INITMENUPOPUP).
    static UINT TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude, bool systemMenu = false);
    // Where tracking a bar starts: the item selected (-1: the first),
    // whether its menu opens, whether the keyboard started it (mnemonics
    // underlined), and a mnemonic typed with Alt (the menus close at once
    // when no item has it).
    struct BarStart {
        int item = -1;
        bool open = false;
        bool byKey = false;
        BYTE mnemonic = 0;
    };
    // Tracks the menus of a bar for its owner: the chosen command, 0 for
    // none.
    static UINT TrackBar(MenuBarSite& bar, HWND owner, const BarStart& start);
    static MenuTracker* Current();

    // Closes every menu of the session (EndMenu).
    void End() { ended_ = true; }
    // The screen rectangle of an item of an open popup showing `menu`.
    bool ItemRect(HMENU menu, int position, RECT& rect) const;
    // The pointer rested on an item of that popup window.
    void OnHoverTimer(HWND popup);

    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

private:
    struct Level {
        HMENU menu;
        // Null when the modal hook answered and nothing was shown.
        HWND window;
        // Its position in the menu that opens it.
        int position = 0;
    };
    struct Hit {
        int level = -1;
        int item = -1;
        // On no open menu: the bar's item there.
        int barItem = -1;
    };

    MenuTracker(HWND owner, UINT flags);
    ~MenuTracker();

    // Notifications.
    void Notify(UINT message, WPARAM wParam, LPARAM lParam) const;
    void NotifySelect(HMENU menu, int item, bool mouse) const;
    // Begins the session for the top menu (capture, enter notifications).
    void Begin(HMENU menu, bool popup);
    // Asks the modal hook; true when it answered.
    bool AskHook(HMENU menu, POINT at);
    void Finish();

    // The modal hook's choice: the popups on its way are initialised as
    // if the user opened them; 0 when it chooses nothing usable.
    UINT Answer(HMENU menu, INT_PTR answer);

    // Levels.
    template <class Place>
    bool OpenLevel(HMENU menu, int position, Place&& place);
    void OpenSubmenu(int level, bool selectFirst);
    void CloseLast();
    void CloseAbove(int keep);
    PopupMenuWindow* Window(int level) const;
    int Deepest() const { return static_cast<int>(levels_.size()) - 1; }
    void Select(int level, int item, bool mouse);
    // Opens or chooses the item.
    void Execute(int level, int item);
    void Choose(UINT id);

    // The bar: its items that show, the one selected, its menu.
    bool BarItemShown(int item) const;
    int BarStep(int from, int direction) const;
    int BarItemAt(POINT screen) const;
    // Selects the bar's item after closing every menu, and opens its menu.
    void SelectBarItem(int item, bool open);
    void OpenBarMenu(bool selectFirst);
    // Opens the bar item's menu or chooses its command.
    void ExecuteBarItem(int item);
    void ShowBar() const;

    // The loop and its input.
    void Run();
    void Take(MSG& msg);
    Hit HitTest(POINT screen) const;
    void OnMouseMove(POINT screen);
    void OnButtonDown(POINT screen);
    void OnButtonUp(UINT message, POINT screen);
    void OnKeyDown(MSG& msg);
    void OnChar(BYTE ch);
    void OnBarKey(WPARAM vk);
    void OnBarChar(BYTE ch);
    // The owner's answer to a character no item has as mnemonic.
    void AskMenuChar(BYTE ch, HMENU menu, UINT flags, int count, int level);
    void ShowAccelerators();
    void Left();
    void Right();
    void Escape();

    HWND owner_;
    UINT flags_;
    std::vector<Level> levels_;
    MenuBarSite* bar_ = nullptr;
    int barItem_ = -1;
    bool ended_ = false;
    UINT chosen_ = 0;
    bool systemMenu_ = false;
    bool accelerators_ = false;
    POINT lastMouse_;
    HWND previousCapture_;
    MenuTracker* outer_;
};

}  // namespace plat::detail
