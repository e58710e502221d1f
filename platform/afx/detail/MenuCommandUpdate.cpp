#include "platform/afx/detail/MenuCommandUpdate.h"

#include <algorithm>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/detail/SystemCommands.h"

namespace plat::detail {
namespace {

constexpr UINT kNoCommand = static_cast<UINT>(-1);
// Commands from here up are the window's system commands.

// Updates the item at state.m_nIndex; false when it has nothing to update.
bool UpdateItem(CCmdUI& state, CCmdTarget* target, CMenu* popup, BOOL autoMenuEnable) {
    state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
    state.m_pSubMenu = nullptr;
    if (state.m_nID == 0) return false;
    if (state.m_nID != kNoCommand) {
        state.DoUpdate(target, autoMenuEnable && state.m_nID < plat::detail::kFirstSystemCommand);
        return true;
    }
    state.m_pSubMenu = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
    if (!state.m_pSubMenu) return false;
    state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
    if (state.m_nID == 0 || state.m_nID == kNoCommand) return false;
    state.DoUpdate(target, FALSE);
    return true;
}

// Items vanished without the handler moving the index: step back by as
// many (never before the first item), then past the items that still
// carry this command.
void StepBackOverDeleted(CCmdUI& state, CMenu* popup, UINT items) {
    const long long back = static_cast<long long>(state.m_nIndex) - (state.m_nIndexMax - items);
    long long index = std::max(back, -1LL);
    while (index >= 0 && index < items && popup->GetMenuItemID(static_cast<int>(index)) == state.m_nID) ++index;
    // The walk's own step follows.
    state.m_nIndex = static_cast<UINT>(index);
}

}  // namespace

void MenuCommandUpdate::Run(CCmdTarget* target, CMenu* popup, BOOL autoMenuEnable) {
    const HMENU menu = popup->m_hMenu;
    const int initialCount = GetMenuItemCount(menu);
    if (initialCount < 0) return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(initialCount);
    int updates = 0;
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax && updates < kMaxUpdates; ++state.m_nIndex) {
        if (!UpdateItem(state, target, popup, autoMenuEnable)) continue;
        ++updates;
        const int count = GetMenuItemCount(menu);
        if (count < 0) return;
        const auto items = static_cast<UINT>(count);
        if (items < state.m_nIndexMax) StepBackOverDeleted(state, popup, items);
        state.m_nIndexMax = items;
    }
}

}  // namespace plat::detail
