/*
 * Routes two ranges of menu commands from a page view to the right-hand pane that acts on them.
 * Broker commands run on the view itself when it is the pane, otherwise on its linked pane, and
 * are then broadcast to the split views. Panel commands are forwarded as WM_COMMAND to the linked
 * pane's window. The update handlers look up the same pane, so the menu state follows what the
 * pane can take.
 */
#include "views/PageRightPaneCommands.h"

#include <cstdint>

#include "foundation/ViewFlagBits.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/WindowApi.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabViewStrip.h"

namespace {

constexpr UINT kFirstBrokerMenuCommand = 29988;
constexpr UINT kLastBrokerMenuCommand = 29990;
constexpr UINT kFirstRightPanelCommand = 40000;
constexpr UINT kLastRightPanelCommand = 40041;

}  // namespace

BEGIN_MESSAGE_MAP(PageRightPaneCommands, CCmdTarget)
    ON_COMMAND_RANGE(kFirstBrokerMenuCommand, kLastBrokerMenuCommand, &PageRightPaneCommands::OnBrokerMenuCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstBrokerMenuCommand, kLastBrokerMenuCommand,
                               &PageRightPaneCommands::OnUpdateBrokerMenuCommand)
    ON_COMMAND_RANGE(kFirstRightPanelCommand, kLastRightPanelCommand, &PageRightPaneCommands::OnRightPanelCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstRightPanelCommand, kLastRightPanelCommand,
                               &PageRightPaneCommands::OnUpdateRightPanelCommand)
END_MESSAGE_MAP()

void PageRightPaneCommands::OnBrokerMenuCommand(UINT id) {
    // A view that is itself the pane handles the command directly; a null result means the page
    // has no pane.
    if (CViewCutPage* pane = m_view.IsRightPane() ? &m_view : m_view.GetLinkedRightView()) {
        pane->OnBrokerNameCommand(id, 0);
    }
    // Runs even when no pane was found, so the split views still receive the command.
    m_view.BroadcastToSplitViews(id, 0);
}

void PageRightPaneCommands::OnUpdateBrokerMenuCommand(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_view.IsRightPane() || m_view.GetLinkedRightView() != nullptr);
}

void PageRightPaneCommands::OnRightPanelCommand(UINT id) {
    CViewCutPage* right = m_view.GetLinkedRightView();
    // Sending to the view itself would route the command back into this handler, and a pane object
    // can outlive its window, hence the three tests.
    if (right != nullptr && right != &m_view && ::IsWindow(right->m_hWnd)) right->SendMessage(WM_COMMAND, id, 0);
}

void PageRightPaneCommands::OnUpdateRightPanelCommand(CCmdUI* pCmdUI) {
    if (m_view.TestViewFlags(viewflag::kNested)) return;
    CViewCutPage* right = m_view.IsRightPane() ? &m_view : m_view.GetLinkedRightView();
    auto* tabs = right != nullptr ? dynamic_cast<CoolTabViewStrip*>(right->GetTabStrip()) : nullptr;
    CZelCoolTab* strip = tabs != nullptr ? tabs->Strip() : nullptr;
    // Tabs carry their command id as item data, so the menu id is the search key; -1 stands for no
    // pane, no strip or no such tab.
    const int index = strip != nullptr ? strip->FindItemByData(reinterpret_cast<void*>(std::intptr_t{pCmdUI->m_nID})) : -1;
    pCmdUI->Enable(index >= 0);
    // An index of 0 or more implies a strip was found, so this test must come before the strip is
    // dereferenced.
    pCmdUI->SetCheck(index >= 0 && index == strip->GetCurSel());
}
