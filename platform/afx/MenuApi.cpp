/*
 * Implements the menu calls on one shared table, in which a menu is a list of items and an item
 * may hold the handle of a popup. Most calls pass a lambda to WithMenu or WithItem, along with the
 * value to return when the menu or item is not found. Items are described either by MF_ flags
 * (ItemFromFlags) or by a MENUITEMINFO (WriteItemInfo), and both kinds enter a menu through
 * InsertItem. A popup handle is checked before an item holding it is stored. A window's menu bar
 * is kept in the window's id slot, so windows with WS_CHILD have none.
 */
#include "platform/afx/MenuApi.h"

#include "platform/afx/detail/MenuTable.h"
#include "platform/afx/detail/SystemMenus.h"
#include "platform/afx/detail/WindowMenuBar.h"
#include "platform/win/WinErrors.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"

namespace plat {
namespace {

using TableItem = detail::MenuTable::Item;
using TableMenu = detail::MenuTable::Menu;

// An MF_ flags word mixes what an item is with the state it is in; these two masks separate them.
// MF_POPUP and MF_BYPOSITION belong to neither, since they tell how to read the arguments.
constexpr UINT kTypeFlags = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
// Returned where an id or state is asked for and there is none; SetMenuDefaultItem also takes it
// as a request for no default.
constexpr UINT kNotFound = static_cast<UINT>(-1);

detail::MenuTable& Menus() { return detail::MenuTable::Instance(); }

// The item AppendMenu, InsertMenu and ModifyMenu describe.
TableItem ItemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    TableItem item;
    item.type = flags & kTypeFlags;
    item.state = flags & kStateFlags;
    item.id = static_cast<UINT>(idNewItem);
    // For a popup the id argument is really its handle, and the id field keeps that number too.
    // This is why loops that compare ids skip items with a popup.
    if (flags & MF_POPUP) item.popup = HMENU(static_cast<DWORD>(idNewItem));
    // One argument has three meanings: the program's own value for an owner-drawn item, a bitmap
    // handle, or text. Owner-draw wins when both it and MF_BITMAP are set. Text is copied into the
    // item, so the caller may free its buffer.
    const auto value = reinterpret_cast<ULONG_PTR>(newItem);
    if (flags & MF_OWNERDRAW) {
        item.data = value;
    } else if (flags & MF_BITMAP) {
        item.bitmap = HBITMAP(static_cast<DWORD>(value));
    } else if (!(flags & MF_SEPARATOR) && newItem) {
        item.text = newItem;
    }
    return item;
}

// A popup must be a live menu other than the one it goes into.
bool IsValidPopup(const TableMenu* into, const TableItem& item) {
    if (!item.popup) return true;
    const TableMenu* popup = Menus().Find(item.popup);
    return popup != nullptr && popup != into;
}

BOOL InsertItem(HMENU menu, UINT position, UINT flags, TableItem item) {
    return Menus().WithMenu(menu, FALSE, [&](TableMenu& target) {
        TableMenu* holder = &target;
        // Starting from the end makes appending the fallback, both for a position past the end and
        // for an id that is not found. In a menu of three items, position 1 inserts before the
        // second item and position 7 leaves the index at 3.
        std::size_t index = target.items.size();
        if (flags & MF_BYPOSITION) {
            if (position < target.items.size()) index = position;
        } else {
            // The item with this id may sit in a popup below the menu, so holder switches to the
            // menu that really contains it and the new item goes in there, just before it.
            Menus().WithItem(menu, position, MF_BYCOMMAND, false, [&](TableMenu& found, std::size_t at) {
                holder = &found;
                index = at;
                return true;
            });
        }
        // Checked against holder, not the menu passed in, because holder is the one that receives
        // the popup.
        if (!IsValidPopup(holder, item)) return FALSE;
        holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
        return TRUE;
    });
}

BOOL EraseItem(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
    return Menus().WithItem(menu, position, flags, FALSE, [&](TableMenu& holder, std::size_t index) {
        // The handle is read before the erase, which ends the item's life. The popup is destroyed
        // only afterwards, when this item no longer refers to it.
        const HMENU popup = holder.items[index].popup;
        holder.items.erase(holder.items.begin() + static_cast<std::ptrdiff_t>(index));
        if (destroyPopup && popup) Menus().DestroyHeld(popup);
        return TRUE;
    });
}

// Sets the bits of mask in an item's state to value; the previous bits.
DWORD ChangeState(HMENU menu, UINT item, UINT flags, UINT mask, UINT value) {
    // A missing item gives -1, which callers can tell from a previous state of 0.
    return Menus().WithItem(menu, item, flags, static_cast<DWORD>(-1), [&](TableMenu& holder, std::size_t index) {
        UINT& state = holder.items[index].state;
        const DWORD previous = state & mask;
        // Bits outside the mask survive. With state 0x9 (checked and grayed), mask 0x3 and value
        // 0, the state becomes 0x8 and the previous bits returned are 0x1.
        state = (state & ~mask) | (value & mask);
        return previous;
    });
}

// MFT_STRING is 0 and has no bit to test, so a string item is one that has none of the other
// kinds.
bool IsStringItem(const TableItem& item) { return !(item.type & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)); }

