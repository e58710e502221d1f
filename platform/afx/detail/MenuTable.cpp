/*
 * Keeps the process's menus in one map from handle to item list. The public lookups take the lock
 * and then use Find or the Locate functions, which expect it to be held. Popups are stored as
 * handles, not pointers, so a popup destroyed on its own is simply not found through its parent,
 * and walks over menus must cope with cycles.
 */
#include "platform/afx/detail/MenuTable.h"

#include <algorithm>
#include <cstring>

#include "platform/base/GbkText.h"
#include "platform/base/HandleCounter.h"

namespace plat::detail {

MenuTable& MenuTable::Instance() {
    static MenuTable table;
    return table;
}

HMENU MenuTable::Create() {
    const HMENU menu(HandleCounter::Next());
    // A null handle stands for failure, so it never gets an entry in the table.
    if (!menu) return HMENU();
    std::lock_guard guard(lock_);
    menus_.emplace(menu, std::make_unique<Menu>());
    return menu;
}

bool MenuTable::Destroy(HMENU menu) {
    std::lock_guard guard(lock_);
    if (!Find(menu)) return false;
    DestroyHeld(menu);
    return true;
}

void MenuTable::DestroyHeld(HMENU menu) {
    auto it = menus_.find(menu);
    if (it == menus_.end()) return;
    // Out of the table first, so a menu that is its own descendant ends the walk.
    std::unique_ptr<Menu> gone = std::move(it->second);
    menus_.erase(it);
    // The items are read from the entry taken out of the map, which stays alive until this call
    // returns. A popup used by two items is destroyed at the first and not found at the second.
    for (const Item& item : gone->items) {
        if (item.popup) DestroyHeld(item.popup);
    }
}

bool MenuTable::Exists(HMENU menu) const {
    std::lock_guard guard(lock_);
    return Find(menu) != nullptr;
}

std::vector<MenuTable::Item> MenuTable::Items(HMENU menu) const {
    std::lock_guard guard(lock_);
    const Menu* found = Find(menu);
    // Callers get a copy, so they can go through it without the lock while the menu changes or
    // dies.
    return found ? found->items : std::vector<Item>();
}

MenuTable::Menu* MenuTable::Find(HMENU menu) {
    auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : it->second.get();
}

const MenuTable::Menu* MenuTable::Find(HMENU menu) const {
    auto it = menus_.find(menu);
    return it == menus_.end() ? nullptr : it->second.get();
}

bool MenuTable::Locate(HMENU menu, UINT item, UINT flags, Menu*& holder, std::size_t& index) {
    if (flags & MF_BYPOSITION) {
        holder = Find(menu);
        index = item;
        return holder != nullptr && index < holder->items.size();
    }
    std::vector<HMENU> visited;
    return LocateCommand(menu, item, visited, holder, index);
}

bool MenuTable::LocateCommand(HMENU menu, UINT id, std::vector<HMENU>& visited, Menu*& holder,
                              std::size_t& index) {
    Menu* current = Find(menu);
    // A menu already visited is not searched again, which ends the search in a cycle and saves
    // work for shared popups.
    if (!current || std::find(visited.begin(), visited.end(), menu) != visited.end()) return false;
    visited.push_back(menu);
    Menu* fallbackHolder = nullptr;
    std::size_t fallbackIndex = 0;
    for (std::size_t i = 0; i < current->items.size(); ++i) {
        const Item& item = current->items[i];
        if (!item.popup) {
            if (item.id == id) {
                holder = current;
                index = i;
                return true;
            }
            continue;
        }
        if (LocateCommand(item.popup, id, visited, holder, index)) return true;
        // The popup's contents are searched before its own id is noted, and the first such id is
        // used only if the rest of this menu gives no match.
        if (item.id == id && !fallbackHolder) {
            fallbackHolder = current;
            fallbackIndex = i;
        }
    }
    holder = fallbackHolder;
    index = fallbackIndex;
    return fallbackHolder != nullptr;
}

HMENU MenuTable::HolderOf(HMENU menu, UINT id) {
    std::lock_guard guard(lock_);
    std::vector<HMENU> visited;
    Menu* holder = nullptr;
    std::size_t index = 0;
    if (!LocateCommand(menu, id, visited, holder, index)) return HMENU();
    // A Menu does not know its handle, so the holder is looked up among the menus the search went
    // through.
    for (HMENU candidate : visited) {
        if (Find(candidate) == holder) return candidate;
    }
    return HMENU();
}

int MenuTable::CopyText(std::string_view text, LPSTR buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0) return 0;
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + GbkCharLength(text, length);
        // One byte is kept for the zero. With a buffer of 4, "ab" followed by a two-byte character
        // stops at length 2, since 4 is more than 3, so no half character is copied.
        if (next > static_cast<std::size_t>(bufferSize - 1)) break;
        length = next;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace plat::detail
