/*
 * Validates requests about tracked menus and hands them to MenuTracker, whose current tracker is
 * the shared state these calls consult. A choice comes back as a command id, which is either
 * returned directly or posted to the owner.
 */
#include "platform/afx/PopupMenuApi.h"

#include "platform/afx/MenuApi.h"
#include "platform/afx/detail/MenuTracker.h"
#include "platform/afx/detail/WindowMenuBar.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    using plat::detail::MenuTracker;
    if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
    if (MenuTracker::Current() && !(flags & TPM_RECURSE)) return FALSE;
    const UINT chosen = MenuTracker::TrackPopup(menu, flags, {x, y}, owner, params ? &params->rcExclude : nullptr);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    // Posting lets this call return before the owner handles the command. A result of 0 posts
    // nothing, yet the call still succeeds.
    if (chosen) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    plat::detail::MenuTracker* tracker = plat::detail::MenuTracker::Current();
    if (!tracker) return FALSE;
    tracker->End();
    return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
    if (!rect) return FALSE;
    const plat::detail::MenuTracker* tracker = plat::detail::MenuTracker::Current();
    if (tracker && tracker->ItemRect(menu, static_cast<int>(item), *rect)) return TRUE;
    // The null check matters because GetMenu also gives null for a window without a menu, which
    // would otherwise match.
    return menu && GetMenu(hwnd) == menu && plat::detail::WindowMenuBar::ItemRect(hwnd, static_cast<int>(item), *rect);
}