// The radio type goes together with the check, so an item that loses its mark is an ordinary item
// again.
void MarkRadio(TableItem& item, bool checked) {
    item.type = checked ? (item.type | MFT_RADIOCHECK) : (item.type & ~MFT_RADIOCHECK);
    item.state = checked ? (item.state | MFS_CHECKED) : (item.state & ~MFS_CHECKED);
}

void ReadItemInfo(const TableItem& item, MENUITEMINFO& info) {
    if (info.fMask & (MIIM_FTYPE | MIIM_TYPE)) info.fType = item.type;
    if (info.fMask & MIIM_STATE) info.fState = item.state;
    if (info.fMask & MIIM_ID) info.wID = item.id;
    if (info.fMask & MIIM_SUBMENU) info.hSubMenu = item.popup;
    if (info.fMask & MIIM_DATA) info.dwItemData = item.data;
    if (info.fMask & MIIM_BITMAP) info.hbmpItem = item.bitmap;
    if (info.fMask & MIIM_CHECKMARKS) {
        info.hbmpChecked = item.checkedBitmap;
        info.hbmpUnchecked = item.uncheckedBitmap;
    }
    // MIIM_STRING asks for the text outright, while the older MIIM_TYPE implies it only for a
    // string item.
    if (!(info.fMask & MIIM_STRING) && !((info.fMask & MIIM_TYPE) && IsStringItem(item))) return;
    // cch is the buffer size going in and a text length coming out. A caller can ask with a null
    // buffer first: "&Open" reports 5, so a buffer of 6 holds it with its zero.
    if (info.dwTypeData && info.cch > 0) {
        info.cch = static_cast<UINT>(detail::MenuTable::CopyText(item.text, info.dwTypeData, static_cast<int>(info.cch)));
    } else {
        info.cch = static_cast<UINT>(item.text.size());
    }
}

void WriteItemInfo(const MENUITEMINFO& info, TableItem& item) {
    // Must come before the text test below, which looks at the new type: with MIIM_TYPE and a
    // separator or bitmap, dwTypeData is not read as a string.
    if (info.fMask & (MIIM_FTYPE | MIIM_TYPE)) item.type = info.fType;
    if (info.fMask & MIIM_STATE) item.state = info.fState;
    if (info.fMask & MIIM_ID) item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU) item.popup = info.hSubMenu;
    if (info.fMask & MIIM_DATA) item.data = info.dwItemData;
    if (info.fMask & MIIM_BITMAP) item.bitmap = info.hbmpItem;
    if (info.fMask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info.hbmpChecked;
        item.uncheckedBitmap = info.hbmpUnchecked;
    }
    if ((info.fMask & MIIM_STRING) || ((info.fMask & MIIM_TYPE) && IsStringItem(item))) {
        // A null dwTypeData clears the text.
        item.text = info.dwTypeData ? info.dwTypeData : "";
    }
}

}  // namespace
}  // namespace plat

HMENU CreateMenu() { return plat::detail::MenuTable::Instance().Create(); }

// The table keeps bars and popups as the same kind of menu; they differ only in where the handle
// is used.
HMENU CreatePopupMenu() { return plat::detail::MenuTable::Instance().Create(); }

BOOL DestroyMenu(HMENU menu) {
    if (plat::detail::MenuTable::Instance().Destroy(menu)) return TRUE;
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
}

