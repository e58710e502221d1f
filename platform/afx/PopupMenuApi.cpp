#include "platform/afx/PopupMenuApi.h"

#include <algorithm>
#include <vector>

#include "platform/afx/MenuApi.h"
#include "platform/afx/ModalHook.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace plat {
namespace {

struct PopupStep {
    HMENU popup;
    int position;
};

// The popups (and their positions) leading from menu to the item with the
// command, depth first.
bool FindPath(HMENU menu, UINT id, std::vector<PopupStep>& path) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const HMENU popup = GetSubMenu(menu, i);
        if (!popup) {
            if (GetMenuItemID(menu, i) == id) return true;
            continue;
        }
        const bool seen = std::any_of(path.begin(), path.end(), [&](const PopupStep& step) { return step.popup == popup; });
        if (seen) continue;
        path.push_back({popup, i});
        if (FindPath(popup, id, path)) return true;
        path.pop_back();
    }
    return false;
}

void NotifyPopup(HWND owner, HMENU popup, int position) {
    SendMessage(owner, WM_INITMENUPOPUP, popup.value, MAKELPARAM(static_cast<WORD>(position), FALSE));
}

// The command the answer chooses, once the menus on its way were updated.
UINT ChooseCommand(HWND owner, HMENU menu, UINT flags, INT_PTR answer) {
    const auto id = static_cast<UINT>(answer);
    std::vector<PopupStep> path;
    if (id == 0 || !FindPath(menu, id, path)) return 0;
    if (!(flags & TPM_NONOTIFY)) {
        for (const PopupStep& step : path) NotifyPopup(owner, step.popup, step.position);
    }
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    const bool usable = state != static_cast<UINT>(-1) && !(state & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
    return usable ? id : 0;
}

}  // namespace
}  // namespace plat

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
    if (!(flags & TPM_NONOTIFY)) plat::NotifyPopup(owner, menu, 0);
    plat::ModalRequest request;
    request.kind = plat::ModalKind::PopupMenu;
    request.owner = owner;
    request.menu = menu;
    request.style = flags;
    request.point = {x, y};
    const auto answer = plat::ModalHook::Answer(request);
    const UINT chosen = answer && IsWindow(owner) ? plat::ChooseCommand(owner, menu, flags, *answer) : 0;
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}
