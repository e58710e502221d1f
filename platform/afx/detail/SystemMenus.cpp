/*
 * Builds the standard window menu and keeps one copy per window in a table shared by the whole
 * process and guarded by a mutex. Of clears out entries of dead windows, then finds or makes the
 * caller's copy; Revert destroys it, so the next Of starts from a fresh menu. Update works on the
 * menu it is given and does not touch the table.
 */
#include "platform/afx/detail/SystemMenus.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/afx/MenuApi.h"
#include "platform/win/SysCommands.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"

namespace plat::detail {
namespace {

struct SystemMenuCopies {
    // Taken by Of and Revert before they touch the map. Prune does not take it, so its caller must
    // hold it already; a second lock on the same thread would hang.
    std::mutex lock;
    std::unordered_map<DWORD, HMENU> byWindow;

    // Copies of windows that are gone are destroyed.
    void Prune() {
        for (auto it = byWindow.begin(); it != byWindow.end();) {
            if (IsWindow(HWND(it->first))) {
                ++it;
            } else {
                // The handle is destroyed while the entry still holds it. erase returns the next
                // entry, so this branch must not advance the iterator itself.
                DestroyMenu(it->second);
                it = byWindow.erase(it);
            }
        }
    }
};

SystemMenuCopies& Copies() {
    static SystemMenuCopies copies;
    return copies;
}

void Enable(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

}  // namespace

HMENU SystemMenus::Make(LPCSTR closeKey) {
    const HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "还原(&R)");
    AppendMenu(menu, MF_STRING, SC_MOVE, "移动(&M)");
    AppendMenu(menu, MF_STRING, SC_SIZE, "大小(&S)");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "最小化(&N)");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "最大化(&X)");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, (std::string("关闭(&C)\t") + closeKey).c_str());
    return menu;
}

HMENU SystemMenus::Of(HWND hwnd) {
    if (!IsWindow(hwnd)) return HMENU();
    SystemMenuCopies& copies = Copies();
    std::lock_guard guard(copies.lock);
    copies.Prune();
    // A window seen for the first time gets a null entry here, which the next line fills through
    // the reference.
    HMENU& menu = copies.byWindow[hwnd.value];
    if (!menu) menu = Make("Alt+F4");
    return menu;
}

void SystemMenus::Revert(HWND hwnd) {
    SystemMenuCopies& copies = Copies();
    std::lock_guard guard(copies.lock);
    const auto it = copies.byWindow.find(hwnd.value);
    if (it == copies.byWindow.end()) return;
    DestroyMenu(it->second);
    copies.byWindow.erase(it);
}

void SystemMenus::Update(HMENU menu, HWND hwnd) {
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const bool maximized = (style & WS_MAXIMIZE) != 0;
    const bool minimized = (style & WS_MINIMIZE) != 0;
    // A maximized window with a thick frame and both boxes gets Restore and Minimize enabled, and
    // Move, Size and Maximize greyed.
    Enable(menu, SC_RESTORE, maximized || minimized);
    Enable(menu, SC_MOVE, !maximized);
    Enable(menu, SC_SIZE, (style & WS_THICKFRAME) && !maximized && !minimized);
    Enable(menu, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    Enable(menu, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
}

}  // namespace plat::detail
