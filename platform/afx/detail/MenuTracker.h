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
// Sessions nest only with TPM_RECURSE; the innermost one of the thread is
// Current().

#include <vector>

#include "platform/afx/MenuStructs.h"
#include "platform/win/WinMessages.h"

namespace plat::detail {

class PopupMenuWindow;

class MenuTracker {
public:
    static constexpr UINT kHoverDelayMs = 400;

    // TrackPopupMenuEx for a live menu and owner: the chosen command, 0
    // for none.
    static UINT TrackPopup(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude);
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
    };

    MenuTracker(HWND owner, UINT flags);
    ~MenuTracker();

    // Notifications.
    void Notify(UINT message, WPARAM wParam, LPARAM lParam) const;
    void NotifySelect(int level, int item, bool mouse) const;
    // Begins the session for the top menu (capture, enter notifications).
    void Begin(HMENU menu);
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

    // The loop and its input.
    void Run();
    void Take(MSG& msg);
    Hit HitTest(POINT screen) const;
    void OnMouseMove(POINT screen);
    void OnButtonDown(POINT screen);
    void OnButtonUp(UINT message, POINT screen);
    void OnKeyDown(MSG& msg);
    void OnChar(BYTE ch);
    void ShowAccelerators();
    void Left();
    void Right();
    void Escape();

    HWND owner_;
    UINT flags_;
    std::vector<Level> levels_;
    bool ended_ = false;
    UINT chosen_ = 0;
    bool accelerators_ = false;
    POINT lastMouse_;
    HWND previousCapture_;
    MenuTracker* outer_;
};

}  // namespace plat::detail