BOOL IsMenu(HMENU menu) { return plat::detail::MenuTable::Instance().Exists(menu) ? TRUE : FALSE; }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    // Position -1 lies past the end, so InsertItem keeps its starting index and appends.
    return plat::InsertItem(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION,
                            plat::ItemFromFlags(flags, idNewItem, newItem));
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return plat::InsertItem(menu, position, flags, plat::ItemFromFlags(flags, idNewItem, newItem));
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    plat::TableItem replacement = plat::ItemFromFlags(flags, idNewItem, newItem);
    return plat::Menus().WithItem(menu, position, flags, FALSE, [&](plat::TableMenu& holder, std::size_t index) {
        // Tested before anything changes, so a refused popup leaves the old item and its popup as
        // they were.
        if (!plat::IsValidPopup(&holder, replacement)) return FALSE;
        plat::TableItem& item = holder.items[index];
        const HMENU oldPopup = item.popup;
        // Only an owner-drawn description carries item data, so otherwise the old value is kept.
        // Nothing else of the old item survives: a check mark absent from the flags is lost.
        if (!(flags & MF_OWNERDRAW)) replacement.data = item.data;
        item = std::move(replacement);
        // The replaced popup is destroyed unless the new item names the same one.
        if (oldPopup && oldPopup != item.popup) plat::Menus().DestroyHeld(oldPopup);
        return TRUE;
    });
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return plat::EraseItem(menu, position, flags, true); }

// The popup outlives its item here, and the caller may attach it elsewhere or destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return plat::EraseItem(menu, position, flags, false); }

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    // `enable` does double duty: its MF_BYPOSITION bit selects the lookup, and the mask lets only
    // the grayed and disabled bits into the state. MF_ENABLED is 0 and so clears both.
    return static_cast<BOOL>(plat::ChangeState(menu, item, enable, MF_GRAYED | MF_DISABLED, enable));
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    return plat::ChangeState(menu, item, check, MF_CHECKED, check);
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    const UINT byPosition = flags & MF_BYPOSITION;
    auto& table = plat::Menus();
    return table.WithItem(menu, first, byPosition, FALSE, [&](plat::TableMenu& holder, std::size_t firstIndex) {
        std::size_t lastIndex = firstIndex;
        // Both ends must be found in the same menu, since the loop below walks a range of one item
        // list.
        const bool sameMenu = table.WithItem(menu, last, byPosition, false, [&](plat::TableMenu& other, std::size_t at) {
            lastIndex = at;
            return &other == &holder;
        });
        if (!sameMenu || lastIndex < firstIndex) return FALSE;
        BOOL found = FALSE;
        for (std::size_t i = firstIndex; i <= lastIndex; ++i) {
            plat::TableItem& item = holder.items[i];
            // By position, `check` counts from the start of the menu, not of the group. With ids
            // 10 to 12 at positions 2 to 4, checking id 11 marks position 3 and clears 2 and 4. A
            // `check` outside the range clears the whole group and returns FALSE.
            const bool chosen = byPosition ? i == check : (item.id == check && !item.popup);
            plat::MarkRadio(item, chosen);
            found |= chosen;
        }
        return found;
    });
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    return plat::Menus().WithMenu(menu, FALSE, [&](plat::TableMenu& found) {
        auto& items = found.items;
        std::size_t chosen = items.size();
        // With kNotFound the search is skipped and chosen stays at the item count, which matches
        // no index below, so the default is removed.
        for (std::size_t i = 0; i < items.size() && item != plat::kNotFound; ++i) {
            if (byPosition ? i == item : (!items[i].popup && items[i].id == item)) chosen = i;
        }
        // An item that is not in this menu fails here, before the old default is touched.
        if (item != plat::kNotFound && chosen == items.size()) return FALSE;
        // Every item is rewritten so that at most one in the menu carries MFS_DEFAULT.
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].state = i == chosen ? (items[i].state | MFS_DEFAULT) : (items[i].state & ~MFS_DEFAULT);
        }
        return TRUE;
    });
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags) {
    const auto items = plat::detail::MenuTable::Instance().Items(menu);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const plat::TableItem& item = items[i];
        if (!(item.state & MFS_DEFAULT)) continue;
        // A grayed default counts as none unless the caller passes GMDI_USEDISABLED.
        if ((item.state & MFS_GRAYED) && !(flags & GMDI_USEDISABLED)) return plat::kNotFound;
        if (item.popup && (flags & GMDI_GOINTOPOPUPS)) {
            // The popup's own default is preferred; if it has none, the answer is the item that
            // opens the popup.
            const UINT inside = GetMenuDefaultItem(item.popup, byPosition, flags);
            if (inside != plat::kNotFound) return inside;
        }
        // After a descent into a popup, the position counts within that popup, not within the menu
        // first asked for.
        return byPosition ? static_cast<UINT>(i) : item.id;
    }
    return plat::kNotFound;
}

