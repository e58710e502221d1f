/*
 * Adds an MDI client's window list and a maximised child's system menu and buttons to menus that
 * belong to the frame, and takes them out again. Each show method first calls its remove
 * counterpart, so showing again replaces the earlier items. The remove methods work from the menu
 * handles, ids and separator flag recorded at insertion, and reset that record as they go, so a
 * second removal finds nothing left to take out.
 */
#include "platform/afx/detail/MdiMenus.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/afx/MenuApi.h"
#include "platform/afx/detail/SystemMenus.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"

namespace plat::detail {
namespace {

std::string WindowListText(int number, HWND child) {
    char prefix[16];
    // Only the first nine get a mnemonic.
    std::snprintf(prefix, sizeof prefix, number <= 9 ? "&%d " : "%d ", number);
    // The buffer has one byte more than the caption for the closing zero, and is then cut to the
    // length really copied. Child 9 titled "Doc" gives "&9 Doc", child 10 gives "10 Doc".
    const int length = GetWindowTextLength(child);
    std::string title(static_cast<std::size_t>(length) + 1, '\0');
    title.resize(static_cast<std::size_t>(GetWindowText(child, title.data(), length + 1)));
    return prefix + title;
}

// The maximised child's system menu, as its system commands.
HMENU MakeSystemPopup(HWND child) {
    const HMENU popup = SystemMenus::Make("Ctrl+F4");
    SystemMenus::Update(popup, child);
    AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenu(popup, MF_STRING, SC_NEXTWINDOW, "下一个(&T)\tCtrl+F6");
    return popup;
}

// With MF_BITMAP the menu functions expect the bitmap handle in the text argument, hence the cast.
LPCSTR BitmapItem(HBITMAP bitmap) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(bitmap.value)); }

constexpr UINT kButtonIds[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};

}  // namespace

void MdiMenus::ShowWindowList(HMENU menu, const std::vector<Entry>& entries, HWND active) {
    RemoveWindowList();
    if (!menu || entries.empty()) return;
    listMenu_ = menu;
    // A separator is added only below existing items. The flag records that it came from here, so
    // that a separator of the menu's own is not taken for it.
    if (GetMenuItemCount(menu) > 0) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        separatorAdded_ = true;
    }
    int number = 0;
    for (const Entry& entry : entries) {
        const UINT check = entry.child == active ? MF_CHECKED : MF_UNCHECKED;
        AppendMenu(menu, MF_STRING | check, entry.id, WindowListText(++number, entry.child).c_str());
        listIds_.push_back(entry.id);
    }
}

void MdiMenus::RemoveWindowList() {
    const HMENU menu = std::exchange(listMenu_, HMENU());
    for (UINT id : listIds_) RemoveMenu(menu, id, MF_BYCOMMAND);
    listIds_.clear();
    const int count = GetMenuItemCount(menu);
    // With the entries gone, the added separator should be the last item. If something else now
    // ends the menu, nothing more is removed, but the flag is cleared all the same.
    if (std::exchange(separatorAdded_, false) && count > 0 &&
        (GetMenuState(menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR)) {
        RemoveMenu(menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    }
}

void MdiMenus::ShowChildButtons(HMENU bar, HWND child) {
    RemoveChildButtons();
    if (!bar || !child || !IsMenu(bar)) return;
    buttonsBar_ = bar;
    systemPopup_ = MakeSystemPopup(child);
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, systemPopup_.value, BitmapItem(HBMMENU_SYSTEM));
    // Only the first button is marked MF_RIGHTJUSTIFY, as the items after it follow it to the
    // right end of the bar.
    AppendMenu(bar, MF_BITMAP | MF_RIGHTJUSTIFY, SC_MINIMIZE, BitmapItem(HBMMENU_MBAR_MINIMIZE));
    AppendMenu(bar, MF_BITMAP, SC_RESTORE, BitmapItem(HBMMENU_MBAR_RESTORE));
    AppendMenu(bar, MF_BITMAP, SC_CLOSE, BitmapItem(HBMMENU_MBAR_CLOSE));
}

void MdiMenus::RemoveChildButtons() {
    const HMENU bar = std::exchange(buttonsBar_, HMENU());
    const HMENU popup = std::exchange(systemPopup_, HMENU());
    if (!bar || !IsMenu(bar)) return;
    // The popup goes first, so that only the buttons still carry these commands.
    for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i) {
        // Counting down keeps the positions still to be checked valid after a deletion. DeleteMenu
        // also destroys the popup, which RemoveMenu would leave alive.
        if (GetSubMenu(bar, i) == popup) DeleteMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
    }
    for (UINT id : kButtonIds) RemoveMenu(bar, id, MF_BYCOMMAND);
}

}  // namespace plat::detail
