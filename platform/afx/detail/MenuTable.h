#pragma once
// Every menu of the process by handle: its items in order, each with
// type, state, command id, popup, text and item data. Menus may be used
// from any thread; one lock guards the table and is never held while
// other code runs. Handles are never reused, so a dead menu is simply not
// found. Items are found by position or by command; a command is looked
// for depth first through the popups, a popup's own id counting only
// when no plain item has it.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/afx/MenuStructs.h"

namespace plat::detail {

class MenuTable {
public:
    struct Item {
        UINT type = MFT_STRING;
        UINT state = MFS_ENABLED;
        UINT id = 0;
        HMENU popup;
        std::string text;
        ULONG_PTR data = 0;
        HBITMAP bitmap;
        HBITMAP checkedBitmap;
        HBITMAP uncheckedBitmap;
    };
    struct Menu {
        std::vector<Item> items;
    };

    static MenuTable& Instance();

    HMENU Create();
    // Destroys the menu and, at any depth, the popups of its items.
    bool Destroy(HMENU menu);
    bool Exists(HMENU menu) const;
    // A copy of the menu's items; none for a dead handle.
    std::vector<Item> Items(HMENU menu) const;

    // f(Menu&) under the lock; fallback for a dead handle.
    template <class R, class F>
    R WithMenu(HMENU menu, R fallback, F f) {
        std::lock_guard guard(lock_);
        Menu* found = Find(menu);
        return found ? f(*found) : fallback;
    }
    // f(Menu& holder, std::size_t index) for the item named by position
    // (MF_BYPOSITION in flags) or by command; fallback when there is none.
    template <class R, class F>
    R WithItem(HMENU menu, UINT item, UINT flags, R fallback, F f) {
        std::lock_guard guard(lock_);
        Menu* holder = nullptr;
        std::size_t index = 0;
        return Locate(menu, item, flags, holder, index) ? f(*holder, index) : fallback;
    }

    // The menu (menu itself or a popup at any depth) whose item has the
    // command; null when there is none.
    HMENU HolderOf(HMENU menu, UINT id);

    // For use inside WithMenu and WithItem, with the lock held.
    Menu* Find(HMENU menu);
    const Menu* Find(HMENU menu) const;
    void DestroyHeld(HMENU menu);

    // Copies text into buffer (bufferSize bytes with the zero), cut on a
    // character boundary; the bytes copied.
    static int CopyText(std::string_view text, LPSTR buffer, int bufferSize);

private:
    MenuTable() = default;

    bool Locate(HMENU menu, UINT item, UINT flags, Menu*& holder, std::size_t& index);
    bool LocateCommand(HMENU menu, UINT id, std::vector<HMENU>& visited, Menu*& holder, std::size_t& index);

    mutable std::recursive_mutex lock_;
    std::unordered_map<HMENU, std::unique_ptr<Menu>> menus_;
};

}  // namespace plat::detail