int GetMenuItemCount(HMENU menu) {
    return plat::Menus().WithMenu(menu, -1, [](const plat::TableMenu& found) { return static_cast<int>(found.items.size()); });
}

UINT GetMenuItemID(HMENU menu, int position) {
    // A negative position would become a huge unsigned one in the cast, so it is turned away
    // first.
    if (position < 0) return plat::kNotFound;
    return plat::Menus().WithItem(menu, static_cast<UINT>(position), MF_BYPOSITION, plat::kNotFound,
                                  [](const plat::TableMenu& holder, std::size_t index) {
                                      const plat::TableItem& item = holder.items[index];
                                      // An item that opens a popup has no command id to report.
                                      return item.popup ? plat::kNotFound : item.id;
                                  });
}

HMENU GetSubMenu(HMENU menu, int position) {
    // Null stands for a bad position as well as for an item without a popup.
    if (position < 0) return HMENU();
    return plat::Menus().WithItem(menu, static_cast<UINT>(position), MF_BYPOSITION, HMENU(),
                                  [](const plat::TableMenu& holder, std::size_t index) { return holder.items[index].popup; });
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    auto& table = plat::Menus();
    return table.WithItem(menu, item, flags, plat::kNotFound, [&](const plat::TableMenu& holder, std::size_t index) {
        const plat::TableItem& found = holder.items[index];
        const UINT state = (found.type & plat::kTypeFlags) | (found.state & plat::kStateFlags);
        if (!found.popup) return state;
        const plat::TableMenu* popup = table.Find(found.popup);
        const UINT count = popup ? static_cast<UINT>(popup->items.size()) : 0;
        // For a popup the item count goes above the low byte, so the flags are cut to 8 bits to
        // keep them out of it. A checked item whose popup has 3 items gives 0x318: 3 << 8,
        // MF_POPUP 0x10 and MF_CHECKED 0x8.
        return (count << 8) | ((state | MF_POPUP) & 0xFF);
    });
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int bufferSize, UINT flags) {
    return plat::Menus().WithItem(menu, item, flags, 0, [&](const plat::TableMenu& holder, std::size_t index) {
        const std::string& text = holder.items[index].text;
        // A null buffer asks only for the length of the text.
        return buffer ? plat::detail::MenuTable::CopyText(text, buffer, bufferSize) : static_cast<int>(text.size());
    });
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
    if (!info) return FALSE;
    return plat::Menus().WithItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, FALSE,
                                  [&](const plat::TableMenu& holder, std::size_t index) {
                                      plat::ReadItemInfo(holder.items[index], *info);
                                      return TRUE;
                                  });
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    if (!info) return FALSE;
    return plat::Menus().WithItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, FALSE,
                                  [&](plat::TableMenu& holder, std::size_t index) {
                                      // The change is made on a copy: fields outside fMask keep
                                      // their values, and a refused popup leaves the stored item
                                      // untouched.
                                      plat::TableItem changed = holder.items[index];
                                      plat::WriteItemInfo(*info, changed);
                                      if (!plat::IsValidPopup(&holder, changed)) return FALSE;
                                      holder.items[index] = std::move(changed);
                                      return TRUE;
                                  });
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    if (!info) return FALSE;
    // Fields that fMask leaves out keep the defaults of a new item.
    plat::TableItem added;
    plat::WriteItemInfo(*info, added);
    return plat::InsertItem(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, std::move(added));
}

HMENU GetMenu(HWND hwnd) {
    // A child window's id slot holds its control id, which must not be taken for a menu handle.
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) return HMENU();
    return HMENU(static_cast<DWORD>(GetWindowLongPtr(hwnd, GWLP_ID)));
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) || (menu && !IsMenu(menu))) return FALSE;
    // The bar's handle is swapped into the id slot and the previous one returned; the old menu
    // itself is not destroyed.
    const auto old = static_cast<DWORD>(SetWindowLongPtr(hwnd, GWLP_ID, static_cast<LONG_PTR>(menu.value)));
    // A bar that comes or goes changes the client area.
    if (!old != !menu) {
        // SWP_FRAMECHANGED has the frame worked out again without moving the window. Exchanging
        // one bar for another skips this and only redraws.
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return DrawMenuBar(hwnd);
}

BOOL DrawMenuBar(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    plat::detail::WindowMenuBar::Redraw(hwnd);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    // After a revert the result is null, so a caller that wants the menu must ask again without
    // the flag.
    if (!revert) return plat::detail::SystemMenus::Of(hwnd);
    plat::detail::SystemMenus::Revert(hwnd);
    return HMENU();
}
