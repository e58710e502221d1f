#pragma once
// What an MDI client puts into its frame's menus: the list of its
// children at the end of the window menu, and the system menu and buttons
// of a maximised child on the menu bar. Each part remembers where it went
// so that it can take itself out again (the menus may be shared by
// several frames and outlive the client).

#include <vector>

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

namespace plat::detail {

class MdiMenus {
public:
    // One entry of the window list: the child's command id and caption.
    struct Entry {
        UINT id = 0;
        HWND child;
    };

    // Replaces the list in the window menu (none when menu is null) by the
    // entries, "&1 title" and on, a separator before them, the active
    // child's entry checked.
    void ShowWindowList(HMENU menu, const std::vector<Entry>& entries, HWND active);
    void RemoveWindowList();

    // Puts the maximised child's system menu first and its minimise,
    // restore and close buttons last on the menu bar (none when child or
    // bar is null), after taking away those of an earlier child.
    void ShowChildButtons(HMENU bar, HWND child);
    void RemoveChildButtons();

private:
    HMENU listMenu_;
    std::vector<UINT> listIds_;
    bool separatorAdded_ = false;
    HMENU buttonsBar_;
    HMENU systemPopup_;
};

}  // namespace plat::detail
